#pragma once

#include <QString>

namespace core::channel {
class ServiceRegistrar;
}

namespace host {

// Key-value preferences in the application's configuration directory. Values keep their
// type (text, boolean, integer, double, list of texts) across runs. Methods: "getAll",
// "set" {key, value}, "remove" {key}, "clear". A write is on disk when its call answers.
struct PreferencesService {
    static QString defaultFilePath();
    static void registerWith(core::channel::ServiceRegistrar *registrar,
                             const QString &filePath = defaultFilePath());
};

} // namespace host
