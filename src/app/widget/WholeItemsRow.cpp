/*
 * Lays out one line of items around an optional trailing widget. The trailing item is placed first
 * and takes its room from the right, then the leading items fill what remains until one does not
 * fit. To callers the trailing item is simply the last index, so counting, iterating and taking
 * work over one sequence.
 */
#include "widget/WholeItemsRow.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <utility>

namespace core {

WholeItemsRow::WholeItemsRow(int spacing, QWidget *parent) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WholeItemsRow::~WholeItemsRow()
{
    // Once the leading list is empty, index 0 refers to the trailing item, so this loop frees that
    // one too and ends on the null that follows.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WholeItemsRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

void WholeItemsRow::setTrailingWidget(QWidget *widget)
{
    // Gives the widget the layout's parent widget as its parent; the QWidgetItem made below only
    // refers to the widget and does not own it.
    addChildWidget(widget);
    delete m_trailing;
    m_trailing = new QWidgetItem(widget);
    invalidate();
}

int WholeItemsRow::count() const { return int(m_items.size()) + (m_trailing ? 1 : 0); }

QLayoutItem *WholeItemsRow::itemAt(int index) const
{
    if (index >= 0 && index < m_items.size())
        return m_items.at(index);
    return index == m_items.size() ? m_trailing : nullptr;
}

QLayoutItem *WholeItemsRow::takeAt(int index)
{
    if (index >= 0 && index < m_items.size()) {
        invalidate();
        return m_items.takeAt(index);
    }
    if (index == m_items.size() && m_trailing) {
        invalidate();
        return std::exchange(m_trailing, nullptr);
    }
    return nullptr;
}

QSize WholeItemsRow::minimumSize() const
{
    // Every leading item may be left out; each shown one stands whole, so the row is as high as
    // the highest of them.
    int height = 0;
    for (const QLayoutItem *item : m_items)
        height = std::max(height, item->sizeHint().height());
    QSize least(0, height);
    if (m_trailing && !m_trailing->isEmpty())
        least = least.expandedTo(m_trailing->minimumSize().expandedTo(m_trailing->sizeHint()));
    const QMargins margins = contentsMargins();
    return least.grownBy(margins);
}

QSize WholeItemsRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // Spacing is added before every shown item but the first, so empty items leave no double
        // gap.
        width += item->sizeHint().width() + (shown++ > 0 ? m_spacing : 0);
        height = std::max(height, item->sizeHint().height());
    }
    if (m_trailing && !m_trailing->isEmpty()) {
        width += m_trailing->sizeHint().width() + (shown > 0 ? m_spacing : 0);
        height = std::max(height, m_trailing->sizeHint().height());
    }
    return QSize(width, height).grownBy(contentsMargins());
}

void WholeItemsRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    // QRect::right() is the last pixel inside, so adding 1 gives the exclusive edge that the width
    // sums are compared with.
    int end = area.right() + 1;
    if (m_trailing && !m_trailing->isEmpty()) {
        const QSize size = m_trailing->sizeHint().boundedTo(area.size());
        m_trailing->setGeometry(QRect(end - size.width(), area.top() + (area.height() - size.height()) / 2,
                                      size.width(), size.height()));
        end -= size.width() + m_spacing;
    }
    int x = area.left();
    bool fits = true;
    m_shown = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().boundedTo(QSize(QWIDGETSIZE_MAX, area.height()));
        // Once false it stays false, so a narrow item never slips in after a dropped one. With
        // area 0 to 200, a 60 wide button and spacing 10, end is 130: items of 50 and 50 end at 50
        // and 110, a third of 20 would end at 140 and is dropped with all after it.
        fits = fits && x + size.width() <= end;
        if (!fits) {
            item->setGeometry(QRect());
            continue;
        }
        item->setGeometry(QRect(x, area.top() + (area.height() - size.height()) / 2, size.width(), size.height()));
        x += size.width() + m_spacing;
        ++m_shown;
    }
}

} // namespace core
