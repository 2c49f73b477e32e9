#include "page/article/article_read_tab/ArticleTabPager.h"

#include <QChildEvent>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>

namespace article {

namespace {
// Past this many pixels a horizontal press-and-move turns into a drag.
constexpr double kDragThreshold = 12;

// Nested pagers see the same mouse events; the innermost one that can move in the drag's
// direction takes the drag.
QPointer<ArticleTabPager> s_dragOwner;

ArticleTabPager *dragOwnerFor(QObject *watched, double deltaX)
{
    for (QObject *object = watched; object; object = object->parent()) {
        auto *pager = qobject_cast<ArticleTabPager *>(object);
        // Leftward movement asks for the next page. A pager already at its edge in that direction
        // is passed by, so an outer one can take the drag.
        if (pager && pager->canMove(deltaX < 0 ? 1 : -1))
            return pager;
    }
    return nullptr;
}
} // namespace

bool ArticleTabPager::canMove(int direction) const
{
    if (!m_swipeEnabled || !isVisible())
        return false;
    return direction > 0 ? m_index < count() - 1 : m_index > 0;
}

ArticleTabPager::ArticleTabPager(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    // Pages beyond the edges are the neighbours waiting to slide in.
    setProperty("layoutScrolls", true);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setPosition(value.toDouble()); });
    // Stopping an animation midway does not emit finished, so an interrupted move settles nothing.
    connect(m_animation, &QVariantAnimation::finished, this, [this]() {
        setPosition(m_animation->endValue().toDouble());
        m_index = int(std::lround(m_position));
        emit settled(m_index);
    });
    connect(this, &ArticleTabPager::settled, this, &ArticleTabPager::dropTransientPagesBesides);
}

void ArticleTabPager::addPage(QWidget *page)
{
    page->setParent(this);
    m_pages << page;
    installFilterOn(page);
    placePages();
    page->show();
}

void ArticleTabPager::addTransientPage(std::function<QWidget *()> build)
{
    auto *standIn = new QWidget;
    m_transientBuilders.insert(int(m_pages.size()), std::move(build));
    m_standIns.insert(int(m_pages.size()), standIn);
    addPage(standIn);
}

// The new page gets neither geometry nor visibility here; callers depend on placePages doing that
// afterwards.
void ArticleTabPager::replacePage(int index, QWidget *page)
{
    QWidget *old = m_pages[index];
    old->hide();
    // The old page may be the one whose event led here; it goes once that event is over.
    old->deleteLater();
    page->setParent(this);
    m_pages[index] = page;
    installFilterOn(page);
}

void ArticleTabPager::buildTransientPagesInSight()
{
    for (auto it = m_standIns.begin(); it != m_standIns.end();) {
        const int index = it.key();
        if (std::abs(index - m_position) >= 1.0 || isPassedOver(index)) {
            ++it;
            continue;
        }
        it = m_standIns.erase(it);
        replacePage(index, m_transientBuilders.value(index)());
    }
}

void ArticleTabPager::dropTransientPagesBesides(int index)
{
    for (auto it = m_transientBuilders.cbegin(); it != m_transientBuilders.cend(); ++it) {
        if (it.key() == index || m_standIns.contains(it.key()))
            continue;
        auto *standIn = new QWidget;
        m_standIns.insert(it.key(), standIn);
        replacePage(it.key(), standIn);
    }
    placePages();
}

bool ArticleTabPager::isPassedOver(int index) const
{
    if (m_animation->state() != QAbstractAnimation::Running)
        return false;
    const double from = m_animation->startValue().toDouble();
    const double to = m_animation->endValue().toDouble();
    // Both ends are excluded: a move from 0 to 4 skips building pages 1 to 3, while the target is
    // still built.
    return index > std::min(from, to) && index < std::max(from, to);
}

bool ArticleTabPager::isMoving() const
{
    return m_dragging || m_animation->state() == QAbstractAnimation::Running;
}

void ArticleTabPager::animateTo(int index)
{
    index = std::clamp(index, 0, std::max(0, count() - 1));
    m_animation->stop();
    // No animation is needed here, but settled is still emitted, so each finished drag or request
    // ends with that signal.
    if (std::abs(m_position - index) < 1e-9) {
        m_index = index;
        emit settled(index);
        return;
    }
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(double(index));
    m_animation->start();
}

void ArticleTabPager::jumpTo(int index)
{
    m_animation->stop();
    index = std::clamp(index, 0, std::max(0, count() - 1));
    setPosition(index);
    m_index = index;
    emit settled(index);
}

void ArticleTabPager::dragTo(double position)
{
    m_animation->stop();
    // Only between the neighbours of the page the drag began on.
    const double low = std::max(0.0, double(m_index - 1));
    // With five pages, a drag from page 2 stays within 1 to 3 and one from page 4 within 3 to 4.
    const double high = std::min(double(count() - 1), double(m_index + 1));
    setPosition(std::clamp(position, low, high));
}

void ArticleTabPager::endDrag()
{
    m_dragging = false;
    animateTo(int(std::lround(m_position)));
}

void ArticleTabPager::setPosition(double position)
{
    if (std::abs(position - m_position) < 1e-9)
        return;
    m_position = position;
    // Pages first, signal second: a listener finds the pages already placed for the new position.
    placePages();
    emit positionChanged(position);
}

void ArticleTabPager::placePages()
{
    buildTransientPagesInSight();
    const int w = width();
    for (int i = 0; i < m_pages.size(); ++i) {
        // At width 400 and position 1.25, page 1 lies at -100 and page 2 at 300, while pages 0
        // (-500) and 3 (700) are hidden.
        const int x = int(std::lround((i - m_position) * w));
        m_pages[i]->setGeometry(x, 0, w, height());
        // Pages out of sight take no events and no painting.
        m_pages[i]->setVisible(x > -w && x < w);
    }
}

void ArticleTabPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

void ArticleTabPager::installFilterOn(QWidget *widget)
{
    // Mouse events go to the deepest widget under the pointer, so descendants need the filter too.
    // Qt does not call a filter twice when it is installed again.
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool ArticleTabPager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            installFilterOn(child);
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_swipeEnabled) {
            m_pressed = true;
            m_dragging = false;
            // Global coordinates, since the moves may be reported by widgets with different
            // origins. The press itself is passed on, so a plain click still reaches its widget.
            m_pressPoint = mouse->globalPosition();
            m_pressPosition = m_position;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed || width() <= 0)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF delta = mouse->globalPosition() - m_pressPoint;
        // With 15 px across, 8 px down makes a drag (15 > 12) but 11 px down does not (15 < 16.5).
        if (!m_dragging && std::abs(delta.x()) > kDragThreshold && std::abs(delta.x()) > std::abs(delta.y()) * 1.5) {
            if (!s_dragOwner)
                s_dragOwner = dragOwnerFor(watched, delta.x());
            m_dragging = s_dragOwner == this;
            // Another pager has the drag, so this one sits out until the next press. With no owner
            // found it stays armed and tries again on the next move.
            if (!m_dragging && s_dragOwner)
                m_pressed = false;
        }
        if (m_dragging) {
            // Moving left goes forward: 100 px to the left at width 400 takes position 1 to 1.25.
            dragTo(m_pressPosition - delta.x() / width());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (s_dragOwner == this)
            s_dragOwner = nullptr;
        if (m_pressed) {
            m_pressed = false;
            if (m_dragging) {
                endDrag();
                return true; // a drag is no tap
            }
        }
        break;
    default:
        break;
    }
    Q_UNUSED(watched);
    return false;
}

} // namespace article
