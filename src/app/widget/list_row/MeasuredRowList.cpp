/*
 * Shows a scrollable column of widgets whose heights are learned as they are built. New rows,
 * scrolling, resizing and size requests from a row all lead to relayout(), which refreshes offsets
 * and scroll range, builds and measures rows near the viewport until nothing changes, drops those
 * far away and places the rest. m_rows holds the heights, m_offsets their running sums, and the
 * scroll bar the position. After a height changes, the offsets must be recomputed before the range
 * is set and the rows are placed, or they would follow stale sums.
 */
#include "MeasuredRowList.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHash>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWidgetItem>

#include <algorithm>

namespace browse {

MeasuredRowList::MeasuredRowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // As in a scroll area: rows take their colours from their own roles (a label's text from
    // WindowText), not from the contrast to the viewport's Base.
    viewport()->setBackgroundRole(QPalette::NoRole);
    setAutoFillBackground(false);
    // Even without rows there is one offset, so back() and rowOffset(0) are valid.
    m_offsets.push_back(0);
    // This also fires when a layout pass moves the value to hold the view still, not just when the
    // user scrolls.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MeasuredRowList::offsetChanged);
}

MeasuredRowList::~MeasuredRowList()
{
    if (m_animation)
        m_animation->stop();
}

// With 0, unbuilt rows would add nothing to the offsets, and the range to build would stretch over
// all of them.
void MeasuredRowList::setEstimatedHeight(int pixels) { m_estimatedHeight = std::max(1, pixels); }

void MeasuredRowList::setFooter(QWidget *footer)
{
    if (m_footer && m_footer != footer)
        dropWidget(m_footer);
    m_footer = footer;
    // Reparenting hides a widget, and a hidden footer counts as 0 high, so it takes no room until
    // it is shown.
    if (footer)
        footer->setParent(viewport());
    updateRows();
}

void MeasuredRowList::setRows(const QList<Id> &ids, Builder builder, const Keep &keep)
{
    QHash<Id, int> before;
    for (int i = 0; i < int(m_rows.size()); ++i)
        before.insert(m_rows[size_t(i)].id, i);
    std::vector<Row> rows;
    rows.reserve(size_t(ids.size()));
    for (int i = 0; i < int(ids.size()); ++i) {
        const Id id = ids.at(i);
        const auto found = before.constFind(id);
        if (found == before.constEnd()) {
            rows.push_back(Row{id, nullptr, m_estimatedHeight, false, false});
            continue;
        }
        Row row = m_rows[size_t(*found)];
        m_rows[size_t(*found)].widget = nullptr; // taken over
        // Each old row can be taken over once. If an id occurs twice in the new list, the second
        // becomes a fresh row, so two rows don't share a widget.
        before.erase(found);
        if (row.widget && keep && !keep(i, row.widget)) {
            dropWidget(row.widget);
            row.widget = nullptr;
            // The old height stays and serves as the estimate until the row is built again.
            row.measured = false;
        }
        if (row.empty) {
            // The builder may have a widget for it now.
            row.empty = false;
            row.measured = false;
        }
        rows.push_back(row);
    }
    for (const Row &gone : m_rows)
        if (gone.widget)
            dropWidget(gone.widget);
    m_rows = std::move(rows);
    m_builder = std::move(builder);
    relayout();
}

QWidget *MeasuredRowList::rowWidget(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].widget.data() : nullptr;
}

// Null can mean an unknown id as well as a row that isn't built at the moment.
QWidget *MeasuredRowList::widgetFor(Id id) const
{
    for (const Row &row : m_rows)
        if (row.id == id)
            return row.widget.data();
    return nullptr;
}

int MeasuredRowList::builtCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &row) { return row.widget != nullptr; }));
}

QList<QWidget *> MeasuredRowList::builtWidgets() const
{
    QList<QWidget *> widgets;
    for (const Row &row : m_rows)
        if (row.widget)
            widgets.append(row.widget);
    return widgets;
}

void MeasuredRowList::rebuildRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Row &r = m_rows[size_t(row)];
    if (r.widget)
        dropWidget(r.widget);
    // The height is left as it was, so the rows below don't jump before the new widget is
    // measured. Clearing `empty` lets the builder be asked again.
    r.widget = nullptr;
    r.empty = false;
    r.measured = false;
    relayout();
}

void MeasuredRowList::updateRows() { relayout(); }

void MeasuredRowList::rebuildRows()
{
    for (Row &row : m_rows) {
        if (row.widget)
            dropWidget(row.widget);
        row.widget = nullptr;
        row.empty = false;
        row.measured = false;
    }
    relayout();
}

// A row past the end gives the rows' total height, without the footer.
int MeasuredRowList::rowOffset(int row) const { return m_offsets[size_t(std::clamp(row, 0, rowCount()))]; }

int MeasuredRowList::rowHeight(int row) const { return row >= 0 && row < rowCount() ? m_rows[size_t(row)].height : 0; }

int MeasuredRowList::contentHeight() const { return m_offsets.back() + footerHeight(); }

