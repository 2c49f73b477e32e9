/*
 * Draws a hint pill and, on a click or the quick action, fades a bubble with the answer in or out
 * above it. Both triggers go through toggle, which flips m_shown, lets rebuild match the bubble to
 * it and restarts the countdown that hides it again. The bubble is a child of the navigator or
 * window, so the view places it by global coordinates and deletes it itself.
 */
#include "widget/custom_key_board/ToolbarPromptView.h"

#include "common/audio/TimerSource.h"
#include "common/navigation/Navigator.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace interaction {

namespace {

using core::SizeExtension;

const QColor kHintOrange(0xFF, 0xB2, 0x2D);
const QColor kBubbleFill(0xFC, 0xF5, 0xE8);
constexpr double kCornerRadius = 50;
constexpr int kPillWeight = QFont::Medium;

int rounded(double value)
{
    return int(std::lround(value));
}

// A rounded outline whose radius never exceeds half the box, as a stadium shape.
void paintRounded(QPainter &painter, const QRectF &box, double borderWidth, const QColor &fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kHintOrange, borderWidth));
    painter.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    // The pen is centred on the outline, so the box shrinks by half the border on each side to
    // keep the stroke inside. An inner height of 28 limits the radius to 14.
    const QRectF inner = box.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    const double radius = std::min(SizeExtension::r(kCornerRadius), inner.height() / 2);
    painter.drawRoundedRect(inner, radius, radius);
}

} // namespace

// The answer, shown over the page above the pill.
class PromptBubble : public QWidget {
public:
    PromptBubble(const QString &text, QWidget *host) : QWidget(host), m_text(text)
    {
        // Clicks pass through to whatever lies under the bubble.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_font = core::widgetFont(SizeExtension::dr(40, 20), QFont::Normal, true);
        const int height = rounded(SizeExtension::dh(72, 36));
        // A text 120 wide in a bubble 36 high gives a width of 156, with 18 on each side.
        const int textWidth = QFontMetrics(m_font).horizontalAdvance(text);
        // Half the height of air on each side keeps the text clear of the rounded ends.
        setFixedSize(textWidth + height, height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintRounded(painter, QRectF(rect()), 1, kBubbleFill);
        painter.setFont(m_font);
        painter.setPen(kHintOrange);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QFont m_font;
};

ToolbarPromptView::ToolbarPromptView(const QString &text, QWidget *parent, media::TimerSource *timers)
    : QWidget(parent), m_text(text), m_timers(timers ? timers : &media::TimerSource::system())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // As tall as the place it is given: the pill is drawn in the middle and the bubble floats
    // from the view's top.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    CustomKeyboardManager::instance().addListener(this, &ToolbarPromptView::onQuickAction);
}

ToolbarPromptView::~ToolbarPromptView()
{
    // Deleting the context ends the pending countdown, and the bubble has to go by hand because
    // its parent is another widget. A bubble already fading out is no longer in m_bubble and
    // deletes itself.
    delete m_hideTimer;
    delete m_bubble;
    CustomKeyboardManager::instance().removeListener(this, &ToolbarPromptView::onQuickAction);
}

QWidget *ToolbarPromptView::bubble() const { return m_bubble; }

QFont ToolbarPromptView::pillFont() const { return core::widgetFont(SizeExtension::dr(18, 16), kPillWeight); }

QSize ToolbarPromptView::sizeHint() const
{
    const QFontMetrics metrics(pillFont());
    // The same amount of height is added to the text's width, so a pill 28 high has 14 of room at
    // each end, matching its round caps.
    const int height = metrics.height() + rounded(SizeExtension::r(8));
    return {metrics.horizontalAdvance(kPillText) + height, height};
}

QRectF ToolbarPromptView::pillRect() const
{
    QRectF pill(QPointF(0, 0), QSizeF(sizeHint()));
    pill.moveCenter(QRectF(rect()).center());
    return pill;
}

void ToolbarPromptView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF pill = pillRect();
    paintRounded(painter, pill, SizeExtension::dr(1, 1), QColor());
    painter.setFont(pillFont());
    painter.setPen(kHintOrange);
    painter.drawText(pill, Qt::AlignCenter, kPillText);
}

