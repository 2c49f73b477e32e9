// The summary figures of the study-record page, in all or for today.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::sw_study_record_bean {

struct StudyRecordBean
{
    Text answerRate; // shown unchanged with "%" under "答题正确率"
    Int persistingDays; // "坚持天数"
    Int readingCount; // "阅读篇数"
    Int dubbingNum; // "配音篇数"

    static StudyRecordBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_study_record_bean
