/*
 * Converts a three-level tree between JSON and structs: the index holds kinds, and a kind holds
 * books. Each fromJson fills a fresh bean key by key through a BeanReader, and each toJson sends
 * the same keys through a BeanWriter. A new field has to be added on both sides with the same
 * spelling, or it is lost on a round trip.
 */
#include "common/repository/model/ai_chat/SceneIndexListV2.h"

namespace model::scene_index_list_v2 {

SceneBookInfo SceneBookInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneBookInfo bean;
    in.read("autoId", bean.autoId);
    in.read("bookDesc", bean.bookDesc);
    in.read("bookIndexImg", bean.bookIndexImg);
    in.read("bookName", bean.bookName);
    in.read("bookTopImg", bean.bookTopImg);
    // The time is held as text whatever JSON type arrives, so toJson writes back that text and not
    // the value's former type.
    in.readTextForm("createTime", bean.createTime);
    in.read("indexShow", bean.indexShow);
    in.read("kindId", bean.kindId);
    in.read("sceneId", bean.sceneId);
    in.read("wordIds", bean.wordIds);
    return bean;
}

Json SceneBookInfo::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("bookDesc", bookDesc);
    out.write("bookIndexImg", bookIndexImg);
    out.write("bookName", bookName);
    out.write("bookTopImg", bookTopImg);
    out.write("createTime", createTime);
    out.write("indexShow", indexShow);
    out.write("kindId", kindId);
    out.write("sceneId", sceneId);
    out.write("wordIds", wordIds);
    // take() hands over the finished object, so it comes after the last write.
    return out.take();
}

SceneKindV2Pojo SceneKindV2Pojo::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneKindV2Pojo bean;
    in.read("autoId", bean.autoId);
    in.readTextForm("createTime", bean.createTime);
    in.read("creator", bean.creator);
    in.read("indexOrder", bean.indexOrder);
    in.read("kindName", bean.kindName);
    // The field's type, a list of SceneBookInfo, decides how the elements are read, so the nested
    // books need no loop here.
    in.read("sceneBookInfoList", bean.sceneBookInfoList);
    in.read("showStatus", bean.showStatus);
    return bean;
}

Json SceneKindV2Pojo::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("createTime", createTime);
    out.write("creator", creator);
    out.write("indexOrder", indexOrder);
    out.write("kindName", kindName);
    out.write("sceneBookInfoList", sceneBookInfoList);
    out.write("showStatus", showStatus);
    return out.take();
}

SceneIndexListV2 SceneIndexListV2::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneIndexListV2 bean;
    in.read("sceneKindV2PojoList", bean.sceneKindV2PojoList);
    return bean;
}

Json SceneIndexListV2::toJson() const
{
    BeanWriter out;
    out.write("sceneKindV2PojoList", sceneKindV2PojoList);
    return out.take();
}

} // namespace model::scene_index_list_v2
