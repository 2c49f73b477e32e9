/*
 * Converts the school stages and their grades between JSON and beans. The tree runs from
 * ClassListData through a list of ClassData to one GradeData each, which holds the list of
 * GradeDataList entries. Each type handles its own keys in both directions and leaves its child to
 * the field's bean type.
 */
#include "common/repository/model/ClassListData.h"

namespace net::class_list_data {

using model::BeanReader;
using model::BeanWriter;

GradeDataList GradeDataList::fromJson(const Json &json)
{
    BeanReader in(json);
    GradeDataList bean;
    in.read("index", bean.index);
    in.read("gradeType", bean.gradeType);
    in.read("gradeName", bean.gradeName);
    return bean;
}

Json GradeDataList::toJson() const
{
    BeanWriter out;
    out.write("index", index);
    out.write("gradeType", gradeType);
    out.write("gradeName", gradeName);
    return out.take();
}

GradeData GradeData::fromJson(const Json &json)
{
    BeanReader in(json);
    GradeData bean;
    in.read("gradeTitle", bean.gradeTitle);
    // The key "data" appears at two levels: here it holds the grades, in ClassListData the stages.
    // Each reader is built on its own object's JSON, so the two don't clash.
    in.read("data", bean.data);
    return bean;
}

Json GradeData::toJson() const
{
    BeanWriter out;
    out.write("gradeTitle", gradeTitle);
    out.write("data", data);
    return out.take();
}

ClassData ClassData::fromJson(const Json &json)
{
    BeanReader in(json);
    ClassData bean;
    in.read("index", bean.index);
    in.read("typeKind", bean.typeKind);
    in.read("name", bean.name);
    in.read("icon", bean.icon);
    in.read("kfSimpleCode", bean.kfSimpleCode);
    // A single object, not an array, because the field is a Bean and not Beans; the several grades
    // sit one level deeper.
    in.read("gradeData", bean.gradeData);
    return bean;
}

Json ClassData::toJson() const
{
    BeanWriter out;
    out.write("index", index);
    out.write("typeKind", typeKind);
    out.write("name", name);
    out.write("icon", icon);
    out.write("kfSimpleCode", kfSimpleCode);
    out.write("gradeData", gradeData);
    return out.take();
}

ClassListData ClassListData::fromJson(const Json &json)
{
    BeanReader in(json);
    ClassListData bean;
    in.read("title", bean.title);
    in.read("skipFlg", bean.skipFlg);
    in.read("data", bean.data);
    return bean;
}

Json ClassListData::toJson() const
{
    BeanWriter out;
    out.write("title", title);
    out.write("skipFlg", skipFlg);
    out.write("data", data);
    return out.take();
}

} // namespace net::class_list_data
