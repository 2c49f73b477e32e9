#pragma once

// Deployment settings: hosts, keys and secrets that differ per installation and are never
// written into the code. Read from "settings.ini" in the application's configuration folder;
// an environment variable QUORVANE_<KEY in upper case> overrides the file. Every key is
// listed in the README's Configuration section.

#include <QHash>
#include <QString>

namespace core {

class AppSettings {
public:
    static AppSettings &instance();

    // The value of `key`, or an empty text when it is set nowhere.
    QString value(const QString &key) const;
    bool has(const QString &key) const { return !value(key).isEmpty(); }

    static QString filePath();
    static QString environmentName(const QString &key);

    // Tests and tools set values directly; an override wins over file and environment.
    void setOverride(const QString &key, const QString &value);
    void clearOverrides();
    // Reads the file again (after it was edited, or in tests after the folder changed).
    void reload();

private:
    AppSettings();

    QHash<QString, QString> m_file;
    QHash<QString, QString> m_overrides;
};

} // namespace core
