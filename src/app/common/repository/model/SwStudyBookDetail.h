// The study record of one article: its questions, the learner's last answers and the history
// of attempts, as the answer-review page shows them.
#pragma once

#include "common/repository/model/SwBookReadOtherDetail.h"

namespace model::sw_study_book_detail {

using sw_book_read_other_detail::ExercisesList;
using sw_book_read_other_detail::Opts;

// The learner's last answer to one question.
struct LastExercise
{
    Int orderNum;
    Int correctStatus;
    Text userSelectedOption; // key ("k") of the chosen option

    static LastExercise fromJson(const Json &json);
    Json toJson() const;
};

// One past attempt at the article's questions.
struct ExerciseHistory
{
    Text dateStr;
    Int rightNum; // empty counts as 0
    Int wrongNum; // empty counts as 0

    static ExerciseHistory fromJson(const Json &json);
    Json toJson() const;
};

struct SwStudyBookDetail
{
    Text bookCnName;
    Text bookEnName;
    Int bookId;
    Text bookImg;
    Int bookType;
    Int clickNum;
    Int collectStatus;
    Text createTime;
    Beans<ExerciseHistory> exerciseHistory; // in server order
    Beans<ExercisesList> exercisesList; // in order
    Text kindName;
    Text kindParentName;
    Text kindTagImg;
    Beans<LastExercise> lastExercise; // element i answers question i of exercisesList
    Int studyStatus;
    Int topicKindId;
    Int wordNum;

    static SwStudyBookDetail fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_study_book_detail
