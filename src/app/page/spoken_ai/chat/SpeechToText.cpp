/*
 * Takes a voice input from the permission prompt to recognised text. startSpeech() asks for the
 * microphone, names a take and starts the recorder; endSpeech() stops it, fetches a token and
 * sends the file for recognition. m_recordPath links the two halves, and initSpeech() has to come
 * first, since startRecord() refuses without it. A failed recorder start comes back as false, a
 * failed recognition as no text.
 */
#include "page/spoken_ai/chat/SpeechToText.h"

#include "common/audio/RecordPackageRecorder.h"
#include "common/repository/api/SpeechTokenApi.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/RecordingFiles.h"
#include "core/utils/Clock.h"
#include "core/utils/Toast.h"

#include <QFile>

namespace spoken {

namespace {

std::function<QString()> &learnerSource()
{
    static std::function<QString()> source;
    return source;
}

QString currentLearner()
{
    if (learnerSource())
        return learnerSource()();
    return net::ServerSpeechApi().learnerId();
}

} // namespace

void SpeechToText::setLearnerSource(std::function<QString()> source) { learnerSource() = std::move(source); }

SpeechToText::SpeechToText(QObject *parent)
    : QObject(parent), m_toolApi(new net::AiToolApi(this)), m_recorder(media::RecorderFactory::createRecorder())
{
}

SpeechToText::~SpeechToText() { close(); }

core::Future<bool> SpeechToText::startSpeech()
{
    return core::PermissionManager::requestMicrophonePermission().then(this, [this](bool granted) {
        if (!granted)
            return core::Future<bool>::resolved(false);
        return startRecord();
    });
}

core::Future<bool> SpeechToText::startRecord()
{
    // Checked after the permission answer, so a close() during the prompt keeps the recorder from
    // starting.
    if (!m_isInit || m_closed)
        return core::Future<bool>::resolved(false);
    if (m_recording)
        return core::Future<bool>::resolved(true);
    const qint64 startedAt = core::Clock::current().now().toMSecsSinceEpoch();
    const auto path = media::RecordingFiles::newTakePath(media::MediaDirectories::recordings(), kRecordingKind,
                                                         currentLearner(), QList<qint64>{startedAt});
    if (!path) {
        core::showToast(kRecordFailedText);
        return core::Future<bool>::resolved(false);
    }
    // Both are set before start() settles: a second startSpeech() meanwhile joins this take
    // instead of opening another.
    m_recordPath = *path;
    m_recording = true;
    return m_recorder->start(*path)
        .then(this, []() { return true; })
        .recover(this, [this, file = *path](const core::Failure &) {
            // Undoes the two settings above, so the next attempt starts afresh and endSpeech()
            // finds no path to a removed file.
            m_recording = false;
            m_recordPath.reset();
            QFile::remove(file);
            core::showToast(kRecordFailedText);
            return false;
        });
}

core::Future<std::optional<QString>> SpeechToText::endSpeech(std::function<void()> onStopped)
{
    using Result = std::optional<QString>;
    auto stopped = m_closed ? core::Future<std::optional<QString>>::resolved(std::nullopt) : m_recorder->stop();
    // A failed stop counts as stopped, so onStopped still runs and the take is still sent.
    return stopped.recover(this, [](const core::Failure &) { return std::optional<QString>(); })
        .then(this,
              [this, onStopped](const std::optional<QString> &) {
                  m_recording = false;
                  if (onStopped)
                      onStopped();
                  // Copied before the token request, so a take started in the meantime does not
                  // change which file is recognised.
                  const std::optional<QString> path = m_recordPath;
                  return m_aiApi.aiGetAliNlsAsrToken().then(
                      this, [this, path](const model::ai_chat_tokens::AliToken &token) -> core::Future<Result> {
                          if (!path)
                              return core::Future<Result>::resolved(std::nullopt);
                          return m_toolApi->speechToText(*path, token);
                      });
              })
        .recover(this, [](const core::Failure &) { return Result(); });
}

void SpeechToText::close()
{
    // The destructor calls this too; the recorder is disposed once.
    if (m_closed)
        return;
    m_closed = true;
    if (m_recorder)
        m_recorder->dispose();
}

} // namespace spoken
