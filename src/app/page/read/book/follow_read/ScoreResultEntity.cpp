/*
 * Stores spoken takes of book sentences in the read_sentences table and turns rows back into
 * entities. A take's row starts in insertOrUpdate() with a NULL result; updateDB() later writes
 * the score as JSON text, and queryDBByCatalogueId() reads a chapter's rows back through
 * _parserListJson(). Database work runs as asynchronous queries on the SqlUtils singleton, so
 * callers get futures and must chain on them before relying on the stored state.
 */
#include "ScoreResultEntity.h"

#include "common/repository/model/JsonNesting.h"
#include "common/utils/SqlUtils.h"

#include <QDebug>

namespace reader {

using media::SqlUtils;
using media::voice_dto::VoiceDto;

std::optional<QString> ScoreResultEntity::file() const
{
    // A missing name and an empty one both mean no file, so recordingFile() is asked only for a
    // real name.
    if (!localPath || localPath->isEmpty())
        return std::nullopt;
    return media::SqlUtilsMobile::recordingFile(*localPath);
}

// Undoes the toJsonText() that updateDB() stores.
std::optional<VoiceDto> ScoreResultEntity::_parserListJson(const QVariant &text)
{
    if (!text.isValid() || text.isNull())
        return std::nullopt;
    const QString value = text.toString();
    if (value.isEmpty())
        return std::nullopt;
    // An unreadable text must not throw into queryDBByCatalogueId(): one bad row would then cost
    // the caller the whole list. That row is listed without a result instead.
    try {
        return VoiceDto::fromJson(model::json_nesting::parseOrThrow<media::voice_dto::Json>(value));
    } catch (...) {
        return std::nullopt;
    }
}

// Looks the sentence and user up first and inserts only when no row comes back. A row already
// there is left untouched, including its local_path and result.
core::Future<ScoreResultEntity> ScoreResultEntity::insertOrUpdate(qint64 bookId, qint64 catalogueId,
                                                                  const QString &fileName, qint64 sentenceId,
                                                                  const QString &userId)
{
    auto &db = SqlUtils::instance();
    // Built from the arguments rather than read back from the table, so its result is empty even
    // when the stored row has one.
    ScoreResultEntity entity{sentenceId, userId, fileName, std::nullopt};
    return db
        .query(QStringLiteral("SELECT * FROM read_sentences WHERE sentence_id = ? AND user_id = ?"), {sentenceId, userId})
        .then(&db,
              [&db, bookId, catalogueId, fileName, sentenceId, userId](const media::SqlRows &rows) {
                  if (!rows.isEmpty())
                      return core::Future<void>::resolved();
                  return db
                      .insert(QStringLiteral("INSERT INTO read_sentences (book_id, catalogue_id, sentence_id, user_id, "
                                             "local_path, result) VALUES (?, ?, ?, ?, ?, ?)"),
                              {bookId, catalogueId, sentenceId, userId, fileName, QVariant()})
                      .then(&db, [](qint64 id) { qDebug().noquote() << QStringLiteral("====>>>>>>") << id; });
              })
        .then(&db, [entity]() { return entity; });
}

core::Future<QList<ScoreResultEntity>> ScoreResultEntity::queryDBByCatalogueId(qint64 catalogueId, const QString &userId)
{
    auto &db = SqlUtils::instance();
    return db
        .query(QStringLiteral("SELECT * FROM read_sentences WHERE catalogue_id = ? AND user_id = ?"), {catalogueId, userId})
        .then(&db, [](const media::SqlRows &rows) {
            QList<ScoreResultEntity> list;
            for (const auto &row : rows) {
                ScoreResultEntity entity;
                entity.sentenceId = row.value(QStringLiteral("sentence_id")).toLongLong();
                entity.userId = row.value(QStringLiteral("user_id")).toString();
                const QVariant path = row.value(QStringLiteral("local_path"));
                // SQL NULL leaves localPath unset instead of turning it into an empty string.
                if (path.isValid() && !path.isNull())
                    entity.localPath = path.toString();
                entity.result = _parserListJson(row.value(QStringLiteral("result")));
                list.append(entity);
            }
            return list;
        });
}

core::Future<void> ScoreResultEntity::updateDB() const
{
    // A failed scoring is not written, so a result stored earlier survives it. The UPDATE also
    // creates no row: without a prior insertOrUpdate() it matches nothing.
    if (!result || result->isFailure())
        return core::Future<void>::resolved();
    auto &db = SqlUtils::instance();
    return db
        .update(QStringLiteral("UPDATE read_sentences SET result = ? WHERE sentence_id = ? AND user_id = ?"),
                {result->toJsonText(), sentenceId, userId})
        .toVoid();
}

// Removes the table row only; the recording itself is not touched here.
core::Future<void> ScoreResultEntity::deleteDB() const
{
    auto &db = SqlUtils::instance();
    return db
        .deleteRows(QStringLiteral("DELETE FROM read_sentences WHERE sentence_id = ? and user_id = ?"), {sentenceId, userId})
        .toVoid();
}

} // namespace reader
