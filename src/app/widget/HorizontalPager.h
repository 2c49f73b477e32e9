#pragma once

// Pages side by side of which one fills the view. The learner swipes between neighbours with
// the mouse or a finger (as touches, or as the mouse presses Qt makes of them), and a press
// that lands on any child (a label, a list, a button) and turns into a horizontal drag moves
// the pager; a press that does not stays the child's tap. Released past two fifths of the
// width, the drag turns the page with a slide; short of it, the page springs back.
// The position (0 to count - 1, fractional while moving) drives whatever follows the pager.

#include <QEasingCurve>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QVariantAnimation;

namespace core {

class HorizontalPager : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSlideMs = 240;
    // Past this many pixels a horizontal press-and-move turns into a drag.
    static constexpr double kDragThreshold = 12;
    // A drag released past this part of the width turns the page.
    static constexpr double kTurnFraction = 0.4;
    // A widget with this property true keeps the drags that start on it (a custom slider).
    static constexpr const char *kKeepsOwnDrags = "keepsOwnDrags";
    // Whether a press on `widget` stays its own: it or a widget above it (below the pager) is
    // a slider, a text field, a strip that scrolls sideways or says kKeepsOwnDrags.
    static bool keepsOwnDrags(const QWidget *widget);

    explicit HorizontalPager(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    // A page that starts afresh on every visit: built by `build` when it comes into sight and
    // deleted once the pager settles on another page. Until then page() is an empty stand-in.
    void addTransientPage(std::function<QWidget *()> build);
    // A page built by `build` when it first comes into sight and kept from then on. A slide
    // across several pages shows the stand-ins of the pages it passes over, so they are not
    // built (nor load what they show) on the way.
    void addLazyPage(std::function<QWidget *()> build);
    // Deletes every page at once (so not from inside an event of one of them).
    void clear();
    // Shows `pages` in this order and settles on `current`, without deleting the pages held
    // before: those left out stay hidden children, so a page that switches its parts on and
    // off brings the same views back, with what they hold. Built-on-sight pages are dropped.
    void setPages(const QList<QWidget *> &pages, int current);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }
    int indexOf(QWidget *page) const { return int(m_pages.indexOf(page)); }

    // The settled page.
    int currentIndex() const { return m_index; }
    // The page a slide is heading for (the settled page when none runs).
    int targetIndex() const;
    double position() const { return m_position; }
    bool isMoving() const;
    // Whether a running slide only passes over `index` on its way (strictly between its start
    // and its end): such a page is seen for a moment and need not load what it shows.
    bool isPassedOver(int index) const;
    bool isDragging() const { return m_dragging; }

    void setSlideDuration(int ms);
    void setSlideCurve(const QEasingCurve &curve);
    // The last page's next neighbour is the first (and the other way round).
    void setWraps(bool wraps);
    bool wraps() const { return m_wraps; }

    // Slides to `index` (clamped, or taken round when the pager wraps).
    void animateTo(int index);
    // Slides one page on (1) or back (-1); round the end when the pager wraps.
    void step(int direction);
    void jumpTo(int index);
    // Moves to `position` as a drag would (for the drag itself and for tests).
    void dragTo(double position);
    // Ends a drag: turns to the neighbour it was dragged two fifths of the way to, or back.
    void endDrag();
    void setSwipeEnabled(bool enabled) { m_swipeEnabled = enabled; }
    bool swipeEnabled() const { return m_swipeEnabled; }
    // A pager inside another one passes a drag it cannot follow (at its first or last page)
    // on to the outer one; with this set it keeps such drags, so the outer one never turns
    // under a learner who is paging through the inner one.
    void setKeepsDragsAtEnds(bool keeps) { m_keepsDragsAtEnds = keeps; }
    // Whether a drag starting on it in `direction` is this pager's to take.
    bool takesDrag(int direction) const;
    // Whether a drag may move to the next (1) or previous (-1) page.
    bool canMove(int direction) const;

    // Like a stack of its pages: as large as the largest of them.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void positionChanged(double position);
    // The pager settled on `index` (also when it came back to the same page).
    void settled(int index);
    // The learner's drag took hold of the pager.
    void dragStarted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void slideTo(double target);
    void setPosition(double position);
    double wrapped(double position) const;
    void settle();
    // Places the pages in sight and hides those that have left it; placeAllPages() places every
    // page (after a change of size, of wrapping or of the page list).
    void placePages();
    void placeAllPages();
    // Places page `index`; true when it is in sight.
    bool placePage(int index);
    void installFilterOn(QWidget *widget);
    void removeFilterFrom(QWidget *widget);
    void buildPagesInSight();
    void dropTransientPagesBesides(int index);
    void replacePage(int index, QWidget *page);
    void cancelChildPress(QObject *pressed);
    void endChildPress(QObject *pressed, QMouseEvent *release);
    void press(QObject *watched, const QPointF &global);
    // A move of the press: true once it has become this pager's drag.
    bool move(QObject *watched, const QPointF &global, bool touch);
    // The press ends: true when it was a drag (so no tap).
    bool release(QObject *watched, QMouseEvent *mouse);
    // Left or Right: true when the key is this pager's (it turns when it can).
    bool turnByKey(QObject *watched, QKeyEvent *key);

    QList<QWidget *> m_pages;
    QList<QPointer<QWidget>> m_shown; // the pages placed in sight last
    QHash<int, std::function<QWidget *()>> m_builders;
    QHash<int, QWidget *> m_standIns; // pages built on sight and not built at the moment
    QList<int> m_transient;           // of those, the ones dropped again when out of sight
    int m_index = 0;
    double m_position = 0;
    QVariantAnimation *m_animation;
    bool m_wraps = false;
    bool m_swipeEnabled = true;
    bool m_keepsDragsAtEnds = false;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_cancellingPress = false;
    QPointF m_pressPoint;
    double m_pressPosition = 0;
};

} // namespace core
