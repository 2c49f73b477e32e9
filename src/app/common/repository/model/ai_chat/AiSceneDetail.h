// The detail of one scene: its system texts, opening line and application id.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::ai_scene_detail {

struct SceneDetail
{
    Text autoId; // a text; a number here fails the answer
    Text icon;
    Text name;
    Text prologue;
    Texts prologueList;
    Text aliAppId; // the application id of the scene's application-chat bot
    Text systemInfo;
    Text intelSystemInfo;

    static SceneDetail fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::ai_scene_detail
