/*
 * Draws a decorated box and lays a child inside it. installChild() asks the virtual buildChild()
 * for the content and places it within margin plus padding; painting and layout read the same
 * m_style, so the box and its content agree. A press on a tappable card sets m_pressed, which
 * paintEvent shows as ink, and the release clears it and runs onTap. The variants fill their own
 * fields first and call installChild() from their own constructors.
 */
#include "widget/BaseCard.h"

#include "core/widgets/ClearScrollBackground.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace core {

namespace {

// The ink highlight laid over a card while it is pressed.
const QColor kPressedInk(0, 0, 0, 20);

QMargins orNone(const std::optional<QMargins> &margins)
{
    return margins.value_or(QMargins());
}

} // namespace

BaseCard::BaseCard(QWidget *content, CardStyle style, QWidget *parent)
    : BaseCard(std::move(style), parent)
{
    m_content = content;
    installChild();
}

// Installs no child: a virtual call made here would reach BaseCard::buildChild() and not the
// variant's, whose fields do not exist yet.
BaseCard::BaseCard(CardStyle style, QWidget *parent) : QWidget(parent), m_style(std::move(style))
{
    if (m_style.onTap)
        setCursor(Qt::PointingHandCursor);
}

QWidget *BaseCard::buildChild()
{
    return m_content;
}

void BaseCard::installChild()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The margin lies outside the painted box and the padding inside it, so a margin of 8 and a
    // padding of 12 put the child 20 from the widget's edge.
    layout->setContentsMargins(orNone(m_style.margin) + orNone(m_style.padding));
    if (QWidget *child = buildChild())
        layout->addWidget(child);
    if (m_style.height) {
        // The styled height is that of the painted box: 100 with margins of 8 above and below
        // fixes the widget at 116.
        const QMargins margin = orNone(m_style.margin);
        setFixedHeight(int(std::lround(*m_style.height)) + margin.top() + margin.bottom());
    }
}

QRect BaseCard::decoratedRect() const
{
    return rect().marginsRemoved(orNone(m_style.margin));
}

void BaseCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = decoratedRect();
    const double radius = cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, m_style.background);
    if (m_style.borderColor) {
        // The border is one pixel whatever the scaling, drawn inside the box.
        QPen pen(*m_style.borderColor, 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(inner, std::max(0.0, radius - 0.5), std::max(0.0, radius - 0.5));
    }
    if (m_pressed)
        painter.fillPath(shape, kPressedInk);
}

void BaseCard::mousePressEvent(QMouseEvent *event)
{
    if (!m_style.onTap || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
    event->accept();
}

void BaseCard::mouseReleaseEvent(QMouseEvent *event)
{
    // m_pressed is set only when onTap exists, so past this check the call below has a target.
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        m_style.onTap();
}

RowCard::RowCard(QList<QWidget *> children, QWidget *parent)
    : BaseCard(CardStyle{}, parent), m_children(std::move(children))
{
    installChild();
}

QWidget *RowCard::buildChild()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    for (QWidget *child : m_children)
        layout->addWidget(child, 0, Qt::AlignTop);
    layout->addStretch();
    return row;
}

ColumnCard::ColumnCard(const QColor &background, QList<QWidget *> children, ColumnCardOptions options, QWidget *parent)
    : BaseCard(CardStyle{options.radius, options.margin, options.padding, background, std::nullopt,
                         options.height, {}, std::nullopt},
               parent),
      m_children(std::move(children)), m_options(options)
{
    installChild();
}

QWidget *ColumnCard::buildChild()
{
    auto *column = new QWidget;
    column->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(std::lround(m_options.spacing)));
    for (QWidget *child : m_children)
        layout->addWidget(child, 0, m_options.crossAxisAlignment);
    // Takes up the height left over, so the children stay packed at the top.
    layout->addStretch();
    if (!m_options.scrollable)
        return column;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    core::clearScrollBackground(scroll);
    return scroll;
}

} // namespace core