int MeasuredRowList::offset() const { return verticalScrollBar()->value(); }

int MeasuredRowList::maxOffset() const { return verticalScrollBar()->maximum(); }

void MeasuredRowList::jumpTo(int value)
{
    // A running scroll would otherwise overwrite the new offset at its next step.
    if (m_animation)
        m_animation->stop();
    verticalScrollBar()->setValue(std::clamp(value, 0, maxOffset()));
}

void MeasuredRowList::scrollToEnd(bool animate, int durationMs)
{
    if (m_animation)
        m_animation->stop();
    measureEnd();
    if (!animate || durationMs <= 0) {
        // Rows measured on the way may move the end once more.
        for (int round = 0; round < 8 && offset() != maxOffset(); ++round)
            verticalScrollBar()->setValue(maxOffset());
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(offset());
    // The target is fixed here, but rows built along the way can still move the end; the finished
    // handler closes that gap.
    animation->setEndValue(maxOffset());
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { verticalScrollBar()->setValue(value.toInt()); });
    connect(animation, &QVariantAnimation::finished, this, [this]() {
        for (int round = 0; round < 8 && offset() != maxOffset(); ++round)
            verticalScrollBar()->setValue(maxOffset());
    });
    m_animation = animation;
    // The animation deletes itself when it stops, and the QPointer in m_animation then turns null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MeasuredRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void MeasuredRowList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
}

// Moves the rows by a new layout pass rather than by scrolling the viewport. The passes set the
// scroll bar themselves and so arrive here too, which is why a running one is left alone.
void MeasuredRowList::scrollContentsBy(int, int)
{
    // While laying out, the rows are placed at the end anyway.
    if (!m_layout.isRunning())
        relayout();
}

// Rows are direct children of the viewport, which has no layout of its own, so their size requests
// arrive here as LayoutRequest events.
bool MeasuredRowList::viewportEvent(QEvent *event)
{
    const bool handled = QAbstractScrollArea::viewportEvent(event);
    // A row asked for another size (its text grew, a part of it showed or hid), or the
    // viewport's width changed as the scroll bar came or went.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        relayout();
    return handled;
}

// A hidden list builds nothing; showEvent() catches up.
bool MeasuredRowList::canLayOut() const
{
    return isVisible() && viewport()->width() > 0 && viewport()->height() > 0;
}

int MeasuredRowList::rowAt(int value) const
{
    if (m_rows.empty())
        return -1;
    // The last row whose start is at or before the offset.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, value);
    return std::clamp(int(it - m_offsets.begin()) - 1, 0, rowCount() - 1);
}

void MeasuredRowList::recomputeOffsets()
{
    m_offsets.assign(m_rows.size() + 1, 0);
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_offsets[i + 1] = m_offsets[i] + m_rows[i].height;
}

int MeasuredRowList::footerHeight() const
{
    if (!m_footer || m_footer->isHidden())
        return 0;
    return measureWidget(m_footer);
}

int MeasuredRowList::measureWidget(QWidget *widget) const
{
    // As a vertical box layout would size the row at the list's width.
    QWidgetItem item(widget);
    if (item.isEmpty())
        return 0;
    if (item.hasHeightForWidth())
        return std::max(0, item.heightForWidth(viewport()->width()));
    return std::max(0, item.sizeHint().height());
}

bool MeasuredRowList::measure(int row)
{
    Row &r = m_rows[size_t(row)];
    const int height = r.widget ? measureWidget(r.widget) : 0;
    const bool changed = height != r.height;
    r.height = height;
    r.measured = true;
    return changed;
}

bool MeasuredRowList::build(int row)
{
    Row &r = m_rows[size_t(row)];
    QWidget *widget = m_builder ? m_builder(row) : nullptr;
    if (!widget) {
        // Marked as empty, the row isn't offered to the builder in every pass, only after
        // setRows() or a rebuild.
        r.empty = true;
        r.measured = true;
        const bool changed = r.height != 0;
        r.height = 0;
        return changed;
    }
    widget->setParent(viewport());
    // Its width first, so what it lays out by its width is in place when it is measured.
    widget->setGeometry(0, m_offsets[size_t(row)] - offset(), viewport()->width(), std::max(1, r.height));
    // Reparenting left the widget hidden, and a hidden one would normally measure as 0, so it is
    // shown before measuring.
    widget->show();
    m_rows[size_t(row)].widget = widget;
    measure(row);
    // A new widget counts as a change even when its height matches the estimate, so relayoutOnce()
    // goes another round.
    return true;
}

bool MeasuredRowList::buildAndMeasure(int first, int last)
{
    bool changed = false;
    // Built rows not measured at this width (the width changed, or they asked for a new size).
    for (int row = 0; row < rowCount(); ++row) {
        Row &r = m_rows[size_t(row)];
        if (!r.widget)
            continue;
        if (r.widget->width() != viewport()->width())
            r.widget->setGeometry(0, r.widget->y(), viewport()->width(), r.widget->height());
        // measure() comes first so that || can't skip it once a change is known; the same holds
        // for build() below.
        changed = measure(row) || changed;
    }
    for (int row = first; row >= 0 && row <= last; ++row) {
        const Row &r = m_rows[size_t(row)];
        if (!r.widget && !r.empty)
            changed = build(row) || changed;
    }
    return changed;
}

