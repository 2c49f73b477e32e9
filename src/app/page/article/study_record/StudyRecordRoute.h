#pragma once

// "学习记录": the learner's figures and study records, opened by name without arguments.

#include "core/base/BaseViewRoute.h"
#include "page/article/study_record/StudyRecordController.h"

namespace browse {

class StudyRecordRoute : public core::BaseViewRoute<StudyRecordController> {
public:
    static inline const QString kName = QStringLiteral("/page/article/study_record");

    QString name() const override { return kName; }
    QWidget *page() const override;
    StudyRecordController *controller(const QVariant &arguments) const override;

    static void toPage();
};

} // namespace browse
