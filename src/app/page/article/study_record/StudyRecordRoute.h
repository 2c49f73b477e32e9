#pragma once

// Filled in when the content browsing pages arrive.

#include "core/base/PlaceholderPages.h"

namespace browse {

class StudyRecordController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class StudyRecordView : public core::PlaceholderView<StudyRecordController> {
public:
    StudyRecordView() : PlaceholderView(QStringLiteral("学习记录")) {}
};

class StudyRecordRoute : public core::PlaceholderRoute<StudyRecordController, StudyRecordView> {
public:
    QString name() const override { return QStringLiteral("/page/article/study_record"); }
};

} // namespace browse
