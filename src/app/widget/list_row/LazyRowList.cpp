/*
 * Shows a long list while holding widgets just for the rows near the visible part. Row heights are
 * known up front and summed into m_offsets, so rowAt can find a row by binary search. Changes to
 * rows, heights or size go through updateRange and then layoutRows, in that order, because the
 * range may move the offset that the layout reads. Scroll positions are kept per storage key in
 * one map shared by all lists, so a list created later can resume there.
 */
#include "LazyRowList.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace browse {

namespace {

// Lives in memory until the program ends; two lists with the same key write the same entry.
QHash<QString, int> &storedOffsets()
{
    static QHash<QString, int> offsets;
    return offsets;
}

} // namespace

LazyRowList::LazyRowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setProperty("layoutScrolls", true);
    // m_offsets holds one entry more than there are rows: the first is 0, the last the total
    // height.
    m_offsets.push_back(0);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_storageKey.isEmpty())
            storedOffsets().insert(m_storageKey, value);
        emit offsetChanged(value);
    });
}

LazyRowList::~LazyRowList()
{
    if (!m_storageKey.isEmpty())
        storedOffsets().insert(m_storageKey, offset());
}

void LazyRowList::setRows(int count, HeightOf heightOf, Builder builder)
{
    clearBuilt();
    m_builder = std::move(builder);
    m_heights.assign(std::max(0, count), 0);
    m_offsets.assign(m_heights.size() + 1, 0);
    // Heights 40, 0 and 60 give the offsets 0, 40, 40, 100; a negative height counts as 0.
    for (int i = 0; i < count; ++i) {
        m_heights[i] = std::max(0, heightOf(i));
        m_offsets[i + 1] = m_offsets[i] + m_heights[i];
    }
    updateRange();
    layoutRows();
}

void LazyRowList::appendRows(int count, const HeightOf &heightOf)
{
    if (count <= 0)
        return;
    const int first = rowCount();
    m_heights.resize(size_t(first + count), 0);
    m_offsets.resize(m_heights.size() + 1, 0);
    // m_offsets[first] already holds the old total, which is where the first new row starts. Built
    // rows and the builder from setRows stay in use.
    for (int i = first; i < first + count; ++i) {
        m_heights[i] = std::max(0, heightOf(i));
        m_offsets[i + 1] = m_offsets[i] + m_heights[i];
    }
    updateRange();
    layoutRows();
}

void LazyRowList::setHeights(HeightOf heightOf)
{
    const int count = rowCount();
    for (int i = 0; i < count; ++i) {
        m_heights[i] = std::max(0, heightOf(i));
        m_offsets[i + 1] = m_offsets[i] + m_heights[i];
    }
    updateRange();
    layoutRows();
}

int LazyRowList::rowOffset(int row) const
{
    if (m_offsets.empty())
        return 0;
    // Out-of-range rows are clamped: a negative one gives 0, one past the end the total height.
    return m_offsets[std::clamp<size_t>(std::max(0, row), 0, m_offsets.size() - 1)];
}

int LazyRowList::rowHeight(int row) const
{
    return row >= 0 && row < rowCount() ? m_heights[row] : 0;
}

// With offsets 0, 40, 40, 100, offset 39 gives row 0 and 40 gives row 2, passing over the empty
// row 1. The final total is left out of the search, so 500 also gives row 2.
int LazyRowList::rowAt(int offset) const
{
    if (m_heights.empty())
        return -1;
    // The last row whose start is at or before the offset.
    auto it = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, offset);
    return std::clamp(int(it - m_offsets.begin()) - 1, 0, rowCount() - 1);
}

int LazyRowList::offset() const { return verticalScrollBar()->value(); }
int LazyRowList::maxOffset() const { return verticalScrollBar()->maximum(); }
int LazyRowList::viewportHeight() const { return viewport()->height(); }

void LazyRowList::jumpTo(int value) { verticalScrollBar()->setValue(std::clamp(value, 0, maxOffset())); }

void LazyRowList::rebuildRow(int row)
{
    // Taken out of m_built, so layoutRows builds the row anew if it is near the view. Deletion is
    // deferred because the call may come from the row itself.
    QPointer<QWidget> old = m_built.take(row);
    if (old) {
        old->hide();
        old->deleteLater();
    }
    layoutRows();
}

void LazyRowList::setStorageKey(const QString &key)
{
    m_storageKey = key;
    if (!key.isEmpty() && storedOffsets().contains(key)) {
        const int stored = storedOffsets().value(key);
        // With no rows yet the maximum is 0 and a bar resting at 0 emits nothing, so the stored
        // value survives for showEvent to try again.
        updateRange();
        verticalScrollBar()->setValue(std::min(stored, maxOffset()));
    }
}

int LazyRowList::storedOffset(const QString &key) { return storedOffsets().value(key, 0); }

void LazyRowList::clearStoredOffsets() { storedOffsets().clear(); }

// Heights are not asked for again here; if they depend on the width, the owner must call
// setHeights.
void LazyRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    layoutRows();
}

void LazyRowList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    updateRange();
    if (!m_storageKey.isEmpty() && storedOffsets().contains(m_storageKey))
        verticalScrollBar()->setValue(std::min(storedOffsets().value(m_storageKey), maxOffset()));
    layoutRows();
}

void LazyRowList::scrollContentsBy(int, int) { layoutRows(); }

void LazyRowList::updateRange()
{
    const int stored = offset();
    QScrollBar *bar = verticalScrollBar();
    const int page = viewport()->height();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(std::max(1, page / 10));
    bar->setRange(0, std::max(0, contentHeight() - page));
    if (bar->value() != std::min(stored, bar->maximum()))
        bar->setValue(std::min(stored, bar->maximum()));
}

void LazyRowList::layoutRows()
{
    // Building or showing a row can lead back here; a nested call would change m_built while it is
    // being walked.
    if (m_laying)
        return;
    m_laying = true;
    const int top = offset();
    const int width = viewport()->width();
    const int height = viewport()->height();
    // This pair is an empty range: with no rows or no height, built widgets are dropped and none
    // are created.
    int first = -1;
    int last = -2;
    if (!m_heights.empty() && height > 0) {
        first = rowAt(std::max(0, top - m_overscan));
        last = rowAt(top + height + m_overscan);
    }
    // Rows out of range go.
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it.key() < first || it.key() > last || !it.value()) {
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; row >= 0 && row <= last; ++row) {
        QPointer<QWidget> widget = m_built.value(row);
        if (!widget && m_builder && m_heights[row] > 0) {
            widget = m_builder(row);
            // A null row is not stored, so the builder is asked again at the next layout.
            if (!widget)
                continue;
            widget->setParent(viewport());
            m_built.insert(row, widget);
            // Placed before it is shown: its layout then runs once, at the width it keeps,
            // instead of first at a default size and again when it is placed.
            widget->setGeometry(0, m_offsets[row] - top, width, m_heights[row]);
            widget->show();
            continue;
        }
        if (widget)
            widget->setGeometry(0, m_offsets[row] - top, width, m_heights[row]);
    }
    m_laying = false;
}

void LazyRowList::clearBuilt()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_built))
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    m_built.clear();
}

} // namespace browse
