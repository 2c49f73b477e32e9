#pragma once

// A row that scrolls sideways with no scroll bar of its own (a scroll area with both bars off
// whose content is wider than it: a row of scenes, kinds or quick questions). Without bars a
// mouse could not reach what lies past its edge, so the row:
// - moves with the wheel: a sideways turn moves it, and so does an up-and-down turn, since it
//   cannot scroll up and down (at its end the turn goes on to the page around it);
// - moves with a mouse drag along it (a drag is no tap on the item under the press);
// - fades out at an edge where it cuts content, so the learner sees there is more.
// The scroll-bar look attaches it to every scroll area with both bars off; a row may attach
// itself too.

#include <QObject>
#include <QPointF>
#include <QPointer>

class QAbstractScrollArea;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace core {

class SidewaysStrip : public QObject {
    Q_OBJECT
public:
    // Past this many pixels a press-and-move along the row turns into a drag.
    static constexpr double kDragThreshold = 8;
    // How far one wheel notch moves the row, in pixels before scaling.
    static constexpr double kNotchStep = 60;

    // Gives `area` the row's wheel, drag and fades; a second call changes nothing.
    static void attach(QAbstractScrollArea *area);
    // The edges at which `area` fades out now (none when it is not attached).
    static Qt::Edges fadedEdges(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SidewaysStrip(QAbstractScrollArea *area);
    bool isRow() const;
    bool wheel(QWheelEvent *event);
    void watch(QWidget *widget);
    void updateFades();

    QAbstractScrollArea *m_area;
    Qt::Edges m_faded;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPoint;
    int m_pressValue = 0;
};

} // namespace core
