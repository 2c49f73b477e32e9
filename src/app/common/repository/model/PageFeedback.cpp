/*
 * Converts a page of feedback history between JSON and three nested beans: a page holds feedback
 * items, and an item holds its questions and answers. Reading uses readTolerant throughout, so a
 * value of the wrong kind costs one field and not the page. Writing goes through BeanWriter with
 * the same keys.
 */
#include "common/repository/model/PageFeedback.h"

namespace net::page_feedback {

using model::BeanReader;
using model::BeanWriter;

// Since a field may be left empty, code that shows a message must cope with a missing text, role
// or time.
QuestionAndAnswerList QuestionAndAnswerList::fromJson(const Json &json)
{
    BeanReader in(json);
    QuestionAndAnswerList bean;
    in.readTolerant("datetime", bean.datetime);
    in.readTolerant("message", bean.message);
    in.readTolerant("role", bean.role);
    return bean;
}

Json QuestionAndAnswerList::toJson() const
{
    BeanWriter out;
    out.write("datetime", datetime);
    out.write("message", message);
    out.write("role", role);
    return out.take();
}

FeedBackList FeedBackList::fromJson(const Json &json)
{
    BeanReader in(json);
    FeedBackList bean;
    in.readTolerant("autoId", bean.autoId);
    in.readTolerant("avatarUrl", bean.avatarUrl);
    in.readTolerant("content", bean.content);
    in.readTolerant("contentFileList", bean.contentFileList);
    in.readTolerant("createDatetime", bean.createDatetime);
    in.readTolerant("nickName", bean.nickName);
    // The tolerant form is needed at this level too: with a strict read, a wrong kind of value
    // here would fail the item around it.
    in.readTolerant("questionAndAnswerList", bean.questionAndAnswerList);
    in.readTolerant("status", bean.status);
    in.readTolerant("type", bean.type);
    in.readTolerant("userId", bean.userId);
    return bean;
}

Json FeedBackList::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("avatarUrl", avatarUrl);
    out.write("content", content);
    // The key is written only when the field is set; the other fields go to the writer
    // unconditionally.
    if (contentFileList)
        out.write("contentFileList", contentFileList);
    out.write("createDatetime", createDatetime);
    out.write("nickName", nickName);
    out.write("questionAndAnswerList", questionAndAnswerList);
    out.write("status", status);
    out.write("type", type);
    out.write("userId", userId);
    return out.take();
}

PageFeedback PageFeedback::fromJson(const Json &json)
{
    BeanReader in(json);
    PageFeedback bean;
    in.readTolerant("feedBackList", bean.feedBackList);
    // Read on its own and not compared with the length of feedBackList, which covers just one
    // page.
    in.readTolerant("total", bean.total);
    return bean;
}

Json PageFeedback::toJson() const
{
    BeanWriter out;
    out.write("feedBackList", feedBackList);
    out.write("total", total);
    return out.take();
}

} // namespace net::page_feedback
