/*
 * One routine, arrange(), breaks the items into lines both for measuring and for placing, so the
 * height told to the parent and the real placement agree. heightForWidth() runs it without moving
 * anything; setGeometry() runs it again and lets placeLine() set each item's rectangle.
 */
#include "widget/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace core {

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing)
{
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    // The height of 0 does not matter: arrange() uses only the position and width of the area.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // The widest and the tallest item set the minimum, since items can stand one to a line.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::itemSize(QLayoutItem *item, const QRect &area)
{
    // An item wider than a whole line gets the line (and shortens its text itself): placed at
    // its own width it would stick out of the box.
    const QSize hint = item->sizeHint();
    return {std::min(hint.width(), std::max(area.width(), 0)), hint.height()};
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int lineWidth = 0;
    int lineHeight = 0;
    QList<QLayoutItem *> line;
    for (QLayoutItem *item : m_items) {
        const QSize hint = itemSize(item, area);
        // With a width of 100, a gap of 10 and items 40 wide, two items take 90; a third would
        // need 140 and wraps. The first item of a line is exempt, so no line stays empty.
        if (!line.isEmpty() && lineWidth + m_hSpacing + hint.width() > area.width()) {
            if (apply)
                placeLine(line, area, y, lineWidth);
            y += lineHeight + m_vSpacing;
            line.clear();
            lineWidth = 0;
            lineHeight = 0;
        }
        lineWidth += (line.isEmpty() ? 0 : m_hSpacing) + hint.width();
        lineHeight = std::max(lineHeight, hint.height());
        line.append(item);
    }
    if (apply && !line.isEmpty())
        placeLine(line, area, y, lineWidth);
    // y started below the top margin, so only the bottom one is added.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}

void FlowLayout::placeLine(const QList<QLayoutItem *> &line, const QRect &area, int y, int lineWidth) const
{
    // A centred line of 90 in a width of 100 starts 5 in.
    int x = area.x() + (m_centred ? std::max(0, (area.width() - lineWidth) / 2) : 0);
    for (QLayoutItem *item : line) {
        const QSize hint = itemSize(item, area);
        item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_hSpacing;
    }
}

} // namespace core
