#pragma once

// Filled in when the content browsing pages arrive.

#include "core/base/PlaceholderPages.h"

namespace browse {

class ErrorRecordController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class ErrorRecordView : public core::PlaceholderView<ErrorRecordController> {
public:
    ErrorRecordView() : PlaceholderView(QStringLiteral("错题记录")) {}
};

class ErrorRecordRoute : public core::PlaceholderRoute<ErrorRecordController, ErrorRecordView> {
public:
    QString name() const override { return QStringLiteral("/page/article/study_record/error_record"); }
};

} // namespace browse
