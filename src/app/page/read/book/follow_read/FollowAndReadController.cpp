/*
 * Runs one sentence at a time through listening, recording and scoring. Selecting a sentence fixes
 * its start and end in the chapter audio; the player seeks to the start, and each reported
 * position is checked against the end to stop there. Recording silences both voices, writes a take
 * to a file and, once stopped, sends it for scoring; the result lands in a hash keyed by sentence
 * index. The flags m_standardPlaying and m_recording decide what each action may do, and each
 * state change emits changed() so that the view redraws. start() has to run before record() does
 * anything.
 */
#include "FollowAndReadController.h"

#include "FollowReadController.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/RecordingFiles.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/LogUtils.h"
#include "core/utils/Toast.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

namespace reader {

using media::voice_dto::VoiceDto;

// Brings the start index into range: with 10 sentences, 12 becomes 9 and -1 becomes 0. With an
// empty list there is no upper bound to apply, and start(), record() and play() each return early
// on that case.
FollowAndReadController::FollowAndReadController(CatalogueDetailData chapter, std::vector<SentenceDtoList> sentences,
                                                 int startIndex, QObject *parent)
    : core::Controller(parent), m_chapter(std::move(chapter)), m_sentences(std::move(sentences)),
      m_startIndex(std::max(0, startIndex)), m_services(FollowReadServices::current())
{
    if (!m_sentences.empty())
        m_startIndex = std::min(m_startIndex, int(m_sentences.size()) - 1);
    m_recorder = m_services.recorder();
    m_ownVoice = m_services.ownVoice(this);
    m_feedback = m_services.feedback(this);
    m_player = PracticePlayer::create(this);
    m_currentIndex = m_startIndex;
}

// onClose() resets m_recorder after disposing of it, so this disposes only when the controller
// goes away without having been closed.
FollowAndReadController::~FollowAndReadController()
{
    if (m_recorder)
        m_recorder->dispose();
}

void FollowAndReadController::start()
{
    if (m_sentences.empty())
        return;
    // Selects directly instead of through selectSentence(), which would return early because the
    // start index is already the current one.
    handleTabChange(m_startIndex);
    m_recorderReady = true;
    if (m_ownVoice)
        connect(m_ownVoice, &OwnVoicePlayer::stateChanged, this, [this]() { redraw(); });
    if (m_player)
        connect(m_player, &PracticePlayer::positionChanged, this, [this](Duration p) { onPlayerPosition(p); });
    // Comes after the position connection, since the stop at the end of the sentence depends on
    // those reports.
    playStandardPlaying();
}

bool FollowAndReadController::isOwnVoicePlaying() const { return m_ownVoice && m_ownVoice->isPlaying(); }

// Returns null for a sentence without a score. The pointer leads into the hash, so use it at once
// and don't keep it across a later insert.
const VoiceDto *FollowAndReadController::scoreAt(int index) const
{
    auto it = m_scores.constFind(index);
    return it == m_scores.constEnd() ? nullptr : &it.value();
}

// Gives the position where the current sentence stops; 0 means no stop. For the last sentence of a
// 60000 ms chapter this is 59200. A chapter shorter than the 800 ms lead also gives 0 through the
// max.
FollowAndReadController::Duration FollowAndReadController::nextStartMillisecond() const
{
    if (m_currentIndex + 1 < sentenceCount())
        return m_nextStart;
    // The last stretch ends 800 ms before the end of the media; while the duration is unknown
    // it plays to the end.
    const Duration duration = m_player ? m_player->duration() : Duration(0);
    return duration.count() > 0 ? std::max(Duration(0), duration - kLastSentenceLead) : Duration(0);
}

// Needs a valid index, because it reads the list unchecked; the callers make sure of that. A
// missing start time counts as 0. It neither plays nor moves the pager.
void FollowAndReadController::handleTabChange(int index)
{
    m_currentIndex = index;
    m_currentStart = Duration(m_sentences[index].startMillisecond.value_or(0));
    m_nextStart = index + 1 < sentenceCount() ? Duration(m_sentences[index + 1].startMillisecond.value_or(0))
                                              : Duration(0);
    redraw();
}

bool FollowAndReadController::selectSentence(int index)
{
    if (index < 0 || index >= sentenceCount())
        return false;
    if (m_recording) {
        // The sentence stays while the learner records; say why nothing moved.
        core::showToast(FollowReadController::kRecordingBusy);
        // The pager may already show another page after a swipe, so it is asked back to the
        // sentence being recorded.
        emit pageRequested(m_currentIndex);
        return false;
    }
    // Choosing the current sentence again counts as success but does not restart its audio. This
    // also ends the round trip when the pager settles on a page requested from here.
    if (index == m_currentIndex)
        return true;
    handleTabChange(index);
    emit pageRequested(index);
    playStandardPlaying();
    return true;
}

void FollowAndReadController::playStandardPlaying()
{
    if (m_recording) {
        core::showToast(FollowReadController::kRecordingBusy);
        return;
    }
    if (!m_player)
        return;
    // Set before the seek, so the view shows playback at once and position reports are checked
    // against the sentence end from here on.
    m_standardPlaying = true;
    redraw();
    if (isOwnVoicePlaying())
        m_ownVoice->stop();
    // The seek finishes later, and the player may be gone by then; the guarded pointer turns that
    // case into a finished future. Playing only after the seek keeps the old position from being
    // heard.
    QPointer<PracticePlayer> player = m_player;
    m_player->seekTo(m_currentStart).then(this, [player]() {
        return player ? player->play() : core::Future<void>::resolved();
    });
}

void FollowAndReadController::stopStandardPlaying()
{
    m_standardPlaying = false;
    redraw();
    if (m_player)
        m_player->pause();
}

void FollowAndReadController::toggleStandard()
{
    if (m_standardPlaying)
        stopStandardPlaying();
    else
        playStandardPlaying();
}

// Stops the model voice at the end of its stretch. If the next sentence starts at 9500, a report
// of 9480 is ignored and one of 9510 stops playback.
void FollowAndReadController::onPlayerPosition(Duration position)
{
    if (!m_standardPlaying)
        return;
    const Duration end = nextStartMillisecond();
    if (end.count() <= 0 || position < end)
        return;
    // Cleared before the pause and the seek, so that position reports caused by them fall out at
    // the guard above. Going to 0 does no harm to a replay, which seeks to the sentence start
    // itself.
    m_standardPlaying = false;
    if (m_player) {
        m_player->pause();
        m_player->seekTo(Duration(0));
    }
    redraw();
}

// One button starts and stops: after permission is granted, m_recording picks the direction. The
// flag is read when the answer arrives, not when the button is pressed.
core::Future<void> FollowAndReadController::recordButton()
{
    return core::PermissionManager::requestMicrophonePermission().then(this, [this](bool granted) {
        m_micPermitted = granted;
        if (!granted)
            return core::Future<void>::resolved();
        return m_recording ? stopRecorder() : record();
    });
}

core::Future<void> FollowAndReadController::record()
{
    if (!m_recorderReady || m_recording || m_sentences.empty())
        return core::Future<void>::resolved();
    m_recordingIndex = m_currentIndex;
    // Set before any asynchronous step, so a second record() returns at once and sentence changes
    // are refused while the recorder is still starting.
    m_recording = true;
    redraw();
    const auto &sentence = m_sentences[m_currentIndex];
    Take take{m_currentIndex, QString(), sentence.sentenceEn.value_or(QString()), currentLearnerId()};
    const qint64 sentenceId = sentence.sentenceId.value_or(0);
    // Shared way out of a failed start: removes a partly written file, if there is one, and puts
    // the state back so that another attempt is possible.
    auto fail = [this](const QString &path, const QString &error) {
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
        m_recording = false;
        m_take.reset();
        redraw();
        core::showToast(FollowReadController::kRecordFailed);
        core::printLog(core::Failure::of(QStringLiteral("开始录音失败: ") + error));
    };
    core::Future<void> ownStopped = isOwnVoicePlaying() ? m_ownVoice->stop() : core::Future<void>::resolved();
    return ownStopped.then(this, [this, take, sentenceId, fail]() mutable {
        if (m_standardPlaying)
            stopStandardPlaying();
        // No learner, no recording.
        const auto path = media::RecordingFiles::newTakePath(media::MediaDirectories::recordings(),
                                                             FollowReadController::kRecordingKind, take.userId,
                                                             QList<qint64>{sentenceId});
        if (!path) {
            fail(QString(), QStringLiteral("no recording file"));
            return core::Future<void>::resolved();
        }
        take.path = *path;
        // Stored only once the path is known. Until then stopRecorder() finds no take and does
        // nothing.
        m_take = take;
        const QString file = *path;
        return m_recorder->start(file)
            .then(this, [file]() { qDebug().noquote() << QStringLiteral("录音文件路径：") + file; })
            .recover(this, [fail, file](const core::Failure &failure) { fail(file, failure.message); });
    });
}

core::Future<void> FollowAndReadController::stopRecorder()
{
    if (!m_recording || !m_take)
        return core::Future<void>::resolved();
    // Copied because m_take is reset before scoring ends. The learner may have moved on by then,
    // and the copied index still files the score under the sentence that was read.
    const Take take = *m_take;
    return m_recorder->stop()
        .then(this,
              [this, take](const std::optional<QString> &) {
                  m_recording = false;
                  m_take.reset();
                  redraw();
                  core::LoadingManager::show(nullptr, false, FollowReadController::kScoring);
                  // The overlay goes even when the page has closed meanwhile.
                  auto *job = new QObject(QCoreApplication::instance());
                  QPointer<FollowAndReadController> self = this;
                  // Uses the helper object as context instead of the controller, so the callbacks
                  // run after the controller is gone as well; the guarded pointer tells them
                  // whether there is still a state to update.
                  return m_services.score(take.path, take.text, take.userId)
                      .then(job,
                            [self, take](const VoiceDto &answer) {
                                core::LoadingManager::hide();
                                // A failed scoring is no score and plays no sound.
                                if (!self || answer.isFailure())
                                    return;
                                // A newer score for the same sentence replaces the older one.
                                self->m_scores.insert(take.index, answer);
                                self->redraw();
                                self->playFeedback(answer.score);
                            })
                      .onFailed(job,
                                [self](const core::Failure &) {
                                    core::LoadingManager::hide();
                                    core::showToast(FollowReadController::kUploadFailed);
                                    if (self)
                                        self->redraw();
                                })
                      .finally(job, [job]() { job->deleteLater(); });
              })
        .onFailed(this, [this](const core::Failure &failure) {
            m_recording = false;
            m_take.reset();
            redraw();
            core::printLog(failure);
        });
}

void FollowAndReadController::playFeedback(const QString &scoreText)
{
    const QString asset = feedbackSoundFor(scoreText);
    if (asset.isEmpty() || !m_feedback)
        return;
    m_feedback->playAsset(asset).onFailed(this, [](const core::Failure &failure) {
        core::showToast(kSoundFailed);
        core::printLog(core::Failure::of(QStringLiteral("An error occured: ") + failure.message));
    });
}

void FollowAndReadController::play()
{
    if (m_recording) {
        core::showToast(FollowReadController::kRecordingBusy);
        return;
    }
    if (m_sentences.empty())
        return;
    // Rebuilds the file name from the learner and the sentence instead of remembering the last
    // take, so recordings from an earlier visit play too. No name and no file on disk end in the
    // same message.
    const auto name = media::RecordingFiles::fileName(FollowReadController::kRecordingKind, currentLearnerId(),
                                                      QList<qint64>{qint64(m_sentences[m_currentIndex].sentenceId.value_or(0))});
    const auto file = name ? media::RecordingFiles::resolve(media::MediaDirectories::recordings(), *name) : std::nullopt;
    if (!file || !QFile::exists(*file)) {
        core::showToast(FollowReadController::kNoOwnVoice);
        return;
    }
    if (m_standardPlaying)
        stopStandardPlaying();
    if (m_ownVoice)
        m_ownVoice->playFile(*file);
    redraw();
}

void FollowAndReadController::back()
{
    if (m_player && m_player->position().count() != 0)
        m_player->seekTo(Duration(0));
}

void FollowAndReadController::onClose()
{
    if (m_player) {
        // Disconnected before the pause, so no late position report reaches a controller that is
        // closing.
        disconnect(m_player, nullptr, this, nullptr);
        m_player->pause();
    }
    if (m_ownVoice)
        m_ownVoice->dispose();
    if (m_feedback)
        m_feedback->dispose();
    if (m_recorder) {
        m_recorder->dispose();
        m_recorder.reset();
    }
    core::Controller::onClose();
}

} // namespace reader
