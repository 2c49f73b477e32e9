/*
 * Runs follow-reading of an article: it plays one sentence's stretch of the whole recording,
 * records the learner's take, sends it for scoring and stores both per learner. onReady comes
 * first, since it connects the players and startRecord refuses to work without it. A take then
 * passes from startRecord through stopRecorder and keepTake to uploadScoringData, and every change
 * is announced through rebuild. The steps are asynchronous, so the flags for playing, recording
 * and closed are set before the work starts and are read again when a later step runs. The
 * database rows mirror the records held in memory, which are what the controller reads while it
 * runs.
 */
#include "page/article/article_read_tab/article_listen/FollowReadController.h"

#include "common/audio/RecordPackageRecorder.h"
#include "common/controller/UserInfoController.h"
#include "common/repository/model/JsonNesting.h"
#include "common/service/OtherHttp.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/RecordingFiles.h"
#include "common/utils/SqlUtils.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/LogUtils.h"
#include "core/utils/Toast.h"
#include <QPointer>
#include <QWidget>
#include "widget/dialog/PlatformDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace article {

using core::Future;

namespace {

const QString kTable = QStringLiteral("article_read_sentences");

// NULL, empty text and unreadable JSON all come back as no result. A row with a damaged score
// therefore behaves like a take still waiting for its score, and one bad row cannot make the whole
// query fail.
std::optional<VoiceDto> parseResult(const QVariant &value)
{
    const QString text = value.toString();
    if (value.isNull() || text.isEmpty())
        return std::nullopt;
    try {
        return VoiceDto::fromJson(model::json_nesting::parseOrThrow<media::voice_dto::Json>(text));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// ---- records ----

Future<std::vector<ScoreResultEntity>> ScoreResultEntity::queryDBByBookId(qint64 bookId, const QString &userId)
{
    auto &db = media::SqlUtils::instance();
    return db.query(QStringLiteral("SELECT * FROM article_read_sentences WHERE book_id = ? AND user_id = ?"),
                    {bookId, userId})
        .then(&db, [](const media::SqlRows &rows) {
            std::vector<ScoreResultEntity> records;
            for (const media::SqlRow &row : rows) {
                ScoreResultEntity record;
                record.bookId = row.value(QStringLiteral("book_id")).toLongLong();
                record.sentenceId = row.value(QStringLiteral("sentence_id")).toLongLong();
                record.userId = row.value(QStringLiteral("user_id")).toString();
                // A NULL path leaves localPath unset, while an empty stored path becomes an empty
                // string. Both end up as no playable take, because takePath refuses an empty name.
                const QVariant path = row.value(QStringLiteral("local_path"));
                if (!path.isNull())
                    record.localPath = path.toString();
                record.result = parseResult(row.value(QStringLiteral("result")));
                records.push_back(std::move(record));
            }
            return records;
        });
}

Future<ScoreResultEntity> ScoreResultEntity::insertOrUpdate(qint64 bookId, const QString &localPath, qint64 sentenceId,
                                                            const QString &userId)
{
    auto &db = media::SqlUtils::instance();
    // Built from the arguments before the lookup, because both outcomes below return it. It
    // carries no result, and that is what marks the take as waiting for its score.
    ScoreResultEntity record;
    record.bookId = bookId;
    record.sentenceId = sentenceId;
    record.userId = userId;
    record.localPath = localPath;
    return db
        .query(QStringLiteral("SELECT * FROM article_read_sentences WHERE book_id = ? AND sentence_id = ? AND user_id = ?"),
               {bookId, sentenceId, userId})
        .then(&db, [&db, record](const media::SqlRows &rows) -> Future<ScoreResultEntity> {
            if (!rows.isEmpty())
                return Future<ScoreResultEntity>::resolved(record);
            return db
                .insert(QStringLiteral("INSERT INTO article_read_sentences (book_id, sentence_id, user_id, local_path, "
                                       "result) VALUES (?, ?, ?, ?, ?)"),
                        {record.bookId, record.sentenceId, record.userId, record.localPath.value_or(QString()),
                         QVariant()})
                .then(&db, [record](qint64) { return record; });
        });
}

// Without a result nothing is written, so this call can never blank a stored score; clearResultDB
// is the one that does. The row is found by article, sentence and learner together.
Future<void> ScoreResultEntity::updateDB() const
{
    if (!result)
        return Future<void>::resolved();
    return media::SqlUtils::instance()
        .update(QStringLiteral("UPDATE article_read_sentences SET result = ? WHERE book_id = ? AND sentence_id = ? AND "
                               "user_id = ?"),
                {result->toJsonText(), bookId, sentenceId, userId})
        .toVoid();
}

// The score is emptied and the path written in one statement, so the row never pairs a new take
// with the score of the old one.
Future<void> ScoreResultEntity::clearResultDB() const
{
    return media::SqlUtils::instance()
        .update(QStringLiteral("UPDATE article_read_sentences SET result = NULL, local_path = ? WHERE book_id = ? AND "
                               "sentence_id = ? AND user_id = ?"),
                {localPath.value_or(QString()), bookId, sentenceId, userId})
        .toVoid();
}

// Removes the row only; the take's file is deleted by deleteScoreResult.
Future<void> ScoreResultEntity::deleteDB() const
{
    return media::SqlUtils::instance()
        .deleteRows(QStringLiteral("DELETE FROM article_read_sentences WHERE book_id = ? AND sentence_id = ? and user_id = ?"),
                    {bookId, sentenceId, userId})
        .toVoid();
}

// Text that is no number, including an empty one, counts as 0 and lands in the lowest band. For
// example "79.9" is cut to 79 and gives 1, while "80" gives 2.
int scoreBand(const QString &score)
{
    bool ok = false;
    double value = score.trimmed().toDouble(&ok);
    if (!ok)
        value = 0;
    // A fraction counts by its whole part.
    const qint64 whole = qint64(value);
    if (whole >= 80)
        return 2;
    if (whole >= 40)
        return 1;
    return 0;
}

QString scoreBadgeAsset(const QString &score)
{
    return QStringLiteral("assets/images/article/follow_score%1.png").arg(scoreBand(score));
}

// ---- controller ----

ArticleListenFollowAndReadController::ArticleListenFollowAndReadController(SwBookReadDetail detail, QObject *parent)
    : core::Controller(parent), m_detail(std::move(detail)), m_recorder(media::RecorderFactory::createRecorder()),
      m_ownPlayer(new media::DefaultVoiceUtils(this)), m_standardPlayer(new media::DefaultVoiceUtils(this))
{
    // An article without a sentence list leaves the vector empty. currentSentence then returns
    // null, and playing the own voice, recording and scoring each stop at that check.
    if (m_detail.senList)
        m_sentences = *m_detail.senList;
}

// Covers an owner that deletes the controller without closing it; the flag keeps the clean-up from
// running twice.
ArticleListenFollowAndReadController::~ArticleListenFollowAndReadController()
{
    if (!m_closed)
        onClose();
}

// A missing user controller, a missing user and a user without domainId all give an empty string.
// Callers take that as nobody being logged in: initHistory loads nothing and startRecord gives up.
QString ArticleListenFollowAndReadController::learnerId()
{
    const auto *holder = core::UserInfoController::to();
    if (!holder)
        return {};
    const auto &user = holder->user();
    return user ? user->domainId.value_or(QString()) : QString();
}

// Creates the recordings folder on the way, which does no harm when it already exists. A result
// only says where the take belongs, so callers that read the file still check that it is there.
std::optional<QString> ArticleListenFollowAndReadController::takePath(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    QDir().mkpath(media::MediaDirectories::recordings());
    return media::RecordingFiles::resolve(media::MediaDirectories::recordings(), name);
}

// The pointer leads into m_sentences, which is filled in the constructor and not changed
// afterwards. Null means that no card is current yet.
const SenList *ArticleListenFollowAndReadController::currentSentence() const
{
    if (m_currentIndex < 0 || m_currentIndex >= int(m_sentences.size()))
        return nullptr;
    return &m_sentences[std::size_t(m_currentIndex)];
}

// The pointer leads into m_records and is valid only until that vector is replaced, extended or
// erased from. Asynchronous steps therefore keep the sentence id and look the record up again.
const ScoreResultEntity *ArticleListenFollowAndReadController::recordOf(qint64 sentenceId) const
{
    for (const auto &record : m_records)
        if (record.sentenceId == sentenceId)
            return &record;
    return nullptr;
}

ScoreResultEntity *ArticleListenFollowAndReadController::mutableRecordOf(qint64 sentenceId)
{
    for (auto &record : m_records)
        if (record.sentenceId == sentenceId)
            return &record;
    return nullptr;
}

int ArticleListenFollowAndReadController::indexOfSentence(qint64 sentenceId) const
{
    for (int i = 0; i < int(m_sentences.size()); ++i)
        if (m_sentences[std::size_t(i)].sentenceId.value_or(0) == sentenceId)
            return i;
    return -1;
}

bool ArticleListenFollowAndReadController::isOwnVoicePlaying() const
{
    return m_ownPlayer->currentState() == media::MediaPlayerState::playing;
}

Future<void> ArticleListenFollowAndReadController::onReady()
{
    // A second call would connect the listeners again and reload the recording.
    if (m_ready || m_closed)
        return Future<void>::resolved();
    m_ready = true;
    m_ownPlayer->playerStateStream().listen(this, [this](const media::MediaPlayerState &) { rebuild(); });
    // All sentences share one recording, so a sentence's end has to be caught by watching the
    // position. With a stretch from 4000 to 7500, a report of 7480 passes and one of 7510 pauses
    // the player. The flag is lowered first, so later reports do nothing until the next play.
    m_standardPlayer->positionStream().listen(this, [this](const std::chrono::milliseconds &position) {
        const qint64 at = position.count();
        if (m_standardPlaying && m_nextMs && at >= m_startMs && at >= *m_nextMs) {
            m_standardPlaying = false;
            m_standardPlayer->pause();
            rebuild();
        }
    });
    // Needed for the last sentence when its end is unknown: no position limit stops it, so the end
    // of the recording must reset the playing state.
    m_standardPlayer->playerEventStream().listen(this, [this](const QVariantMap &event) {
        if (media::player_event::codeOf(event) == media::player_event::kEnded && m_standardPlaying) {
            m_standardPlaying = false;
            rebuild();
        }
    });
    const QString url = m_detail.bookUrl.value_or(QString());
    // Auto-play is switched off before the recording is loaded, so that opening the view makes no
    // sound. A failed load is ignored here and does not hold up the sentences or the stored
    // records, which are set up separately.
    m_standardPlayer->ensureInitialized().then(this, [this, url]() {
        if (auto *voice = m_standardPlayer->controller()) {
            voice->setAutoPlay(false);
            voice->startVodPlay(url).onFailed(this, [](const core::Failure &) {});
        }
    });
    if (!m_sentences.empty())
        setCurrentSentence(0);
    emit jumpToTopRequested();
    return initHistory();
}

Future<void> ArticleListenFollowAndReadController::initHistory()
{
    // A failed query leaves the records as they were, and the returned future still settles
    // normally.
    const QString learner = learnerId();
    if (learner.isEmpty())
        return Future<void>::resolved();
    return ScoreResultEntity::queryDBByBookId(m_detail.bookId.value_or(0), learner)
        .then(this,
              [this](const std::vector<ScoreResultEntity> &records) {
                  // The loaded rows replace the whole list, so any pointer taken from recordOf
                  // before this point is no longer valid.
                  m_records = records;
                  if (!m_records.empty())
                      rebuild();
              })
        .recover(this, [](const core::Failure &) {});
}

void ArticleListenFollowAndReadController::setCurrentSentence(int index)
{
    // An index out of range changes nothing; the former card stays current with its limits.
    if (index < 0 || index >= int(m_sentences.size()))
        return;
    m_currentIndex = index;
    m_startMs = m_sentences[std::size_t(index)].startMillisecond.value_or(0);
    // A sentence ends where the next one starts. With starts at 0, 3200 and 7000, index 1 plays
    // from 3200 to 7000, and index 2 runs up to the recording's length.
    if (index + 1 < int(m_sentences.size())) {
        m_nextMs = m_sentences[std::size_t(index + 1)].startMillisecond.value_or(0);
    } else {
        const qint64 duration = m_standardPlayer->isReleased() ? 0 : m_standardPlayer->currentDuration().count();
        // Without a known length the last sentence plays to the end of the recording.
        m_nextMs = duration > 0 ? std::optional<qint64>(duration) : std::nullopt;
    }
    rebuild();
}

// The steps are started one after another without waiting for each to finish. stopRecorder goes on
// to scoring even when no take was running, which is how a tap on a card with an unscored take
// sends that take again.
void ArticleListenFollowAndReadController::tapSentence(int index, QWidget *context)
{
    stopStandardIfNeeded();
    stopPlayerIfNeeded();
    stopRecorder(context);
    setCurrentSentence(index);
    playStandardVoice();
}

Future<void> ArticleListenFollowAndReadController::playStandardVoice()
{
    if (m_closed)
        return Future<void>::resolved();
    if (m_recording) {
        core::showToast(kRecordingBusyText);
        return Future<void>::resolved();
    }
    // Raised before the seek, so that a stop arriving meanwhile has a flag to lower.
    m_standardPlaying = true;
    rebuild();
    // Copied now, because another tap may move m_startMs before the seek runs.
    const auto start = std::chrono::milliseconds(m_startMs);
    return stopPlayerIfNeeded()
        .then(this, [this, start]() { return m_standardPlayer->toSeek(start); })
        .then(this, [this]() {
            // stopStandardIfNeeded may have lowered the flag during the seek; starting anyway
            // would play a voice that had already been stopped.
            if (m_standardPlaying)
                return m_standardPlayer->play();
            return Future<void>::resolved();
        })
        .recover(this, [](const core::Failure &) {});
}

Future<void> ArticleListenFollowAndReadController::stopStandardIfNeeded()
{
    if (!m_standardPlaying)
        return Future<void>::resolved();
    // Lowered before the pause is sent, so that a playStandardVoice still waiting for its seek
    // does not start afterwards.
    m_standardPlaying = false;
    rebuild();
    return m_standardPlayer->pause();
}

Future<void> ArticleListenFollowAndReadController::playSound()
{
    if (m_closed)
        return Future<void>::resolved();
    if (m_recording) {
        core::showToast(kRecordingBusyText);
        return Future<void>::resolved();
    }
    const SenList *sentence = currentSentence();
    const ScoreResultEntity *record = sentence ? recordOf(sentence->sentenceId.value_or(0)) : nullptr;
    const auto path = record && record->localPath ? takePath(*record->localPath) : std::nullopt;
    // A record can outlive its file, so the file itself is checked too. No card, no record, no
    // path and no file all lead to the same message.
    if (!path || !QFileInfo::exists(*path)) {
        core::showToast(kNoOwnVoiceText);
        return Future<void>::resolved();
    }
    const QString file = *path;
    // The model voice is paused first, so that the two voices do not sound together.
    return stopStandardIfNeeded().then(this, [this, file]() {
        rebuild();
        return m_ownPlayer->playFilePath(file);
    });
}

Future<void> ArticleListenFollowAndReadController::stopPlayerIfNeeded()
{
    // When nothing plays the future is already settled, so callers can put this in front of their
    // own work without a check.
    if (!isOwnVoicePlaying() || m_ownPlayer->isReleased())
        return Future<void>::resolved();
    return m_ownPlayer->stopPlay().then(this, [this]() { rebuild(); });
}

Future<bool> ArticleListenFollowAndReadController::recorderIsRecording()
{
    if (!m_recorder)
        return Future<bool>::resolved(false);
    // A recorder that cannot answer counts as not recording, so callers need no failure branch.
    return m_recorder->isRecording().recover(this, [](const core::Failure &) { return false; });
}

Future<void> ArticleListenFollowAndReadController::handlePermissionToRecord(QWidget *context)
{
    // Takes belong to a learner.
    if (!core::PlatformDialog::checkLogin(context))
        return Future<void>::resolved();
    // Whether to start or stop is decided once the permission is answered, from the recording
    // state at that moment and not at the tap.
    return core::PermissionManager::requestMicrophonePermission().then(this, [this, context](bool granted) {
        if (!granted)
            return Future<void>::resolved();
        return m_recording ? stopRecorder(context) : startRecord();
    });
}

Future<void> ArticleListenFollowAndReadController::startRecord()
{
    if (!m_ready || m_closed || m_recording)
        return Future<void>::resolved();
    // Raised before any waiting, so a second start is turned away and both playback methods refuse
    // while the players are still being stopped. Each failure path has to lower it again, which is
    // the job of the helper below.
    m_recording = true;
    rebuild();
    // Brings everything back to the state before the start: partial file gone, names cleared, flag
    // lowered. The earlier take is not touched, because it has a different file name.
    const auto fail = [this](const QString &why) {
        if (!m_takeTempPath.isEmpty())
            QFile::remove(m_takeTempPath);
        m_takeTempPath.clear();
        m_takeName.clear();
        m_recording = false;
        rebuild();
        core::showToast(kRecordFailedText);
        core::printLog(core::Failure::of(QStringLiteral("开始录音失败: ") + why));
    };
    // Both voices are stopped before the recorder starts, so that neither is still playing into
    // the new take.
    return stopPlayerIfNeeded()
        .then(this, [this]() { return stopStandardIfNeeded(); })
        .then(this,
              [this, fail]() -> Future<void> {
                  // Read only after the voices have stopped, so the take belongs to the card that
                  // is current now, which may differ from the one at the tap.
                  const SenList *sentence = currentSentence();
                  const QString learner = learnerId();
                  if (!sentence || !sentence->sentenceId || learner.isEmpty()) {
                      fail(QStringLiteral("no sentence or learner"));
                      return Future<void>::resolved();
                  }
                  const qint64 sentenceId = *sentence->sentenceId;
                  // The name is built from learner, article and sentence, so a repeated take of
                  // one sentence is meant for the same file. That is why recording goes to a
                  // separate ".part" path first.
                  const auto name = media::RecordingFiles::fileName(
                      kRecordingKind, learner, QList<qint64>{m_detail.bookId.value_or(0), sentenceId});
                  QDir().mkpath(media::MediaDirectories::recordings());
                  if (!name) {
                      fail(QStringLiteral("no take name"));
                      return Future<void>::resolved();
                  }
                  // Kept apart from the current card, because the learner may tap another one
                  // before the take has been stopped.
                  m_takeSentenceId = sentenceId;
                  m_takeName = *name;
                  // The new take goes beside the old one until it has stopped well.
                  m_takeTempPath = media::MediaDirectories::recordings() + QLatin1Char('/') + *name +
                                   QStringLiteral(".part");
                  // Clears a partial file left behind by a take that never finished.
                  QFile::remove(m_takeTempPath);
                  return m_recorder->start(m_takeTempPath);
              })
        .onFailed(this, [fail](const core::Failure &failure) { fail(failure.message); });
}

Future<void> ArticleListenFollowAndReadController::keepTake(qint64 sentenceId, const QString &name,
                                                            const QString &tempPath)
{
    const QString target = media::MediaDirectories::recordings() + QLatin1Char('/') + name;
    // Without a recorded file there is nothing to keep, and the old take and its score stay as
    // they are.
    if (!QFileInfo::exists(tempPath))
        return Future<void>::resolved();
    // QFile::rename does not overwrite an existing file, so the old take has to go first.
    QFile::remove(target);
    if (!QFile::rename(tempPath, target)) {
        QFile::remove(tempPath);
        return Future<void>::resolved();
    }
    if (ScoreResultEntity *record = mutableRecordOf(sentenceId)) {
        // The old score belongs to the old take.
        record->result.reset();
        record->localPath = name;
        // Not waited for: the record in memory is already up to date, and scoring works from that.
        record->clearResultDB().onFailed(this, [](const core::Failure &) {});
        rebuild();
        return Future<void>::resolved();
    }
    const qint64 bookId = m_detail.bookId.value_or(0);
    // First take of this sentence. The chain waits for the insert, because the scoring that
    // follows finds the take only once its record is in the list.
    return ScoreResultEntity::insertOrUpdate(bookId, name, sentenceId, learnerId())
        .then(this,
              [this](const ScoreResultEntity &record) {
                  // The list may have gained this sentence while the insert ran, for instance from
                  // initHistory; a second entry would never be found by recordOf, which returns
                  // the first match.
                  if (!mutableRecordOf(record.sentenceId))
                      m_records.push_back(record);
                  rebuild();
              })
        .recover(this, [](const core::Failure &) {});
}

Future<void> ArticleListenFollowAndReadController::stopRecorder(QWidget *context)
{
    if (m_closed || !m_recorder)
        return Future<void>::resolved();
    // The widget may be destroyed while the recorder stops; the guarded pointer then gives null
    // instead of a dangling address.
    QPointer<QWidget> overlayContext(context);
    // A failed stop is turned into an empty result. The take then counts as not well stopped, its
    // partial file is deleted and the older take stays.
    return m_recorder->stop()
        .recover(this, [](const core::Failure &) { return std::optional<QString>(); })
        .then(this, [this](const std::optional<QString> &stopped) -> Future<void> {
            // Both conditions are needed: the flag is already up while startRecord is still
            // stopping the voices, but no file path exists until the recorder is about to start.
            const bool hadTake = m_recording && !m_takeTempPath.isEmpty();
            m_recording = false;
            // The take's data is copied out before the members are cleared, so the slot is empty
            // again while keepTake works on its own copies.
            const qint64 sentenceId = m_takeSentenceId;
            const QString name = m_takeName;
            const QString temp = m_takeTempPath;
            m_takeTempPath.clear();
            m_takeName.clear();
            if (hadTake && stopped)
                return keepTake(sentenceId, name, temp);
            if (hadTake)
                QFile::remove(temp);
            return Future<void>::resolved();
        })
        .then(this, [this, overlayContext]() { return uploadScoringData(overlayContext.data()); });
}

Future<void> ArticleListenFollowAndReadController::uploadScoringData(QWidget *context)
{
    if (m_closed)
        return Future<void>::resolved();
    // Scoring concerns the card that is current when this step runs, which after a tap on another
    // card need not be the one just recorded.
    const SenList *sentence = currentSentence();
    if (!sentence)
        return Future<void>::resolved();
    const qint64 sentenceId = sentence->sentenceId.value_or(0);
    const ScoreResultEntity *record = recordOf(sentenceId);
    // A take with a word-by-word score is not scored again.
    if (!record || record->hasWordScores() || !record->localPath)
        return Future<void>::resolved();
    const QString name = *record->localPath;
    const auto path = takePath(name);
    if (!path || !QFileInfo::exists(*path))
        return Future<void>::resolved();
    // The overlay has to be hidden on both outcomes, so the success and the failure handler each
    // do it first.
    core::LoadingManager::show(context, false, kScoringCaption);
    // The sentence's English text goes along as the reference for the take; a sentence without one
    // sends an empty text.
    return media::OtherHttp::instance()
        .uploadStVoiceFile(*path, sentence->sentenceEn.value_or(QString()), learnerId())
        .then(this,
              [this, sentenceId, name](const VoiceDto &score) {
                  core::LoadingManager::hide();
                  // Looked up again, because the record may have been deleted or moved in memory
                  // during the upload.
                  ScoreResultEntity *target = mutableRecordOf(sentenceId);
                  // A failed evaluation is no score; a newer take meanwhile has its own.
                  if (!score.isFailure() && target && target->localPath == name) {
                      // The score is shown from memory even if the write below fails. In that case
                      // the row has no score at the next load, and the take can be scored again.
                      target->result = score;
                      target->updateDB().onFailed(this, [](const core::Failure &) {});
                  }
                  rebuild();
              })
        .onFailed(this, [this](const core::Failure &) {
            // The record keeps its take without a new score, so the next tap on the card tries
            // again.
            core::LoadingManager::hide();
            core::showToast(kScoreUploadFailedText);
            rebuild();
        });
}

Future<void> ArticleListenFollowAndReadController::deleteScoreResult(qint64 sentenceId)
{
    const ScoreResultEntity *record = recordOf(sentenceId);
    if (!record)
        return Future<void>::resolved();
    // The path must be read while the record still exists, so the file goes before the list entry.
    if (record->localPath)
        if (const auto path = takePath(*record->localPath))
            QFile::remove(*path);
    // Must be called before the erase, since record points into the list. The returned future does
    // not wait for the database.
    record->deleteDB().onFailed(this, [](const core::Failure &) {});
    std::erase_if(m_records, [sentenceId](const ScoreResultEntity &r) { return r.sentenceId == sentenceId; });
    rebuild();
    return Future<void>::resolved();
}

Future<void> ArticleListenFollowAndReadController::pauseAudioOnTabChange()
{
    // Only the two players are handled, one after the other; both steps do nothing when their
    // voice is silent.
    return stopStandardIfNeeded().then(this, [this]() { return stopPlayerIfNeeded(); });
}

void ArticleListenFollowAndReadController::onClose()
{
    if (m_closed)
        return;
    // Set before anything is released, so that steps still under way which check it return early
    // and do not use the players or the recorder again.
    m_closed = true;
    // A take in progress is dropped: the earlier take and its score stay.
    if (m_recorder) {
        // A running take is cancelled before the recorder is disposed of; stopRecorder would keep
        // it and go on to scoring.
        if (m_recording)
            m_recorder->cancel();
        m_recorder->dispose();
    }
    // Removes the partial file of the dropped take. The path is empty when no take was open.
    if (!m_takeTempPath.isEmpty())
        QFile::remove(m_takeTempPath);
    m_recording = false;
    m_standardPlayer->disposeAllSources();
    m_ownPlayer->disposeAllSources();
}

} // namespace article
