/*
 * Shows a long list with few widgets by keeping a height and a running offset for every row and
 * building the rows near the viewport on demand. Scrolling, resizing and showing lead to
 * layoutRows, which builds and measures the rows it needs, drops the others and places the rest
 * against the scroll bar's value. A height that changes goes through the offsets, the scroll range
 * and the view's position, in that order. m_laying keeps the scroll bar moves made on the way from
 * starting a second layout.
 */
#include "LyricRowList.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace media {

LyricRowList::LyricRowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows lie on whatever the page paints behind the list; the Window role keeps their
    // texts in the window's text colour (a viewport's Base role would turn grey texts black).
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(false);
    setProperty("layoutScrolls", true);
    // One entry even without rows, so rowOffset can index the table at any time and the content
    // height is 0.
    m_offsets.push_back(0);
}

void LyricRowList::setRows(int count, Builder builder, Estimate estimate)
{
    for (auto it = m_built.begin(); it != m_built.end(); ++it)
        if (it.value()) {
            // Hidden at once because deleteLater leaves the widget alive until the event loop
            // runs; the QPointer is null for a row deleted elsewhere.
            it.value()->hide();
            it.value()->deleteLater();
        }
    m_built.clear();
    m_keepFirst = -1;
    m_keepLast = -2;
    m_builder = std::move(builder);
    m_estimate = std::move(estimate);
    m_heights.assign(size_t(std::max(0, count)), 0);
    m_measured.assign(m_heights.size(), false);
    m_width = viewport()->width();
    reestimate();
    verticalScrollBar()->setValue(0);
    layoutRows();
}

void LyricRowList::reestimate()
{
    for (size_t i = 0; i < m_heights.size(); ++i) {
        // At least one pixel each, so offsets strictly increase and an offset inside the content
        // belongs to one row.
        m_heights[i] = std::max(1, m_estimate ? m_estimate(int(i), m_width) : 1);
        m_measured[i] = false;
    }
    m_offsets.assign(m_heights.size() + 1, 0);
    recomputeOffsets(0);
    updateRange();
}

int LyricRowList::rowOffset(int row) const
{
    return m_offsets[size_t(std::clamp(row, 0, rowCount()))];
}

int LyricRowList::rowHeight(int row) const
{
    return row >= 0 && row < rowCount() ? m_heights[size_t(row)] : 0;
}

bool LyricRowList::isMeasured(int row) const
{
    return row >= 0 && row < rowCount() && m_measured[size_t(row)];
}

int LyricRowList::rowAt(int offset) const
{
    if (m_heights.empty())
        return -1;
    // The last row whose start is at or before the offset.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, offset);
    // With heights 50, 70 and 60 the starts are 0, 50 and 120: offset 50 gives row 1 and 500 gives
    // row 2, the last. A negative offset is clamped to row 0.
    return std::clamp(int(it - m_offsets.begin()) - 1, 0, rowCount() - 1);
}

QList<int> LyricRowList::visibleRows() const
{
    QList<int> rows;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    if (m_heights.empty() || viewport()->height() <= 0)
        return rows;
    for (int row = rowAt(top); row < rowCount() && m_offsets[size_t(row)] < bottom; ++row)
        if (m_offsets[size_t(row) + 1] > top)
            rows.append(row);
    return rows;
}

QWidget *LyricRowList::ensureBuilt(int row)
{
    QPointer<QWidget> widget = m_built.value(row);
    if (widget || !m_builder)
        return widget;
    widget = m_builder(row);
    if (!widget)
        return nullptr;
    widget->setParent(viewport());
    // Given its place before it is shown, so showing it does not size it to its hint first.
    widget->setGeometry(0, m_offsets[size_t(row)] - verticalScrollBar()->value(), m_width, m_heights[size_t(row)]);
    m_built.insert(row, widget);
    widget->show();
    return widget;
}

void LyricRowList::dropBuilt(int row)
{
    QPointer<QWidget> widget = m_built.take(row);
    if (widget) {
        // Later: the row may be handling the very event that scrolled it away.
        widget->hide();
        widget->deleteLater();
    }
}

