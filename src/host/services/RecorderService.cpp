/*
 * Records the default microphone into WAV files on behalf of channel calls. RecorderService looks
 * up a MicrophoneRecorder by the id in the call, creating it on first use, and turns its return
 * values into answers. In a recorder an audio source writes into a WavFileWriter through a plain
 * pointer, so the source has to stop before the file closes. Stopping, cancelling, restarting and
 * destruction share finish for that order. AudioSessionService only acknowledges its two known
 * calls.
 */
#include "RecorderService.h"

#include "WavFileWriter.h"
#include "common/audio/AudioChannelProtocol.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>

namespace host {

using namespace core::channel;
namespace p = media::protocol;
namespace pr = media::protocol::recorder;

MicrophoneRecorder::MicrophoneRecorder(QObject *parent) : QObject(parent) {}

// Without finish the members would go in reverse order of declaration, the file before the source
// that still writes into it.
MicrophoneRecorder::~MicrophoneRecorder() { finish(); }

// Checks the path, the device and the format before touching a running take, so a start refused by
// these checks leaves that take going. Once finish has run, the earlier take is over even if the
// new file cannot be opened.
QString MicrophoneRecorder::start(const QString &path, int sampleRate, int channels, QString *message)
{
    if (!QDir::isAbsolutePath(path)) {
        *message = QStringLiteral("The recording path must be absolute");
        return pr::kErrorFile;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        *message = QStringLiteral("There is no microphone");
        return pr::kErrorNoInputDevice;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        *message = QStringLiteral("The microphone cannot record 16 kHz mono");
        return pr::kErrorBadFormat;
    }
    // The old take must be closed before the new file opens: with the same path, its late header
    // update would land in the new recording.
    finish();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = std::make_unique<WavFileWriter>(path, sampleRate, channels);
    if (!file->open(QIODevice::WriteOnly)) {
        *message = file->fileError();
        return pr::kErrorFile;
    }
    auto source = std::make_unique<QAudioSource>(device, format);
    // The source does not own the file; both stay in local pointers until the start is known to
    // have worked.
    source->start(file.get());
    if (source->error() != QAudio::NoError) {
        *message = QStringLiteral("The microphone did not start");
        // Close before removing, so that the file is no longer in use when it is deleted.
        file->close();
        QFile::remove(path);
        return pr::kErrorNoInputDevice;
    }
    // Both members are set together and only on success, which is why a non-null m_source alone
    // means that a take is running.
    m_file = std::move(file);
    m_source = std::move(source);
    return {};
}

bool MicrophoneRecorder::isRecording() const { return m_source != nullptr; }

// Ends the take if there is one and yields its path; a second call finds no source and yields an
// empty text.
QString MicrophoneRecorder::finish()
{
    if (!m_source)
        return {};
    m_source->stop();
    m_source.reset();
    // The path has to be read while the writer still exists.
    const QString path = m_file->path();
    m_file->close();
    m_file.reset();
    return path;
}

QString MicrophoneRecorder::stop() { return finish(); }

void MicrophoneRecorder::cancel()
{
    // Finishing first closes the file. With no take the path is empty and nothing is deleted.
    const QString path = finish();
    if (!path.isEmpty())
        QFile::remove(path);
}

void RecorderService::registerWith(ServiceRegistrar *registrar)
{
    // The service lives as long as the registry's event stream of this registration.
    auto *service = new RecorderService(registrar->eventChannel(names::events(registrar->name())));
    // The handler may outlive the service; the guard turns null then and the call is answered with
    // an error.
    QPointer<RecorderService> guard(service);
    registrar->setMethodHandler(names::methods(registrar->name()),
                                [guard](const MethodCall &call, const MethodResult &result) {
                                    if (!guard)
                                        return result.error(pr::kErrorNoInputDevice,
                                                            QStringLiteral("The recorder service is gone"));
                                    guard->handle(call, result);
                                });
}

// The permission and dispose calls are handled before the lookup, so neither creates a recorder.
// The remaining methods create one for an unknown id, which leaves nothing more to do for the
// create call.
void RecorderService::handle(const MethodCall &call, const MethodResult &result)
{
    const QString id = call.arg(p::kRecorderId).toString();
    const QString &m = call.method;
    if (id.isEmpty())
        return result.error(pr::kErrorFile, QStringLiteral("No recorder id"));
    if (m == pr::kHasPermission)
        return result.success(!QMediaDevices::defaultAudioInput().isNull());
    if (m == pr::kDispose) {
        // An unknown id yields a null pointer, whose deletion does nothing, so disposing twice
        // succeeds. A running take is ended by the destructor and its file stays.
        delete m_recorders.take(id).data();
        return result.success();
    }
    auto &recorder = m_recorders[id];
    if (!recorder)
        recorder = new MicrophoneRecorder(this);
    if (m == pr::kCreate) {
        result.success();
    } else if (m == pr::kIsRecording) {
        result.success(recorder->isRecording());
    } else if (m == pr::kStart) {
        const bool wav = call.arg(pr::kEncoder).toString() == pr::kEncoderWav;
        const int rate = call.arg(pr::kSampleRate).toInt();
        const int channels = call.arg(pr::kNumChannels).toInt();
        // A missing or non-numeric rate or channel count reads as 0 and is refused here.
        if (!wav || rate <= 0 || channels <= 0)
            return result.error(pr::kErrorBadFormat, QStringLiteral("Only PCM WAV is recorded"));
        QString message;
        const QString code = recorder->start(call.arg(p::kPath).toString(), rate, channels, &message);
        if (code.isEmpty())
            result.success();
        else
            result.error(code, message);
    } else if (m == pr::kStop) {
        const QString path = recorder->stop();
        // With no take running the answer is a null value, not an empty text.
        result.success(path.isEmpty() ? QVariant() : QVariant(path));
    } else if (m == pr::kCancel) {
        recorder->cancel();
        result.success();
    } else {
        result.notImplemented();
    }
}

void AudioSessionService::registerWith(ServiceRegistrar *registrar)
{
    namespace ps = media::protocol::session;
    registrar->setMethodHandler(names::methods(registrar->name()),
                                [](const MethodCall &call, const MethodResult &result) {
                                    if (call.method == ps::kConfigure || call.method == ps::kSetActive)
                                        result.success();
                                    else
                                        result.notImplemented();
                                });
}

} // namespace host
