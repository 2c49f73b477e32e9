/*
 * Calls the audio session, player and recorder services by name through the service registry and
 * checks their answers and failure codes. The services are registered anew before each test
 * function. Sound comes from generated tones, written to a temporary directory with the recorder's
 * own WAV writer and then loaded by the real player. Tests that need an output device or a working
 * media backend skip themselves where there is none.
 */
#include "AsyncTestSupport.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/audio/DefaultVoiceUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "services/AudioPlayerService.h"
#include "services/RecorderService.h"
#include "services/WavFileWriter.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace core::channel;
using testsupport::waitForSettled;
namespace p = media::protocol;
namespace pp = media::protocol::player;
namespace pr = media::protocol::recorder;

namespace {

ServiceRegistry &registry() { return ServiceRegistry::instance(); }

core::Future<QVariant> call(const QString &service, const QString &method, const QVariantMap &args)
{
    return registry().invokeMethod(names::methods(service), method, args);
}

// An empty result means the call succeeded. A call that never settles yields "<timeout>", so it
// cannot pass for a success when compared with QString().
QString failureCode(const core::Future<QVariant> &future)
{
    if (!waitForSettled(future))
        return QStringLiteral("<timeout>");
    return future.isFailed() ? future.failure()->code : QString();
}

// A tone as 16-bit little-endian samples.
QByteArray tone(int sampleRate, int samples, double hertz)
{
    QByteArray out;
    for (int i = 0; i < samples; ++i) {
        // The amplitude of 8000 stays well inside the 16-bit range. At 16000 samples a second and
        // 440 Hz a period takes about 36 samples, so sample 9 is near the first peak with 7999.
        const auto value = qint16(std::lround(8000 * std::sin(2 * M_PI * hertz * i / sampleRate)));
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    }
    return out;
}

// Writes `samples` through the recorder's WAV writer in uneven pieces, as audio arrives.
QString writeWav(const QString &path, const QByteArray &samples)
{
    // An empty return value means that the file could not be opened.
    host::WavFileWriter writer(path, pr::kWavSampleRate, pr::kWavChannels);
    if (!writer.open(QIODevice::WriteOnly))
        return {};
    // 666 bytes are 333 samples. 8002 bytes make twelve full pieces and a last one of 10, since
    // mid() returns just what is left.
    for (qsizetype at = 0; at < samples.size(); at += 666)
        writer.write(samples.mid(at, 666));
    writer.close();
    return path;
}

// Neither reader checks bounds, so the size of the bytes has to be verified before a field is
// read.
quint32 le32(const QByteArray &bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint16 le16(const QByteArray &bytes, int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

} // namespace

class AudioHostTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void wavHeaderDescribesSixteenKilohertzMonoPcm();
    void recorderServiceRefusesOtherFormatsAndIdlesSafely();
    void audioSessionIsANoOpOnTheDesktop();
    void playerServiceChecksIdsAndSources_data();
    void playerServiceChecksIdsAndSources();
    void prepareAnswersTheDurationOfAGeneratedWav();
    void smokePlaysAGeneratedWavThroughTheRealPlayer();
    void seekWhileLoadingIsAppliedOnceLoaded();

private:
    // Shared by all tests of the run, which is why they use different file names.
    QTemporaryDir m_dir;
};

void AudioHostTest::init()
{
    // The registry is emptied first, so the services registered below start without leftovers from
    // the test before.
    registry().reset();
    host::AudioSessionService::registerWith(registry().registrarFor(names::kAudioSession));
    host::AudioPlayerService::registerWith(registry().registrarFor(names::kAudioPlayer));
    host::RecorderService::registerWith(registry().registrarFor(names::kRecorder));
}

void AudioHostTest::wavHeaderDescribesSixteenKilohertzMonoPcm()
{
    const int samples = 4001; // a quarter second and one
    const QByteArray pcm = tone(pr::kWavSampleRate, samples, 440);
    const QString path = writeWav(m_dir.filePath(QStringLiteral("tone.wav")), pcm);
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // 4001 samples of two bytes give 8002 data bytes, and with the 44-byte header a file of 8046.
    const quint32 dataBytes = quint32(samples * 2);
    QCOMPARE(bytes.size(), qsizetype(44 + dataBytes));
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out the first eight bytes of the file: 44 - 8 = 36, plus 8002, makes
    // 8038.
    QCOMPARE(le32(bytes, 4), 36 + dataBytes);
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(le32(bytes, 16), 16u);      // fmt chunk size
    QCOMPARE(le16(bytes, 20), quint16(1));  // PCM
    QCOMPARE(le16(bytes, 22), quint16(1));  // mono
    QCOMPARE(le32(bytes, 24), 16000u);   // sample rate
    // The byte rate is sample rate times block align, and one channel of 16 bits aligns to 2:
    // 16000 * 2 = 32000.
    QCOMPARE(le32(bytes, 28), 32000u);   // byte rate
    QCOMPARE(le16(bytes, 32), quint16(2));  // block align
    QCOMPARE(le16(bytes, 34), quint16(16)); // bits per sample
    QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
    QCOMPARE(le32(bytes, 40), dataBytes);
    QCOMPARE(bytes.mid(44), pcm);

    // A second take into the same file replaces the first, sizes included.
    const QByteArray shorter = tone(pr::kWavSampleRate, 100, 220);
    // 100 samples are 200 bytes. Had the old content stayed, the file would still be 8046 bytes
    // long instead of 244.
    QVERIFY(!writeWav(path, shorter).isEmpty());
    QVERIFY(file.seek(0));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray again = file.readAll();
    QCOMPARE(again.size(), qsizetype(44 + 200));
    QCOMPARE(le32(again, 4), 36u + 200u);
    QCOMPARE(le32(again, 40), 200u);
}

void AudioHostTest::recorderServiceRefusesOtherFormatsAndIdlesSafely()
{
    const QVariantMap id{{p::kRecorderId, QStringLiteral("r1")}};
    QVariantMap mp3 = id;
    mp3.insert(p::kPath, m_dir.filePath(QStringLiteral("x.mp3")));
    mp3.insert(pr::kEncoder, QStringLiteral("mp3"));
    mp3.insert(pr::kSampleRate, 16000);
    mp3.insert(pr::kNumChannels, 1);
    // The format is judged before any device is touched, so this result is the same with and
    // without a microphone.
    QCOMPARE(failureCode(call(names::kRecorder, pr::kStart, mp3)), pr::kErrorBadFormat);

    auto recording = call(names::kRecorder, pr::kIsRecording, id);
    QVERIFY(waitForSettled(recording));
    QCOMPARE(recording.result()->toBool(), false);
    // Stopping an idle recorder is no failure: it answers with a null value, where a caller might
    // expect a path. Cancel and dispose succeed as well.
    auto stopped = call(names::kRecorder, pr::kStop, id);
    QVERIFY(waitForSettled(stopped));
    QVERIFY(stopped.result()->isNull());
    QCOMPARE(failureCode(call(names::kRecorder, pr::kCancel, id)), QString());
    QCOMPARE(failureCode(call(names::kRecorder, pr::kDispose, id)), QString());
    // Without any arguments the complaint is about the file, not about the format.
    QCOMPARE(failureCode(call(names::kRecorder, pr::kStart, {})), pr::kErrorFile);

    if (QMediaDevices::audioInputs().isEmpty()) {
        // Without a microphone permission is not granted and a start says why.
        auto permission = call(names::kRecorder, pr::kHasPermission, id);
        QVERIFY(waitForSettled(permission));
        QCOMPARE(permission.result()->toBool(), false);
        // The copy keeps path, rate and channel count and changes just the encoder, so the format
        // check passes and the start gets as far as the missing device.
        QVariantMap wav = mp3;
        wav.insert(pr::kEncoder, pr::kEncoderWav);
        QCOMPARE(failureCode(call(names::kRecorder, pr::kStart, wav)), pr::kErrorNoInputDevice);
    }
}

void AudioHostTest::audioSessionIsANoOpOnTheDesktop()
{
    // Here a success is all that is asked of the session calls; their answers carry nothing to
    // check.
    QCOMPARE(failureCode(call(names::kAudioSession, p::session::kConfigure,
                              {{p::session::kMode, p::session::kModeRecord}})),
             QString());
    QCOMPARE(failureCode(call(names::kAudioSession, p::session::kSetActive, {{p::session::kActive, true}})),
             QString());
}

void AudioHostTest::playerServiceChecksIdsAndSources_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantMap>("args");
    QTest::addColumn<QString>("code");

