#pragma once

// The main screen's tab bar: only the current tab page is visible; the bar along the bottom
// switches them. A page is made when its tab is first shown (start-up pays only for the first
// screen) and then stays built, so each keeps its state while another is shown.

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QStackedWidget;

namespace core {

inline const QColor kActiveTabColor(0x1B, 0x88, 0xEE);

class NavigationBarItem;

class NavigationBarWidget : public QWidget {
    Q_OBJECT
public:
    // Makes one tab page; the bar owns what it returns.
    using PageMaker = std::function<QWidget *()>;

    // Throws std::invalid_argument unless the four lists have one length.
    NavigationBarWidget(QList<PageMaker> tabItems, QStringList tabLabels, QStringList tabIcons,
                        QStringList tabActiveIcons, QColor inactiveColor, double iconWidth, double iconHeight,
                        QWidget *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    int count() const { return int(m_labels.size()); }
    // The tab's page once it has been shown; nullptr before.
    QWidget *page(int index) const;
    // Tapping another tab makes it current; tapping the current one does nothing.
    void tap(int index);
    // Re-reads the design-unit sizes after the window's size or layout changed.
    void applySizes();
    void setIconSize(double width, double height);

signals:
    void currentIndexChanged(int index);

private:
    void showCurrent();

    QStringList m_labels;
    QList<PageMaker> m_makers;
    QList<QWidget *> m_built;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_bar = nullptr;
    QList<NavigationBarItem *> m_items;
    int m_currentIndex = 0;
    double m_iconWidth;
    double m_iconHeight;
};

} // namespace core
