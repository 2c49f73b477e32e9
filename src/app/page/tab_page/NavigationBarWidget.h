#pragma once

// The main screen's tab bar: every tab page stays built (so each keeps its state while another
// is shown) and only the current one is visible; the bar along the bottom switches them.

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QStackedWidget;

namespace core {

inline const QColor kActiveTabColor(0x1B, 0x88, 0xEE);

class NavigationBarItem;

class NavigationBarWidget : public QWidget {
    Q_OBJECT
public:
    // Throws std::invalid_argument unless the four lists have one length. Takes the pages.
    NavigationBarWidget(QList<QWidget *> tabItems, QStringList tabLabels, QStringList tabIcons,
                        QStringList tabActiveIcons, QColor inactiveColor, double iconWidth, double iconHeight,
                        QWidget *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    int count() const { return int(m_labels.size()); }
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
    QStackedWidget *m_pages = nullptr;
    QWidget *m_bar = nullptr;
    QList<NavigationBarItem *> m_items;
    int m_currentIndex = 0;
    double m_iconWidth;
    double m_iconHeight;
};

} // namespace core
