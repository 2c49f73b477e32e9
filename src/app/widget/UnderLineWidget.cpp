/*
 * Wraps a child in a zero-margin layout and paints a gradient bar in its own paintEvent, which
 * runs before the child paints, so the bar lies behind it. The fixed size policy holds the wrapper
 * to the child's size hint.
 */
#include "widget/UnderLineWidget.h"

#include "core/extension/SizeExtension.h"
#include "widget/WidgetColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace core {

UnderLineWidget::UnderLineWidget(QWidget *child, double lineHeight, double offset, QWidget *parent)
    : QWidget(parent), m_lineHeight(lineHeight), m_offset(offset)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRectF UnderLineWidget::lineRect() const
{
    // Measured up from the bottom edge: at height 40, offset 3 and line height 5 the bar's top is
    // 40 - 3 - 5 = 32.
    return QRectF(0, height() - m_offset - m_lineHeight, width(), m_lineHeight);
}

void UnderLineWidget::paintEvent(QPaintEvent *)
{
    const QRectF bar = lineRect();
    // Only the top-left and bottom-right corners are round.
    const double radius = std::min({SizeExtension::dr(15, 15), bar.height() / 2, bar.width() / 2});
    QPainterPath path;
    // Clockwise from the bottom left; each curve's control point is the square corner it replaces.
    // Capping the radius at half the bar keeps the curves from overlapping.
    path.moveTo(bar.left(), bar.bottom());
    path.lineTo(bar.left(), bar.top() + radius);
    path.quadTo(bar.topLeft(), QPointF(bar.left() + radius, bar.top()));
    path.lineTo(bar.right(), bar.top());
    path.lineTo(bar.right(), bar.bottom() - radius);
    path.quadTo(bar.bottomRight(), QPointF(bar.right() - radius, bar.bottom()));
    path.closeSubpath();
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, widget_colors::kGradientStart);
    gradient.setColorAt(1, widget_colors::kGradientEnd);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, gradient);
}

} // namespace core
