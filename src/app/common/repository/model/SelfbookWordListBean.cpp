/*
 * Converts a page of notebook words between JSON and beans, in three levels: the page holds words,
 * and a word holds its letter groups. At each level fromJson and toJson name the same keys, which
 * must stay in step for a value to survive both directions.
 */
#include "common/repository/model/SelfbookWordListBean.h"

namespace net::selfbook_word_list_bean {

using model::BeanReader;
using model::BeanWriter;

// Has the same four keys as WordLetterSplitBean of the plan word list, but is a type of its own: a
// key changed in one has to be changed in the other by hand.
EnLetterSplitDataItem EnLetterSplitDataItem::fromJson(const Json &json)
{
    BeanReader in(json);
    EnLetterSplitDataItem bean;
    in.read("wordsLetter", bean.wordsLetter);
    in.read("wordsSymbolColor", bean.wordsSymbolColor);
    in.read("letterSymbol", bean.letterSymbol);
    in.read("letterVoice", bean.letterVoice);
    return bean;
}

Json EnLetterSplitDataItem::toJson() const
{
    BeanWriter out;
    out.write("wordsLetter", wordsLetter);
    out.write("wordsSymbolColor", wordsSymbolColor);
    out.write("letterSymbol", letterSymbol);
    out.write("letterVoice", letterVoice);
    return out.take();
}

WordListItem WordListItem::fromJson(const Json &json)
{
    BeanReader in(json);
    WordListItem bean;
    in.read("wordName", bean.wordName);
    // The target is an optional list, so a missing translation list can be told apart from one
    // that was sent empty.
    in.read("wordTranslateList", bean.wordTranslateList);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("wordsBasicId", bean.wordsBasicId);
    in.read("masterStatus", bean.masterStatus);
    in.read("enLetterSplitDataList", bean.enLetterSplitDataList);
    return bean;
}

Json WordListItem::toJson() const
{
    BeanWriter out;
    out.write("wordName", wordName);
    out.write("wordTranslateList", wordTranslateList);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordsBasicId", wordsBasicId);
    out.write("masterStatus", masterStatus);
    out.write("enLetterSplitDataList", enLetterSplitDataList);
    return out.take();
}

SelfBookWordListBean SelfBookWordListBean::fromJson(const Json &json)
{
    BeanReader in(json);
    SelfBookWordListBean bean;
    // Comes from the JSON and is not counted from wordsListData, which may hold fewer words.
    in.read("wordsNum", bean.wordsNum);
    in.read("wordsListData", bean.wordsListData);
    return bean;
}

Json SelfBookWordListBean::toJson() const
{
    BeanWriter out;
    out.write("wordsNum", wordsNum);
    out.write("wordsListData", wordsListData);
    return out.take();
}

} // namespace net::selfbook_word_list_bean
