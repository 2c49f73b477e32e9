#pragma once

#include <QLabel>
#include <QTest>
#include <QWidget>

namespace testsupport {

// A learner's swipe: presses on `child` (at `from`, its centre when null), moves `dx` pixels
// sideways in small steps, and lets go. Every event goes to `child`, as the press's implicit
// grab sends them, so the drag starts on whatever lies under the finger (a label, a list, a
// button) and the pager above it has to take it from there.
inline void dragHorizontally(QWidget *child, int dx, QPoint from = QPoint())
{
    if (from.isNull())
        from = child->rect().center();
    // The finger moves over the screen while the page under it moves along: every step is
    // placed from the screen point where the press began.
    const QPoint start = child->mapToGlobal(from);
    auto at = [child, start](int offset) { return child->mapFromGlobal(start + QPoint(offset, 0)); };
    constexpr int kSteps = 8;
    QTest::mousePress(child, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(child, at(dx * step / kSteps));
    QTest::mouseRelease(child, Qt::LeftButton, Qt::NoModifier, at(dx));
}

// Where a learner's finger lands on `area`: the first label shown in it, else the deepest
// child under its centre, else the area itself.
inline QWidget *pressPointIn(QWidget *area)
{
    for (QLabel *label : area->findChildren<QLabel *>())
        if (label->isVisible() && !label->rect().isEmpty())
            return label;
    QWidget *under = area->childAt(area->rect().center());
    return under ? under : area;
}

} // namespace testsupport
