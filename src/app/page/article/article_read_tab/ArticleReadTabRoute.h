#pragma once

// The article screen's named route: "/article_read_tab" with {bookId, extraParam,
// routeTabIndex}.

#include "core/base/BaseViewRoute.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"

namespace article {

class ArticleReadTabRoute : public core::BaseViewRoute<ArticleReadTabController> {
public:
    static inline const QString kName = QStringLiteral("/article_read_tab");

    QString name() const override { return kName; }
    QWidget *page() const override;
    ArticleReadTabController *controller(const QVariant &arguments) const override
    {
        return ArticleReadTabController::fromArguments(arguments);
    }

    // Opens the article with only its id, on the root navigator.
    static core::Future<QVariant> toPage(qint64 bookId);
};

} // namespace article
