/*
 * Shows a message over a navigator for a set time. OverlayMessage computes its own geometry
 * through the placement callback, when shown and again on each resize of the navigator.
 * OverlaySlot handles the turnover: show() clears the previous message, displays the new one and
 * starts a single-shot timer that empties the slot.
 */
#include "OverlayLabel.h"

#include "common/navigation/Navigator.h"

#include <QEvent>

namespace core {

OverlayMessage::OverlayMessage(Navigator *host, Placement place) : QWidget(host), m_place(std::move(place))
{
    // Clicks go through to the page below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("layoutSeeThrough", true); // a band across the page; only its pill is painted
    host->installEventFilter(this);
    host->addOverlay(this);
}

void OverlayMessage::reposition()
{
    if (parentWidget()) {
        adjustSize();
        setGeometry(m_place(parentWidget()->rect(), sizeHint()));
    }
}

bool OverlayMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        reposition();
    return QWidget::eventFilter(watched, event);
}

void OverlaySlot::show(OverlayMessage *message, std::function<void()> onHidden)
{
    clear();
    m_message = message;
    message->reposition();
    message->show();
    message->raise();
    auto *timer = new QTimer(message);
    timer->setSingleShot(true);
    timer->setInterval(m_durationMs);
    QObject::connect(timer, &QTimer::timeout, message, [this, onHidden = std::move(onHidden)]() {
        // clear() defers the deletion, so the timer and this lambda still exist when onHidden
        // runs, and onHidden already finds the slot empty.
        clear();
        if (onHidden)
            onHidden();
    });
    timer->start();
    m_timer = timer;
}

void OverlaySlot::clear()
{
    // A stopped timer cannot clear the successor, and a replaced message never calls its onHidden.
    if (m_timer)
        m_timer->stop();
    if (m_message) {
        m_message->hide();
        m_message->deleteLater();
    }
    m_message = nullptr;
    m_timer = nullptr;
}

int OverlaySlot::remainingMs() const
{
    return m_timer && m_timer->isActive() ? m_timer->remainingTime() : -1;
}

} // namespace core
