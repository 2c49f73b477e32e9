/*
 * Reads the summary figures from JSON and writes them back under the same four keys. Both
 * directions must list the same fields, or a figure is lost between them.
 */
#include "common/repository/model/SwStudyRecordBean.h"

namespace model::sw_study_record_bean {

StudyRecordBean StudyRecordBean::fromJson(const Json &json)
{
    BeanReader in(json);
    StudyRecordBean bean;
    // The rate is carried as text, not parsed into a number, so its decimals stay as they were
    // sent.
    in.read("answerRate", bean.answerRate);
    in.read("persistingDays", bean.persistingDays);
    in.read("readingCount", bean.readingCount);
    in.read("dubbingNum", bean.dubbingNum);
    return bean;
}

Json StudyRecordBean::toJson() const
{
    BeanWriter out;
    out.write("answerRate", answerRate);
    out.write("persistingDays", persistingDays);
    out.write("readingCount", readingCount);
    out.write("dubbingNum", dubbingNum);
    return out.take();
}

} // namespace model::sw_study_record_bean
