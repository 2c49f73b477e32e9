/*
 * Converts the AI home's data and its scene dialogues between JSON and beans, and derives a new
 * scene from an existing one. AiSceneSpoken holds the scenes as a nested list, so each scene's
 * keys are set in SceneList alone.
 */
#include "common/repository/model/ai_chat/AiSceneSpoken.h"

namespace model::ai_scene_spoken {

// Arguments are tested for presence, not for content: an absent icon, prologue or name keeps the
// current one, while a present but empty text replaces it. The scene id has no such fallback and
// is taken even when absent.
SceneList SceneList::copyWith(const Text &newSceneId, const Text &newIcon, const Text &newPrologue,
                              const Text &newSceneName) const
{
    // Starts from an empty scene rather than a copy of this one, so a member added to SceneList is
    // lost here unless it is also assigned below.
    SceneList copy;
    copy.sceneId = newSceneId;
    copy.icon = newIcon ? newIcon : icon;
    copy.systemInfo = systemInfo;
    copy.sceneName = newSceneName ? newSceneName : sceneName;
    // Sets a present, empty text, which differs from leaving the member absent.
    copy.descInfo = QString();
    copy.prologue = newPrologue ? newPrologue : prologue;
    return copy;
}

SceneList SceneList::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneList bean;
    in.read("sceneId", bean.sceneId);
    in.read("icon", bean.icon);
    in.read("systemInfo", bean.systemInfo);
    in.read("sceneName", bean.sceneName);
    in.read("descInfo", bean.descInfo);
    in.read("prologue", bean.prologue);
    return bean;
}

Json SceneList::toJson() const
{
    BeanWriter out;
    out.write("sceneId", sceneId);
    out.write("icon", icon);
    out.write("systemInfo", systemInfo);
    out.write("sceneName", sceneName);
    out.write("descInfo", descInfo);
    out.write("prologue", prologue);
    return out.take();
}

AiSceneSpoken AiSceneSpoken::fromJson(const Json &json)
{
    BeanReader in(json);
    AiSceneSpoken bean;
    in.read("haveData", bean.haveData);
    in.read("intelSystemInfo", bean.intelSystemInfo);
    in.read("systemInfo", bean.systemInfo);
    in.read("spokenTitle", bean.spokenTitle);
    in.read("spokenDesc", bean.spokenDesc);
    in.read("spokenDescMessage", bean.spokenDescMessage);
    in.read("spokenDescMessagePad", bean.spokenDescMessagePad);
    in.read("spokenDeepTitle", bean.spokenDeepTitle);
    in.read("openSentence", bean.openSentence);
    in.read("openSentenceList", bean.openSentenceList);
    in.read("sceneList", bean.sceneList);
    // The top-level sceneId is a key of its own, apart from the sceneId inside each sceneList
    // entry.
    in.read("sceneId", bean.sceneId);
    return bean;
}

Json AiSceneSpoken::toJson() const
{
    BeanWriter out;
    out.write("haveData", haveData);
    out.write("intelSystemInfo", intelSystemInfo);
    out.write("systemInfo", systemInfo);
    out.write("spokenTitle", spokenTitle);
    out.write("spokenDesc", spokenDesc);
    out.write("spokenDescMessage", spokenDescMessage);
    out.write("spokenDescMessagePad", spokenDescMessagePad);
    out.write("spokenDeepTitle", spokenDeepTitle);
    out.write("openSentence", openSentence);
    out.write("openSentenceList", openSentenceList);
    out.write("sceneId", sceneId);
    out.write("sceneList", sceneList);
    return out.take();
}

} // namespace model::ai_scene_spoken
