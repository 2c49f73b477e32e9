#pragma once

// The article screen: an app bar with the back arrow, the labels of the first four tabs and
// the PDF button, over the five tab pages side by side. A tab changes only after every tab's
// audio has paused; the background follows the read tab's style and blends while the tabs
// move between practice and accumulation.

#include "core/base/BaseView.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"

#include <QPointer>

class QLabel;

namespace article {

class ArticleTabPager;
class ArticleTabBar;

class ArticleReadTabView : public core::BaseState<ArticleReadTabController> {
    Q_OBJECT
public:
    ArticleReadTabView();
    ~ArticleReadTabView() override;

    QWidget *buildAppBar() override;
    core::PageDecoration pageDecoration() const override;
    QWidget *buildWidget() override;

    ArticleTabPager *pager() const { return m_pager; }
    ArticleTabBar *tabBar() const { return m_tabBar; }
    // Moves the tab view to `index` (the tab bar's taps and the PDF button).
    void animateToTab(int index);
    // The tab view's position, or the current index before the tabs exist.
    double tabPosition() const;

private:
    void onTabSettled(int index);
    void refreshChrome();

    QPointer<ArticleTabPager> m_pager;
    QPointer<ArticleTabBar> m_tabBar;
    int m_pendingIndex = -1;
};

// The labels of the first four tabs; the PDF tab has none.
class ArticleTabBar : public QWidget {
    Q_OBJECT
public:
    ArticleTabBar(const QStringList &labels, QWidget *parent = nullptr);
    void setState(int activeIndex, const QColor &active, const QColor &inactive);
    int activeIndex() const { return m_active; }
    QList<QLabel *> labels() const { return m_labels; }

signals:
    void tabTapped(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLabel *> m_labels;
    QList<QWidget *> m_marks;
    int m_active = -1;
};

} // namespace article
