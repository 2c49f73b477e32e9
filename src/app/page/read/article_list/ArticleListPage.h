#pragma once

// The category tabs page: one tab per kind over the page's background, with the back button,
// the scrollable tab bar and the all-categories button; each tab (ArticleTabChildPage) shows
// its sub-kind chips and the paged book rows of the chosen sub-kind. A tab page is made when
// first shown and kept while the page lives.

#include "common/repository/model/HomeDataInfo.h"
#include "widget/ShowAllCategoriesButton.h"
#include "widget/list_row/LazyRowList.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QHBoxLayout;

namespace core {
class HorizontalPager;
class SmartRefreshWidget;
} // namespace core

namespace browse {

class ArticleListController;
class ArticleTabChildController;
class KindTabBar;

class ArticleTabChildPage : public QWidget {
    Q_OBJECT
public:
    explicit ArticleTabChildPage(ArticleTabChildController *controller, QWidget *parent = nullptr);

    ArticleTabChildController *controller() const { return m_controller; }
    QList<QWidget *> chips() const { return m_chips; }
    LazyRowList *bookList() const { return m_list; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refresh; }

private:
    QWidget *buildChipRow();
    void refreshChips();
    void refreshBooks();

    ArticleTabChildController *m_controller;
    QList<QWidget *> m_chips;
    LazyRowList *m_list;
    core::SmartRefreshWidget *m_refresh;
    quint64 m_shownVersion = ~quint64(0);
};

class ArticleListPage : public QWidget {
    Q_OBJECT
public:
    ArticleListPage(std::vector<model::home_data_info::AllKindList> kinds, qint64 index, QWidget *parent = nullptr);

    ArticleListController *controller() const { return m_controller; }
    KindTabBar *tabBar() const { return m_tabBar; }
    int currentIndex() const { return m_current; }
    // The page of tab `index` once it has been shown (nullptr otherwise, and while the tabs
    // show "暂无数据").
    ArticleTabChildPage *tabPage(int index) const;
    core::HorizontalPager *pager() const { return m_pages; }
    core::ShowAllCategoriesButton *categoriesButton() const { return m_categories; }
    QWidget *backButton() const { return m_back; }
    void showTab(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildBar();
    void rebuildTabs();
    void rebuildCategoriesButton();
    // Makes the page of tab `index` (once) and starts its list.
    void ensureTabPage(int index);

    ArticleListController *m_controller;
    QWidget *m_back = nullptr;
    KindTabBar *m_tabBar = nullptr;
    QHBoxLayout *m_barRow = nullptr;
    QPointer<core::ShowAllCategoriesButton> m_categories;
    core::HorizontalPager *m_pages;
    QList<QPointer<ArticleTabChildPage>> m_tabPages;
    QList<ArticleTabChildController *> m_tabControllers;
    int m_current = -1;
};

} // namespace browse
