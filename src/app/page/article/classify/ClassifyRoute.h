#pragma once

// Filled in when the content browsing pages arrive.

#include "core/base/PlaceholderPages.h"

namespace browse {

class ClassifyController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class ClassifyView : public core::PlaceholderView<ClassifyController> {
public:
    ClassifyView() : PlaceholderView(QStringLiteral("分类")) {}
};

class ClassifyRoute : public core::PlaceholderRoute<ClassifyController, ClassifyView> {
public:
    QString name() const override { return QStringLiteral("/page/article/classify"); }
};

} // namespace browse
