// libFuzzer target: arbitrary bytes as what the application reads back from its own storage:
// the stored pronunciation scores of the three follow-read tables and the stored video progress.
#include "FuzzSupport.h"

#include "common/service/VideoProgressService.h"
#include "page/read/book/follow_read/ScoreResultEntity.h"
#include "page/spoken_ai/sentence_practice/SentenceFollowReadController.h"

#include <QVariant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzzing::bytesOf(data, size));
    (void)reader::ScoreResultEntity::_parserListJson(QVariant(text));
    (void)spoken::ScoreResultStore::parseResult(text);
    (void)media::VideoProgressService::decodeLastVisited(text);
    return 0;
}
