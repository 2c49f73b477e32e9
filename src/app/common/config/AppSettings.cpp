/*
 * Answers lookups from three layers: overrides held in memory, then the environment, then a copy
 * of the ini file. The copy changes only in reload(), which the constructor runs once, while the
 * environment is asked at each lookup.
 */
#include "common/config/AppSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace core {

AppSettings &AppSettings::instance()
{
    static AppSettings settings;
    return settings;
}

AppSettings::AppSettings() { reload(); }

QString AppSettings::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/settings.ini");
}

QString AppSettings::environmentName(const QString &key)
{
    return QStringLiteral("QUORVANE_") + key.toUpper();
}

void AppSettings::reload()
{
    // Emptied first so that keys deleted from the file disappear; overrides are left alone.
    m_file.clear();
    QSettings file(filePath(), QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        m_file.insert(key, file.value(key).toString());
}

QString AppSettings::value(const QString &key) const
{
    // An override wins even with an empty text, whereas an empty environment variable falls
    // through to the file.
    if (auto it = m_overrides.constFind(key); it != m_overrides.cend())
        return *it;
    const QString fromEnvironment = qEnvironmentVariable(environmentName(key).toUtf8().constData());
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return m_file.value(key);
}

void AppSettings::setOverride(const QString &key, const QString &value) { m_overrides.insert(key, value); }

void AppSettings::clearOverrides() { m_overrides.clear(); }

} // namespace core
