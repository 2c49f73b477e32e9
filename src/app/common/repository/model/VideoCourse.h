// One video course with its parts ("/user-collect-info/getVideoCourseListById").
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::video_course {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// One part of a course.
struct CourseList
{
    Int dataId;
    Text title;
    Text subTitle;
    Text iconUrl;
    Int section;
    Int minute;
    // 2: phonics course, anything else: grammar course
    Int dataType;

    static CourseList fromJson(const Json &json);
    Json toJson() const;
};

struct VideoCourse
{
    Text title;
    Text backTitle;
    Text subTitle;
    Text iconUrl;
    Text kfUrl;
    Beans<CourseList> courseList;

    static VideoCourse fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::video_course
