#pragma once

// Pulling a list as a learner does: a wheel turned up, or a drag down, over the middle of the
// list's viewport, delivered to whatever lies there (a row, an empty text, a failure view), so
// the pull has to reach the list through the widgets on top of it.

#include "widget/SmartRefreshWidget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace testsupport {

// The deepest widget at the middle of the list's viewport (the viewport when nothing lies there).
inline QWidget *widgetAtListMiddle(QAbstractScrollArea *list, QPoint *local = nullptr)
{
    QWidget *viewport = list->viewport();
    const QPoint middle(viewport->width() / 2, viewport->height() / 2);
    QWidget *target = viewport->childAt(middle);
    if (!target)
        target = viewport;
    if (local)
        *local = target->mapFrom(viewport, middle);
    return target;
}

// One notch of the wheel (positive: up, towards the list's start). A wheel from the window
// system goes to the widget under the pointer and, while ignored, on to its parents; an event
// sent by hand is not passed on by Qt, so the walk up is done here as Qt does it for a real one.
inline void turnWheelOnce(QAbstractScrollArea *list, int delta = 120)
{
    QPoint at;
    QWidget *target = widgetAtListMiddle(list, &at);
    const QPoint global = target->mapToGlobal(at);
    for (QWidget *w = target; w; w = w->parentWidget()) {
        const QPointF local = w->mapFromGlobal(QPointF(global));
        QWheelEvent event(local, QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setAccepted(true);
        QApplication::sendEvent(w, &event);
        if (event.isAccepted() || w->isWindow())
            break;
    }
}

// A deliberate pull by wheel: notches in quick succession up to what a pull needs.
inline void turnWheel(QAbstractScrollArea *list)
{
    for (int turned = 0; turned < core::SmartRefreshWidget::kPullAngle; turned += 120)
        turnWheelOnce(list, 120);
}

// A press at the middle, moved down by `distance` pixels (up when negative), released there.
inline void dragList(QAbstractScrollArea *list, int distance)
{
    QPoint at;
    QWidget *target = widgetAtListMiddle(list, &at);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(target, at + QPoint(0, distance / 2));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, distance));
}

// A drag down far enough to pull the list (a list pulls at 60 design units; 150 px is more in
// either layout's test window).
inline void pullDownByDrag(QAbstractScrollArea *list) { dragList(list, 150); }

} // namespace testsupport
