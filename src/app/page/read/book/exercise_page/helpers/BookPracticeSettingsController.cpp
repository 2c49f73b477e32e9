/*
 * Keeps one settings object per key and moves its fields to and from a single JSON text in local
 * storage. `of` registers the instance; `onInit` then starts an asynchronous read, so the header
 * defaults hold until `applyStored` has run. After that, `update` lets views that were built early
 * read the loaded values. Saving takes the other direction through `storedForm`, and the tolerant
 * readers must keep accepting what it writes.
 */
#include "BookPracticeSettingsController.h"

#include "core/utils/VariantNumbers.h"
#include "common/local/LocalStorage.h"
#include "core/base/ControllerRegistry.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

#include <cmath>

namespace reader {

BookPracticeSettingsController::BookPracticeSettingsController(QString settingsKey, QObject *parent)
    : core::Controller(parent), m_settingsKey(std::move(settingsKey))
{
}

// The tag includes the settings key, so engines with the same key share one instance and its
// unsaved changes, while different keys stay apart.
BookPracticeSettingsController *BookPracticeSettingsController::of(const QString &settingsKey)
{
    auto &registry = core::ControllerRegistry::instance();
    const QString tag = kTagPrefix + settingsKey;
    if (auto *found = registry.find<BookPracticeSettingsController>(tag))
        return found;
    return registry.put(new BookPracticeSettingsController(settingsKey), tag);
}

void BookPracticeSettingsController::onInit()
{
    core::Controller::onInit();
    // The future is kept for `loaded()`, which returns an already resolved one if asked before
    // this line has run.
    m_loaded = _loadSettings();
}

core::Future<void> BookPracticeSettingsController::_loadSettings()
{
    return core::LocalStorage::get(m_settingsKey)
        .then(this,
              [this](const QString &text) {
                  applyStored(text);
                  // Views built before the load ended read the loaded values now.
                  update();
              })
        .recover(this, [this](const core::Failure &failure) {
            qWarning().noquote() << QStringLiteral("加载阅读设置失败 (%1): %2").arg(m_settingsKey, failure.message);
        });
}

void BookPracticeSettingsController::applyStored(const QString &text)
{
    // Empty text leaves every field as it is.
    if (text.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << QStringLiteral("加载阅读设置失败 (%1): %2").arg(m_settingsKey, error.errorString());
        return;
    }
    if (!document.isObject())
        return;
    // From here every field is overwritten. A missing member gives an invalid QVariant and so
    // takes the literal default below, not the current value: {"repeatTimes":"3次"} sets 3 repeats,
    // but also interval 2 and timer 30.
    const QVariantMap map = document.object().toVariantMap();
    intervalSeconds = _safeGetInt(map.value(QStringLiteral("intervalSeconds")), 2);
    repeatTimes = _parseRepeatTimesSafely(map.value(QStringLiteral("repeatTimes")));
    autoPlayNext = _safeGetBool(map.value(QStringLiteral("autoPlayNext")), true);
    showImages = _safeGetBool(map.value(QStringLiteral("showImages")), true);
    isDarkMode = _safeGetBool(map.value(QStringLiteral("isDarkMode")), false);
    timerMinutes = _safeGetInt(map.value(QStringLiteral("timerMinutes")), 30);
}

namespace {

bool isNull(const QVariant &value) { return !value.isValid() || value.isNull(); }

// Decides by value for doubles: 5.0 counts as an integer, 2.5 and infinity do not.
bool isInteger(const QVariant &value)
{
    if (core::isIntegerVariant(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::Double: {
        // JSON numbers arrive as doubles; whole ones are integers.
        const double d = value.toDouble();
        return std::isfinite(d) && std::floor(d) == d;
    }
    default:
        return false;
    }
}

} // namespace

int BookPracticeSettingsController::_safeGetInt(const QVariant &value, int fallback)
{
    if (isNull(value))
        return fallback;
    if (isInteger(value))
        return int(value.toLongLong());
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // The whole trimmed text must be a number: " 5 " gives 5, while "5s" gives the fallback.
        const int parsed = value.toString().trimmed().toInt(&ok);
        return ok ? parsed : fallback;
    }
    // Whole doubles have returned above, so this one has a fraction or is not finite. Truncation
    // goes towards zero: 2.7 gives 2 and -2.7 gives -2.
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        return std::isfinite(d) ? int(std::trunc(d)) : fallback;
    }
    return fallback;
}

// The fallback covers only absent values and unsupported types. Any text other than "true" (in any
// case) or "1" is false, so "yes" gives false even when the fallback is true. Of the integers,
// only 1 is true.
bool BookPracticeSettingsController::_safeGetBool(const QVariant &value, bool fallback)
{
    if (isNull(value))
        return fallback;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString lower = value.toString().toLower();
        return lower == QStringLiteral("true") || lower == QStringLiteral("1");
    }
    if (isInteger(value))
        return value.toLongLong() == 1;
    return fallback;
}

// Reads the display text written by `repeatTimesText` as well as a plain number. A numeric -1
// passes through as unlimited.
int BookPracticeSettingsController::_parseRepeatTimesSafely(const QVariant &value)
{
    if (isNull(value))
        return 1;
    if (isInteger(value))
        return int(value.toLongLong());
    const QString text = value.typeId() == QMetaType::QString ? value.toString() : value.toString();
    if (text.isEmpty())
        return 1;
    if (text == kUnlimitedText)
        return -1;
    // Only ASCII digits are kept, which drops the suffix: "3次" becomes "3". A minus sign is
    // dropped too, so the text "-1" gives 1. No digits, or a number too large for int, also gives
    // 1.
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    bool ok = false;
    const int parsed = digits.toInt(&ok);
    return !digits.isEmpty() && ok ? parsed : 1;
}

QString BookPracticeSettingsController::repeatTimesText(int repeatTimes)
{
    return repeatTimes == -1 ? kUnlimitedText : QString::number(repeatTimes) + QStringLiteral("次");
}

QString BookPracticeSettingsController::storedForm() const
{
    // The ordered type keeps insertion order, so equal settings produce identical text.
    nlohmann::ordered_json json;
    json["intervalSeconds"] = intervalSeconds;
    json["repeatTimes"] = repeatTimesText(repeatTimes).toStdString();
    json["autoPlayNext"] = autoPlayNext;
    json["showImages"] = showImages();
    json["timerMinutes"] = timerMinutes;
    json["isDarkMode"] = isDarkMode;
    return QString::fromStdString(json.dump());
}

core::Future<void> BookPracticeSettingsController::saveSettings()
{
    const QString key = m_settingsKey;
    // The text is built at the call, so changes made while the write is pending need another save.
    return core::LocalStorage::save(key, storedForm())
        .then(this, [key]() { qDebug().noquote() << QStringLiteral("阅读设置已保存 (%1)").arg(key); })
        .recover(this, [key](const core::Failure &failure) {
            qWarning().noquote() << QStringLiteral("保存阅读设置失败 (%1): %2").arg(key, failure.message);
        });
}

} // namespace reader
