#pragma once

// A vertical list that builds its rows only when they come near the viewport, can jump to a
// row by index with an alignment, and reports which rows are laid out and where: each row's
// leading and trailing edge as fractions of the viewport's height (0 = top, 1 = bottom), so a
// row is wholly visible when its leading edge is at least 0 and its trailing edge at most 1.

#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace core {

class PositionedList : public QScrollArea {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int index)>;

    struct ItemPosition {
        int index = -1;
        double itemLeadingEdge = 0;
        double itemTrailingEdge = 0;
        bool operator==(const ItemPosition &) const = default;
    };

    explicit PositionedList(QWidget *parent = nullptr);

    // Replaces the rows: `count` rows made by `builder` when first needed. Rows not built yet
    // take `estimatedHeight` pixels.
    void setItems(int count, Builder builder, int estimatedHeight = 48);
    int itemCount() const { return int(m_slots.size()); }

    // Scrolls so that row `index` starts at `alignment` of the viewport's height (0 top,
    // 0.5 middle), as far as the list's length allows.
    void jumpTo(int index, double alignment = 0);
    // The rows that intersect the viewport, in index order.
    QList<ItemPosition> itemPositions() const;
    // Whether row `index` lies wholly inside the viewport.
    bool isFullyVisible(int index) const;

    bool isBuilt(int index) const;
    // The row's widget, nullptr until built.
    QWidget *itemWidget(int index) const;
    // Builds the row's widget again (after its data changed), when it is built.
    void rebuildItem(int index);
    // Builds every built row again.
    void rebuildAll();
    int builtCount() const;

signals:
    void itemPositionsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Slot;
    void buildVisible();
    void build(int index);
    QRect slotGeometry(int index) const;

    QWidget *m_container;
    QVBoxLayout *m_column;
    QList<Slot *> m_slots;
    Builder m_builder;
    int m_estimatedHeight = 48;
};

} // namespace core
