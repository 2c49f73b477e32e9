// One page of the learner's feedback history. Every class here is tolerant: a value of the wrong
// kind leaves its field empty instead of failing the page.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::page_feedback {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct QuestionAndAnswerList
{
    Text datetime;
    Text message;
    Text role;

    static QuestionAndAnswerList fromJson(const Json &json);
    Json toJson() const;
};

struct FeedBackList
{
    Int autoId;
    Text avatarUrl;
    Text content;
    // screenshot URLs
    Values contentFileList;
    Text createDatetime;
    Text nickName;
    Beans<QuestionAndAnswerList> questionAndAnswerList;
    // 0 waiting, 2 answered
    Int status;
    Int type;
    Int userId;

    static FeedBackList fromJson(const Json &json);
    Json toJson() const;
};

struct PageFeedback
{
    Beans<FeedBackList> feedBackList;
    Int total;

    static PageFeedback fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::page_feedback
