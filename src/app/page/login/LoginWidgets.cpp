/*
 * Draws the small still and moving parts of the login pages and takes the focus away on a press
 * beside a field. The ring's animation holds the current angle: each new value asks for a repaint,
 * and the paint reads the angle back. Showing the ring starts the animation and hiding it stops
 * it, so a hidden ring asks for no repaints.
 */
#include "page/login/LoginWidgets.h"

#include "widget/AssetPainter.h"

#include <QApplication>
#include <QPainter>
#include <QVariantAnimation>

namespace usercenter {

namespace {

constexpr int kSpinPeriodMs = 900;
constexpr int kArcSpanDegrees = 270;

} // namespace

PillBox::PillBox(QWidget *parent) : QWidget(parent) {}

void PillBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, height() / 2.0);
}

ProgressRing::ProgressRing(int size, qreal strokeWidth, QColor color, QWidget *parent)
    : QWidget(parent), m_strokeWidth(strokeWidth), m_color(std::move(color)), m_spin(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(kSpinPeriodMs);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this]() { update(); });
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // The pen is centred on its path, so without this inset half the stroke would be cut off at
    // the widget's edge.
    const qreal inset = m_strokeWidth / 2;
    const int start = m_spin->currentValue().toInt();
    // Qt counts arc angles counter-clockwise in sixteenths of a degree: at 90 the start is -1440,
    // so the arc turns clockwise.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -start * 16, kArcSpanDegrees * 16);
}

void ProgressRing::showEvent(QShowEvent *event)
{
    m_spin->start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

void FocusDismissArea::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

} // namespace usercenter
