/*
 * Loads the stored settings once, runs each save after that load, and drives the shutdown
 * countdown. A save that carries a shutdown value ends the running countdown and, for a value
 * above zero, starts a new one towards an absolute end time. One-shot ticks then compare the clock
 * with that time, and the last tick shows the toast, stores 0.0 and pauses the player.
 */
#include "BookReadSettingController.h"

#include "common/audio/TimerSource.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/local/LocalStorage.h"
#include "common/service/MediaFeedback.h"
#include "core/base/ControllerRegistry.h"
#include "core/utils/Clock.h"

#include <QDebug>

#include <cmath>

namespace reader {

namespace {

qint64 nowMs() { return core::Clock::current().now().toMSecsSinceEpoch(); }

QString localTimeText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

BookReadSettingController::BookReadSettingController(QObject *parent) : core::Controller(parent) {}

// Deletes the countdown object directly instead of deferring it as cancelCountdown() does.
// Deleting null does nothing.
BookReadSettingController::~BookReadSettingController() { delete m_countdown.data(); }

BookReadSettingController *BookReadSettingController::to()
{
    return core::ControllerRegistry::instance().find<BookReadSettingController>();
}

void BookReadSettingController::onInit() { ready(); }

void BookReadSettingController::onClose()
{
    cancelCountdown();
    core::Controller::onClose();
}

core::Future<void> BookReadSettingController::ready()
{
    // The future is kept, so calls during and after the load share one read of the storage. A
    // failed read is recovered into a completed future, so saves waiting on it still run.
    if (!m_ready) {
        m_ready = core::LocalStorage::get(kReadSettingKey)
                      .then(this,
                            [this](const QString &text) {
                                // Never written: the fresh record stays.
                                if (!text.isEmpty())
                                    readSetting = BookReadSetting::fromJsonText(text);
                            })
                      .recover(this, [](const core::Failure &) {});
    }
    return *m_ready;
}

core::Future<void> BookReadSettingController::saveReadSetting(const ReadSettingChange &change)
{
    // Waiting for the load matters: a change applied earlier would be overwritten when the stored
    // text arrives.
    return ready().then(this, [this, change]() {
        // A change without a shutdown value leaves a running countdown alone; one with the same
        // value as before starts it again from now.
        if (change.shutdown) {
            cancelTimer();
            if (*change.shutdown > 0) {
                // Hours become whole seconds: 0.5 gives 1800, so the end time lies 1800000 ms
                // ahead.
                const qint64 seconds = qint64(*change.shutdown * 3600);
                m_shutdownEndTime = nowMs() + seconds * 1000;
                startCountdownCheck();
            }
        }
        readSetting = change.applyTo(readSetting());
        return core::LocalStorage::save(kReadSettingKey, readSetting().toJsonText());
    });
}

void BookReadSettingController::startCountdownCheck()
{
    qInfo().noquote() << QStringLiteral("开始倒计时，时间：") + localTimeText(m_shutdownEndTime);
    cancelCountdown();
    // Each countdown gets its own context object, so ending one cannot drop the ticks of the next.
    m_countdown = new QObject(this);
    scheduleTick();
}

void BookReadSettingController::scheduleTick()
{
    media::TimerSource &timers = m_timerSource ? *m_timerSource : media::TimerSource::system();
    timers.singleShot(m_countdown, kCountdownTick, [this] { onTick(); });
}

void BookReadSettingController::onTick()
{
    // Comparing with the clock instead of counting ticks keeps late ticks from stretching the
    // countdown.
    if (nowMs() < m_shutdownEndTime) {
        scheduleTick();
        return;
    }
    media::MediaFeedback::toast(kShutdownToast);
    // Storing 0.0 takes the same path as a learner's choice, and since it is not above zero it
    // starts no new countdown.
    ReadSettingChange off;
    off.shutdown = 0.0;
    saveReadSetting(off);
    if (auto *player = media::TxVodPlayerGetController::to())
        player->pause();
    cancelTimer();
}

void BookReadSettingController::cancelTimer()
{
    qInfo().noquote() << QStringLiteral("倒计时结束时间：") + localTimeText(nowMs());
    cancelCountdown();
}

void BookReadSettingController::cancelCountdown()
{
    // Deleting the timer's context drops its pending tick; deferred, since a tick may be
    // running inside it.
    if (m_countdown)
        m_countdown->deleteLater();
    // Cleared at once because the deletion is deferred; countdownRunning() is false from here on.
    // The end time keeps its last value.
    m_countdown = nullptr;
}

} // namespace reader
