#pragma once

// The app-wide owner of the reader settings: loads them once from "read_setting", saves
// every change at once, and runs the shutdown countdown that pauses the chapter player after
// the chosen number of hours.

#include "BookReadSetting.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"

#include <QPointer>

#include <optional>

namespace media {
class TimerSource;
}

namespace reader {

inline const QString kReadSettingKey = QStringLiteral("read_setting");
inline const QString kShutdownToast = QStringLiteral("根据设置的定时关闭时间，播放已暂停");

class BookReadSettingController : public core::Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCountdownTick{1000};

    explicit BookReadSettingController(QObject *parent = nullptr);
    ~BookReadSettingController() override;

    // The registered controller (created on first lookup, again after deletion).
    static BookReadSettingController *to();

    core::Observable<BookReadSetting> readSetting{BookReadSetting::fresh()};

    // The one-time load of the stored settings; every reader that needs them waits for it.
    // A stored text that cannot be read keeps the fresh record, so it never fails.
    core::Future<void> ready();
    // Applies the change on top of the current record (after the load) and stores it.
    core::Future<void> saveReadSetting(const ReadSettingChange &change);

    qint64 shutdownEndTime() const { return m_shutdownEndTime; }
    bool countdownRunning() const { return m_countdown != nullptr; }

    void startCountdownCheck();
    void cancelTimer();

    // Tests tick the countdown by hand.
    void setTimerSource(media::TimerSource *source) { m_timerSource = source; }

    void onInit() override;
    void onClose() override;

private:
    void scheduleTick();
    void cancelCountdown();
    void onTick();

    std::optional<core::Future<void>> m_ready;
    qint64 m_shutdownEndTime = 0;
    QPointer<QObject> m_countdown;
    media::TimerSource *m_timerSource = nullptr;
};

} // namespace reader
