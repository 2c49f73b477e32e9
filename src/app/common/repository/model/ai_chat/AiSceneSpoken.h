// The AI home's data and its scene dialogues.
#pragma once

#include "common/repository/model/BeanJson.h"

#include <QMetaType>

namespace model::ai_scene_spoken {

// One scene dialogue.
struct SceneList
{
    Text sceneId;
    Text icon; // picture address
    Text systemInfo;
    Text sceneName;
    Text descInfo;
    Text prologue; // the scene's opening line

    // A new scene with `sceneId`; icon, name and prologue given here or kept, the system text
    // kept, the description empty.
    SceneList copyWith(const Text &sceneId, const Text &icon = {}, const Text &prologue = {},
                       const Text &sceneName = {}) const;

    static SceneList fromJson(const Json &json);
    Json toJson() const;
};

struct AiSceneSpoken
{
    Int haveData;
    Text intelSystemInfo;
    Text systemInfo;
    Text spokenTitle;
    Text spokenDesc;
    Text spokenDescMessage;
    Text spokenDescMessagePad;
    Text spokenDeepTitle;
    Text openSentence; // the free dialogue's opening line
    Texts openSentenceList;
    Beans<SceneList> sceneList;
    Text sceneId;

    static AiSceneSpoken fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::ai_scene_spoken
