/*
 * Converts today's numbers of a book's plan between JSON and a flat bean, reading through
 * BeanReader and writing the same six keys through BeanWriter.
 */
#include "common/repository/model/HomeTodayPlanBookInfoBean.h"

namespace net::home_today_plan_book_info_bean {

using model::BeanReader;
using model::BeanWriter;

// The numbers are taken over as they come: no total is computed and none is checked against
// another, so a caller can't rely on them adding up.
HomeTodayPlanBookInfoBean HomeTodayPlanBookInfoBean::fromJson(const Json &json)
{
    BeanReader in(json);
    HomeTodayPlanBookInfoBean bean;
    in.read("completeBook", bean.completeBook);
    in.read("planId", bean.planId);
    in.read("todayAllNum", bean.todayAllNum);
    in.read("todayReviewDataNum", bean.todayReviewDataNum);
    in.read("todayReviewedDataNum", bean.todayReviewedDataNum);
    in.read("todayStudyNum", bean.todayStudyNum);
    return bean;
}

Json HomeTodayPlanBookInfoBean::toJson() const
{
    BeanWriter out;
    out.write("completeBook", completeBook);
    out.write("planId", planId);
    out.write("todayAllNum", todayAllNum);
    out.write("todayReviewDataNum", todayReviewDataNum);
    out.write("todayReviewedDataNum", todayReviewedDataNum);
    out.write("todayStudyNum", todayStudyNum);
    return out.take();
}

} // namespace net::home_today_plan_book_info_bean
