/*
 * Turns a left press and release inside the widget into a tap, which emits the signal first and
 * then runs the stored action.
 */
#include "widget/TapArea.h"

#include <QMouseEvent>
#include <QPointer>

namespace core {

TapArea::TapArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TapArea::tap()
{
    // A slot of clicked may delete this widget, so the guard is checked before m_onTap is read.
    QPointer<TapArea> self(this);
    emit clicked();
    if (self && m_onTap) {
        auto action = m_onTap; // the action may delete this widget
        action();
    }
}

void TapArea::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped)
        tap();
}

} // namespace core