    const QString id = QStringLiteral("p1");
    // Builds arguments for "p1", the player that the test creates before it makes the call from
    // the row.
    auto source = [id](const QString &type, const QString &value) {
        return QVariantMap{{p::kPlayerId, id}, {pp::kSourceType, type}, {pp::kSource, value}};
    };
    QTest::newRow("no id") << pp::kPlay << QVariantMap{} << pp::kErrorNoPlayer;
    QTest::newRow("unknown id") << pp::kPlay << QVariantMap{{p::kPlayerId, QStringLiteral("nobody")}} << pp::kErrorNoPlayer;
    QTest::newRow("relative file") << pp::kSetSource << source(pp::kSourceFile, QStringLiteral("a.wav")) << pp::kErrorBadSource;
    QTest::newRow("url that is not the web") << pp::kSetSource << source(pp::kSourceUrl, QStringLiteral("file:///etc/passwd")) << pp::kErrorBadSource;
    // This row and the next are accepted although nothing can be loaded from them: setting a
    // source judges its form, and its success does not mean that the sound exists.
    QTest::newRow("web url") << pp::kSetSource << source(pp::kSourceUrl, QStringLiteral("https://127.0.0.1:9/a.mp3")) << QString();
    QTest::newRow("absolute file") << pp::kSetSource << source(pp::kSourceFile, QStringLiteral("/nonexistent/a.wav")) << QString();
    QTest::newRow("rate") << pp::kSetRate << QVariantMap{{p::kPlayerId, id}, {pp::kRate, 1.5}} << QString();
    // The id is valid here, so the failure comes from the method name alone.
    QTest::newRow("unknown method") << QStringLiteral("fly") << QVariantMap{{p::kPlayerId, id}} << kNotImplemented;
}

