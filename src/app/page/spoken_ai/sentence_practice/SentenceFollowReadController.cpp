/*
 * Drives follow-reading over the sentences of one book: it plays the standard voice, records the
 * learner, sends the take for scoring and keeps the score. ScoreResultStore looks rows up by book,
 * sentence and learner in a local SQL table, while the controller works on the records list in
 * memory and passes changes on to the table. A take runs from handlePermissionToRecord through
 * startRecord and stopRecorder to uploadScoringData, with m_recording, m_stopping and m_scoring
 * marking how far it has got. onReady has to run before a take can start.
 */
#include "page/spoken_ai/sentence_practice/SentenceFollowReadController.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "common/audio/RecordPackageRecorder.h"
#include "common/controller/UserInfoController.h"
#include "common/repository/model/JsonNesting.h"
#include "common/service/OtherHttp.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/RecordingFiles.h"
#include "common/utils/SqlUtils.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "page/spoken_ai/SpokenOpeners.h"
#include "page/spoken_ai/chat/SpeechToText.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

namespace spoken {

namespace {

using media::voice_dto::VoiceDto;

const QString kTable = QStringLiteral("sentence_read_sentences");

std::function<QString()> &learnerSource()
{
    // The source lives inside the function and is handed out by reference, so setLearnerSource
    // replaces the same object that learnerId reads. It starts empty.
    static std::function<QString()> source;
    return source;
}

media::SqlUtilsMobile &database() { return media::SqlUtils::instance(); }

// A sentence without an autoId counts as id 0 in the records, the file names and the table.
qint64 idOf(const SentenceFollowReadController::Sentence &sentence) { return sentence.autoId.value_or(0); }

} // namespace

// ---- storage ----

std::optional<VoiceDto> ScoreResultStore::parseResult(const QString &text)
{
    // Text that cannot be read back, be it broken JSON, a value that is not an object or content
    // that makes fromJson throw, gives no result instead of an exception.
    try {
        const auto json = model::json_nesting::parseOrThrow<media::voice_dto::Json>(text);
        if (!json.is_object())
            return std::nullopt;
        return VoiceDto::fromJson(json);
    } catch (...) {
        return std::nullopt;
    }
}

core::Future<QList<ScoreResultEntity>> ScoreResultStore::queryDBByBookId(qint64 bookId, const QString &userId)
{
    // A closed database counts as an empty history, not as a failure.
    if (!database().isOpen())
        return core::Future<QList<ScoreResultEntity>>::resolved({});
    return database()
        .query(QStringLiteral("SELECT * FROM sentence_read_sentences WHERE book_id = ? AND user_id = ?"),
               {bookId, userId})
        .then(&database(), [](const media::SqlRows &rows) {
            QList<ScoreResultEntity> list;
            for (const media::SqlRow &row : rows) {
                ScoreResultEntity entity;
                entity.bookId = row.value(QStringLiteral("book_id")).toLongLong();
                entity.sentenceId = row.value(QStringLiteral("sentence_id")).toLongLong();
                entity.userId = row.value(QStringLiteral("user_id")).toString();
                entity.localPath = row.value(QStringLiteral("local_path")).toString();
                const QVariant result = row.value(QStringLiteral("result"));
                // NULL is what insertOrUpdate and clearResult write for a take without a score,
                // and it leaves result empty. Text that cannot be parsed does the same, and the
                // row still joins the list with its recording name.
                if (!result.isNull() && result.isValid())
                    entity.result = parseResult(result.toString());
                list.append(entity);
            }
            return list;
        });
}

core::Future<ScoreResultEntity> ScoreResultStore::insertOrUpdate(qint64 bookId, const QString &localPath,
                                                                 qint64 sentenceId, const QString &userId)
{
    ScoreResultEntity entity{bookId, sentenceId, userId, localPath, std::nullopt};
    if (!database().isOpen())
        return core::Future<ScoreResultEntity>::resolved(entity);
    return database()
        .query(QStringLiteral("SELECT * FROM sentence_read_sentences WHERE book_id = ? AND sentence_id = ? AND user_id = ?"),
               {bookId, sentenceId, userId})
        .then(&database(), [=](const media::SqlRows &rows) -> core::Future<ScoreResultEntity> {
            // A row already there is left as it is. The entity handed back carries this call's
            // arguments and no result, not the stored values.
            if (!rows.isEmpty())
                return core::Future<ScoreResultEntity>::resolved(entity);
            return database()
                .insert(QStringLiteral("INSERT INTO sentence_read_sentences (book_id, sentence_id, user_id, local_path, "
                                       "result) VALUES (?, ?, ?, ?, ?)"),
                        {bookId, sentenceId, userId, localPath, QVariant()})
                .then(&database(), [entity](qint64) { return entity; });
        });
}

core::Future<void> ScoreResultStore::updateDB(const ScoreResultEntity &entity)
{
    // Only a successful score is written. Without one the row keeps what it had, and the caller
    // still gets a resolved future.
    if (!database().isOpen() || !entity.result || entity.result->isFailure())
        return core::Future<void>::resolved();
    return database()
        .update(QStringLiteral("UPDATE sentence_read_sentences SET result = ? WHERE book_id = ? AND sentence_id = ? AND "
                               "user_id = ?"),
                {entity.result->toJsonText(), entity.bookId, entity.sentenceId, entity.userId})
        .then(&database(), [](int) {});
}

core::Future<void> ScoreResultStore::clearResult(const ScoreResultEntity &entity)
{
    if (!database().isOpen())
        return core::Future<void>::resolved();
    // The row stays, but the empty QVariant is stored as NULL and local_path moves to the entity's
    // take, so an old score is not read back beside a new recording.
    return database()
        .update(QStringLiteral("UPDATE sentence_read_sentences SET result = ?, local_path = ? WHERE book_id = ? AND "
                               "sentence_id = ? AND user_id = ?"),
                {QVariant(), entity.localPath, entity.bookId, entity.sentenceId, entity.userId})
        .then(&database(), [](int) {});
}

core::Future<void> ScoreResultStore::deleteDB(const ScoreResultEntity &entity)
{
    if (!database().isOpen())
        return core::Future<void>::resolved();
    return database()
        .deleteRows(QStringLiteral("DELETE FROM sentence_read_sentences WHERE book_id = ? AND sentence_id = ? and "
                                   "user_id = ?"),
                    {entity.bookId, entity.sentenceId, entity.userId})
        .then(&database(), [](int) {});
}

// ---- controller ----

void SentenceFollowReadController::setLearnerSource(std::function<QString()> source)
{
    learnerSource() = std::move(source);
}

QString SentenceFollowReadController::learnerId()
{
    // An installed source wins, even if it returns an empty id. Otherwise the signed-in user's
    // domainId is taken, and without one the id is empty.
    if (learnerSource())
        return learnerSource()();
    if (auto *users = core::UserInfoController::to()) {
        const auto &user = users->user();
        if (user && user->domainId)
            return *user->domainId;
    }
    return {};
}

// Only the recorder and the two players are made here; listening, the first voice and the history
// wait for onReady.
SentenceFollowReadController::SentenceFollowReadController(qint64 id,
                                                           model::book_sentence_list::BookSentenceList list,
                                                           QObject *parent)
    : QObject(parent),
      bookId(id),
      sentences(std::move(list)),
      m_recorder(media::RecorderFactory::createRecorder()),
      m_recordingPlayer(new media::DefaultVoiceUtils(this)),
      m_standardPlayer(new media::DefaultVoiceUtils(this))
{
}

SentenceFollowReadController::~SentenceFollowReadController() { dispose(); }

int SentenceFollowReadController::sentenceCount() const
{
    return sentences.sceneBookSentenceList ? int(sentences.sceneBookSentenceList->size()) : 0;
}

std::optional<SentenceFollowReadController::Sentence> SentenceFollowReadController::sentenceAt(int index) const
{
    // sentenceCount is 0 for a missing list, so the optional list is dereferenced only when it
    // exists. With 3 sentences, 0 to 2 are valid, while -1 and 3 give nullopt.
    if (index < 0 || index >= sentenceCount())
        return std::nullopt;
    return (*sentences.sceneBookSentenceList)[size_t(index)];
}

std::optional<SentenceFollowReadController::Sentence> SentenceFollowReadController::currentSentence() const
{
    return sentenceAt(m_currentIndex);
}

// The pointer leads into records and holds only until that list is replaced or changes size, so
// the asynchronous steps look the record up again by id.
const ScoreResultEntity *SentenceFollowReadController::recordFor(qint64 sentenceId) const
{
    for (const ScoreResultEntity &record : records)
        if (record.sentenceId == sentenceId)
            return &record;
    return nullptr;
}

ScoreResultEntity *SentenceFollowReadController::mutableRecordFor(qint64 sentenceId)
{
    for (ScoreResultEntity &record : records)
        if (record.sentenceId == sentenceId)
            return &record;
    return nullptr;
}

bool SentenceFollowReadController::isRecordingPlayerPlaying() const
{
    return m_recordingPlayer->currentState() == media::MediaPlayerState::playing;
}

void SentenceFollowReadController::onReady()
{
    if (m_ready || m_disposed)
        return;
    // Set first, so a second call cannot subscribe twice. The listeners are in place before
    // setCurrentSentence(0) starts the first voice, so its end event is not missed.
    m_ready = true;
    m_recordingPlayer->playerStateStream().listen(this, [this](const media::MediaPlayerState &) { update(); });
    m_standardPlayer->playerEventStream().listen(this, [this](const QVariantMap &event) {
        // An end event that comes after stopStandardIfNeeded has cleared the flag changes nothing.
        if (media::player_event::codeOf(event) == media::player_event::kEnded && m_standardPlaying) {
            m_standardPlaying = false;
            update();
        }
    });
    if (sentenceCount() > 0)
        setCurrentSentence(0);
    initHistory();
}

core::Future<void> SentenceFollowReadController::initHistory()
{
    const QString learner = learnerId();
    // Rows belong to a learner, so without an id there is nothing to look up.
    if (learner.isEmpty())
        return core::Future<void>::resolved();
    return ScoreResultStore::queryDBByBookId(bookId, learner)
        .then(this,
              [this](const QList<ScoreResultEntity> &loaded) {
                  // The loaded rows replace the whole list. If the query fails, the list stays as
                  // it was and nothing is shown.
                  records = loaded;
                  if (!records.isEmpty())
                      update();
              })
        .recover(this, [](const core::Failure &) {});
}

void SentenceFollowReadController::setCurrentSentence(int index)
{
    // An index outside the list keeps the current sentence; a valid one also asks for its standard
    // voice at once.
    if (!sentenceAt(index))
        return;
    m_currentIndex = index;
    playStandardVoice();
    update();
}

void SentenceFollowReadController::tapCell(int index)
{
    stopStandardIfNeeded();
    stopPlayerIfNeeded();
    // Stopping also leads to scoring, and the take is scored for the sentence it was recorded for,
    // not for the one just tapped.
    if (m_recording)
        stopRecorder();
    setCurrentSentence(index);
}

void SentenceFollowReadController::playStandardVoice()
{
    if (m_recording) {
        core::showToast(kRecordingBusyText);
        return;
    }
    const auto sentence = currentSentence();
    if (!sentence)
        return;
    // This flag, and not the player's state, marks the standard voice as playing. It is cleared by
    // stopStandardIfNeeded or by the end event.
    m_standardPlaying = true;
    update();
    stopPlayerIfNeeded();
    // Only the server's web addresses are played, never a local file it might name.
    const QString url = sentence->voiceUs.value_or(QString());
    m_standardPlayer->playNetUrl(isWebAddress(url) ? url : QString());
}

void SentenceFollowReadController::stopStandardIfNeeded()
{
    if (!m_standardPlaying)
        return;
    m_standardPlaying = false;
    m_standardPlayer->pause();
    update();
}

core::Future<void> SentenceFollowReadController::playSound()
{
    if (m_recording) {
        core::showToast(kRecordingBusyText);
        return core::Future<void>::resolved();
    }
    const auto sentence = currentSentence();
    const ScoreResultEntity *record = sentence ? recordFor(idOf(*sentence)) : nullptr;
    const std::optional<QString> path = record ? getFilePath(record->localPath) : std::nullopt;
    // No record, a name that does not resolve and a file gone from disk all end in the same toast.
    if (!path || !QFileInfo::exists(*path)) {
        core::showToast(kNoRecordingText);
        return core::Future<void>::resolved();
    }
    stopStandardIfNeeded();
    const QString file = *path;
    return m_recordingPlayer->playFilePath(file).then(this, [this]() { update(); });
}

core::Future<void> SentenceFollowReadController::stopPlayerIfNeeded()
{
    // Here the player's own state decides, so the call can be made before any other sound without
    // checking first.
    if (!isRecordingPlayerPlaying())
        return core::Future<void>::resolved();
    return m_recordingPlayer->stopPlay().then(this, [this]() { update(); });
}

void SentenceFollowReadController::stopAll()
{
    stopStandardIfNeeded();
    stopPlayerIfNeeded();
    if (m_recording)
        stopRecorder();
}

core::Future<void> SentenceFollowReadController::handlePermissionToRecord(QWidget *)
{
    // The same call starts and stops a take. m_recording is read only after the permission answer,
    // so the choice follows the state at that moment; a refusal changes nothing.
    return core::PermissionManager::requestMicrophonePermission().then(this, [this](bool granted) -> core::Future<void> {
        if (!granted)
            return core::Future<void>::resolved();
        return m_recording ? stopRecorder() : startRecord();
    });
}

core::Future<void> SentenceFollowReadController::startRecord()
{
    const auto sentence = currentSentence();
    if (!m_ready || m_disposed || !sentence || m_recording)
        return core::Future<void>::resolved();
    // Raised before the first asynchronous step, so a further call during the preparation counts
    // as a stop, and playStandardVoice and playSound refuse meanwhile.
    m_recording = true;
    update();
    // Taken now, because the current sentence may change before the preparation is done.
    const qint64 sentenceId = idOf(*sentence);
    const QString text = sentence->sentenceEn.value_or(QString());
    const QString learner = learnerId();
    // Brings the controller back to idle. With m_takeSentenceId empty, a stopRecorder that was
    // waiting for this start scores nothing.
    auto fail = [this](const QString &why) {
        m_recording = false;
        m_takeSentenceId.reset();
        update();
        core::showToast(kRecordFailedText);
        qDebug().noquote() << "开始录音失败: " + why;
    };
    // The record and the table keep this name, while the full path goes only to the recorder.
    // getFilePath turns the name back into a path for playing, scoring and deleting.
    const std::optional<QString> name =
        media::RecordingFiles::fileName(kSceneRecordingKind, learner, QList<qint64>{bookId, sentenceId});
    if (!name) {
        fail(QStringLiteral("no learner"));
        return core::Future<void>::resolved();
    }
    auto started = stopPlayerIfNeeded()
        .then(this,
              [this, name, sentenceId, text, learner]() -> core::Future<void> {
                  stopStandardIfNeeded();
                  const std::optional<QString> path = media::RecordingFiles::newTakePath(
                      media::MediaDirectories::recordings(), kSceneRecordingKind, learner, QList<qint64>{bookId, sentenceId});
                  if (!path)
                      throw std::runtime_error("recordings folder unavailable");
                  // Binds the take to its sentence and text, since stopRecorder cannot rely on
                  // currentSentence still being the same.
                  m_takeSentenceId = sentenceId;
                  m_takeText = text;
                  auto stored = core::Future<void>::resolved();
                  if (ScoreResultEntity *record = mutableRecordFor(sentenceId)) {
                      // The new take replaces the old one, and so does its score, stored or not.
                      record->result.reset();
                      record->localPath = *name;
                      stored = ScoreResultStore::clearResult(*record).recover(this, [](const core::Failure &) {});
                  } else {
                      stored = ScoreResultStore::insertOrUpdate(bookId, *name, sentenceId, learner)
                                   .then(this, [this, sentenceId](const ScoreResultEntity &entity) {
                                       // Checked again after the insert, so a record that appeared
                                       // while it ran is not doubled.
                                       if (!mutableRecordFor(sentenceId))
                                           records.append(entity);
                                   });
                  }
                  const QString target = *path;
                  // Recording begins only after the storage step, so the take already has a record
                  // for uploadScoringData to find.
                  return stored.then(this, [this, target]() { return m_recorder->start(target); });
              })
        .onFailed(this, [fail](const core::Failure &failure) { fail(failure.message); });
    // A failed start is turned into a settled one here, so stopRecorder can wait on it and still
    // reset the flags.
    m_takeStarted = started.recover(this, [](const core::Failure &) {});
    return started;
}

core::Future<void> SentenceFollowReadController::stopRecorder()
{
    // A second stop during the first returns at once, so one take is not stopped and scored twice.
    if (m_stopping)
        return core::Future<void>::resolved();
    m_stopping = true;
    // Waiting for the start keeps a quick stop from overtaking m_recorder->start. After a failed
    // start the sentence id is empty, and the chain ends in update without scoring.
    return m_takeStarted.then(this, [this]() {
        const std::optional<qint64> sentenceId = m_takeSentenceId;
        const QString text = m_takeText;
        // A failed stop is not reported, and the path the recorder returns is not used:
        // uploadScoringData finds the file through the record and checks that it exists.
        return m_recorder->stop()
            .recover(this, [](const core::Failure &) { return std::optional<QString>(); })
            .then(this, [this, sentenceId, text](const std::optional<QString> &) {
                // The take is closed before scoring begins, and startRecord does not look at
                // m_scoring, so a new take need not wait for the old score.
                m_recording = false;
                m_stopping = false;
                m_takeSentenceId.reset();
                if (sentenceId)
                    uploadScoringData(*sentenceId, text);
                else
                    update();
            });
    });
}

core::Future<void> SentenceFollowReadController::uploadScoringData(qint64 sentenceId, const QString &text)
{
    const ScoreResultEntity *entity = recordFor(sentenceId);
    // A result with a filled textScoreList is not sent for scoring again. startRecord empties the
    // result of a record it reuses, so a new take gets past this check.
    if (entity && entity->result && !entity->result->textScoreList.empty())
        return core::Future<void>::resolved();
    const std::optional<QString> path = entity ? getFilePath(entity->localPath) : std::nullopt;
    if (!entity || !path || !QFileInfo::exists(*path)) {
        update();
        return core::Future<void>::resolved();
    }
    // Copied because entity points into records, which may change before the answer comes. The
    // name later shows whether the record still holds this take.
    const QString takeName = entity->localPath;
    core::LoadingManager::show(nullptr, true, kScoringText);
    // Tells dispose that the overlay is up, so it can take it down if the answer never reaches
    // this controller.
    m_scoring = true;
    return media::OtherHttp::instance()
        .uploadStVoiceFile(*path, text, learnerId())
        .then(this,
              [this, sentenceId, takeName](const media::voice_dto::VoiceDto &result) {
                  m_scoring = false;
                  core::LoadingManager::hide();
                  // If deleteScoreResult removed the record meanwhile, this gives null and the
                  // score is dropped.
                  ScoreResultEntity *record = mutableRecordFor(sentenceId);
                  // A failed scoring is no score; and a take replaced meanwhile keeps its own.
                  if (record && record->localPath == takeName && !result.isFailure()) {
                      record->result = result;
                      ScoreResultStore::updateDB(*record);
                  }
                  update();
              })
        .onFailed(this, [this](const core::Failure &) {
            m_scoring = false;
            core::LoadingManager::hide();
            core::showToast(kUploadFailedText);
            update();
        });
}

core::Future<void> SentenceFollowReadController::deleteScoreResult(const ScoreResultEntity &entity)
{
    // A missing or unresolved file does not stop the deletion; the row and the record in memory go
    // all the same.
    const std::optional<QString> path = getFilePath(entity.localPath);
    if (path && QFileInfo::exists(*path))
        QFile::remove(*path);
    ScoreResultStore::deleteDB(entity);
    records.removeIf([&entity](const ScoreResultEntity &r) { return r.sentenceId == entity.sentenceId; });
    update();
    return core::Future<void>::resolved();
}

void SentenceFollowReadController::dispose()
{
    if (m_disposed)
        return;
    // Makes a second call do nothing, such as the destructor's after an explicit dispose.
    m_disposed = true;
    // A scoring still under way will not come back to this controller: its overlay goes now.
    if (m_scoring) {
        m_scoring = false;
        core::LoadingManager::hide();
    }
    // Cancelled and not stopped through stopRecorder, so the unfinished take is not sent for
    // scoring. It has to come before the recorder is disposed.
    if (m_recording)
        m_recorder->cancel();
    m_recorder->dispose();
    m_recordingPlayer->disposeAllSources();
    m_standardPlayer->disposeAllSources();
}

std::optional<QString> SentenceFollowReadController::getFilePath(const QString &localPath)
{
    return media::RecordingFiles::resolve(media::MediaDirectories::recordings(), localPath);
}

QList<QColor> SentenceFollowReadController::cellColours()
{
    // The last two entries are the same green, so a full score of 100, which gets index 3, looks
    // like the band below it.
    return {QColor(0xEF, 0x41, 0x48), QColor(0xF9, 0x84, 0x3A), QColor(0x22, 0xCC, 0x77), QColor(0x22, 0xCC, 0x77)};
}

int SentenceFollowReadController::badgeColourIndex(const QString &score)
{
    bool ok = false;
    int n = score.trimmed().toInt(&ok);
    // Text that is not a whole number counts as 0 and so gets the first colour.
    if (!ok)
        n = 0;
    n = std::clamp(n, 0, 100);
    // Cuts 0 to 100 into bands: 33 / 33.33 is 0.99 and gives 0, 34 gives 1, 67 gives 2, and 100
    // gives 3.0003 and so 3. The clamp keeps the index within the four colours.
    return std::clamp(int(std::trunc(n / 33.33)), 0, 3);
}

int SentenceFollowReadController::wordColourIndex(std::int64_t colourClass)
{
    // The order is reversed: class 1 gives index 2, green, class 2 gives 1, orange, and class 3
    // gives 0, red. Values outside 1 to 3 take the nearest class, so 0 is green and 7 is red.
    return 3 - int(std::clamp<std::int64_t>(colourClass, 1, 3));
}

} // namespace spoken
