/*
 * Turns the answer to a word-adding request into a bean and back, one field at a time through
 * BeanReader and BeanWriter. A value of the wrong kind throws out of fromJson, so the half-filled
 * local bean is dropped.
 */
#include "common/repository/model/AddSelfbookWordsResultBean.h"

namespace net::add_selfbook_words_result_bean {

using model::BeanReader;
using model::BeanWriter;

namespace {

// A list of word ids: every element must be a whole number; absent or null leaves no list.
void readWholeNumbers(BeanReader &in, std::string_view key, Values &field)
{
    // The array is kept as raw JSON here, whatever its elements are, so their kind still has to be
    // checked one by one.
    in.read(key, field);
    if (!field)
        return;
    for (const Json &element : *field) {
        // A real such as 7.0 fails too. The error names the list's key without the element's
        // index.
        if (!element.is_number_integer())
            BeanReader::fail(key, "array of integers", element);
    }
}

} // namespace

AddSelfBookWordsResultBean AddSelfBookWordsResultBean::fromJson(const Json &json)
{
    BeanReader in(json);
    AddSelfBookWordsResultBean bean;
    in.read("successNum", bean.successNum);
    in.read("successWordsList", bean.successWordsList);
    readWholeNumbers(in, "successWordsIdList", bean.successWordsIdList);
    in.read("notFindNum", bean.notFindNum);
    in.read("notFindWordsList", bean.notFindWordsList);
    in.read("haveNum", bean.haveNum);
    in.read("haveWordsList", bean.haveWordsList);
    return bean;
}

Json AddSelfBookWordsResultBean::toJson() const
{
    BeanWriter out;
    out.write("successNum", successNum);
    out.write("successWordsList", successWordsList);
    out.write("successWordsIdList", successWordsIdList);
    out.write("notFindNum", notFindNum);
    out.write("notFindWordsList", notFindWordsList);
    out.write("haveNum", haveNum);
    out.write("haveWordsList", haveWordsList);
    return out.take();
}

} // namespace net::add_selfbook_words_result_bean
