#pragma once

// The article home's named route "/page/article/article_index". It has no toPage: the page
// is reached as the second main tab, which registers the controller itself.

#include "core/base/BaseViewRoute.h"
#include "page/article/article_index/ArticleIndexControllerController.h"
#include "page/article/article_index/ArticleIndexView.h"

namespace browse {

class ArticleIndexRoute : public core::BaseViewRoute<ArticleIndexControllerController> {
public:
    static inline const QString kName = QStringLiteral("/page/article/article_index");

    QString name() const override { return kName; }
    QWidget *page() const override { return new ArticleIndexView; }
    ArticleIndexControllerController *controller(const QVariant &) const override
    {
        return new ArticleIndexControllerController;
    }
};

} // namespace browse
