#pragma once

// Pages side by side of which one fills the view: a tap elsewhere animates to a page, a
// horizontal mouse drag moves between neighbouring pages and settles on the nearest one.
// The position (0 to count - 1, fractional while moving) drives whatever follows the pager.

#include <QHash>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace article {

class ArticleTabPager : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;

    explicit ArticleTabPager(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    // A page that starts afresh on every visit: built by `build` when it comes into sight and
    // deleted once the pager settles on another page. Until then page() is an empty stand-in.
    // An animation across several pages shows the stand-ins of the pages it passes over, so
    // they never build (nor load what they show) only to be thrown away.
    void addTransientPage(std::function<QWidget *()> build);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }

    // The settled page.
    int currentIndex() const { return m_index; }
    double position() const { return m_position; }
    bool isMoving() const;

    void animateTo(int index);
    void jumpTo(int index);
    // Moves to `position` as a drag would (for the drag itself and for tests).
    void dragTo(double position);
    // Ends a drag: settles on the nearest page.
    void endDrag();
    void setSwipeEnabled(bool enabled) { m_swipeEnabled = enabled; }
    // Whether a drag may move to the next (1) or previous (-1) page.
    bool canMove(int direction) const;

signals:
    void positionChanged(double position);
    // The pager settled on `index` (also when it came back to the same page).
    void settled(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPosition(double position);
    void placePages();
    void installFilterOn(QWidget *widget);
    void buildTransientPagesInSight();
    bool isPassedOver(int index) const;
    void dropTransientPagesBesides(int index);
    void replacePage(int index, QWidget *page);

    QList<QWidget *> m_pages;
    QHash<int, std::function<QWidget *()>> m_transientBuilders;
    QHash<int, QWidget *> m_standIns; // transient pages not built at the moment
    int m_index = 0;
    double m_position = 0;
    QVariantAnimation *m_animation;
    bool m_swipeEnabled = true;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPoint;
    double m_pressPosition = 0;
};

} // namespace article
