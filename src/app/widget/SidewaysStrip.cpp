#include "widget/SidewaysStrip.h"

#include "core/extension/SizeExtension.h"
#include "core/widgets/EdgeFade.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr const char *kStripName = "sidewaysStrip";

SidewaysStrip *stripOf(const QAbstractScrollArea *area)
{
    return area ? area->findChild<SidewaysStrip *>(QLatin1String(kStripName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

SidewaysStrip::SidewaysStrip(QAbstractScrollArea *area) : QObject(area), m_area(area)
{
    setObjectName(QLatin1String(kStripName));
    watch(area->viewport());
    QScrollBar *bar = area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &SidewaysStrip::updateFades);
    connect(bar, &QScrollBar::rangeChanged, this, &SidewaysStrip::updateFades);
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &SidewaysStrip::updateFades);
}

void SidewaysStrip::attach(QAbstractScrollArea *area)
{
    if (!area || stripOf(area))
        return;
    auto *strip = new SidewaysStrip(area);
    strip->updateFades();
    EdgeFade::install(area);
}

Qt::Edges SidewaysStrip::fadedEdges(const QAbstractScrollArea *area)
{
    const SidewaysStrip *strip = stripOf(area);
    return strip ? strip->m_faded : Qt::Edges();
}

bool SidewaysStrip::isRow() const
{
    // A list that scrolls up and down without a bar is no row, even when a little too wide.
    const QScrollBar *across = m_area->horizontalScrollBar();
    const QScrollBar *down = m_area->verticalScrollBar();
    return m_area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
           && m_area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && across->maximum() > across->minimum()
           && down->maximum() <= down->minimum();
}

void SidewaysStrip::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool SidewaysStrip::wheel(QWheelEvent *event)
{
    if (!isRow())
        return false;
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // A sideways turn moves it that way; an up-and-down turn moves it too (down is on).
    const bool sideways = std::abs(angle.x()) > std::abs(angle.y());
    double delta = 0;
    if (!pixels.isNull())
        delta = sideways ? pixels.x() : pixels.y();
    else
        delta = (sideways ? angle.x() : angle.y()) / 120.0 * SizeExtension::w(kNotchStep);
    if (delta == 0)
        return false;
    QScrollBar *bar = m_area->horizontalScrollBar();
    const int target = std::clamp(bar->value() - int(std::lround(delta)), bar->minimum(), bar->maximum());
    // At its end the turn is the page's.
    if (target == bar->value())
        return false;
    bar->setValue(target);
    event->accept();
    return true;
}

bool SidewaysStrip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watch(child);
        return false;
    case QEvent::Resize:
        if (watched == m_area->viewport())
            updateFades();
        return false;
    case QEvent::Wheel:
        // Seen once, where it reaches the viewport (items under the pointer pass it on).
        return watched == m_area->viewport() && wheel(static_cast<QWheelEvent *>(event));
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = isRow();
        m_dragging = false;
        m_pressPoint = mouse->globalPosition();
        m_pressValue = m_area->horizontalScrollBar()->value();
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPointF delta = mouse->globalPosition() - m_pressPoint;
        if (!m_dragging && std::abs(delta.x()) > kDragThreshold && std::abs(delta.x()) > std::abs(delta.y()))
            m_dragging = true;
        if (!m_dragging)
            return false;
        m_area->horizontalScrollBar()->setValue(m_pressValue - int(std::lround(delta.x())));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (!dragged || mouse->button() != Qt::LeftButton)
            return false;
        // The item that took the press hears the learner's release away from itself, so a
        // drag is no tap on it.
        const QPointF outside(-1e6, -1e6);
        QMouseEvent away(QEvent::MouseButtonRelease, outside, outside, mouse->button(), mouse->buttons(),
                         mouse->modifiers(), mouse->pointingDevice());
        away.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(watched, &away);
        return true;
    }
    default:
        return false;
    }
}

void SidewaysStrip::updateFades()
{
    Qt::Edges faded;
    if (isRow()) {
        const QScrollBar *bar = m_area->horizontalScrollBar();
        if (bar->value() > bar->minimum())
            faded |= Qt::LeftEdge;
        if (bar->value() < bar->maximum())
            faded |= Qt::RightEdge;
    }
    // The fade itself (an opacity mask on the view, and the markers the layout check reads)
    // is the shared edge fade's, installed with the strip.
    m_faded = faded;
}

} // namespace core
