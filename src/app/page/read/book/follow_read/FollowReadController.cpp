/*
 * Drives sentence-by-sentence speaking practice: it plays the model voice for one sentence,
 * records the learner, sends the take for scoring and keeps the results by sentence id. loadData
 * leads to onReady, which connects the players, selects the first sentence and then loads stored
 * results into m_history. The flags m_standardPlaying and m_recording keep playback and recording
 * apart, so methods that start one sound first stop or refuse the other. Scoring works on copies
 * inside jobs owned by the application and reaches back through a QPointer, because the controller
 * may be gone when the answer arrives.
 */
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

FollowReadController::FollowReadController(qint64 bookId, std::optional<QString> bookName, CatalogueDetailData chapter,
                                           qint64 catalogueId, int initialIndex, QObject *parent)
    : core::BaseController(parent), m_chapter(std::move(chapter)), m_bookId(bookId), m_catalogueId(catalogueId),
      m_bookName(std::move(bookName)), m_initialIndex(std::max(0, initialIndex)),
      m_services(FollowReadServices::current())
{
    if (m_chapter.sentenceDtoList)
        m_sentences = QList<SentenceDtoList>(m_chapter.sentenceDtoList->begin(), m_chapter.sentenceDtoList->end());
    // With 5 sentences, a requested index of 9 becomes 4, while -3 was already raised to 0 in the
    // initializer. An empty list must skip this step, since its size minus one would give -1.
    if (!m_sentences.isEmpty())
        m_initialIndex = std::min(m_initialIndex, int(m_sentences.size()) - 1);
    // The recorder is released by whoever lets go of it last: this page or a scoring job.
    m_recorder = std::shared_ptr<media::IRecorder>(m_services.recorder().release(), [](media::IRecorder *recorder) {
        // A shared_ptr built from a null pointer with a custom deleter still calls that deleter,
        // hence the check.
        if (recorder) {
            recorder->dispose();
            delete recorder;
        }
    });
    m_ownVoice = m_services.ownVoice(this);
    m_player = PracticePlayer::create(this);
}

FollowReadController::~FollowReadController() = default;

// m_ready lets onReady run once. A repeated load would otherwise connect the player signals a
// second time and restart the first sentence.
core::Future<void> FollowReadController::loadData()
{
    if (m_sentences.isEmpty()) {
        showEmpty();
    } else {
        showSuccess();
        if (!m_ready)
            onReady();
    }
    return core::Future<void>::resolved();
}

const FollowReadController::SentenceDtoList *FollowReadController::currentSentence() const
{
    if (m_currentIndex < 0 || m_currentIndex >= m_sentences.size())
        return nullptr;
    return &m_sentences[m_currentIndex];
}

// The result points into m_history, so it must not be kept across an append, a removal or the
// reload in initHistory. Callers that continue asynchronously copy what they need first.
const ScoreResultEntity *FollowReadController::entityOf(qint64 sentenceId) const
{
    for (const auto &entity : m_history)
        if (entity.sentenceId == sentenceId)
            return &entity;
    return nullptr;
}

// Writable twin of entityOf, used to change a row in place; the same limit on the pointer's
// lifetime applies.
ScoreResultEntity *FollowReadController::entityFor(qint64 sentenceId)
{
    for (auto &entity : m_history)
        if (entity.sentenceId == sentenceId)
            return &entity;
    return nullptr;
}

bool FollowReadController::isOwnVoicePlaying() const { return m_ownVoice && m_ownVoice->isPlaying(); }

// Gives the end of the current sentence. With starts at 0, 2500 and 6000 ms, the second sentence
// ends at 6000, and the last one ends at the player's duration, or 0 if there is no player.
FollowReadController::Duration FollowReadController::nextStartMillisecond() const
{
    if (m_currentIndex + 1 < m_sentences.size())
        return m_nextStart;
    return m_player ? m_player->duration() : Duration(0);
}

void FollowReadController::onReady()
{
    // Must be set before recording can work, as startRecord refuses until then. The signals are
    // connected before the first sentence is selected because that selection already starts
    // playback.
    m_ready = true;
    if (m_ownVoice)
        connect(m_ownVoice, &OwnVoicePlayer::stateChanged, this, [this]() { update(); });
    if (m_player)
        connect(m_player, &PracticePlayer::positionChanged, this, [this](Duration p) { onPlayerPosition(p); });
    setCurrentSentence(m_initialIndex);
    initHistory();
}

