#pragma once

// One kept take of one book sentence for one learner: the row of read_sentences. One row per
// sentence and learner; every lookup, update and deletion selects by both. The row keeps the
// bare file name of the take; its result stays NULL until the take is scored.

#include "common/repository/model/VoiceDto.h"
#include "core/async/Future.h"

#include <QList>
#include <QString>

#include <optional>

namespace reader {

struct ScoreResultEntity {
    qint64 sentenceId = 0;
    QString userId;
    std::optional<QString> localPath;
    std::optional<media::voice_dto::VoiceDto> result;

    bool hasWords() const { return result && !result->textScoreList.empty(); }
    // The take's file, only inside the recordings folder; none without a name.
    std::optional<QString> file() const;

    // Inserts the row of a first take unless the learner has one for the sentence; the entity
    // of the take either way.
    static core::Future<ScoreResultEntity> insertOrUpdate(qint64 bookId, qint64 catalogueId, const QString &fileName,
                                                          qint64 sentenceId, const QString &userId);
    static core::Future<QList<ScoreResultEntity>> queryDBByCatalogueId(qint64 catalogueId, const QString &userId);
    // Writes the result of a scored entity; nothing without one.
    core::Future<void> updateDB() const;
    core::Future<void> deleteDB() const;
    // A stored result text; none for NULL, "" or anything unreadable.
    static std::optional<media::voice_dto::VoiceDto> _parserListJson(const QVariant &text);
};

} // namespace reader
