/*
 * Builds a bar around the given content, keeps it on its host's bottom edge and paints its
 * surface. The constructor needs a host, while the content may be null; an event filter on the
 * host calls reposition after each resize.
 */
#include "widget/custom_key_board/KeyboardToolbarStrip.h"

#include "common/navigation/Navigator.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace interaction {

namespace {

// The surface's raised edge: a soft shade along the top.
const QColor kShade(0, 0, 0, 28);
constexpr int kShadeHeight = 2;

void takeNoFocus(QWidget *widget)
{
    widget->setFocusPolicy(Qt::NoFocus);
    const auto children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setFocusPolicy(Qt::NoFocus);
}

} // namespace

KeyboardToolbarStrip::KeyboardToolbarStrip(QWidget *host, int height, QWidget *content)
    : QWidget(host), m_height(height), m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kShadeHeight, 0, 0);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
    // Runs after the content is in the layout, because findChildren reaches just the widgets that
    // are already children.
    takeNoFocus(this);
    if (auto *navigator = qobject_cast<core::Navigator *>(host))
        navigator->addOverlay(this);
    host->installEventFilter(this);
    reposition();
    show();
    raise();
}

bool KeyboardToolbarStrip::eventFilter(QObject *watched, QEvent *event)
{
    // The host already has its new size when this event arrives. The event is passed on, so the
    // host still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        reposition();
    return QWidget::eventFilter(watched, event);
}

void KeyboardToolbarStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kSurface);
    QLinearGradient shade(0, 0, 0, kShadeHeight);
    shade.setColorAt(0, kShade);
    shade.setColorAt(1, kSurface);
    painter.fillRect(QRect(0, 0, width(), kShadeHeight), shade);
}

void KeyboardToolbarStrip::reposition()
{
    // The desktop has no on-screen keyboard, so the strip sits on the window's bottom edge.
    const QWidget *host = parentWidget();
    // For a host of 1024 by 768 and a height of 50, the strip takes y 718 to the bottom.
    if (host)
        setGeometry(0, host->height() - m_height, host->width(), m_height);
}

} // namespace interaction