void MeasuredRowList::updateRange()
{
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(std::max(1, page / 10));
    // Content of 1000 in a page of 300 can scroll to 700; content shorter than the page can't
    // scroll. setRange() also pulls back a value beyond the new end.
    bar->setRange(0, std::max(0, contentHeight() - page));
}

void MeasuredRowList::relayout()
{
    m_layout.run([this]() { relayoutOnce(); });
}

void MeasuredRowList::relayoutOnce()
{
    const int width = viewport()->width();
    // Heights depend on the width, so a new width makes them outdated; they stay as estimates
    // until measured again. Rows without a widget have no height at any width.
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        for (Row &row : m_rows)
            if (!row.empty)
                row.measured = false;
    }
    recomputeOffsets();
    updateRange();
    if (canLayOut() && !m_rows.empty()) {
        // Builds what the viewport and its margin reach; measured rows move the rows below
        // them, so repeat until nothing new comes into reach.
        for (int round = 0; round < 32; ++round) {
            const int top = offset();
            const int anchor = rowAt(top);
            // How far the top row is scrolled past its start. If it starts at 500 and the offset
            // is 520, this is 20; when rows above grow by 30, it starts at 530 and the offset
            // becomes 550, so it stays at -20 on screen.
            const int into = top - m_offsets[size_t(anchor)];
            const int first = rowAt(std::max(0, top - m_overscan));
            const int last = rowAt(top + viewport()->height() + m_overscan);
            if (!buildAndMeasure(first, last))
                break;
            recomputeOffsets();
            // The range comes before the value, since the scroll bar would clamp the new value to
            // the old range.
            updateRange();
            // The row at the top of the viewport stays where it was on screen.
            verticalScrollBar()->setValue(std::clamp(m_offsets[size_t(anchor)] + into, 0, maxOffset()));
        }
        const int top = offset();
        // Rows are dropped at twice the distance at which they are built (400 against 200 by
        // default), so scrolling back and forth a little doesn't delete and rebuild the same ones.
        dropOutside(rowAt(std::max(0, top - 2 * m_overscan)), rowAt(top + viewport()->height() + 2 * m_overscan));
    }
    place();
}

void MeasuredRowList::measureEnd()
{
    if (!canLayOut() || m_rows.empty() || m_layout.isRunning())
        return;
    m_layout.hold([this]() {
        // Measures the last rows, so the end of the list is exact; the rows on screen stay put.
        const int top = offset();
        const int anchor = rowAt(top);
        const int into = top - m_offsets[size_t(anchor)];
        // One viewport and its margin, as far as a list standing at its end reaches. With a
        // viewport of 600, a margin of 200 and a footer of 50, rows are measured from the last one
        // up until they fill 750.
        const int reach = viewport()->height() + m_overscan;
        int filled = footerHeight();
        bool changed = false;
        for (int row = rowCount() - 1; row >= 0 && filled < reach; --row) {
            const Row &r = m_rows[size_t(row)];
            if (!r.widget && !r.empty)
                changed = build(row) || changed;
            else if (!r.measured && r.widget)
                changed = measure(row) || changed;
            filled += m_rows[size_t(row)].height;
        }
        if (changed) {
            recomputeOffsets();
            updateRange();
            verticalScrollBar()->setValue(std::clamp(m_offsets[size_t(anchor)] + into, 0, maxOffset()));
        }
    });
    // If the end is far from the current view, this pass drops the widgets just built there, but
    // their measured heights stay, and the exact end needs only those.
    relayout();
}

void MeasuredRowList::dropOutside(int first, int last)
{
    for (int row = 0; row < rowCount(); ++row) {
        Row &r = m_rows[size_t(row)];
        // The height is kept when the widget goes, so dropping a row moves no offset.
        if (r.widget && (row < first || row > last)) {
            dropWidget(r.widget);
            r.widget = nullptr;
        }
    }
}

void MeasuredRowList::dropWidget(QWidget *widget)
{
    // Later: the row may be handling the very event that dropped it.
    widget->hide();
    widget->deleteLater();
}

void MeasuredRowList::place()
{
    const int top = offset();
    const int width = viewport()->width();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        QWidget *widget = m_rows[i].widget;
        if (!widget)
            continue;
        // Offsets count from the top of the list and widgets from the top of the viewport, so rows
        // above the view get a negative y.
        const QRect geometry(0, m_offsets[i] - top, width, m_rows[i].height);
        if (widget->geometry() != geometry)
            widget->setGeometry(geometry);
    }
    if (m_footer && !m_footer->isHidden()) {
        const QRect geometry(0, m_offsets.back() - top, width, footerHeight());
        if (m_footer->geometry() != geometry)
            m_footer->setGeometry(geometry);
    }
}

} // namespace browse
