/*
 * Converts the word tabs and their opening index between JSON and beans. The outer bean carries
 * TopList entries as a nested list, so the keys of one tab are set only in TopList; wordsIndex is
 * copied as it arrives, with no check here against the length of topList.
 */
#include "common/repository/model/WordDetailTopBean.h"

namespace model::word_detail_top_bean {

TopList TopList::fromJson(const Json &json)
{
    BeanReader in(json);
    TopList bean;
    in.read("wordsBasicId", bean.wordsBasicId);
    in.read("wordName", bean.wordName);
    return bean;
}

Json TopList::toJson() const
{
    BeanWriter out;
    out.write("wordsBasicId", wordsBasicId);
    out.write("wordName", wordName);
    return out.take();
}

WordDetailTopBean WordDetailTopBean::fromJson(const Json &json)
{
    BeanReader in(json);
    WordDetailTopBean bean;
    in.read("topList", bean.topList);
    in.read("wordsIndex", bean.wordsIndex);
    return bean;
}

Json WordDetailTopBean::toJson() const
{
    BeanWriter out;
    out.write("topList", topList);
    out.write("wordsIndex", wordsIndex);
    return out.take();
}

} // namespace model::word_detail_top_bean
