#pragma once

// The kind of a tutor chat and the record with which any screen opens the chat page.

#include "common/repository/model/ai_chat/AiSceneSpoken.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace spoken {

// In index order.
enum class AiContentType {
    word,       // learning one word
    sentence,   // learning one sentence
    translate,  // the free dialogue with the AI teacher
    otherScene, // a scene dialogue
    analysis,   // the analysis of a sentence or paragraph of an article
};

struct AiChatPageArguments {
    AiContentType contentType = AiContentType::translate;
    // The word, sentence or paragraph (word, sentence and analysis chats).
    std::optional<QString> text;
    // The AI home's data (free dialogue); scene dialogues pass an empty record.
    std::optional<model::ai_scene_spoken::AiSceneSpoken> aiSceneSpoken;
    // The scene of a scene dialogue; its id also keys the scene's saved history.
    std::optional<model::ai_scene_spoken::SceneList> sceneList;
    // Server id of the analysed paragraph (analysis).
    std::optional<qint64> sentenceId;
    // Chinese translation of the analysed paragraph (analysis).
    std::optional<QString> translation;
    // The opener's extra parameter; "past_exam" marks a paragraph of a past-exam text.
    std::optional<QString> extraParam;
};

} // namespace spoken

Q_DECLARE_METATYPE(spoken::AiChatPageArguments)
