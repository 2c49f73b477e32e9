/*
 * Registers a scroll area's viewport, not the area itself, with QScroller, which then scrolls the
 * area by gesture.
 */
#include "core/widgets/AppScrollBehavior.h"

#include <QAbstractScrollArea>
#include <QScroller>

namespace core {

void AppScrollBehavior::apply(QAbstractScrollArea *area)
{
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
}

} // namespace core