void AudioHostTest::playerServiceChecksIdsAndSources()
{
    QFETCH(QString, method);
    QFETCH(QVariantMap, args);
    QFETCH(QString, code);
    QCOMPARE(failureCode(call(names::kAudioPlayer, pp::kCreate, {{p::kPlayerId, QStringLiteral("p1")}})), QString());
    QCOMPARE(failureCode(call(names::kAudioPlayer, method, args)), code);
    QCOMPARE(failureCode(call(names::kAudioPlayer, pp::kRelease, {{p::kPlayerId, QStringLiteral("p1")}})), QString());
    // Releasing a player that is already gone succeeds too, so callers may release twice.
    QCOMPARE(failureCode(call(names::kAudioPlayer, pp::kRelease, {{p::kPlayerId, QStringLiteral("p1")}})), QString());
}

void AudioHostTest::prepareAnswersTheDurationOfAGeneratedWav()
{
    // Half the sample rate is 8000 samples, or half a second, which gives the 500 ms expected
    // below.
    const QString path = writeWav(m_dir.filePath(QStringLiteral("half.wav")),
                                  tone(pr::kWavSampleRate, pr::kWavSampleRate / 2, 440));
    const QVariantMap id{{p::kPlayerId, QStringLiteral("p2")}};
    QCOMPARE(failureCode(call(names::kAudioPlayer, pp::kCreate, id)), QString());
    QVariantMap source = id;
    source.insert(pp::kSourceType, pp::kSourceFile);
    source.insert(pp::kSource, path);
    auto prepared = call(names::kAudioPlayer, pp::kPrepare, source);
    QVERIFY(waitForSettled(prepared, 10000));
    // Not every machine can decode audio, so a failed load skips the test instead of failing it.
    if (prepared.isFailed())
        QSKIP(qPrintable(QStringLiteral("The media backend cannot load audio here: ") + prepared.failure()->message));
    QCOMPARE(prepared.result()->toMap().value(pp::kDurationMs).toLongLong(), 500);
    // Preparing the same source again answers at once.
    auto again = call(names::kAudioPlayer, pp::kPrepare, source);
    QVERIFY(waitForSettled(again, 2000));
    QVERIFY(!again.isFailed());
    QCOMPARE(failureCode(call(names::kAudioPlayer, pp::kRelease, id)), QString());
}

