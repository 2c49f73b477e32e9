#pragma once

// Places a child at a position in its parent and lets the learner drag it. The child never
// leaves the parent sideways, never rises above the top band and never sinks below its
// resting height above the tab bar.

#include <QPointF>
#include <QWidget>

namespace core {

class DraggableFloatingActionButton : public QWidget {
    Q_OBJECT
public:
    // The band kept free at the top of the window.
    static constexpr double kTopBand = 56;
    // The tab bar's height in design units; the child rests just above it.
    static constexpr double kTabBarHeight = 56;
    // The lowest top edge for a child of `childHeight` in a window `windowHeight` tall.
    static double lowestTop(double windowHeight, double childHeight);

    DraggableFloatingActionButton(QWidget *child, QPointF initialOffset, QWidget *parent = nullptr);

    // A new initial offset moves the child there; an equal one keeps where it was dragged.
    void setInitialOffset(QPointF offset);
    QPointF position() const { return m_position; }
    // Moves by a drag delta, clamped to the bounds.
    void dragBy(QPointF delta);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void place();

    QWidget *m_child;
    QPointF m_initialOffset;
    QPointF m_position;
    QPointF m_lastPointer;
};

} // namespace core
