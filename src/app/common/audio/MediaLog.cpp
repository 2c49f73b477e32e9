/*
 * Defines the media log category with an info threshold, which hides debug-level failure lines.
 */
#include "MediaLog.h"

namespace media {

Q_LOGGING_CATEGORY(lcMedia, "quorvane.media", QtInfoMsg)

void logMediaFailure(const QString &text) { qCDebug(lcMedia).noquote() << text; }

} // namespace media