// Without a learner id nothing is queried. The rows replace the whole list when they arrive, and a
// failed query is logged and leaves the list as it was.
core::Future<void> FollowReadController::initHistory()
{
    const QString learner = currentLearnerId();
    if (learner.isEmpty())
        return core::Future<void>::resolved();
    return ScoreResultEntity::queryDBByCatalogueId(m_catalogueId, learner)
        .then(this,
              [this](const QList<ScoreResultEntity> &rows) {
                  m_history = rows;
                  if (!rows.isEmpty())
                      update();
              })
        .recover(this, [](const core::Failure &failure) { core::printLog(core::Failure::of(failure.message)); });
}

// An index out of range is ignored and the current sentence stays. A missing start time counts as
// 0, and for the last sentence m_nextStart is just a placeholder, because nextStartMillisecond
// asks the player instead.
void FollowReadController::setCurrentSentence(int index)
{
    if (index < 0 || index >= m_sentences.size())
        return;
    m_currentIndex = index;
    m_currentStart = Duration(m_sentences[index].startMillisecond.value_or(0));
    m_nextStart = index + 1 < m_sentences.size() ? Duration(m_sentences[index + 1].startMillisecond.value_or(0))
                                                 : Duration(0);
    playStandardVoice();
    update();
}

void FollowReadController::playStandardVoice()
{
    if (m_recording) {
        core::showToast(kRecordingBusy);
        return;
    }
    if (!m_player)
        return;
    // The flag is raised before seeking because onPlayerPosition ignores positions without it, and
    // that method is what stops playback at the end of the sentence.
    m_standardPlaying = true;
    update();
    stopPlayerIfNeeded();
    // Play waits for the seek to finish, so the sound begins at the sentence start; the guarded
    // pointer covers a player destroyed in between.
    QPointer<PracticePlayer> player = m_player;
    m_player->seekTo(m_currentStart).then(this, [player]() {
        return player ? player->play() : core::Future<void>::resolved();
    });
}

// The media holds more than one sentence, so playback is cut here by position. With an end at 6000
// ms, a report of 5999 plays on and 6000 stops.
void FollowReadController::onPlayerPosition(Duration position)
{
    if (!m_standardPlaying)
        return;
    const Duration end = nextStartMillisecond();
    // Without a known end the last sentence plays to the end of the media.
    if (end.count() <= 0 || position < end)
        return;
    endStandard();
}

void FollowReadController::endStandard()
{
    // Cleared before pausing and rewinding, so that position reports caused by those calls do not
    // end the sentence again.
    m_standardPlaying = false;
    if (m_player) {
        m_player->pause();
        m_player->seekTo(Duration(0));
    }
    update();
}

// Unlike endStandard, this pauses without rewinding. The returned future lets startRecord and
// playSound wait until the pause is done.
core::Future<void> FollowReadController::stopStandardIfNeeded()
{
    if (!m_standardPlaying)
        return core::Future<void>::resolved();
    m_standardPlaying = false;
    update();
    return m_player ? m_player->pause() : core::Future<void>::resolved();
}

core::Future<void> FollowReadController::stopPlayerIfNeeded()
{
    if (!isOwnVoicePlaying())
        return core::Future<void>::resolved();
    return m_ownVoice->stop().then(this, [this]() { update(); });
}

// One control both starts and stops: m_recording is read after the permission answer, not before,
// so the choice fits the state at that moment. A refusal does neither.
core::Future<void> FollowReadController::handlePermissionToRecord()
{
    return core::PermissionManager::requestMicrophonePermission().then(this, [this](bool granted) {
        m_micPermitted = granted;
        if (!granted)
            return core::Future<void>::resolved();
        return m_recording ? stopRecorder() : startRecord();
    });
}

