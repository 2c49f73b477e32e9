#pragma once

// The textbook reading page's controller: the current unit and its pages, the book's units,
// the chosen tab, the listen tab's play mode and speed, the listening settings (restored from
// and written to the preference store in order) and the sleep timer.

#include "common/audio/PlayModes.h"
#include "common/repository/model/TextbookBookUnitInfo.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingSettings.h"

#include <QVariantMap>

#include <functional>
#include <optional>

namespace media {
class TimerSource;
}

namespace textbook {

using model::textbook_book_unit_info::TextbookBookUnitInfo;
using model::textbook_book_unit_info::TextbookBookUnitItem;

inline const QString kSleepTimerMessage = QStringLiteral("根据设置的定时关闭时间，播放已暂停");

// The pages of the current unit. Kept in a holder without comparison, so every assignment
// notifies (the pages have no equality of their own).
struct TextbookUnitPages {
    std::vector<TextbookUnitPageData> list;
};

class TextbookReadingPageController : public core::BaseController {
    Q_OBJECT
public:
    explicit TextbookReadingPageController(QVariant arguments, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    qint64 bookId() const;
    std::optional<QString> courseName() const { return currentBookUnitItem.unitName; }
    // Built anew from unitPages at every call.
    std::vector<TextbookLessonSection> sections() const { return lessonSections(unitPages().list); }

    // Makes `unit` current and loads its pages; true when they arrived. The current unit again
    // answers true without a request. A later choice supersedes this one (answering false).
    core::Future<bool> selectUnit(const TextbookBookUnitItem &unit, bool preserveContent = false);
    // Hands over to the next unit in list order, or a random other one; false when there is none.
    core::Future<bool> moveToNextUnit(bool random);

    void setPlayMode(media::PlayMode mode) { playMode = mode; }
    void setSpeed(double rate) { speed = rate; }
    void setTabIndex(int index) { tabIndex = index; }
    void updateSettings(const TextbookReadingSettings &next);

    core::Future<void> settingsReady() const { return m_settingsReady; }
    core::Future<void> settingsWriteChain() const { return m_writeChain; }
    bool preserveContent() const { return m_preserveContent; }
    bool sleepTimerRunning() const { return m_shutdownArmed; }

    TextbookBookUnitItem currentBookUnitItem;
    core::Observable<TextbookUnitPages> unitPages;
    core::Observable<std::optional<TextbookBookUnitInfo>> unitInfo;
    core::Observable<TextbookReadingSettings> settings;
    core::Observable<int> tabIndex{0};
    core::Observable<media::PlayMode> playMode{media::PlayMode::SingleCycle};
    core::Observable<double> speed{1.0};
    core::Observable<bool> isSwitchingUnit{false};

    // Set and cleared by the content host.
    std::function<core::Future<void>()> pauseAllTabAudioHook;
    std::function<void()> resetContentHook;

    // Seams for tests: the sleep timer's clock and the random unit pick (a bound gives an index
    // below it).
    static void setTimerSource(media::TimerSource *source);
    void setRandomIndex(std::function<int(int bound)> pick) { m_randomIndex = std::move(pick); }

protected:
    core::Future<void> loadData() override;

private:
    core::Future<void> loadUnit(quint64 generation);
    core::Future<void> restoreSettings();
    void scheduleShutdown(double hours);
    bool isCurrent(quint64 generation) const { return generation == m_loadGeneration; }

    QVariant m_arguments;
    bool m_preserveContent = false;
    bool m_settingsTouched = false;
    bool m_closed = false;
    quint64 m_loadGeneration = 0;
    quint64 m_shutdownGeneration = 0;
    bool m_shutdownArmed = false;
    core::Future<void> m_settingsReady = core::Future<void>::resolved();
    core::Future<void> m_writeChain = core::Future<void>::resolved();
    std::function<int(int)> m_randomIndex;
};

} // namespace textbook
