/*
 * Drives a RecordPackageRecorder against a fake platform host that counts calls and can hold a
 * chosen one open until it is released. init builds a new host, recorder and toast sink before a
 * test, and cleanup takes them down again. The tests issue start, stop and cancel back to back,
 * then check through the futures and the host's call log that the calls took effect in the order
 * they were made. Time limits run on a manual timer source, so a test moves that clock itself
 * instead of waiting out the seconds.
 */
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"
#include "ManualTimerSource.h"

#include "common/audio/MediaToast.h"
#include "common/audio/RecordPackageRecorder.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QTest>

using namespace std::chrono_literals;
using media::RecordPackageRecorder;
using testsupport::waitForSettled;

namespace {
const QString kA = QStringLiteral("/tmp/pronunciation/a.wav");
const QString kB = QStringLiteral("/tmp/pronunciation/b.wav");
} // namespace

class RecorderTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordsSixteenKilohertzMonoWav();
    void stopOrCancelWithNothingRecordingTouchNothing();
    void startWhileRecordingClosesThePreviousTake();
    void stopRightAfterStartYieldsTheNewTake();
    void cancelRightAfterStartEndsTheNewTake();
    void refusedPermissionFailsWithoutBlockingTheNextStart();
    void platformCallThatHangsTimesOutAfterEightSeconds();
    void eachRecorderHasItsOwnPlatformRecorder();

private:
    std::unique_ptr<testsupport::FakeRecorderHost> m_host;
    // Not rebuilt by init, so advanced time carries over from test to test; tests move it by
    // amounts and do not rely on an absolute time. It is declared before the recorder, which is
    // built on it, and so outlives it.
    testsupport::ManualTimerSource m_timers;
    std::unique_ptr<RecordPackageRecorder> m_recorder;
    QStringList m_toasts;
};

void RecorderTest::init()
{
    // The registry is one instance shared by all tests, so it is reset before the new fakes are
    // set up.
    core::channel::ServiceRegistry::instance().reset();
    m_host = std::make_unique<testsupport::FakeRecorderHost>();
    m_recorder = std::make_unique<RecordPackageRecorder>(m_timers);
    m_toasts.clear();
    media::setMediaToastSink([this](const QString &text) { m_toasts.append(text); });
}

void RecorderTest::cleanup()
{
    // The recorder goes first, while the host that takes its platform calls still exists.
    m_recorder.reset();
    // The sink set in init captures this object; an empty one takes its place so that no later
    // toast reaches it.
    media::setMediaToastSink({});
    m_host.reset();
}

void RecorderTest::recordsSixteenKilohertzMonoWav()
{
    // A fake that captures the start arguments.
    testsupport::FakeService capture(core::channel::names::methods(core::channel::names::kRecorder));
    // Permission has to be answered with true, because a refusal ends start before the platform's
    // own start is called.
    capture.answer(QStringLiteral("hasPermission"), true);
    capture.answer(QStringLiteral("isRecording"), false);
    QVERIFY(waitForSettled(m_recorder->start(kA)));
    const auto start = capture.last(QStringLiteral("start")).args();
    QCOMPARE(start.value(QStringLiteral("path")).toString(), kA);
    QCOMPARE(start.value(QStringLiteral("encoder")).toString(), QStringLiteral("wav"));
    QCOMPARE(start.value(QStringLiteral("sampleRate")).toInt(), 16000);
    QCOMPARE(start.value(QStringLiteral("numChannels")).toInt(), 1);
    QCOMPARE(start.value(QStringLiteral("autoGain")).toBool(), false);
    QCOMPARE(start.value(QStringLiteral("echoCancel")).toBool(), false);
    QCOMPARE(start.value(QStringLiteral("noiseSuppress")).toBool(), false);
    // The host keeps its recording state per id, so the call must carry the id of this recorder.
    QCOMPARE(start.value(QStringLiteral("recorderId")).toString(), m_recorder->recorderId());
}

void RecorderTest::stopOrCancelWithNothingRecordingTouchNothing()
{
    // With no take open, stop succeeds with an empty optional instead of failing, and the platform
    // is not called.
    auto stopped = m_recorder->stop();
    QVERIFY(waitForSettled(stopped));
    QCOMPARE(*stopped.result(), std::nullopt);
    QVERIFY(waitForSettled(m_recorder->cancel()));
    QCOMPARE(m_host->count(QStringLiteral("stop")), 0);
    QCOMPARE(m_host->count(QStringLiteral("cancel")), 0);
}

void RecorderTest::startWhileRecordingClosesThePreviousTake()
{
    // Two quick taps: the second start waits for the first and ends its take.
    auto first = m_recorder->start(kA);
    auto second = m_recorder->start(kB);
    // Waiting for the second future is enough: it settles after the first, so both can be read
    // below.
    QVERIFY(waitForSettled(second));
    QVERIFY(!first.isFailed() && !second.isFailed());
    QCOMPARE(m_host->count(QStringLiteral("start")), 2);
    QCOMPARE(m_host->count(QStringLiteral("stop")), 1);
    const QStringList order = m_host->methods();
    // lastIndexOf finds kB's start, so the single stop must have come before it. The counts above
    // matter here, since a missing stop would give index -1 and pass.
    QVERIFY(order.lastIndexOf(QStringLiteral("stop")) < order.lastIndexOf(QStringLiteral("start")));
    auto stopped = m_recorder->stop();
    QVERIFY(waitForSettled(stopped));
    QCOMPARE(*stopped.result(), std::optional<QString>(kB));
}

