/*
 * Answers preference calls from one ini file that stays open as long as the handler exists. Values
 * pass through encode on the way in and decode on the way out, so the file holds text while
 * callers see typed values. Calls that change the store end in flush, which answers a failed write
 * itself and leaves the success answer to the handler.
 */
#include "PreferencesService.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace host {

using namespace core::channel;

namespace {

// QSettings' ini format reads every scalar back as text; each value is kept as a one-element
// JSON array instead, which brings booleans and numbers back with their type.
QString encode(const QVariant &value)
{
    // The box keeps types apart in the text: the number 5 becomes [5], the text "5" becomes ["5"],
    // and a list of two texts becomes one nested element.
    QJsonArray box{QJsonValue::fromVariant(value)};
    return QString::fromUtf8(QJsonDocument(box).toJson(QJsonDocument::Compact));
}

QVariant decode(const QVariant &stored)
{
    const auto doc = QJsonDocument::fromJson(stored.toString().toUtf8());
    // Text that is not a one-element array, such as a plain ini entry, is handed back as stored.
    if (!doc.isArray() || doc.array().size() != 1)
        return stored;
    return doc.array().first().toVariant();
}

bool flush(QSettings &settings, const MethodResult &result)
{
    // Changes may still be only in memory here; the sync forces them out so that the status tells
    // whether the write worked.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    result.error(QStringLiteral("write_failed"), QStringLiteral("Preferences could not be saved"));
    return false;
}

} // namespace

QString PreferencesService::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.ini");
}

void PreferencesService::registerWith(ServiceRegistrar *registrar, const QString &filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    // QSettings cannot be copied, so the handler shares ownership of it and keeps the store alive.
    auto settings = std::make_shared<QSettings>(filePath, QSettings::IniFormat);
    registrar->setMethodHandler(
        names::methods(registrar->name()),
        [settings](const MethodCall &call, const MethodResult &result) {
            const QString key = call.arg(QStringLiteral("key")).toString();
            if (call.method == QLatin1String("getAll")) {
                QVariantMap all;
                for (const QString &k : settings->allKeys())
                    all.insert(k, decode(settings->value(k)));
                result.success(all);
            } else if (call.method == QLatin1String("set")) {
                if (key.isEmpty())
                    return result.error(QStringLiteral("bad_key"), QStringLiteral("Empty key"));
                // Comparing the encoded text below also notices a change of type: [1] and ["1"]
                // differ, so that change is written.
                const QString encoded = encode(call.arg(QStringLiteral("value")));
                // Storing what a key already holds (the keyboard settings at every start) changes
                // nothing; locking, writing and syncing the file for it costs milliseconds.
                if (settings->contains(key) && settings->value(key).toString() == encoded)
                    return result.success(true);
                settings->setValue(key, encoded);
                if (flush(*settings, result))
                    result.success(true);
            } else if (call.method == QLatin1String("remove")) {
                settings->remove(key);
                if (flush(*settings, result))
                    result.success(true);
            } else if (call.method == QLatin1String("clear")) {
                settings->clear();
                if (flush(*settings, result))
                    result.success(true);
            } else {
                result.notImplemented();
            }
        });
}

} // namespace host
