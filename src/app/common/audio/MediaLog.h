#pragma once

#include <QLoggingCategory>

namespace media {

// Playback and recording failures that the media services swallow on purpose (the page
// carries on without the sound) are written here, off by default; enable with
// QT_LOGGING_RULES="quorvane.media.debug=true". Never log a token or a signed URL's query.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)

void logMediaFailure(const QString &text);

} // namespace media