// Accepting the press keeps it from the parent and makes this view receive the matching release.
void ToolbarPromptView::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ToolbarPromptView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The view is taller than the pill, so a release above or below it does nothing.
    if (event->button() == Qt::LeftButton && pillRect().contains(event->position()))
        toggle();
}

void ToolbarPromptView::onQuickAction(BlueToothKeyboardQuickAction action)
{
    if (action == BlueToothKeyboardQuickAction::Ctrl_U)
        toggle();
}

void ToolbarPromptView::toggle()
{
    m_shown = !m_shown;
    rebuild();
    // Restarted on hiding too, so a countdown from an earlier showing cannot close a bubble that
    // is opened again soon after.
    restartHideTimer();
}

void ToolbarPromptView::restartHideTimer()
{
    // Each countdown gets a fresh context object, and deleting the old one cancels the countdown
    // tied to it.
    delete m_hideTimer;
    m_hideTimer = new QObject(this);
    m_timers->singleShot(m_hideTimer, kHideAfter, [this]() {
        // Runs only while the view (which owns the timer's context) is still there.
        m_shown = false;
        rebuild();
    });
}

void ToolbarPromptView::rebuild()
{
    // Acts just when m_shown and the bubble disagree, so the timer firing after a manual close
    // changes nothing.
    if (m_shown && !m_bubble) {
        // The bubble floats above the toolbar strip, outside the pill's own bounds, so it lies
        // in the navigator's overlay like the strip itself.
        auto *navigator = core::Navigator::of(this);
        m_bubble = new PromptBubble(m_text, navigator ? static_cast<QWidget *>(navigator) : window());
        if (navigator)
            navigator->addOverlay(m_bubble);
        auto *opacity = new QGraphicsOpacityEffect(m_bubble);
        m_bubble->setGraphicsEffect(opacity);
        placeBubble();
        m_bubble->show();
        m_bubble->raise();
        // Parented to the bubble, so the animation cannot outlive the effect it drives.
        auto *fadeIn = new QPropertyAnimation(opacity, "opacity", m_bubble);
        fadeIn->setDuration(kFadeMs);
        fadeIn->setStartValue(0.0);
        fadeIn->setEndValue(1.0);
        fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    } else if (!m_shown && m_bubble) {
        PromptBubble *leaving = m_bubble;
        // Cleared before the fade ends, so a toggle during the fade builds a new bubble while the
        // old one finishes and deletes itself.
        m_bubble = nullptr;
        // The cast relies on the opacity effect installed when the bubble was made.
        auto *opacity = static_cast<QGraphicsOpacityEffect *>(leaving->graphicsEffect());
        auto *fadeOut = new QPropertyAnimation(opacity, "opacity", leaving);
        fadeOut->setDuration(kFadeMs);
        fadeOut->setStartValue(opacity->opacity());
        fadeOut->setEndValue(0.0);
        connect(fadeOut, &QPropertyAnimation::finished, leaving, &QObject::deleteLater);
        fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
    }
    update();
}

void ToolbarPromptView::placeBubble()
{
    if (!m_bubble || !m_bubble->parentWidget())
        return;
    // View and bubble have different parents, so the point goes through global coordinates. If it
    // lands at x 500 in the host, a bubble 156 wide starts at 422.
    const QPoint topCentre = mapToGlobal(QPoint(width() / 2, 0));
    const QPoint inHost = m_bubble->parentWidget()->mapFromGlobal(topCentre);
    m_bubble->move(inHost.x() - m_bubble->width() / 2, inHost.y() - kBubbleLift);
}

void ToolbarPromptView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeBubble();
}

void ToolbarPromptView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width shifts the view's centre, which the bubble has to follow.
    placeBubble();
}

} // namespace interaction
