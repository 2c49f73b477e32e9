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
        if (content)
            m_layout->addWidget(content);
    }

private:
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};

PositionedList::PositionedList(QWidget *parent) : QScrollArea(parent), m_container(new QWidget)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_container->setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_container);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    setWidget(m_container);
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

void PositionedList::buildVisible()
{
    if (m_slots.isEmpty())
        return;
    // Rows built may be taller or shorter than their estimate, which moves the rows below:
    // repeat until the rows in view are all built.
    for (int round = 0; round < 8; ++round) {
        m_container->layout()->activate();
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
    m_container->layout()->activate();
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
    buildVisible();
    emit itemPositionsChanged();
}

void PositionedList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    buildVisible();
}

} // namespace core
