#pragma once

// The paged article list of the category and past-exam pages: one DailyUpdateItem row per
// article in a pull-to-refresh list (pull-down refreshes, pull-up loads the next page); with
// banners allowed and an area taller than wide (or square), the first article shows as a
// banner above the rows of the others. With no articles: nothing while a page loads, else
// "暂无数据".

#include "common/repository/model/SwBookListByTime.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace core {
class RefreshController;
class SmartRefreshWidget;
}

namespace browse {

class ArticlePagedController;
class LazyRowList;

class ArticleListPanel : public QWidget {
    Q_OBJECT
public:
    ArticleListPanel(ArticlePagedController *controller, bool allowBanner, QWidget *parent = nullptr);

    LazyRowList *list() const { return m_list; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refresh; }
    bool showsBanner() const { return m_withBanner; }
    bool showsEmpty() const;
    bool showsNothing() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget *buildRow(int row);

    QPointer<ArticlePagedController> m_controller;
    bool m_allowBanner;
    bool m_withBanner = false;
    bool m_pending = false;
    QStackedLayout *m_stack;
    QWidget *m_blank;
    QWidget *m_empty;
    QWidget *m_listHost;
    core::SmartRefreshWidget *m_refresh = nullptr;
    QPointer<core::RefreshController> m_refreshController;
    LazyRowList *m_list = nullptr;
    QSize m_builtFor;
};

// The first article as a banner: cover, date, word and category chips, titles, study badge.
class ArticleBanner : public QWidget {
    Q_OBJECT
public:
    ArticleBanner(const model::sw_book_list_by_time::BookInfoList &article, std::function<void()> onTap,
                  QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void()> m_onTap;
    QWidget *m_cover;
    QWidget *m_top;
    QWidget *m_bottom;
};

} // namespace browse
