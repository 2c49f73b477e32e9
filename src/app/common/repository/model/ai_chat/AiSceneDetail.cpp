/*
 * Reads one scene's detail from JSON and writes it back under the same eight keys. The values are
 * passed through unchanged: prologue and prologueList are separate keys, as are systemInfo and
 * intelSystemInfo, and neither of a pair fills in for the other here.
 */
#include "common/repository/model/ai_chat/AiSceneDetail.h"

namespace model::ai_scene_detail {

SceneDetail SceneDetail::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneDetail bean;
    in.read("autoId", bean.autoId);
    in.read("icon", bean.icon);
    in.read("name", bean.name);
    in.read("prologue", bean.prologue);
    in.read("prologueList", bean.prologueList);
    in.read("aliAppId", bean.aliAppId);
    in.read("systemInfo", bean.systemInfo);
    in.read("intelSystemInfo", bean.intelSystemInfo);
    return bean;
}

Json SceneDetail::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("icon", icon);
    out.write("name", name);
    out.write("prologue", prologue);
    out.write("prologueList", prologueList);
    out.write("aliAppId", aliAppId);
    out.write("systemInfo", systemInfo);
    out.write("intelSystemInfo", intelSystemInfo);
    return out.take();
}

} // namespace model::ai_scene_detail
