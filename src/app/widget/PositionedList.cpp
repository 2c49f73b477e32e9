#include "PositionedList.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

// Holds one row: empty with the estimated height until the row is built.
class PositionedList::Slot : public QWidget {
public:
    Slot(int estimatedHeight, QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        setFixedHeight(estimatedHeight);
    }

    QWidget *content() const { return m_content; }

    void setContent(QWidget *content)
    {
        if (m_content) {
            // Later: the old row may be handling the very click that rebuilt it.
            m_layout->removeWidget(m_content);
            m_content->hide();
            m_content->deleteLater();
        }
        m_content = content;
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        if (content) {
            m_layout->addWidget(content);
            // Shown now, so the layout gives it its place at once (Qt would show it later).
            content->show();
        }
    }

private:
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};

PositionedList::PositionedList(QWidget *parent) : QScrollArea(parent), m_container(new QWidget)
{
    // The list sizes its container itself (settle), so row places and the scroll range are
    // known at once rather than after Qt's next layout pass.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list hides whatever lies behind it (a drawer over its page, a sheet): its viewport
    // fills with the palette's Base, white unless the page gives its own colour there. A list
    // meant to sit on a picture turns the fill off itself.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_column = new QVBoxLayout(m_container);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    setWidget(m_container);
    // The rows lie on the viewport's fill. setWidget turns the container's own fill on; a
    // container that claims a fill without painting it (a translucent one) leaves a hole
    // through everything behind the list.
    m_container->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        buildVisible();
        emit itemPositionsChanged();
    });
}

void PositionedList::setItems(int count, Builder builder, int estimatedHeight)
{
    for (Slot *slot : std::as_const(m_slots)) {
        m_column->removeWidget(slot);
        slot->hide();
        slot->deleteLater();
    }
    m_slots.clear();
    m_builder = std::move(builder);
    m_estimatedHeight = std::max(1, estimatedHeight);
    for (int i = 0; i < count; ++i) {
        auto *slot = new Slot(m_estimatedHeight, m_container);
        m_column->insertWidget(i, slot);
        slot->show();
        m_slots.append(slot);
    }
    verticalScrollBar()->setValue(0);
    buildVisible();
    emit itemPositionsChanged();
}

void PositionedList::build(int index)
{
    Slot *slot = m_slots.value(index);
    if (!slot || slot->content() || !m_builder)
        return;
    slot->setContent(m_builder(index));
}

bool PositionedList::isBuilt(int index) const
{
    const Slot *slot = m_slots.value(index);
    return slot && slot->content();
}

QWidget *PositionedList::itemWidget(int index) const
{
    const Slot *slot = m_slots.value(index);
    return slot ? slot->content() : nullptr;
}

int PositionedList::builtCount() const
{
    return int(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot *s) { return s->content() != nullptr; }));
}

void PositionedList::rebuildItem(int index)
{
    Slot *slot = m_slots.value(index);
    if (slot && slot->content() && m_builder)
        slot->setContent(m_builder(index));
}

void PositionedList::rebuildAll()
{
    for (int i = 0; i < m_slots.size(); ++i)
        rebuildItem(i);
}

QRect PositionedList::slotGeometry(int index) const { return m_slots.at(index)->geometry(); }

void PositionedList::settle()
{
    // The rows' places and the scroll range now, not after the next layout pass.
    QLayout *column = m_container->layout();
    column->activate();
    const int width = viewport()->width();
    const int content = column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->totalSizeHint().height();
    const int height = std::max(viewport()->height(), content);
    m_container->resize(width, height);
    m_container->layout()->activate();
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void PositionedList::buildVisible()
{
    // Before the list is shown its rows have no places yet; it builds them once it has.
    if (m_slots.isEmpty() || !isVisible() || !m_container->isVisible() || viewport()->height() <= 0)
        return;
    // Rows built may be taller or shorter than their estimate, which moves the rows below:
    // repeat until the rows in view are all built.
    for (int round = 0; round < 8; ++round) {
        settle();
        const int top = verticalScrollBar()->value();
        const int bottom = top + viewport()->height();
        // One viewport of margin below, so a short scroll finds its rows ready.
        const int reach = bottom + viewport()->height();
        bool builtAny = false;
        for (int i = 0; i < m_slots.size(); ++i) {
            const QRect g = slotGeometry(i);
            if (g.bottom() < top)
                continue;
            if (g.top() > reach)
                break;
            if (!isBuilt(i)) {
                build(i);
                builtAny = true;
            }
        }
        if (!builtAny)
            break;
    }
}

void PositionedList::jumpTo(int index, double alignment)
{
    if (index < 0 || index >= m_slots.size())
        return;
    // Build the rows from the target on, so the target's place is known.
    const int rowsInView = viewport()->height() / m_estimatedHeight + 2;
    for (int i = std::max(0, index - rowsInView); i < std::min(int(m_slots.size()), index + rowsInView); ++i)
        build(i);
    settle();
    const int target = slotGeometry(index).top() - int(alignment * viewport()->height());
    verticalScrollBar()->setValue(std::clamp(target, 0, verticalScrollBar()->maximum()));
    buildVisible();
    emit itemPositionsChanged();
}

QList<PositionedList::ItemPosition> PositionedList::itemPositions() const
{
    QList<ItemPosition> positions;
    const double height = std::max(1, viewport()->height());
    const int top = verticalScrollBar()->value();
    for (int i = 0; i < m_slots.size(); ++i) {
        const QRect g = slotGeometry(i);
        const double leading = (g.top() - top) / height;
        const double trailing = (g.top() + g.height() - top) / height;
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
    settle();
    buildVisible();
    emit itemPositionsChanged();
}

void PositionedList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // The rows get their places once everything inside is shown.
    QTimer::singleShot(0, this, [this] {
        settle();
        buildVisible();
        emit itemPositionsChanged();
    });
}

} // namespace core
