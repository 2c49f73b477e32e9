/*
 * Converts the study record of one article between JSON and beans. Each type has a fromJson that
 * fills a fresh bean key by key, and a toJson that writes the same keys in the same order.
 * SwStudyBookDetail is the outer record and holds the other two types as lists. The key names are
 * spelled out separately for each direction, so a field that is added or renamed in only one
 * method gets lost between reading and writing.
 */
#include "common/repository/model/SwStudyBookDetail.h"

namespace model::sw_study_book_detail {

LastExercise LastExercise::fromJson(const Json &json)
{
    BeanReader in(json);
    LastExercise bean;
    in.read("orderNum", bean.orderNum);
    in.read("correctStatus", bean.correctStatus);
    in.read("userSelectedOption", bean.userSelectedOption);
    // The bean is returned by value and keeps no reference to the reader, which ends with this
    // call.
    return bean;
}

Json LastExercise::toJson() const
{
    BeanWriter out;
    out.write("orderNum", orderNum);
    out.write("correctStatus", correctStatus);
    out.write("userSelectedOption", userSelectedOption);
    // All writes have to come before take(), which yields the finished value.
    return out.take();
}

ExerciseHistory ExerciseHistory::fromJson(const Json &json)
{
    BeanReader in(json);
    ExerciseHistory bean;
    in.read("dateStr", bean.dateStr);
    in.read("rightNum", bean.rightNum);
    in.read("wrongNum", bean.wrongNum);
    return bean;
}

Json ExerciseHistory::toJson() const
{
    BeanWriter out;
    out.write("dateStr", dateStr);
    out.write("rightNum", rightNum);
    out.write("wrongNum", wrongNum);
    return out.take();
}

SwStudyBookDetail SwStudyBookDetail::fromJson(const Json &json)
{
    BeanReader in(json);
    SwStudyBookDetail bean;
    in.read("bookCnName", bean.bookCnName);
    in.read("bookEnName", bean.bookEnName);
    in.read("bookId", bean.bookId);
    in.read("bookImg", bean.bookImg);
    in.read("bookType", bean.bookType);
    in.read("clickNum", bean.clickNum);
    in.read("collectStatus", bean.collectStatus);
    in.read("createTime", bean.createTime);
    // Copied as a list in the order received; no totals are worked out here from the single
    // attempts.
    in.read("exerciseHistory", bean.exerciseHistory);
    in.read("exercisesList", bean.exercisesList);
    in.read("kindName", bean.kindName);
    in.read("kindParentName", bean.kindParentName);
    in.read("kindTagImg", bean.kindTagImg);
    // Matched to exercisesList by position only. The two lengths are not compared here, so code
    // that uses an index of one list in the other must check its range first.
    in.read("lastExercise", bean.lastExercise);
    in.read("studyStatus", bean.studyStatus);
    in.read("topicKindId", bean.topicKindId);
    in.read("wordNum", bean.wordNum);
    return bean;
}

Json SwStudyBookDetail::toJson() const
{
    BeanWriter out;
    out.write("bookCnName", bookCnName);
    out.write("bookEnName", bookEnName);
    out.write("bookId", bookId);
    out.write("bookImg", bookImg);
    out.write("bookType", bookType);
    out.write("clickNum", clickNum);
    out.write("collectStatus", collectStatus);
    out.write("createTime", createTime);
    out.write("exerciseHistory", exerciseHistory);
    out.write("exercisesList", exercisesList);
    out.write("kindName", kindName);
    out.write("kindParentName", kindParentName);
    out.write("kindTagImg", kindTagImg);
    out.write("lastExercise", lastExercise);
    out.write("studyStatus", studyStatus);
    out.write("topicKindId", topicKindId);
    out.write("wordNum", wordNum);
    return out.take();
}

} // namespace model::sw_study_book_detail
