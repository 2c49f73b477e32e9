#pragma once

// Filled in when the article reading pages arrive.

#include "core/base/PlaceholderPages.h"

namespace article {

class ArticleReadTabController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class ArticleReadTabView : public core::PlaceholderView<ArticleReadTabController> {
public:
    ArticleReadTabView() : PlaceholderView(QStringLiteral("文章阅读")) {}
};

class ArticleReadTabRoute : public core::PlaceholderRoute<ArticleReadTabController, ArticleReadTabView> {
public:
    QString name() const override { return QStringLiteral("/article_read_tab"); }
};

} // namespace article
