/*
 * Turns a list of full word details and its index into JSON and back, using the same two keys in
 * both directions so that output matches input.
 */
#include "common/repository/model/WordDetailListBean.h"

namespace model::word_detail_list_bean {

WordDetailListBean WordDetailListBean::fromJson(const Json &json)
{
    BeanReader in(json);
    WordDetailListBean bean;
    in.read("data", bean.data);
    in.read("wordIndex", bean.wordIndex);
    return bean;
}

Json WordDetailListBean::toJson() const
{
    BeanWriter out;
    out.write("data", data);
    out.write("wordIndex", wordIndex);
    return out.take();
}

} // namespace model::word_detail_list_bean