void RecorderTest::stopRightAfterStartYieldsTheNewTake()
{
    // Keeps start waiting at its first step, so that stop is called while no take is open on the
    // platform yet.
    m_host->hold(QStringLiteral("hasPermission"));
    auto started = m_recorder->start(kA);
    auto stopped = m_recorder->stop();
    // Runs the event loop for a moment, giving a stop that does not wait for start the chance to
    // settle and be caught.
    QTest::qWait(20);
    QVERIFY(!stopped.isSettled());
    m_host->release(QStringLiteral("hasPermission"));
    QVERIFY(waitForSettled(stopped));
    QVERIFY(started.isSettled() && !started.isFailed());
    QCOMPARE(*stopped.result(), std::optional<QString>(kA));
}

void RecorderTest::cancelRightAfterStartEndsTheNewTake()
{
    // Holds start one step later than the permission question, with the platform call itself under
    // way.
    m_host->hold(QStringLiteral("start"));
    m_recorder->start(kA);
    auto cancelled = m_recorder->cancel();
    QTest::qWait(20);
    QVERIFY(!cancelled.isSettled());
    m_host->release(QStringLiteral("start"));
    QVERIFY(waitForSettled(cancelled));
    QCOMPARE(m_host->count(QStringLiteral("cancel")), 1);
    QVERIFY(m_host->recorderIds().contains(m_recorder->recorderId()));
    QVERIFY(!m_host->isRecording(m_recorder->recorderId()));
}

void RecorderTest::refusedPermissionFailsWithoutBlockingTheNextStart()
{
    m_host->permission = false;
    auto refused = m_recorder->start(kA);
    QVERIFY(waitForSettled(refused));
    QVERIFY(refused.isFailed());
    QCOMPARE(refused.failure()->message, QStringLiteral("Microphone permission denied"));
    QCOMPARE(m_toasts, QStringList{QStringLiteral("没有麦克风权限")});
    // Permission is asked first, so a refusal leaves the platform recorder untouched.
    QCOMPARE(m_host->count(QStringLiteral("start")), 0);

    m_host->permission = true;
    auto next = m_recorder->start(kB);
    QVERIFY(waitForSettled(next));
    QVERIFY(!next.isFailed()); // the earlier failure never reaches this caller
    QVERIFY(m_host->isRecording(m_recorder->recorderId()));
}

void RecorderTest::platformCallThatHangsTimesOutAfterEightSeconds()
{
    m_host->hold(QStringLiteral("start"));
    auto hanging = m_recorder->start(kA);
    // Real time, not the manual clock: the queued permission step has to run first, so that the
    // held start call is out before the clock moves.
    QTest::qWait(20);
    // 7999 ms leaves the call pending; the further 1 ms below makes 8000 and fails it.
    m_timers.advance(7999ms);
    QTest::qWait(20);
    QVERIFY(!hanging.isSettled());
    m_timers.advance(1ms);
    QVERIFY(waitForSettled(hanging));
    QVERIFY(hanging.isFailed());
    QCOMPARE(hanging.failure()->code, QStringLiteral("timeout"));

    // The recorder stays usable and the next start no longer waits for the failed one.
    m_host->release(QStringLiteral("start"));
    auto next = m_recorder->start(kB);
    QVERIFY(waitForSettled(next));
    QVERIFY(!next.isFailed());
    auto stopped = m_recorder->stop();
    QVERIFY(waitForSettled(stopped));
    QCOMPARE(*stopped.result(), std::optional<QString>(kB));
}

void RecorderTest::eachRecorderHasItsOwnPlatformRecorder()
{
    auto one = media::RecorderFactory::createRecorder();
    auto two = media::RecorderFactory::createRecorder();
    // The cast is unchecked and holds only while the factory hands out RecordPackageRecorder
    // objects.
    auto *first = static_cast<RecordPackageRecorder *>(one.get());
    auto *second = static_cast<RecordPackageRecorder *>(two.get());
    QVERIFY(first->recorderId() != second->recorderId());
    QVERIFY(waitForSettled(one->start(kA)));
    auto otherRecording = two->isRecording();
    QVERIFY(waitForSettled(otherRecording));
    QCOMPARE(*otherRecording.result(), false);
    // Lets calls already on their way arrive before the count is taken, so the difference below
    // comes from the two dispose calls alone.
    QTest::qWait(20);
    const int disposedBefore = m_host->count(QStringLiteral("dispose"));
    two->dispose();
    two->dispose();
    QTest::qWait(20);
    // The repeated dispose adds nothing: two calls raise the count by one.
    QCOMPARE(m_host->count(QStringLiteral("dispose")), disposedBefore + 1);
}

QTEST_MAIN(RecorderTest)
#include "tst_recorder.moc"
