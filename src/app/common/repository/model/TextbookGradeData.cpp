/*
 * Converts the school stages and their grades between JSON and beans. A stage holds its grades as
 * a nested list of key and value pairs, and both types read and write the same keys.
 */
#include "common/repository/model/TextbookGradeData.h"

namespace model::textbook_grade_data {

GradeKeyValue GradeKeyValue::fromJson(const Json &json)
{
    BeanReader in(json);
    GradeKeyValue bean;
    // Stays text even though it stands for a number, so a caller that needs an integer must
    // convert it.
    in.read("key", bean.key);
    in.read("value", bean.value);
    return bean;
}

Json GradeKeyValue::toJson() const
{
    BeanWriter out;
    out.write("key", key);
    out.write("value", value);
    return out.take();
}

TextbookGradeItem TextbookGradeItem::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookGradeItem bean;
    in.read("iconImg", bean.iconImg);
    in.read("textImg", bean.textImg);
    in.read("list", bean.list);
    return bean;
}

Json TextbookGradeItem::toJson() const
{
    BeanWriter out;
    out.write("iconImg", iconImg);
    out.write("textImg", textImg);
    out.write("list", list);
    return out.take();
}

} // namespace model::textbook_grade_data