core::Future<void> FollowReadController::startRecord()
{
    const SentenceDtoList *sentence = currentSentence();
    if (!m_ready || !sentence || m_recording)
        return core::Future<void>::resolved();
    // Set before any waiting, so a second call returns early and playStandardVoice refuses to play
    // while the recorder is being prepared. The fail handler takes it back.
    m_recording = true;
    update();
    const qint64 sentenceId = sentence->sentenceId.value_or(0);
    Take take{sentenceId, currentLearnerId(), QString(), sentence->sentenceEn.value_or(QString())};
    auto fail = [this](const QString &error) {
        m_recording = false;
        m_take.reset();
        update();
        core::showToast(kRecordFailed);
        core::printLog(core::Failure::of(QStringLiteral("开始录音失败: ") + error));
    };
    // Both voices are stopped before the recorder starts, so neither is still playing into the new
    // take.
    return core::whenAll({stopPlayerIfNeeded(), stopStandardIfNeeded()})
        .then(this,
              [this, take, fail]() mutable {
                  // No learner, no recording.
                  const auto path = media::RecordingFiles::newTakePath(media::MediaDirectories::recordings(),
                                                                       kRecordingKind, take.userId, QList<qint64>{take.sentenceId});
                  if (!path) {
                      fail(QStringLiteral("no recording file"));
                      return core::Future<void>::resolved();
                  }
                  take.fileName = *media::RecordingFiles::fileName(kRecordingKind, take.userId, QList<qint64>{take.sentenceId});
                  if (auto *entity = entityFor(take.sentenceId)) {
                      // The table keeps the old score until the new one arrives.
                      entity->result.reset();
                      entity->localPath = take.fileName;
                  } else {
                      // A first take gets its row at once, without a score; runScoring fills in
                      // the result later. A failed insert is logged and does not stop the
                      // recording.
                      m_history.append(ScoreResultEntity{take.sentenceId, take.userId, take.fileName, std::nullopt});
                      ScoreResultEntity::insertOrUpdate(m_bookId, m_catalogueId, take.fileName, take.sentenceId,
                                                        take.userId)
                          .onFailed(this, [](const core::Failure &f) { core::printLog(f); });
                  }
                  // Kept for stopRecorder, which needs to know what was recorded even though the
                  // file name was settled only here.
                  m_take = take;
                  const QString file = *path;
                  return m_recorder->start(file)
                      .then(this, [file]() { qDebug().noquote() << QStringLiteral("录音文件路径：") + file; })
                      .recover(this, [fail](const core::Failure &failure) { fail(failure.message); });
              })
        .recover(this, [fail](const core::Failure &failure) { fail(failure.message); });
}

// Rebuilds a take from the stored row, so a recording whose scoring failed can be sent again
// without recording anew.
std::optional<FollowReadController::Take> FollowReadController::pendingTakeOfCurrent() const
{
    const SentenceDtoList *sentence = currentSentence();
    if (!sentence)
        return std::nullopt;
    const ScoreResultEntity *entity = entityOf(sentence->sentenceId.value_or(0));
    if (!entity || !entity->localPath)
        return std::nullopt;
    return Take{entity->sentenceId, entity->userId, *entity->localPath, sentence->sentenceEn.value_or(QString())};
}

// Also called when nothing is being recorded, by tapCard and back; then it retries the current
// sentence's unscored take, if there is one. m_take has to be read before it is reset.
core::Future<void> FollowReadController::stopRecorder()
{
    const bool wasRecording = m_recording;
    const std::optional<Take> take = wasRecording ? m_take : pendingTakeOfCurrent();
    m_recording = false;
    m_take.reset();
    // What to score is decided now, from this page's history; the rest runs in a job of its
    // own that outlives the page.
    std::optional<ScoringRequest> request = take ? requestFor(*take) : std::nullopt;
    if (request) {
        // Marked before the recorder has finished stopping, so another stop in the meantime does
        // not send the same sentence twice. The done step in runScoring undoes both changes.
        m_inFlight.insert(request->snapshot.sentenceId);
        ++m_scoring;
    }
    auto *job = new QObject(QCoreApplication::instance());
    std::shared_ptr<media::IRecorder> recorder = m_recorder;
    QPointer<FollowReadController> self = this;
    auto score = m_services.score;
    core::Future<void> stopped = wasRecording && recorder ? recorder->stop().toVoid() : core::Future<void>::resolved();
    // A failed stop is swallowed and scoring still goes ahead, since runScoring checks for the
    // file itself. The captured recorder keeps its shared owner alive until the job ends.
    return stopped.recover(job, [](const core::Failure &) {})
        .then(job,
              [self, request, score, recorder]() {
                  if (!request)
                      return core::Future<void>::resolved();
                  return runScoring(self, *request, score);
              })
        .finally(job, [job, recorder]() { job->deleteLater(); });
}

// Nothing is sent for a sentence with no row, with a word score already, or with a request under
// way. The row is copied, so later changes to m_history do not alter the request.
std::optional<FollowReadController::ScoringRequest> FollowReadController::requestFor(const Take &take) const
{
    const ScoreResultEntity *entity = entityOf(take.sentenceId);
    if (!entity || entity->hasWords() || m_inFlight.contains(take.sentenceId))
        return std::nullopt;
    return ScoringRequest{*entity, take.text};
}

