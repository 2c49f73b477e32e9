#include "PositionedList.h"

#include "core/device/ScreenAdaptation.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidgetItem>

#include <algorithm>

namespace core {

// The rows' parent inside the scroll area. A row that asks for another size (its text changed,
// a part of it showed or hid) posts a layout request here, as to any parent without a layout.
class PositionedList::Rows : public QWidget {
public:
    explicit Rows(PositionedList *list) : m_list(list) {}

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        // New contents margins move and resize every row.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ContentsRectChange)
            m_list->rowsAskedForSize();
        return handled;
    }

private:
    PositionedList *m_list;
};

PositionedList::PositionedList(QWidget *parent) : QScrollArea(parent), m_container(new Rows(this))
{
    // The list sizes its container itself, so row places and the scroll range are known at
    // once rather than after Qt's next layout pass.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list hides whatever lies behind it (a drawer over its page, a sheet): its viewport
    // fills with the palette's Base, white unless the page gives its own colour there. A list
    // meant to sit on a picture turns the fill off itself.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_offsets.push_back(0);
    setWidget(m_container);
    // The rows lie on the viewport's fill. setWidget turns the container's own fill on; a
    // container that claims a fill without painting it (a translucent one) leaves a hole
    // through everything behind the list.
    m_container->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        buildVisible();
        emit itemPositionsChanged();
    });
    // Rows measure themselves in design units: a turned window gives them new heights even
    // where the list's width came out the same or changed before the new scale was known.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this] { rowsAskedForSize(); });
}

void PositionedList::setItems(int count, Builder builder, int estimatedHeight)
{
    for (const Row &row : m_rows)
        if (row.widget)
            dropWidget(row.widget);
    m_builder = std::move(builder);
    m_estimatedHeight = std::max(1, estimatedHeight);
    m_rows.assign(size_t(std::max(0, count)), Row{nullptr, m_estimatedHeight, false, false});
    recomputeOffsets();
    m_placed = false;
    settle();
    verticalScrollBar()->setValue(0);
    buildVisible();
    emit itemPositionsChanged();
}

void PositionedList::setSpacing(int pixels)
{
    if (pixels == m_spacing)
        return;
    m_spacing = std::max(0, pixels);
    recomputeOffsets();
    m_placed = false;
    settle();
    emit itemPositionsChanged();
}

bool PositionedList::isBuilt(int index) const { return itemWidget(index) != nullptr; }

QWidget *PositionedList::itemWidget(int index) const
{
    return index >= 0 && index < itemCount() ? m_rows[size_t(index)].widget.data() : nullptr;
}

int PositionedList::builtCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &row) { return row.widget != nullptr; }));
}

void PositionedList::rebuildItem(int index)
{
    if (!isBuilt(index) || !m_builder)
        return;
    dropWidget(m_rows[size_t(index)].widget);
    m_rows[size_t(index)].widget = nullptr;
    build(index);
    buildVisible();
}

void PositionedList::rebuildAll()
{
    // The rows near the viewport at once; built rows far from it go and are built again when
    // they come near, so a change of every row costs what the screen shows.
    const int top = verticalScrollBar()->value() - m_container->contentsMargins().top();
    const int first = rowAt(top - viewport()->height());
    const int last = rowAt(top + 2 * viewport()->height());
    for (int i = 0; i < itemCount(); ++i) {
        Row &row = m_rows[size_t(i)];
        if (!row.widget)
            continue;
        dropWidget(row.widget);
        row.widget = nullptr;
        row.measured = false;
        if (i >= first && i <= last)
            build(i);
    }
    buildVisible();
}

void PositionedList::rowsAskedForSize()
{
    for (Row &row : m_rows)
        if (row.widget)
            row.measured = false;
    buildVisible();
}

int PositionedList::rowWidth() const
{
    const QMargins margins = m_container->contentsMargins();
    return std::max(0, viewport()->width() - margins.left() - margins.right());
}

int PositionedList::rowTop(int index) const
{
    return m_container->contentsMargins().top() + m_offsets[size_t(std::clamp(index, 0, itemCount()))];
}

int PositionedList::contentHeight() const
{
    const QMargins margins = m_container->contentsMargins();
    return margins.top() + m_offsets.back() - m_trailingGap + margins.bottom();
}

int PositionedList::rowAt(int y) const
{
    if (m_rows.empty())
        return -1;
    // The last row whose start is at or before y.
    const auto it = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, y);
    return std::clamp(int(it - m_offsets.begin()) - 1, 0, itemCount() - 1);
}

void PositionedList::recomputeOffsets()
{
    // Each row with a height is followed by the gap; the gap after the last such row is not
    // part of the list's length (contentHeight leaves it out).
    m_offsets.assign(m_rows.size() + 1, 0);
    m_trailingGap = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int height = m_rows[i].height;
        const int gap = height > 0 ? m_spacing : 0;
        m_offsets[i + 1] = m_offsets[i] + height + gap;
        if (height > 0)
            m_trailingGap = gap;
    }
}

int PositionedList::measureWidget(QWidget *widget) const
{
    // As a vertical box layout would size the row at the list's width.
    QWidgetItem item(widget);
    if (item.isEmpty())
        return 0;
    if (item.hasHeightForWidth())
        return std::max(0, item.heightForWidth(rowWidth()));
    return std::max(0, item.sizeHint().height());
}

bool PositionedList::measure(int index)
{
    Row &row = m_rows[size_t(index)];
    const int height = row.widget ? measureWidget(row.widget) : 0;
    const bool changed = height != row.height;
    row.height = height;
    row.measured = true;
    if (changed)
        m_placed = false;
    return changed;
}

