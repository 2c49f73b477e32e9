#pragma once

// The practice settings of one exercise engine: how long to wait between plays, how often a
// sentence plays, whether the exercise moves on by itself, whether sentence pictures show and
// whether the page is dark. One instance per settings key, registered under
// "BookPracticeSettingsController_" + key; the values are kept as JSON under the key.

#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"

#include <QList>
#include <QVariant>

#include <optional>

namespace reader {

class BookPracticeSettingsController : public core::Controller {
    Q_OBJECT
public:
    static inline const QString kTagPrefix = QStringLiteral("BookPracticeSettingsController_");
    static inline const QString kDefaultSettingsKey = QStringLiteral("default_practice_settings");
    static inline const QString kKeyPrefix = QStringLiteral("practice_settings_");
    static inline const QString kUnlimitedText = QStringLiteral("无限");

    explicit BookPracticeSettingsController(QString settingsKey, QObject *parent = nullptr);

    // The instance of the key, created and registered when there is none.
    static BookPracticeSettingsController *of(const QString &settingsKey);

    void onInit() override;

    const QString &settingsKey() const { return m_settingsKey; }

    int intervalSeconds = 2;
    int repeatTimes = 1; // -1: without limit
    bool autoPlayNext = true;
    core::Observable<bool> showImages{true};
    bool isDarkMode = false;
    int timerMinutes = 30;
    QList<int> intervalOptions{0, 2, 5, 10, 15};
    static QList<int> repeatOptions() { return {1, 2, 3, 4, -1}; }

    // Settles when the stored values have been read (or found absent or unreadable).
    core::Future<void> loaded() const { return m_loaded ? *m_loaded : core::Future<void>::resolved(); }
    // Completes when the preference has been written; a failure is only logged.
    core::Future<void> saveSettings();

    // The stored JSON text of the current values.
    QString storedForm() const;
    // "无限" for -1, else the number and "次".
    static QString repeatTimesText(int repeatTimes);

    // Tolerant readers of one stored value.
    static int _safeGetInt(const QVariant &value, int fallback);
    static bool _safeGetBool(const QVariant &value, bool fallback);
    static int _parseRepeatTimesSafely(const QVariant &value);
    // Applies a stored text; anything unreadable keeps the current values.
    void applyStored(const QString &text);

private:
    core::Future<void> _loadSettings();

    QString m_settingsKey;
    std::optional<core::Future<void>> m_loaded;
};

} // namespace reader
