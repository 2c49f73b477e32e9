#pragma once

// Where the learner was in a video course, kept in the preference store, so the course pages
// reopen the last kind and video.

#include "core/async/Future.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace media {

struct LastVisited {
    std::int64_t kindId = 0;
    std::int64_t videoId = 0;
    bool operator==(const LastVisited &) const = default;
};

class VideoProgressService {
public:
    static QString lastVisitedKey(std::int64_t courseId);
    static QString progressPrefix(std::int64_t courseId);

    static core::Future<void> saveLastVisited(std::int64_t courseId, std::int64_t kindId, std::int64_t videoId);
    // Nothing when the entry is absent, empty, not a JSON object or either id not an integer.
    static core::Future<std::optional<LastVisited>> getLastVisited(std::int64_t courseId);
    // Suffix ("<part>_<part>...") → progress of every positive whole-number entry of the
    // course; a stored value that is not text fails the call.
    static core::Future<QMap<QString, int>> getVideoProgressMap(std::int64_t courseId);
    static core::Future<void> saveLastDataId(std::int64_t id);
    static core::Future<std::optional<std::int64_t>> getLastDataId();

    // The pure decoding steps, shared with the tests' tables.
    static std::optional<LastVisited> decodeLastVisited(const QString &text);
    static QMap<QString, int> progressFrom(const QVariantMap &values, std::int64_t courseId);
};

} // namespace media
