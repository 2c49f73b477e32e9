#include "widget/HorizontalPager.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QPointer>
#include <QVariantAnimation>

#include <utility>

#include <cmath>

namespace core {

namespace {
// Nested pagers see the same mouse events; the innermost one that takes a drag in its
// direction gets it.
QPointer<HorizontalPager> s_dragOwner;

HorizontalPager *dragOwnerFor(QObject *watched, double deltaX)
{
    for (QObject *object = watched; object; object = object->parent()) {
        auto *pager = qobject_cast<HorizontalPager *>(object);
        if (pager && pager->takesDrag(deltaX < 0 ? 1 : -1))
            return pager;
    }
    return nullptr;
}

// Whether `area` scrolls sideways: its content is wider than it, and it does not scroll up
// and down.
bool scrollsSideways(const QAbstractScrollArea *area)
{
    const QScrollBar *across = area->horizontalScrollBar();
    if (across->maximum() <= across->minimum())
        return false;
    const QScrollBar *down = area->verticalScrollBar();
    return area->property("scrollsSideways").toBool() || down->maximum() <= down->minimum();
}

// The pager that a Left or Right key pressed on `watched` turns: the innermost one above it
// that can turn that way, or that keeps its moves at its ends.
HorizontalPager *keyOwnerFor(QObject *watched, int direction)
{
    for (QObject *object = watched; object; object = object->parent()) {
        auto *pager = qobject_cast<HorizontalPager *>(object);
        if (pager && pager->takesDrag(direction))
            return pager;
    }
    return nullptr;
}

// Controls that take sideways keys for themselves.
bool usesArrowKeys(const QObject *object)
{
    if (qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object)
        || qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
        || qobject_cast<const QAbstractSlider *>(object))
        return true;
    auto *area = qobject_cast<const QAbstractScrollArea *>(object);
    return area && scrollsSideways(area);
}
} // namespace

bool HorizontalPager::keepsOwnDrags(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !qobject_cast<const HorizontalPager *>(w); w = w->parentWidget()) {
        if (w->property(kKeepsOwnDrags).toBool() || qobject_cast<const QAbstractSlider *>(w)
            || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w); area && scrollsSideways(area))
            return true;
    }
    return false;
}

