#pragma once

// Filled in when the content browsing pages arrive.

#include "core/base/PlaceholderPages.h"

namespace browse {

class PastExamClassifyController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class PastExamClassifyView : public core::PlaceholderView<PastExamClassifyController> {
public:
    PastExamClassifyView() : PlaceholderView(QStringLiteral("真题分类")) {}
};

class PastExamClassifyRoute : public core::PlaceholderRoute<PastExamClassifyController, PastExamClassifyView> {
public:
    QString name() const override { return QStringLiteral("/page/article/past_exam_classify"); }
};

} // namespace browse
