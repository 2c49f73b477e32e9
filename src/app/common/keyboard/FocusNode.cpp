/*
 * Mirrors one widget's focus by filtering its events: FocusIn and FocusOut reach setHasFocus,
 * which emits changed only when the state differs. requestFocus and unfocus act on the widget
 * alone, and the node's own state follows from the resulting events.
 */
#include "common/keyboard/FocusNode.h"

#include <QEvent>
#include <QWidget>

namespace interaction {

FocusNode::FocusNode(QObject *parent) : QObject(parent) {}

void FocusNode::requestFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void FocusNode::unfocus()
{
    if (m_widget && m_widget->hasFocus())
        m_widget->clearFocus();
}

void FocusNode::attach(QWidget *widget)
{
    if (m_widget == widget)
        return;
    if (m_widget)
        m_widget->removeEventFilter(this);
    m_widget = widget;
    if (widget)
        widget->installEventFilter(this);
    // Takes over the new widget's current state; moving between two focused widgets emits nothing.
    setHasFocus(widget && widget->hasFocus());
}

bool FocusNode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::FocusIn)
            setHasFocus(true);
        else if (event->type() == QEvent::FocusOut)
            setHasFocus(false);
    }
    return QObject::eventFilter(watched, event);
}

void FocusNode::setHasFocus(bool hasFocus)
{
    if (m_hasFocus == hasFocus)
        return;
    m_hasFocus = hasFocus;
    emit changed();
}

} // namespace interaction
