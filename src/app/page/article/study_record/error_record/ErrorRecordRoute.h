#pragma once

// The answer review, opened by name with {"bookId": the article's id, "title": the page title}.

#include "core/base/BaseViewRoute.h"
#include "page/article/study_record/error_record/ErrorRecordController.h"

namespace browse {

class ErrorRecordRoute : public core::BaseViewRoute<ErrorRecordController> {
public:
    static inline const QString kName = QStringLiteral("/page/article/study_record/error_record");

    QString name() const override { return kName; }
    QWidget *page() const override;
    ErrorRecordController *controller(const QVariant &arguments) const override;
};

} // namespace browse
