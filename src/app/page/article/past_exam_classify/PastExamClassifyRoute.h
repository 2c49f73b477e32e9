/*
 * Ties the route name to the page widget and to a new controller for each controller() call, while
 * toPage() opens the page through that same name, so the two cannot drift apart.
 */
#pragma once

// The past-exam page's named route "/page/article/past_exam_classify" (no arguments).

#include "core/async/Future.h"
#include "core/base/BaseViewRoute.h"
#include "page/article/past_exam_classify/PastExamClassifyController.h"

namespace browse {

class PastExamClassifyRoute : public core::BaseViewRoute<PastExamClassifyController> {
public:
    static inline const QString kName = QStringLiteral("/page/article/past_exam_classify");

    QString name() const override { return kName; }
    QWidget *page() const override;
    PastExamClassifyController *controller(const QVariant &) const override { return new PastExamClassifyController; }

    static core::Future<QVariant> toPage();
};

} // namespace browse