bool PositionedList::build(int index)
{
    Row &row = m_rows[size_t(index)];
    QWidget *widget = m_builder ? m_builder(index) : nullptr;
    if (!widget) {
        row.empty = true;
        row.measured = true;
        const bool changed = row.height != 0;
        row.height = 0;
        m_placed = m_placed && !changed;
        return changed;
    }
    row.empty = false;
    widget->setParent(m_container);
    // Its width first, so what it lays out by its width is in place when it is measured.
    widget->setGeometry(m_container->contentsMargins().left(), rowTop(index), rowWidth(), std::max(1, row.height));
    widget->show();
    row.widget = widget;
    measure(index);
    m_placed = false;
    return true;
}

bool PositionedList::buildRange(int first, int last)
{
    bool changed = false;
    for (int i = std::max(0, first); i <= last && i < itemCount(); ++i) {
        const Row &row = m_rows[size_t(i)];
        if (row.widget) {
            if (!row.measured)
                changed = measure(i) || changed;
        } else if (!row.empty) {
            changed = build(i) || changed;
        }
    }
    return changed;
}

void PositionedList::buildVisible()
{
    m_layout.run([this]() { relayoutOnce(); });
}

void PositionedList::relayoutOnce()
{
    const int width = rowWidth();
    if (width != m_measuredWidth) {
        m_measuredWidth = width;
        m_placed = false;
        for (Row &row : m_rows)
            if (row.widget)
                row.measured = false;
    }
    // Before the list is shown its rows have no places yet; it builds them once it has.
    const bool canBuild = !m_rows.empty() && isVisible() && m_container->isVisible() && viewport()->height() > 0;
    if (canBuild) {
        // Rows built may be taller or shorter than their estimate, which moves the rows below:
        // repeat until the rows in view are all built. Rows a viewport above are measured too,
        // so a row that changed there is in place before it scrolls in.
        for (int round = 0; round < 8; ++round) {
            const int top = verticalScrollBar()->value() - m_container->contentsMargins().top();
            const int height = viewport()->height();
            // One viewport of margin below, so a short scroll finds its rows ready.
            const int last = rowAt(top + 2 * height);
            bool changed = false;
            for (int i = rowAt(top - height), first = rowAt(top); i < first; ++i)
                if (m_rows[size_t(i)].widget && !m_rows[size_t(i)].measured)
                    changed = measure(i) || changed;
            changed = buildRange(rowAt(top), last) || changed;
            if (!changed)
                break;
            recomputeOffsets();
        }
        // Rows built earlier that lie further off keep their places and sizes on the
        // container; measured at an old width or scale they would show cut when scrolled to.
        bool changed = false;
        for (int i = 0; i < itemCount(); ++i)
            if (m_rows[size_t(i)].widget && !m_rows[size_t(i)].measured)
                changed = measure(i) || changed;
        if (changed)
            recomputeOffsets();
    }
    if (!m_placed)
        recomputeOffsets();
    settle();
    place();
}

void PositionedList::settle()
{
    // The rows' places and the scroll range now, not after the next layout pass.
    const int height = std::max(viewport()->height(), contentHeight());
    const QSize size(viewport()->width(), height);
    if (m_container->size() != size)
        m_container->resize(size);
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PositionedList::place()
{
    if (m_placed)
        return;
    m_placed = true;
    const int left = m_container->contentsMargins().left();
    const int width = rowWidth();
    for (int i = 0; i < itemCount(); ++i) {
        QWidget *widget = m_rows[size_t(i)].widget;
        if (!widget)
            continue;
        const QRect geometry(left, rowTop(i), width, m_rows[size_t(i)].height);
        if (widget->geometry() != geometry)
            widget->setGeometry(geometry);
    }
}

void PositionedList::dropWidget(QWidget *widget)
{
    // Later: the old row may be handling the very click that rebuilt it.
    widget->hide();
    widget->deleteLater();
}

void PositionedList::jumpTo(int index, double alignment)
{
    if (index < 0 || index >= itemCount())
        return;
    // Build the rows around the target, so the target's place is known.
    const int rowsInView = viewport()->height() / m_estimatedHeight + 2;
    if (buildRange(index - rowsInView, index + rowsInView - 1) || !m_placed) {
        recomputeOffsets();
        settle();
    }
    place();
    const int target = rowTop(index) - int(alignment * viewport()->height());
    verticalScrollBar()->setValue(std::clamp(target, 0, verticalScrollBar()->maximum()));
    buildVisible();
    emit itemPositionsChanged();
}

QList<PositionedList::ItemPosition> PositionedList::itemPositions() const
{
    QList<ItemPosition> positions;
    if (m_rows.empty())
        return positions;
    const double height = std::max(1, viewport()->height());
    const int top = verticalScrollBar()->value();
    for (int i = rowAt(top - rowTop(0)); i < itemCount(); ++i) {
        const int y = rowTop(i);
        const double leading = (y - top) / height;
        const double trailing = (y + m_rows[size_t(i)].height - top) / height;
        if (trailing <= 0)
            continue;
        if (leading >= 1)
            break;
        positions.append({i, leading, trailing});
    }
    return positions;
}

bool PositionedList::isFullyVisible(int index) const
{
    for (const auto &position : itemPositions())
        if (position.index == index)
            return position.itemLeadingEdge >= 0 && position.itemTrailingEdge <= 1;
    return false;
}

void PositionedList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    buildVisible();
    emit itemPositionsChanged();
}

bool PositionedList::viewportEvent(QEvent *event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    // The viewport's width changes as the scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        buildVisible();
    return handled;
}

void PositionedList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // The rows get their places once everything inside is shown.
    QTimer::singleShot(0, this, [this] {
        buildVisible();
        emit itemPositionsChanged();
    });
}

} // namespace core
