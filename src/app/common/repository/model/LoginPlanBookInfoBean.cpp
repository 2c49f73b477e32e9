/*
 * Converts the learner's current plan book between JSON and a flat bean. Both functions go through
 * the same fourteen keys, fromJson with a BeanReader and toJson with a BeanWriter. A new field
 * therefore needs a line in each of them as well as in the struct.
 */
#include "common/repository/model/LoginPlanBookInfoBean.h"

namespace net::login_plan_book_info_bean {

using model::BeanReader;
using model::BeanWriter;

// Copies the values across without interpreting the status fields or comparing the counts, so
// checks such as studyNum against bookWordsNum are left to the caller.
LoginPlanBookInfoBean LoginPlanBookInfoBean::fromJson(const Json &json)
{
    BeanReader in(json);
    LoginPlanBookInfoBean bean;
    in.read("bookCover", bean.bookCover);
    in.read("bookId", bean.bookId);
    in.read("bookName", bean.bookName);
    in.read("bookTypeName", bean.bookTypeName);
    in.read("bookWordsNum", bean.bookWordsNum);
    in.read("estimateCompletionDay", bean.estimateCompletionDay);
    in.read("lastUnitId", bean.lastUnitId);
    in.read("showStatus", bean.showStatus);
    in.read("showTextBook", bean.showTextBook);
    in.read("stageId", bean.stageId);
    in.read("studyNum", bean.studyNum);
    in.read("typeId", bean.typeId);
    in.read("unitStatus", bean.unitStatus);
    in.read("readTypeId", bean.readTypeId);
    return bean;
}

Json LoginPlanBookInfoBean::toJson() const
{
    BeanWriter out;
    out.write("bookCover", bookCover);
    out.write("bookId", bookId);
    out.write("bookName", bookName);
    out.write("bookTypeName", bookTypeName);
    out.write("bookWordsNum", bookWordsNum);
    out.write("estimateCompletionDay", estimateCompletionDay);
    out.write("lastUnitId", lastUnitId);
    out.write("showStatus", showStatus);
    out.write("showTextBook", showTextBook);
    out.write("stageId", stageId);
    out.write("studyNum", studyNum);
    out.write("typeId", typeId);
    out.write("unitStatus", unitStatus);
    out.write("readTypeId", readTypeId);
    // Comes after the last write, as it hands over the JSON the writer has gathered.
    return out.take();
}

} // namespace net::login_plan_book_info_bean
