#pragma once

// Filled in when the content browsing pages arrive.

#include "core/base/PlaceholderPages.h"

namespace browse {

class ArticleIndexControllerController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class ArticleIndexView : public core::PlaceholderView<ArticleIndexControllerController> {
public:
    ArticleIndexView() : PlaceholderView(QStringLiteral("时文")) {}
};

class ArticleIndexRoute : public core::PlaceholderRoute<ArticleIndexControllerController, ArticleIndexView> {
public:
    QString name() const override { return QStringLiteral("/page/article/article_index"); }
};

} // namespace browse
