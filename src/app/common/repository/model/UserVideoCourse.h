// The learner's video courses ("/user-collect-info/getUserVideoCourseList").
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::user_video_course {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// A single entry of the list, despite the name: a course id with its picture and no title.
struct DataList
{
    Int courseId;
    Text courseImageUrl;

    static DataList fromJson(const Json &json);
    Json toJson() const;
};

// The outer object of the answer, whose one key "dataList" holds the entries.
struct UserVideoCourse
{
    Beans<DataList> dataList;

    static UserVideoCourse fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::user_video_course
