#pragma once

// The folders the media services keep their files in. The documents folder is the
// application's own data folder (recordings under "pronunciation", the speech cache under
// "sound"); the private cache folder holds throw-away copies that are rebuilt when the system
// empties it. Tests point both at temporary folders.

#include <QString>

namespace media {

class MediaDirectories {
public:
    static QString documents();
    static QString privateCache();
    // The folder the follow-read pages keep their recordings in.
    static QString recordings();

    static void overrideForTesting(const QString &documents, const QString &privateCache);
};

} // namespace media
