#include "page/tab_page/DraggableFloatingActionButton.h"

#include "core/extension/SizeExtension.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace core {

namespace {
// Used until the child has been laid out.
const QSizeF kUnrenderedSize(50, 50);
// The desktop window has no system status bar over its content.
constexpr double kTopSafeInset = 0;
} // namespace

DraggableFloatingActionButton::DraggableFloatingActionButton(QWidget *child, QPointF initialOffset, QWidget *parent)
    : QWidget(parent), m_child(child), m_initialOffset(initialOffset), m_position(initialOffset)
{
    // It floats over the page's content on purpose (read by the layout check).
    setProperty("layoutOverlay", true);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(child);
    place();
}

// The tab bar is scaled with the window like every other design length, so the band kept
// free for it is too; an unscaled band would let the child cover the bar in a large window.
double DraggableFloatingActionButton::lowestTop(double windowHeight, double childHeight)
{
    return windowHeight - SizeExtension::h(kTabBarHeight) - kTopSafeInset - childHeight;
}

void DraggableFloatingActionButton::setInitialOffset(QPointF offset)
{
    if (offset == m_initialOffset)
        return;
    m_initialOffset = offset;
    m_position = offset;
    place();
}

void DraggableFloatingActionButton::dragBy(QPointF delta)
{
    const QSizeF child = m_child->size().isEmpty() ? kUnrenderedSize : QSizeF(m_child->size());
    const QSizeF window = parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF();
    const double maxX = std::max(0.0, window.width() - child.width());
    const double maxY = std::max(kTopBand, lowestTop(window.height(), child.height()));
    m_position = {std::clamp(m_position.x() + delta.x(), 0.0, maxX),
                  std::clamp(m_position.y() + delta.y(), kTopBand, maxY)};
    place();
}

void DraggableFloatingActionButton::mousePressEvent(QMouseEvent *event)
{
    m_lastPointer = event->globalPosition();
    event->accept();
}

void DraggableFloatingActionButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pointer = event->globalPosition();
    dragBy(pointer - m_lastPointer);
    m_lastPointer = pointer;
}

void DraggableFloatingActionButton::place() { move(qRound(m_position.x()), qRound(m_position.y())); }

} // namespace core