bool LyricRowList::measure(int first, int last)
{
    if (!isVisible())
        return false;
    const int top = verticalScrollBar()->value();
    int shift = 0;
    int changedFrom = rowCount();
    for (int row = std::max(0, first); row <= std::min(last, rowCount() - 1); ++row) {
        if (m_measured[size_t(row)])
            continue;
        QWidget *widget = ensureBuilt(row);
        if (!widget)
            continue;
        const int height = std::max(
            1, widget->hasHeightForWidth() ? widget->heightForWidth(m_width) : widget->sizeHint().height());
        m_measured[size_t(row)] = true;
        if (height == m_heights[size_t(row)])
            continue;
        // The offsets are still the old ones here: a row at 100 estimated at 40 and measured at
        // 60, with the view's top at 300, adds 20 to the shift.
        if (m_offsets[size_t(row)] < top)
            shift += height - m_heights[size_t(row)];
        m_heights[size_t(row)] = height;
        changedFrom = std::min(changedFrom, row);
    }
    if (changedFrom == rowCount())
        return false;
    recomputeOffsets(changedFrom);
    updateRange();
    if (shift != 0) {
        QScrollBar *bar = verticalScrollBar();
        const int before = bar->value();
        // With m_laying set, the scrollContentsBy this causes returns without a layout; the old
        // value is restored afterwards, since layoutRows may already be running.
        const bool laying = std::exchange(m_laying, true);
        bar->setValue(top + shift);
        m_laying = laying;
        // The bar clamps to its range, so only the distance it really moved is reported.
        if (bar->value() != before)
            emit shifted(bar->value() - before);
    }
    return true;
}

void LyricRowList::recomputeOffsets(int from)
{
    for (size_t i = size_t(std::max(0, from)); i < m_heights.size(); ++i)
        m_offsets[i + 1] = m_offsets[i] + m_heights[i];
}

void LyricRowList::updateRange()
{
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(std::max(1, page / 10));
    bar->setRange(0, std::max(0, contentHeight() - page));
}

void LyricRowList::keepBuilt(int first, int last)
{
    // An empty range such as -1 to -2 releases the kept rows, and layoutRows then drops those away
    // from the view.
    m_keepFirst = first;
    m_keepLast = last;
    if (first <= last)
        measure(first, last);
    layoutRows();
}

void LyricRowList::invalidateHeights()
{
    QScrollBar *bar = verticalScrollBar();
    const int top = bar->value();
    const int anchor = rowAt(top);
    const int within = anchor >= 0 ? top - m_offsets[size_t(anchor)] : 0;
    reestimate();
    if (anchor >= 0) {
        const bool laying = std::exchange(m_laying, true);
        // If the view began 30 pixels into a row that is now 25 high, it begins 24 pixels in, so
        // the same row stays on top.
        bar->setValue(m_offsets[size_t(anchor)] + std::min(within, m_heights[size_t(anchor)] - 1));
        m_laying = laying;
        if (bar->value() != top)
            emit shifted(bar->value() - top);
    }
    layoutRows();
}

void LyricRowList::layoutRows()
{
    // Before the list is shown its width is not known yet: rows built then would be measured
    // for nothing. It lays them out once it is shown.
    if (m_laying || !isVisible())
        return;
    m_laying = true;
    const int height = viewport()->height();
    // Rows measured now may be taller or shorter than estimated, which changes what meets the
    // viewport: repeat until the rows there are all measured.
    int first = -1;
    int last = -2;
    // Ends at the first round that changes no height, and after eight at the latest.
    for (int round = 0; round < 8 && !m_heights.empty() && height > 0; ++round) {
        const int top = verticalScrollBar()->value();
        first = rowAt(std::max(0, top - m_overscan));
        last = rowAt(top + height + m_overscan);
        if (!measure(first, last))
            break;
    }
    // keys() is a copy, so dropBuilt can remove entries during the loop. Rows in the kept range
    // survive, unless their widget is already gone.
    for (const int row : m_built.keys())
        if (row < first || row > last)
            if (row < m_keepFirst || row > m_keepLast || !m_built.value(row))
                dropBuilt(row);
    const int top = verticalScrollBar()->value();
    // A row measured earlier and dropped since is skipped by measure, so it is built again here at
    // its known height.
    for (int row = first; row >= 0 && row <= last; ++row)
        ensureBuilt(row);
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it)
        if (it.value())
            it.value()->setGeometry(0, m_offsets[size_t(it.key())] - top, m_width, m_heights[size_t(it.key())]);
    m_laying = false;
}

void LyricRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width wraps texts differently, so no measured height holds any longer.
    if (viewport()->width() != m_width) {
        m_width = viewport()->width();
        invalidateHeights();
        return;
    }
    updateRange();
    layoutRows();
}

// The base version is not called: each built widget gets its new geometry from layoutRows instead.
void LyricRowList::scrollContentsBy(int, int) { layoutRows(); }

void LyricRowList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateRange();
    layoutRows();
}

} // namespace media
