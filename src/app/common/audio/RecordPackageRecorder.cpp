/*
 * Drives one host recorder through channel calls that carry this object's own id, from the create
 * call in the constructor to a single dispose call. start(), stop() and cancel() first wait for
 * the start held in m_pendingStart, then ask the host whether a take is running before they act on
 * it. The recording steps go through guarded(), which races the host's reply against a timer, so a
 * silent host fails the step instead of holding up the chain.
 */
#include "RecordPackageRecorder.h"

#include "AudioChannelProtocol.h"
#include "MediaToast.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

namespace media {

using core::Failure;
using core::Future;
using core::Promise;
namespace names = core::channel::names;
namespace pr = protocol::recorder;

namespace {

QString nextRecorderId()
{
    // A plain counter without a lock, so recorders are to be built on one thread; the first id is
    // recorder-1.
    static quint64 counter = 0;
    return QStringLiteral("recorder-%1").arg(++counter);
}

QVariantMap recordingFormat(const QString &path)
{
    return {{protocol::kPath, path},
            {pr::kEncoder, pr::kEncoderWav},
            {pr::kSampleRate, pr::kWavSampleRate},
            {pr::kNumChannels, pr::kWavChannels},
            {pr::kAutoGain, false},
            {pr::kEchoCancel, false},
            {pr::kNoiseSuppress, false}};
}

} // namespace

RecordPackageRecorder::RecordPackageRecorder(TimerSource &timers, QObject *parent)
    : QObject(parent), m_id(nextRecorderId()), m_timers(timers)
{
    call(pr::kCreate);
}

RecordPackageRecorder::~RecordPackageRecorder() { dispose(); }

Future<QVariant> RecordPackageRecorder::call(const QString &method, QVariantMap args)
{
    args.insert(protocol::kRecorderId, m_id);
    return core::channel::ServiceRegistry::instance().invokeMethod(names::methods(names::kRecorder), method, args);
}

// The reply and the timer both settle the same promise, and the first to come decides. The timer
// is not cancelled after a reply, so this relies on a settled promise ignoring the later reject. A
// time-out ends only the waiting; it sends the host nothing.
Future<QVariant> RecordPackageRecorder::guarded(const QString &method, QVariantMap args)
{
    Promise<QVariant> outcome;
    call(method, std::move(args))
        .subscribe(
            this, [outcome](const QVariant &value) { outcome.resolve(value); },
            [outcome](const Failure &failure) { outcome.reject(failure); });
    m_timers.singleShot(this, kPlatformTimeout, [outcome, method]() {
        outcome.reject(Failure::of(QStringLiteral("录音超时"), QStringLiteral("timeout"), method));
    });
    return outcome.future();
}

Future<void> RecordPackageRecorder::afterPendingStart()
{
    if (!m_pendingStart)
        return Future<void>::resolved();
    // A failure of an earlier start belongs to its own caller only.
    return m_pendingStart->recover(this, [](const Failure &) {});
}

Future<void> RecordPackageRecorder::start(const QString &path)
{
    const int generation = ++m_startGeneration;
    Future<void> steps = afterPendingStart().then(this, [this, path]() { return startSteps(path); });
    m_pendingStart = steps;
    // Only the newest start clears the pending one: if start 1 ends after start 2 was chained, its
    // generation 1 no longer equals 2, and start 2 stays in place for stop() and cancel() to wait
    // on.
    steps.subscribe(
        this, [this, generation]() { if (generation == m_startGeneration) m_pendingStart.reset(); },
        [this, generation](const Failure &) { if (generation == m_startGeneration) m_pendingStart.reset(); });
    return steps;
}

Future<void> RecordPackageRecorder::startSteps(const QString &path)
{
    // Asked without the time-out, so an answer that takes longer than 8 s does not fail the start.
    return call(pr::kHasPermission).then(this, [this, path](const QVariant &granted) -> Future<void> {
        if (!granted.toBool()) {
            showMediaToast(QStringLiteral("没有麦克风权限"));
            return Future<void>::failed(
                Failure::of(QStringLiteral("Microphone permission denied"), QStringLiteral("permission")));
        }
        // A take still running is closed first; its file stays on disk.
        return activeStop().then(this, [this, path](const std::optional<QString> &) {
            return guarded(pr::kStart, recordingFormat(path)).toVoid();
        });
    });
}

// Gives nullopt both when no take runs and when the host returns no path. It must not wait for
// m_pendingStart as stop() does: start() calls it inside its own chain and would then wait for
// itself.
Future<std::optional<QString>> RecordPackageRecorder::activeStop()
{
    return guarded(pr::kIsRecording).then(this, [this](const QVariant &recording) {
        if (!recording.toBool())
            return Future<std::optional<QString>>::resolved(std::nullopt);
        return guarded(pr::kStop).then(this, [](const QVariant &path) -> std::optional<QString> {
            if (path.isNull() || path.toString().isEmpty())
                return std::nullopt;
            return path.toString();
        });
    });
}

Future<std::optional<QString>> RecordPackageRecorder::stop()
{
    return afterPendingStart().then(this, [this]() { return activeStop(); });
}

Future<void> RecordPackageRecorder::cancel()
{
    return afterPendingStart()
        .then(this, [this]() { return guarded(pr::kIsRecording); })
        .then(this, [this](const QVariant &recording) {
            if (!recording.toBool())
                return Future<void>::resolved();
            return guarded(pr::kCancel).toVoid();
        });
}

// Does not wait for a pending start, so it can still answer false while one is under way.
Future<bool> RecordPackageRecorder::isRecording()
{
    return call(pr::kIsRecording).then(this, [](const QVariant &recording) { return recording.toBool(); });
}

// The destructor calls this too; the flag keeps the host from being told twice.
void RecordPackageRecorder::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    call(pr::kDispose);
}

std::unique_ptr<IRecorder> RecorderFactory::createRecorder()
{
    return std::make_unique<RecordPackageRecorder>();
}

} // namespace media
