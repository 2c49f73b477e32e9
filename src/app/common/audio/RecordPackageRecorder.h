#pragma once

#include "IRecorder.h"
#include "TimerSource.h"

#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <memory>

namespace media {

// The recorder over the host's microphone recorder: 16000 Hz mono WAV, every platform call
// but the permission question guarded by an 8 s time-out. Starts are chained: each waits
// for the one before (ignoring its failure) and ends a take that still runs, and stop and
// cancel wait for a start that is under way, so quick taps never lose or double a take.
class RecordPackageRecorder : public QObject, public IRecorder {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPlatformTimeout{8000};

    explicit RecordPackageRecorder(TimerSource &timers = TimerSource::system(), QObject *parent = nullptr);
    ~RecordPackageRecorder() override;

    core::Future<void> start(const QString &path) override;
    core::Future<std::optional<QString>> stop() override;
    core::Future<void> cancel() override;
    core::Future<bool> isRecording() override;
    void dispose() override;

    const QString &recorderId() const { return m_id; }

private:
    core::Future<QVariant> call(const QString &method, QVariantMap args = {});
    core::Future<QVariant> guarded(const QString &method, QVariantMap args = {});
    core::Future<void> afterPendingStart();
    core::Future<void> startSteps(const QString &path);
    core::Future<std::optional<QString>> activeStop();

    QString m_id;
    TimerSource &m_timers;
    std::optional<core::Future<void>> m_pendingStart;
    int m_startGeneration = 0;
    bool m_disposed = false;
};

// Every recording page gets its recorder here.
class RecorderFactory {
public:
    static std::unique_ptr<IRecorder> createRecorder();
};

} // namespace media
