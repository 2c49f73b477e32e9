/*
 * Turns a pager by itself in a loop: waitForNextTurn() starts a wait, its end calls turn(), turn()
 * steps the pager, and the pager's settled signal updates the dots, emits currentChanged and
 * starts the next wait. m_autoplay decides whether the loop goes on; setItems() sets it and a drag
 * may clear it. The wait runs on m_wait or, when one is set, on the timer source, with m_wait's
 * duration as the interval in both cases. Hiding the carousel stops the wait and showing it starts
 * a fresh one.
 */
#include "widget/Carousel.h"

#include "common/audio/TimerSource.h"
#include "core/extension/SizeExtension.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace core {

namespace {
const QColor kDotCurrent(0x1B, 0x88, 0xEE);
const QColor kDotOther(255, 255, 255, 200);
int px(double value) { return int(std::lround(value)); }
} // namespace

// The page dots: one per item, the current one in blue, centred over the lower edge.
class CarouselDots : public QWidget {
public:
    explicit CarouselDots(QWidget *parent) : QWidget(parent)
    {
        // Drawn over the pictures; presses go to the picture underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        // Lies over the pager on purpose.
        setProperty("layoutOverlay", true);
    }
    void set(int count, int current)
    {
        m_count = count;
        m_current = current;
        setVisible(count > 1);
        update();
    }
    static double dot() { return SizeExtension::r(10); }
    static double gap() { return SizeExtension::r(3); }
    QSize sizeHint() const override
    {
        // With dots 10 wide and gaps of 3, four dots take 4 * 10 + 3 * 3 = 49; the max keeps an
        // empty row at zero rather than minus one gap.
        return {px(m_count * dot() + std::max(0, m_count - 1) * gap()), px(dot())};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < m_count; ++i) {
            painter.setBrush(i == m_current ? kDotCurrent : kDotOther);
            painter.drawEllipse(QRectF(i * (dot() + gap()), 0, dot(), dot()));
        }
    }

private:
    int m_count = 0;
    int m_current = 0;
};

Carousel::Carousel(QWidget *parent)
    : QWidget(parent), m_pager(new HorizontalPager(this)), m_dots(new CarouselDots(this)),
      m_wait(new QVariantAnimation(this))
{
    // The wait is a plain animation rather than a QPauseAnimation: Qt times a pause alone with a
    // wall-clock timer, while this one runs on the animation clock like the slide.
    m_wait->setStartValue(0.0);
    m_wait->setEndValue(1.0);
    m_wait->setDuration(kDefaultIntervalMs);
    m_pager->setSlideDuration(kDefaultSlideMs);
    // The standard "ease" curve (cubic 0.25, 0.1, 0.25, 1.0).
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    m_pager->setSlideCurve(ease);
    connect(m_pager, &HorizontalPager::settled, this, [this](int index) {
        m_dots->set(count(), index);
        emit currentChanged(index);
        waitForNextTurn();
    });
    connect(m_pager, &HorizontalPager::dragStarted, this, [this]() {
        // A carousel that keeps turning waits again once the drag has settled.
        if (!m_keepsTurningAfterDrag)
            m_autoplay = false;
        stopWaiting();
    });
    // The finished signal comes only when the animation reaches its end, so the stop() in
    // stopWaiting() causes no turn.
    connect(m_wait, &QAbstractAnimation::finished, this, &Carousel::turn);
}

void Carousel::turn()
{
    // A turn that falls due while the pager moves is dropped; the settled signal then begins a new
    // wait.
    if (m_autoplay && !m_pager->isMoving())
        m_pager->step(1);
}

void Carousel::setTimerSource(media::TimerSource *source)
{
    stopWaiting();
    m_timerSource = source;
    waitForNextTurn();
}

void Carousel::setItems(const QList<QWidget *> &items)
{
    stopWaiting();
    m_pager->clear();
    for (QWidget *item : items)
        m_pager->addPage(item);
    const bool several = items.size() > 1;
    m_pager->setWraps(several);
    m_pager->setSwipeEnabled(several);
    // A new set of several items turns again even if a drag had stopped the old one.
    m_autoplay = several;
    m_pager->jumpTo(0);
    placeDots();
}

void Carousel::setInterval(int ms)
{
    m_wait->setDuration(ms);
}

void Carousel::waitForNextTurn()
{
    // Calling off the earlier wait first leaves at most one that can still turn the pager.
    stopWaiting();
    if (!m_autoplay || !isVisible())
        return;
    if (!m_timerSource) {
        m_wait->start();
        return;
    }
    // The shot is not taken back when a wait is called off, so it carries the number it was
    // started under: started at 5, it finds 6 after stopWaiting() and does nothing.
    const quint64 generation = m_waitGeneration;
    m_timerSource->singleShot(this, std::chrono::milliseconds(m_wait->duration()), [this, generation]() {
        if (generation == m_waitGeneration)
            turn();
    });
}

void Carousel::stopWaiting()
{
    m_wait->stop();
    ++m_waitGeneration;
}

void Carousel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    waitForNextTurn();
}

void Carousel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stopWaiting();
}

void Carousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pager->setGeometry(rect());
    placeDots();
}

void Carousel::placeDots()
{
    m_dots->set(count(), currentIndex());
    const QSize dots = m_dots->sizeHint();
    const int bottom = px(SizeExtension::r(10));
    // In a carousel 300 wide, a row of dots 49 wide starts at (300 - 49) / 2 = 125, rounded down.
    m_dots->setGeometry((width() - dots.width()) / 2, height() - bottom - dots.height(), dots.width(), dots.height());
    m_dots->raise();
}

} // namespace core
