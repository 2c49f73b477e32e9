#pragma once

// The article home (the second main tab): the header with the title, the search entry, the
// "学习记录" button and the now-playing icon; below it, in a pull-to-refresh list, the reading
// levels with the categories of the selected level, the past-exam banner and the day's
// articles.

#include "core/base/BaseView.h"
#include "page/article/article_index/ArticleIndexControllerController.h"

namespace browse {

class ArticleIndexView : public core::BaseView<ArticleIndexControllerController> {
    Q_OBJECT
public:
    ArticleIndexView();

    QWidget *buildAppBar() override;
    QWidget *buildWidget() override;
    core::PageDecoration pageDecoration() const override;

    // What the banner shows now for the window's size and orientation ("" for nothing).
    static QString bannerUrlFor(const ArticleIndexControllerController &controller, const QSizeF &window);
    // Columns of the day's articles for the window.
    static int dailyColumnsFor(const QSizeF &window);
    // The backdrop picture behind the selected level tab.
    static QString levelBackdropFor(int index, int count, bool landscape);
};

} // namespace browse
