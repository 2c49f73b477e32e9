// libFuzzer target: arbitrary bytes as an AI tutor payload (tokens, scenes, sentence and word
// lists) and as the stored chat history the tutor reads back.
#include "FuzzSupport.h"

#include "common/repository/model/ai_chat/AiChatTokens.h"
#include "common/repository/model/ai_chat/AiSceneDetail.h"
#include "common/repository/model/ai_chat/AiSceneSpoken.h"
#include "common/repository/model/ai_chat/BookSentenceList.h"
#include "common/repository/model/ai_chat/SceneBookWord.h"
#include "common/repository/model/ai_chat/SceneIndexListV2.h"
#include "page/spoken_ai/chat/ChatMessageModel.h"

using fuzzing::roundTrip;

namespace {

// The stored history: a list of messages, unreadable entries left out (as the tutor loads it).
void readHistory(const model::Json &stored)
{
    if (!stored.is_array())
        return;
    for (const model::Json &item : stored) {
        try {
            if (!item.is_object())
                continue;
            const auto message = spoken::ChatMessageModel::fromJson(item);
            (void)spoken::ChatMessageModel::fromJson(message->toJson())->toJson().dump();
        } catch (const std::runtime_error &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto payload = fuzzing::jsonOf(fuzzing::bytesOf(data, size));
    if (payload.is_discarded())
        return 0;
    roundTrip<model::ai_chat_tokens::TranslateToEnglish>(payload);
    roundTrip<model::ai_chat_tokens::HuoShanReasoningAiToken>(payload);
    roundTrip<model::ai_chat_tokens::QwToken>(payload);
    roundTrip<model::ai_chat_tokens::AliToken>(payload);
    roundTrip<model::ai_chat_tokens::ChatStartData>(payload);
    roundTrip<model::ai_scene_detail::SceneDetail>(payload);
    roundTrip<model::ai_scene_spoken::AiSceneSpoken>(payload);
    roundTrip<model::book_sentence_list::BookSentenceList>(payload);
    roundTrip<model::scene_book_word::SceneBookWord>(payload);
    roundTrip<model::scene_index_list_v2::SceneBookInfo>(payload);
    readHistory(payload);
    return 0;
}
