/*
 * Turns the JSON of a plan's words and review days into beans and back. Each fromJson wraps the
 * object in a BeanReader and fills a default-built bean key by key; each toJson gives the same
 * keys to a BeanWriter and hands over the result with take(). The types nest: PlanReviewDataInfo
 * holds a ReviewList, which like PlanWordListBean holds PlanWordItemBean entries, and those hold
 * WordLetterSplitBean entries. A key is spelled once in the reader and once in the writer, so a
 * rename must change both or the value is lost on a round trip.
 */
#include "common/repository/model/PlanWordListBean.h"

namespace net::plan_word_list_bean {

using model::BeanReader;
using model::BeanWriter;

WordLetterSplitBean WordLetterSplitBean::fromJson(const Json &json)
{
    BeanReader in(json);
    WordLetterSplitBean bean;
    in.read("letterSymbol", bean.letterSymbol);
    in.read("letterVoice", bean.letterVoice);
    in.read("wordsLetter", bean.wordsLetter);
    in.read("wordsSymbolColor", bean.wordsSymbolColor);
    return bean;
}

Json WordLetterSplitBean::toJson() const
{
    BeanWriter out;
    out.write("letterSymbol", letterSymbol);
    out.write("letterVoice", letterVoice);
    out.write("wordsLetter", wordsLetter);
    out.write("wordsSymbolColor", wordsSymbolColor);
    return out.take();
}

PlanWordItemBean PlanWordItemBean::fromJson(const Json &json)
{
    BeanReader in(json);
    PlanWordItemBean bean;
    in.read("collectStatus", bean.collectStatus);
    in.read("enLetterSplitDataList", bean.enLetterSplitDataList);
    in.read("studyStatus", bean.studyStatus);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    // The field is a Values, whereas the notebook word page reads the same key into a list of
    // texts, so the two fields are not interchangeable.
    in.read("wordTranslateList", bean.wordTranslateList);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordsBasicId", bean.wordsBasicId);
    in.read("reviewed", bean.reviewed);
    // The third argument is the fallback: JSON without coverIndex ends up with 0, while the reads
    // above name no fallback.
    in.read("coverIndex", bean.coverIndex, 0);
    return bean;
}

Json PlanWordItemBean::toJson() const
{
    BeanWriter out;
    out.write("collectStatus", collectStatus);
    out.write("enLetterSplitDataList", enLetterSplitDataList);
    out.write("studyStatus", studyStatus);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordTranslateList", wordTranslateList);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordsBasicId", wordsBasicId);
    out.write("reviewed", reviewed);
    // A bean parsed from JSON that had no coverIndex passes 0 here, so the output can differ from
    // the input.
    out.write("coverIndex", coverIndex);
    return out.take();
}

PlanWordListBean PlanWordListBean::fromJson(const Json &json)
{
    BeanReader in(json);
    PlanWordListBean bean;
    in.read("dataBeans", bean.dataBeans);
    in.read("todayAllNum", bean.todayAllNum);
    in.read("todayStudyNum", bean.todayStudyNum);
    in.read("reviewedSize", bean.reviewedSize);
    // Taken as sent and not compared with dataBeans: 2 entries and a totalSize of 40 are kept just
    // like that.
    in.read("totalSize", bean.totalSize);
    return bean;
}

Json PlanWordListBean::toJson() const
{
    BeanWriter out;
    out.write("dataBeans", dataBeans);
    out.write("todayAllNum", todayAllNum);
    out.write("todayStudyNum", todayStudyNum);
    out.write("reviewedSize", reviewedSize);
    out.write("totalSize", totalSize);
    return out.take();
}

DateBeans DateBeans::fromJson(const Json &json)
{
    BeanReader in(json);
    DateBeans bean;
    in.read("showDay", bean.showDay);
    in.read("studyDay", bean.studyDay);
    return bean;
}

Json DateBeans::toJson() const
{
    BeanWriter out;
    out.write("showDay", showDay);
    out.write("studyDay", studyDay);
    return out.take();
}

ReviewList ReviewList::fromJson(const Json &json)
{
    BeanReader in(json);
    ReviewList bean;
    in.read("dataBeans", bean.dataBeans);
    in.read("reviewedSize", bean.reviewedSize);
    in.read("totalSize", bean.totalSize);
    return bean;
}

Json ReviewList::toJson() const
{
    BeanWriter out;
    out.write("dataBeans", dataBeans);
    out.write("reviewedSize", reviewedSize);
    out.write("totalSize", totalSize);
    return out.take();
}

PlanReviewDataInfo PlanReviewDataInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    PlanReviewDataInfo bean;
    in.read("dateBeans", bean.dateBeans);
    // A single nested bean, not a list like dateBeans; its words and counts sit one level down,
    // under reviewList.
    in.read("reviewList", bean.reviewList);
    return bean;
}

Json PlanReviewDataInfo::toJson() const
{
    BeanWriter out;
    out.write("dateBeans", dateBeans);
    out.write("reviewList", reviewList);
    return out.take();
}

} // namespace net::plan_word_list_bean
