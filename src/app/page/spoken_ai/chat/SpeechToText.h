#pragma once

// Voice input of a chat: records the microphone into a WAV take in the recordings folder and
// has the speech-recognition service turn it into text. Takes are named by the shared
// recording rule (kind "chat", the take's start time in milliseconds); without a learner
// there is no recording.

#include "common/repository/api/ai_api/AiApi.h"
#include "common/repository/api/ai_api/AiToolApi.h"
#include "core/async/Future.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace media {
class IRecorder;
}

namespace spoken {

inline const QString kRecordFailedText = QStringLiteral("录音失败!");

class SpeechToText : public QObject {
    Q_OBJECT
public:
    static inline const QString kRecordingKind = QStringLiteral("chat");

    explicit SpeechToText(QObject *parent = nullptr);
    ~SpeechToText() override;

    void initSpeech() { m_isInit = true; }
    bool isInit() const { return m_isInit; }
    // True when recording has started or was already running.
    core::Future<bool> startSpeech();
    // Stops, calls `onStopped`, then recognises the take; nothing on any failure.
    core::Future<std::optional<QString>> endSpeech(std::function<void()> onStopped);
    void close();

    std::optional<QString> recordPath() const { return m_recordPath; }

    // Who is recording; tests set their own (empty: the logged-in learner).
    static void setLearnerSource(std::function<QString()> source);

private:
    core::Future<bool> startRecord();

    net::AiApi m_aiApi;
    net::AiToolApi *m_toolApi;
    std::unique_ptr<media::IRecorder> m_recorder;
    bool m_isInit = false;
    bool m_recording = false;
    bool m_closed = false;
    std::optional<QString> m_recordPath;
};

} // namespace spoken
