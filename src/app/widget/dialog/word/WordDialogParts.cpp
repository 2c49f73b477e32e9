/*
 * Holds shared pieces of the word dialogs: a dimming barrier that places a box, a pill that shows
 * a phonetic and reports taps, an animated picture and a gradient button. The barrier computes the
 * box's geometry in placeBox(), on each resize and whenever the box asks for a new layout, and
 * closes the route on a click beside the box. The pill's size hint, eliding and painting share one
 * sum of insets, text and icon, so a change to one must be made in the others.
 */
#include "WordDialogParts.h"

#include "core/extension/SizeExtension.h"
#include "widget/AnimatedFrames.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <QVariantAnimation>

namespace interaction {

namespace {

using core::SizeExtension;

const QString kSoundAsset = QStringLiteral("assets/svg/book/sound.svg");
const QColor kPillBackground(0, 0, 0, 13); // black at 5 %
const QColor kPillText(0x77, 0x77, 0x77);
const QColor kGradientStart(0x18, 0xBD, 0xFF);
const QColor kGradientEnd(0x05, 0x9F, 0xFF);

int px(double value) { return qRound(value); }

} // namespace

WordDialogBarrier::WordDialogBarrier(QWidget *box, WordFrame frame, std::function<int(int)> preferredHeight,
                                     QWidget *parent)
    : QWidget(parent), m_box(box), m_frame(frame), m_preferredHeight(std::move(preferredHeight))
{
    setProperty("layoutSeeThrough", true); // the dimmed page shows around the word box
    setObjectName(QStringLiteral("wordDialogBarrier"));
    box->setParent(this);
    // The box sits in no layout, so the barrier has to watch for its LayoutRequest to learn that
    // its content may have changed size.
    box->installEventFilter(this);
}

void WordDialogBarrier::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBox();
}

bool WordDialogBarrier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::LayoutRequest)
        placeBox();
    return QWidget::eventFilter(watched, event);
}

void WordDialogBarrier::placeBox()
{
    const QRect area = rect().marginsRemoved(m_frame.margins);
    // The wish is raised to the least height, then cut to the greatest, then to the free area, so
    // the later limit wins. The function is called unchecked and must not be empty.
    int height = m_preferredHeight(area.width());
    if (m_frame.minHeight > 0)
        height = std::max(height, m_frame.minHeight);
    if (m_frame.maxHeight > 0)
        height = std::min(height, m_frame.maxHeight);
    height = std::min(height, area.height());
    // bottom() is the last pixel row inside the area, hence the + 1. In an area of rows 0 to 799 a
    // box of 480 gets top 799 + 1 - 480 = 320 at the bottom, or (800 - 480) / 2 = 160 when
    // centred.
    const int top = m_frame.atBottom ? area.bottom() + 1 - height : area.top() + (area.height() - height) / 2;
    m_box->setGeometry(area.left(), top, area.width(), height);
}

void WordDialogBarrier::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kWordBarrierColor);
}

void WordDialogBarrier::mousePressEvent(QMouseEvent *event)
{
    // A press the box leaves unhandled also arrives here, so the position is checked before
    // closing; either way it goes no further.
    event->accept();
    if (!m_box->geometry().contains(event->position().toPoint()))
        core::closeDialog(this);
}

PhoneticPill::PhoneticPill(QString label, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_font(core::widgetFont(SizeExtension::dr(13, 13))),
      m_press(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    // As wide as the label where the row has room, narrower (eliding) where it has not.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_press->setDuration(kPressMs);
    m_press->setEasingCurve(QEasingCurve::InOutCubic);
    m_press->setStartValue(kPressedScale);
    m_press->setEndValue(1.0);
    connect(m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        update();
    });
    connect(m_press, &QVariantAnimation::finished, this, [this]() {
        m_scale = 1.0;
        update();
    });
}

QSize PhoneticPill::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Where each inset is 10 and the icon 12, a label 60.4 wide needs 92.4 and gets 93;
    // shownLabel() then has 93 - 32 = 61 of room and shows it whole, while 92 would leave 60 and
    // cut it.
    const double width = SizeExtension::dw(10, 10) * 2 + metrics.horizontalAdvance(m_label) + SizeExtension::dr(12, 12);
    // Rounded up: a pill a fraction narrower than its label would cut its last character.
    return {int(std::ceil(width)), px(SizeExtension::dh(30, 30))};
}

// A pill squeezed below the width of its label (a long phonetic in a narrow dialog) shows
// the label cut with an ellipsis rather than clipped mid-character.
QString PhoneticPill::shownLabel() const
{
    const double room = width() - 2 * SizeExtension::dw(10, 10) - SizeExtension::dr(12, 12);
    return QFontMetricsF(m_font).elidedText(m_label, Qt::ElideRight, std::max(0.0, room));
}

QSize PhoneticPill::minimumSizeHint() const
{
    // Room for the icon and a few characters; the row hands out what it has beyond that.
    const QFontMetricsF metrics(m_font);
    const double width = SizeExtension::dw(10, 10) * 2 + metrics.horizontalAdvance(QStringLiteral("英 /…")) +
                         SizeExtension::dr(12, 12);
    // A short label may need less than the sample text, so the minimum is capped at the preferred
    // width.
    return {std::min(int(std::ceil(width)), sizeHint().width()), sizeHint().height()};
}

void PhoneticPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moves the origin to the centre, scales and moves back, so the pill shrinks towards its
    // middle and not towards the top-left corner.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);

    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPillBackground);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const double inset = SizeExtension::dw(10, 10);
    const double icon = SizeExtension::dr(12, 12);
    const QRectF textBox(inset, 0, box.width() - 2 * inset - icon, box.height());
    painter.setFont(m_font);
    painter.setPen(kPillText);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, shownLabel());
    // The icon starts where the text box ends: with insets of 10 and an icon of 12, a pill 93 wide
    // has its text from 10 to 71 and the icon from 71 to 83.
    core::paintAsset(painter, kSoundAsset, QRectF(textBox.right(), (box.height() - icon) / 2, icon, icon));
}

void PhoneticPill::mouseReleaseEvent(QMouseEvent *event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    // A tap during a running animation starts it afresh from the pressed scale.
    m_press->stop();
    m_scale = kPressedScale;
    m_press->start();
    emit tapped();
}

PlayingAnimation::PlayingAnimation(const QString &assetPath, double side, QWidget *parent)
    : core::MovingPicture(assetPath, QSizeF(px(side), px(side)), parent)
{
    setLoopsWhenShown(false);
}

GradientButton::GradientButton(QString text, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_font(core::widgetFont(SizeExtension::r(16), QFont::Medium))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(px(SizeExtension::h(36)));
}

void GradientButton::setText(const QString &text)
{
    m_text = text;
    update();
}

QSize GradientButton::sizeHint() const
{
    return {px(QFontMetricsF(m_font).horizontalAdvance(m_text) + SizeExtension::w(40)), px(SizeExtension::h(36))};
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Both points lie on the top edge, so the colour changes from left to right only.
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, kGradientStart);
    gradient.setColorAt(1, kGradientEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, m_text);
}

void GradientButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace interaction
