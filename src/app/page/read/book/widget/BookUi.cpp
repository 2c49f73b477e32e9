#include "BookUi.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace reader::ui {

QLabel *label(const QString &text, double designSize, const QColor &color, int weight, bool english, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    restyle(l, designSize, color, weight, english);
    return l;
}

void restyle(QLabel *l, double designSize, const QColor &color, int weight, bool english)
{
    l->setFont(core::widgetFont(core::SizeExtension::fs(designSize), weight, english));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    l->setAttribute(Qt::WA_TranslucentBackground);
}

TapArea::TapArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void TapArea::mousePressEvent(QMouseEvent *event) { event->accept(); }

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

GradientPill::GradientPill(QString text, double textSize, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_textSize(textSize)
{
    setCursor(Qt::PointingHandCursor);
}

void GradientPill::setText(const QString &text)
{
    m_text = text;
    update();
}

void GradientPill::setOutlined(bool outlined, double borderWidth)
{
    m_outlined = outlined;
    m_border = borderWidth;
    update();
}

QSize GradientPill::sizeHint() const
{
    const QFontMetrics metrics(core::widgetFont(core::SizeExtension::fs(m_textSize), 500));
    return {metrics.horizontalAdvance(m_text) + metrics.height() * 2, metrics.height() * 2};
}

void GradientPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(m_border / 2, m_border / 2, -m_border / 2, -m_border / 2);
    const double radius = m_radius < 0 ? box.height() / 2 : m_radius;
    if (m_outlined) {
        p.setPen(QPen(kCollectBlue, m_border));
        p.setBrush(Qt::white);
    } else {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setColorAt(0, kGradientStart);
        gradient.setColorAt(1, kGradientEnd);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
    }
    p.drawRoundedRect(box, radius, radius);
    p.setPen(m_outlined ? kCollectBlue : QColor(Qt::white));
    p.setFont(core::widgetFont(core::SizeExtension::fs(m_textSize), 500));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

void GradientPill::mousePressEvent(QMouseEvent *event) { event->accept(); }

void GradientPill::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace reader::ui