core::Future<void> FollowReadController::runScoring(QPointer<FollowReadController> self, ScoringRequest request,
                                                    ScoreFunction score)
{
    const qint64 sentenceId = request.snapshot.sentenceId;
    // Every exit path below has to run this, or the sentence would stay in flight and requestFor
    // would refuse it from then on.
    auto done = [self, sentenceId]() {
        if (!self)
            return;
        self->m_inFlight.remove(sentenceId);
        --self->m_scoring;
        self->update();
    };
    const std::optional<QString> file = request.snapshot.file();
    if (!file || !QFile::exists(*file)) {
        done();
        return core::Future<void>::resolved();
    }
    core::LoadingManager::show(nullptr, false, kScoring);
    auto *job = new QObject(QCoreApplication::instance());
    ScoreResultEntity snapshot = request.snapshot;
    return score(*file, request.text, snapshot.userId)
        .then(job,
              [self, snapshot, done](const VoiceDto &answer) mutable {
                  core::LoadingManager::hide();
                  // A failed scoring is no score: the take stays unscored and is sent again.
                  if (!answer.isFailure()) {
                      snapshot.result = answer;
                      // The score is stored even if the page has closed, which is why the
                      // application, not the controller, is the context here.
                      snapshot.updateDB().recover(QCoreApplication::instance(), [](const core::Failure &f) {
                          core::printLog(f);
                      });
                      if (self) {
                          // The row may have been deleted or given another file name while the
                          // request ran; the answer is then not put into the list.
                          if (auto *kept = self->entityFor(snapshot.sentenceId);
                              kept && kept->localPath == snapshot.localPath)
                              kept->result = answer;
                      }
                  }
                  done();
              })
        .onFailed(job,
                  [done](const core::Failure &) {
                      core::LoadingManager::hide();
                      core::showToast(kUploadFailed);
                      done();
                  })
        .finally(job, [job]() { job->deleteLater(); });
}

void FollowReadController::playSound()
{
    if (m_recording) {
        core::showToast(kRecordingBusy);
        return;
    }
    const SentenceDtoList *sentence = currentSentence();
    const ScoreResultEntity *entity = sentence ? entityOf(sentence->sentenceId.value_or(0)) : nullptr;
    const std::optional<QString> file = entity ? entity->file() : std::nullopt;
    if (!file || !QFile::exists(*file)) {
        core::showToast(kNoOwnVoice);
        return;
    }
    // The path is copied because the row pointer may no longer be valid once the model voice has
    // paused.
    const QString path = *file;
    stopStandardIfNeeded().then(this, [this, path]() {
        if (m_ownVoice)
            m_ownVoice->playFile(path);
        update();
    });
}

core::Future<void> FollowReadController::deleteScoreResult(qint64 sentenceId)
{
    const ScoreResultEntity *entity = entityOf(sentenceId);
    if (!entity)
        return core::Future<void>::resolved();
    // The copy is needed because the row is erased from m_history below while the database
    // deletion may still be running. That deletion is not awaited, and its failure is just logged.
    const ScoreResultEntity snapshot = *entity;
    if (const auto file = snapshot.file(); file && QFile::exists(*file))
        QFile::remove(*file);
    snapshot.deleteDB().recover(this, [](const core::Failure &f) { core::printLog(core::Failure::of(f.message)); });
    m_history.removeIf([sentenceId](const ScoreResultEntity &e) { return e.sentenceId == sentenceId; });
    update();
    return core::Future<void>::resolved();
}

// The order matters. stopRecorder has to run while the old sentence is still current, as it looks
// up that sentence's pending take, and it clears m_recording, without which the new sentence would
// not play.
void FollowReadController::tapCard(int index)
{
    stopStandardIfNeeded();
    stopPlayerIfNeeded();
    stopRecorder();
    setCurrentSentence(index);
}

void FollowReadController::back()
{
    // The page goes at once; the take is stopped and scored by a job that outlives it.
    stopStandardIfNeeded();
    stopPlayerIfNeeded();
    stopRecorder();
}

void FollowReadController::onClose()
{
    if (m_player) {
        // Disconnected before pausing, so signals raised by the shutdown no longer reach this
        // controller.
        disconnect(m_player, nullptr, this, nullptr);
        m_player->pause();
    }
    if (m_ownVoice) {
        disconnect(m_ownVoice, nullptr, this, nullptr);
        m_ownVoice->dispose();
    }
    // A scoring job still holding the recorder releases it when it ends.
    m_recorder.reset();
    core::BaseController::onClose();
}

} // namespace reader
