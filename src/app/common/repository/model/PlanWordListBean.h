// A page of plan words or of one review day's words, and the review calendar of a plan.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::plan_word_list_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct WordLetterSplitBean
{
    Text letterSymbol;
    Text letterVoice;
    Text wordsLetter;
    Text wordsSymbolColor;

    static WordLetterSplitBean fromJson(const Json &json);
    Json toJson() const;
};

struct PlanWordItemBean
{
    Int collectStatus;
    Beans<WordLetterSplitBean> enLetterSplitDataList;
    // 1: studied
    Int studyStatus;
    Text wordName;
    Text wordSymbolEn;
    // kept as sent; no list when absent
    Values wordTranslateList;
    Text wordVoiceEn;
    Int wordsBasicId;
    // 1: reviewed on its review day
    Int reviewed;
    // the word lists' cover option; absent or null gives 0
    Int coverIndex = 0;

    static PlanWordItemBean fromJson(const Json &json);
    Json toJson() const;
};

struct PlanWordListBean
{
    Beans<PlanWordItemBean> dataBeans;
    Int todayAllNum;
    Int todayStudyNum;
    Int reviewedSize;
    Int totalSize;

    static PlanWordListBean fromJson(const Json &json);
    Json toJson() const;
};

// One review day.
struct DateBeans
{
    Text showDay;
    Int studyDay;

    static DateBeans fromJson(const Json &json);
    Json toJson() const;
};

struct ReviewList
{
    Beans<PlanWordItemBean> dataBeans;
    Int reviewedSize;
    Int totalSize;

    static ReviewList fromJson(const Json &json);
    Json toJson() const;
};

struct PlanReviewDataInfo
{
    Beans<DateBeans> dateBeans;
    Bean<ReviewList> reviewList;

    static PlanReviewDataInfo fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::plan_word_list_bean