HorizontalPager::HorizontalPager(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    // Pages beyond the edges are the neighbours waiting to slide in.
    setProperty("layoutScrolls", true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A click on the pager gives it the keyboard, so Left and Right turn it.
    setFocusPolicy(Qt::ClickFocus);
    m_animation->setDuration(kDefaultSlideMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setPosition(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this]() {
        setPosition(m_animation->endValue().toDouble());
        settle();
    });
    connect(this, &HorizontalPager::settled, this, &HorizontalPager::dropTransientPagesBesides);
}

QSize HorizontalPager::sizeHint() const
{
    QSize size(0, 0);
    for (QWidget *page : m_pages)
        size = size.expandedTo(page->sizeHint());
    return size;
}

QSize HorizontalPager::minimumSizeHint() const
{
    QSize size(0, 0);
    for (QWidget *page : m_pages)
        size = size.expandedTo(page->minimumSizeHint());
    return size;
}

void HorizontalPager::setSlideDuration(int ms)
{
    m_animation->setDuration(ms);
}

void HorizontalPager::setSlideCurve(const QEasingCurve &curve)
{
    m_animation->setEasingCurve(curve);
}

void HorizontalPager::setWraps(bool wraps)
{
    m_wraps = wraps;
    placeAllPages();
}

bool HorizontalPager::canMove(int direction) const
{
    if (!m_swipeEnabled || !isVisible())
        return false;
    if (m_wraps)
        return count() > 1;
    return direction > 0 ? m_index < count() - 1 : m_index > 0;
}

bool HorizontalPager::takesDrag(int direction) const
{
    if (m_keepsDragsAtEnds)
        return m_swipeEnabled && isVisible() && count() > 0;
    return canMove(direction);
}

void HorizontalPager::addPage(QWidget *page)
{
    // A page given back by setPages is a child already.
    if (page->parent() != this)
        page->setParent(this);
    m_pages << page;
    installFilterOn(page);
    // The pages there are keep their places, unless they wrap round (their count then changes
    // where each one sits): a pager filled with a thousand pages places each once.
    if (m_wraps) {
        placeAllPages();
        return;
    }
    placePages();
    if (!m_shown.contains(m_pages.last()))
        placePage(count() - 1);
}

void HorizontalPager::addTransientPage(std::function<QWidget *()> build)
{
    m_transient << int(m_pages.size());
    addLazyPage(std::move(build));
}

void HorizontalPager::addLazyPage(std::function<QWidget *()> build)
{
    auto *standIn = new QWidget;
    m_builders.insert(int(m_pages.size()), std::move(build));
    m_standIns.insert(int(m_pages.size()), standIn);
    addPage(standIn);
}

void HorizontalPager::clear()
{
    m_animation->stop();
    m_dragging = m_pressed = false;
    const QList<QWidget *> pages = std::exchange(m_pages, {});
    qDeleteAll(pages);
    m_builders.clear();
    m_standIns.clear();
    m_transient.clear();
    m_index = 0;
    m_position = 0;
}

void HorizontalPager::setPages(const QList<QWidget *> &pages, int current)
{
    m_animation->stop();
    m_dragging = m_pressed = false;
    for (QWidget *old : std::as_const(m_pages)) {
        if (pages.contains(old))
            continue;
        old->hide();
        removeFilterFrom(old);
        if (m_standIns.key(old, -1) >= 0)
            old->deleteLater();
    }
    m_pages.clear();
    m_builders.clear();
    m_standIns.clear();
    m_transient.clear();
    for (QWidget *page : pages)
        addPage(page);
    m_index = std::clamp(current, 0, std::max(0, count() - 1));
    m_position = m_index;
    placeAllPages();
}

void HorizontalPager::replacePage(int index, QWidget *page)
{
    QWidget *old = m_pages[index];
    old->hide();
    // The old page may be the one whose event led here; it goes once that event is over.
    old->deleteLater();
    page->setParent(this);
    m_pages[index] = page;
    installFilterOn(page);
}

void HorizontalPager::buildPagesInSight()
{
    for (auto it = m_standIns.begin(); it != m_standIns.end();) {
        const int index = it.key();
        if (std::abs(wrapped(index - m_position)) >= 1.0 || isPassedOver(index)) {
            ++it;
            continue;
        }
        it = m_standIns.erase(it);
        replacePage(index, m_builders.value(index)());
    }
}

void HorizontalPager::dropTransientPagesBesides(int index)
{
    for (int transient : std::as_const(m_transient)) {
        if (transient == index || m_standIns.contains(transient))
            continue;
        auto *standIn = new QWidget;
        m_standIns.insert(transient, standIn);
        replacePage(transient, standIn);
    }
    placePages();
}

bool HorizontalPager::isPassedOver(int index) const
{
    if (m_animation->state() != QAbstractAnimation::Running)
        return false;
    const double from = m_animation->startValue().toDouble();
    const double to = m_animation->endValue().toDouble();
    return index > std::min(from, to) && index < std::max(from, to);
}

int HorizontalPager::targetIndex() const
{
    if (m_animation->state() != QAbstractAnimation::Running)
        return m_index;
    const int n = std::max(1, count());
    const int target = int(std::lround(m_animation->endValue().toDouble()));
    return m_wraps ? ((target % n) + n) % n : target;
}

bool HorizontalPager::isMoving() const
{
    return m_dragging || m_animation->state() == QAbstractAnimation::Running;
}

void HorizontalPager::animateTo(int index)
{
    if (!m_wraps) {
        slideTo(std::clamp(index, 0, std::max(0, count() - 1)));
        return;
    }
    // Round the shorter way.
    slideTo(m_position + wrapped(index - m_position));
}

void HorizontalPager::step(int direction)
{
    if (m_wraps)
        slideTo(m_index + direction);
    else
        animateTo(m_index + direction);
}

void HorizontalPager::slideTo(double target)
{
    m_animation->stop();
    if (std::abs(m_position - target) < 1e-9) {
        setPosition(target);
        settle();
        return;
    }
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->start();
}

void HorizontalPager::jumpTo(int index)
{
    m_animation->stop();
    setPosition(std::clamp(index, 0, std::max(0, count() - 1)));
    settle();
}

void HorizontalPager::settle()
{
    const int n = std::max(1, count());
    const int index = int(std::lround(m_position));
    m_index = m_wraps ? ((index % n) + n) % n : index;
    setPosition(m_index);
    emit settled(m_index);
}

void HorizontalPager::dragTo(double position)
{
    m_animation->stop();
    // Only between the neighbours of the page the drag began on.
    double low = m_index - 1.0;
    double high = m_index + 1.0;
    if (!m_wraps) {
        low = std::max(0.0, low);
        high = std::min(double(count() - 1), high);
    }
    setPosition(std::clamp(position, low, std::max(low, high)));
}

void HorizontalPager::endDrag()
{
    m_dragging = false;
    // Past two fifths of the width the drag turns the page (a half-way drag does, whichever
    // way); short of it the page springs back.
    const double moved = m_position - m_index;
    const int turn = moved > kTurnFraction ? 1 : moved < -kTurnFraction ? -1 : 0;
    slideTo(m_wraps ? m_index + turn : std::clamp(m_index + turn, 0, std::max(0, count() - 1)));
}

void HorizontalPager::setPosition(double position)
{
    if (std::abs(position - m_position) < 1e-9)
        return;
    m_position = position;
    placePages();
    emit positionChanged(position);
}

double HorizontalPager::wrapped(double offset) const
{
    const int n = count();
    if (!m_wraps || n < 2)
        return offset;
    double d = std::fmod(offset, double(n));
    if (d > n / 2.0)
        d -= n;
    else if (d <= -n / 2.0)
        d += n;
    return d;
}

bool HorizontalPager::placePage(int index)
{
    QWidget *page = m_pages[index];
    const int w = width();
    const int x = int(std::lround(wrapped(index - m_position) * w));
    page->setGeometry(x, 0, w, height());
    // Pages out of sight take no events and no painting.
    const bool inSight = x > -w && x < w;
    page->setVisible(inSight);
    return inSight;
}

// Only the (at most two) pages a position shows are placed while the pages move; those out of
// sight keep their size and are placed again when they come into sight, so a step of a pager
// of a thousand pages costs what one of three does.
void HorizontalPager::placePages()
{
    buildPagesInSight();
    const int n = count();
    QList<QPointer<QWidget>> shown;
    for (const int near : {int(std::floor(m_position)), int(std::ceil(m_position))}) {
        const int index = m_wraps && n > 0 ? ((near % n) + n) % n : near;
        if (index < 0 || index >= n || shown.contains(m_pages[index]))
            continue;
        if (placePage(index))
            shown << m_pages[index];
    }
    for (const QPointer<QWidget> &page : std::as_const(m_shown)) {
        if (page && !shown.contains(page) && m_pages.contains(page.data()))
            page->hide();
    }
    m_shown = shown;
}

void HorizontalPager::placeAllPages()
{
    buildPagesInSight();
    m_shown.clear();
    for (int i = 0; i < m_pages.size(); ++i) {
        if (placePage(i))
            m_shown << m_pages[i];
    }
}

void HorizontalPager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAllPages();
}

