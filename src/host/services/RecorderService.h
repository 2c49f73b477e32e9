#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class QAudioSource;

namespace core::channel {
struct MethodCall;
class MethodResult;
class ServiceRegistrar;
} // namespace core::channel

namespace host {

class WavFileWriter;

// One microphone take at a time: QAudioSource pushes 16 kHz mono 16-bit samples straight
// into a WAV file whose header sizes are filled in when the take ends.
class MicrophoneRecorder : public QObject {
    Q_OBJECT
public:
    explicit MicrophoneRecorder(QObject *parent = nullptr);
    ~MicrophoneRecorder() override;

    // Fails with a protocol error code and message; empty code on success.
    QString start(const QString &path, int sampleRate, int channels, QString *message);
    bool isRecording() const;
    // Ends the take; yields its path, or an empty text when nothing was recording.
    QString stop();
    // Ends the take and deletes its file.
    void cancel();

private:
    QString finish();

    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<WavFileWriter> m_file;
};

// The "recorder" service: recorders addressed by the application's ids (see
// common/audio/AudioChannelProtocol.h). The desktop asks no microphone permission of its
// own; permission is granted whenever an input device exists.
class RecorderService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static void registerWith(core::channel::ServiceRegistrar *registrar);
    void handle(const core::channel::MethodCall &call, const core::channel::MethodResult &result);

private:
    QHash<QString, QPointer<MicrophoneRecorder>> m_recorders;
};

// The "audio_session" service: the desktop has no audio session, so configuring one is a
// documented no-op that answers success.
struct AudioSessionService {
    static void registerWith(core::channel::ServiceRegistrar *registrar);
};

} // namespace host
