/*
 * Converts one book category, an id and a name, between JSON and a bean; the reader and the writer
 * must keep using the same two keys.
 */
#include "common/repository/model/SpecialBookTypeListBean.h"

namespace net::special_book_type_list_bean {

using model::BeanReader;
using model::BeanWriter;

SpecialBookTypeListBean SpecialBookTypeListBean::fromJson(const Json &json)
{
    BeanReader in(json);
    SpecialBookTypeListBean bean;
    in.read("typeId", bean.typeId);
    in.read("typeName", bean.typeName);
    return bean;
}

Json SpecialBookTypeListBean::toJson() const
{
    BeanWriter out;
    out.write("typeId", typeId);
    out.write("typeName", typeName);
    return out.take();
}

} // namespace net::special_book_type_list_bean