void HorizontalPager::installFilterOn(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void HorizontalPager::removeFilterFrom(QWidget *widget)
{
    widget->removeEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->removeEventFilter(this);
}

void HorizontalPager::cancelChildPress(QObject *pressed)
{
    // A list that took the finger hears that the touch is over.
    m_cancellingPress = true;
    QTouchEvent cancel(QEvent::TouchCancel);
    QCoreApplication::sendEvent(pressed, &cancel);
    m_cancellingPress = false;
}

void HorizontalPager::endChildPress(QObject *pressed, QMouseEvent *release)
{
    // The child that took the press hears the learner's release only now, and away from
    // itself, so a button comes up without a click and a tap area sees no tap.
    m_cancellingPress = true;
    const QPointF outside(-1e6, -1e6);
    QMouseEvent away(QEvent::MouseButtonRelease, outside, outside, release->button(), release->buttons(),
                     release->modifiers(), release->pointingDevice());
    away.setTimestamp(release->timestamp());
    QCoreApplication::sendEvent(pressed, &away);
    m_cancellingPress = false;
}

void HorizontalPager::press(QObject *watched, const QPointF &global)
{
    if (!m_swipeEnabled)
        return;
    // A slider, a text field or a strip that scrolls sideways keeps its own drags.
    if (auto *widget = qobject_cast<QWidget *>(watched); widget && keepsOwnDrags(widget)) {
        m_pressed = false;
        m_dragging = false;
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = global;
    m_pressPosition = m_position;
}

bool HorizontalPager::move(QObject *watched, const QPointF &global, bool touch)
{
    if (!m_pressed || width() <= 0)
        return false;
    const QPointF delta = global - m_pressPoint;
    if (!m_dragging && std::abs(delta.x()) > kDragThreshold && std::abs(delta.x()) > std::abs(delta.y()) * 1.5) {
        if (!s_dragOwner)
            s_dragOwner = dragOwnerFor(watched, delta.x());
        m_dragging = s_dragOwner == this;
        if (!m_dragging && s_dragOwner)
            m_pressed = false;
        if (m_dragging) {
            if (touch)
                cancelChildPress(watched);
            emit dragStarted();
        }
    }
    if (!m_dragging)
        return false;
    dragTo(m_pressPosition - delta.x() / width());
    return true;
}

bool HorizontalPager::release(QObject *watched, QMouseEvent *mouse)
{
    if (s_dragOwner == this)
        s_dragOwner = nullptr;
    if (!m_pressed)
        return false;
    m_pressed = false;
    if (!m_dragging)
        return false;
    endDrag();
    if (mouse)
        endChildPress(watched, mouse);
    return true; // a drag is no tap
}

bool HorizontalPager::turnByKey(QObject *watched, QKeyEvent *key)
{
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int direction = key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
    if (direction == 0 || keyOwnerFor(watched, direction) != this)
        return false;
    if (canMove(direction))
        step(direction);
    return true;
}

void HorizontalPager::keyPressEvent(QKeyEvent *event)
{
    if (turnByKey(this, event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool HorizontalPager::eventFilter(QObject *watched, QEvent *event)
{
    if (m_cancellingPress)
        return false;
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            installFilterOn(child);
        return false;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            press(watched, static_cast<QMouseEvent *>(event)->globalPosition());
        return false;
    case QEvent::MouseMove:
        return move(watched, static_cast<QMouseEvent *>(event)->globalPosition(), false);
    case QEvent::MouseButtonRelease:
        return release(watched, static_cast<QMouseEvent *>(event));
    // Left and Right pressed on a page turn the pager, unless the control holding the keyboard
    // uses them itself (a text field, a slider, a strip that scrolls sideways).
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget != widget->window()->focusWidget())
            return false;
        if (usesArrowKeys(watched))
            return false;
        if (turnByKey(watched, key)) {
            key->accept();
            return true;
        }
        return false;
    }
    // Children that take touches themselves (a list's viewport) get no mouse presses made of
    // them; the first finger drives the drag the same way.
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        const QPointF at = touch->points().first().globalPosition();
        if (event->type() == QEvent::TouchBegin) {
            press(watched, at);
            return false;
        }
        if (event->type() == QEvent::TouchUpdate)
            return move(watched, at, true);
        return release(watched, nullptr);
    }
    default:
        return false;
    }
}

} // namespace core
