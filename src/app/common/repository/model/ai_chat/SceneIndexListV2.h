// The index of scene books: kinds, each with its books.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::scene_index_list_v2 {

struct SceneBookInfo
{
    Int autoId;
    Text bookDesc;
    Text bookIndexImg;
    Text bookName;
    Text bookTopImg;
    Text createTime; // the text form of whatever arrives; "null" when absent
    Int indexShow;
    Int kindId;
    Int sceneId;
    Text wordIds;

    static SceneBookInfo fromJson(const Json &json);
    Json toJson() const;
};

struct SceneKindV2Pojo
{
    Int autoId;
    Text createTime; // the text form of whatever arrives; "null" when absent
    Int creator;
    Int indexOrder;
    Text kindName;
    Beans<SceneBookInfo> sceneBookInfoList;
    Int showStatus;

    static SceneKindV2Pojo fromJson(const Json &json);
    Json toJson() const;
};

struct SceneIndexListV2
{
    Beans<SceneKindV2Pojo> sceneKindV2PojoList;

    static SceneIndexListV2 fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::scene_index_list_v2