void AudioHostTest::smokePlaysAGeneratedWavThroughTheRealPlayer()
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        // Kept in a variable because it is both logged as a warning and given as the reason for
        // skipping.
        const char *reason = "Skipping the playback smoke test: this machine has no audio output device "
                             "(QMediaDevices::audioOutputs() is empty)";
        qWarning("%s", reason);
        QSKIP(reason);
    }
    const QString path = writeWav(m_dir.filePath(QStringLiteral("smoke.wav")),
                                  tone(pr::kWavSampleRate, pr::kWavSampleRate / 4, 660));
    media::DefaultVoiceUtils voice;
    QVERIFY(waitForSettled(voice.ensureInitialized()));
    QList<media::MediaPlayerState> states;
    // Listening starts before playback; otherwise the change to `playing` could be over before
    // anyone records it.
    voice.playerStateStream().listen(this, [&states](media::MediaPlayerState s) { states.append(s); });
    bool finished = false;
    QVERIFY(waitForSettled(voice.playLocalPath(path, [&finished]() { finished = true; })));
    // The end of playback is waited for separately, because the future of playLocalPath() and the
    // callback are two different signals.
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    QVERIFY(states.contains(media::MediaPlayerState::playing));
    // After the end the state is `stopped`, yet the duration can still be read.
    QCOMPARE(voice.currentState(), media::MediaPlayerState::stopped);
    QVERIFY(voice.currentDuration().count() > 0);
}

void AudioHostTest::seekWhileLoadingIsAppliedOnceLoaded()
{
    const QString path = writeWav(m_dir.filePath(QStringLiteral("two.wav")),
                                  tone(pr::kWavSampleRate, pr::kWavSampleRate * 2, 440));
    const QString id = QStringLiteral("p-seek");
    QList<qint64> positions;
    auto *events = registry().eventChannel(names::events(names::kAudioPlayer));
    // Serves as the context of the connection. It is declared after `positions` and so destroyed
    // first, which cuts the connection while the list still exists.
    QObject listener;
    QObject::connect(events, &core::channel::EventChannel::event, &listener, [&](const QVariant &payload) {
        const QVariantMap event = payload.toMap();
        // The channel carries events of different types and players, so both the id and the type
        // are checked.
        if (event.value(p::kPlayerId).toString() == id && event.value(pp::kType).toString() == pp::kEventPosition)
            positions.append(event.value(pp::kPositionMs).toLongLong());
    });
    QCOMPARE(failureCode(call(names::kAudioPlayer, pp::kCreate, {{p::kPlayerId, id}})), QString());
    const QVariantMap source{{p::kPlayerId, id}, {pp::kSourceType, pp::kSourceFile}, {pp::kSource, path}};
    // The seek comes right behind the source, while the player still loads it.
    auto set = call(names::kAudioPlayer, pp::kSetSource, source);
    // The file is 32000 samples or two seconds long, so 1500 ms lies inside it. Neither call is
    // waited for before the other is made, which is what puts the seek into the loading phase.
    auto seek = call(names::kAudioPlayer, pp::kSeek, {{p::kPlayerId, id}, {pp::kPositionMs, 1500}});
    QCOMPARE(failureCode(set), QString());
    QCOMPARE(failureCode(seek), QString());
    // Preparing the same source serves as the signal that loading is done.
    auto loaded = call(names::kAudioPlayer, pp::kPrepare, source);
    QVERIFY(waitForSettled(loaded, 10000));
    if (loaded.isFailed())
        QSKIP(qPrintable(QStringLiteral("The media backend cannot load audio here: ") + loaded.failure()->message));
    // Earlier positions may be reported as well; what counts is that the latest one is exactly the
    // position sought.
    QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty() && positions.last() == 1500, 3000);
    QCOMPARE(failureCode(call(names::kAudioPlayer, pp::kRelease, {{p::kPlayerId, id}})), QString());
}

// As the class with its Q_OBJECT macro lives in this .cpp file, the generated .moc is included
// below it.
QTEST_MAIN(AudioHostTest)
#include "tst_audio_host.moc"
