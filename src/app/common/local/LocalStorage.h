#pragma once

// Text preferences: every setting of the application rests on these three calls. An absent
// key and a stored empty text read the same, as "".

#include "core/async/Future.h"

namespace core {

class LocalStorage {
public:
    static Future<void> save(const QString &key, const QString &value);
    static Future<QString> get(const QString &key);
    // The text at once once the preferences of the run have been read, else nothing: a
    // caller on a hot path skips the turns of the event loop that `get` takes.
    static std::optional<QString> known(const QString &key);
    // Starts the removal; callers never wait for it.
    static void remove(const QString &key);
};

} // namespace core
