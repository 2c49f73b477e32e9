/*
 * Describes a chat answer as nested structs whose fields() functions pair JSON keys with members.
 * OcrResultBean is the root: its choices lead to a Message with the text, and its bot_usage leads
 * to a list of token counts. The inner structs come first because the outer ones name them as
 * template arguments.
 */
#pragma once

// The photo-recognition bot's chat answer (read and written by the rule of WireJson.h).

#include "common/repository/model/WireJson.h"

namespace media::ocr_result_bean {

using namespace media::wire;

// A member is tied to its key only through fields(), so a new one must be added there too.
struct Message {
    Text content, role;
    static auto fields() { return std::tuple(field("content", &Message::content), field("role", &Message::role)); }
};

struct Choices {
    Text finish_reason;
    // The position is a field of its own, separate from the place in the choices list.
    Num index;
    Object<Message> message;
    static auto fields()
    {
        return std::tuple(field("finish_reason", &Choices::finish_reason), field("index", &Choices::index),
                          field("message", &Choices::message));
    }
};

// The member names equal the JSON keys, which is why they keep the underscores.
struct ModelUsage {
    Num prompt_tokens, completion_tokens, total_tokens;
    static auto fields()
    {
        return std::tuple(field("prompt_tokens", &ModelUsage::prompt_tokens),
                          field("completion_tokens", &ModelUsage::completion_tokens),
                          field("total_tokens", &ModelUsage::total_tokens));
    }
};

// Holds a list, so usage may be split over several entries; no sum is kept here.
struct BotUsage {
    List<ModelUsage> model_usage;
    static auto fields() { return std::tuple(field("model_usage", &BotUsage::model_usage)); }
};

struct OcrResultBean {
    Text id;
    List<Choices> choices;
    Num created;
    Text model, object;
    Object<BotUsage> bot_usage;
    AnyJson metadata; // kept as it came
    static auto fields()
    {
        return std::tuple(field("id", &OcrResultBean::id), field("choices", &OcrResultBean::choices),
                          field("created", &OcrResultBean::created), field("model", &OcrResultBean::model),
                          field("object", &OcrResultBean::object), field("bot_usage", &OcrResultBean::bot_usage),
                          field("metadata", &OcrResultBean::metadata));
    }
};

} // namespace media::ocr_result_bean
