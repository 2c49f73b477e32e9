// The videos of one course part ("/user-collect-info/getVideoCourseDetail").
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::video_course_detail {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// One playable video with its name, length and first image; it does not carry its category, which
// is known from the CourseList around it.
struct VideoList
{
    Int videoId;
    // display text, e.g. "05:12"
    Text duration;
    Text videoUrl;
    Text videoName;
    Text firstImageUrl;

    static VideoList fromJson(const Json &json);
    Json toJson() const;
};

// A category by id and name alone, without its videos.
struct KindList
{
    Int kindId;
    Text kindName;

    static KindList fromJson(const Json &json);
    Json toJson() const;
};

// The videos of one category.
struct CourseList
{
    Int kindId;
    Text kindName;
    Beans<VideoList> videoList;

    static CourseList fromJson(const Json &json);
    Json toJson() const;
};

// Nothing in this type ties the two lists together in length or order, so match their entries by
// kindId and not by position.
struct DataInfo
{
    Beans<KindList> kindList;
    Beans<CourseList> courseList;

    static DataInfo fromJson(const Json &json);
    Json toJson() const;
};

struct VideoCourseDetail
{
    Text title;
    // lower-case t, unlike VideoCourse
    Text subtitle;
    // The lists sit one level down in here, not directly at the root.
    Bean<DataInfo> dataInfo;

    static VideoCourseDetail fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::video_course_detail
