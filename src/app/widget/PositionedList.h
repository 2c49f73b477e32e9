#pragma once

// A vertical list that builds its rows only when they come near the viewport, can jump to a
// row by index with an alignment, and reports which rows are laid out and where: each row's
// leading and trailing edge as fractions of the viewport's height (0 = top, 1 = bottom), so a
// row is wholly visible when its leading edge is at least 0 and its trailing edge at most 1.
//
// The list keeps every row's height and offset itself (as a vertical box layout would size the
// row at the list's width) rather than in a layout of all the rows: a scroll step or a row built
// touches the rows near the viewport, not the whole list. A row that asks for another size is
// measured again when it is near the viewport; rows far from it keep their last height until
// they come near. The container's contents margins lie around the rows.

#include "widget/RepeatedLayout.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <vector>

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
    // Pixels between two rows that have a height (none unless told).
    void setSpacing(int pixels);
    int spacing() const { return m_spacing; }
    int itemCount() const { return int(m_rows.size()); }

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
    bool viewportEvent(QEvent *event) override;

private:
    class Rows;
    struct Row {
        QPointer<QWidget> widget;
        int height = 0;
        bool measured = false; // at m_measuredWidth, since the row last asked for a size
        bool empty = false;    // the builder gave no widget
    };

    void rowsAskedForSize();
    void buildVisible();
    void relayoutOnce();
    bool buildRange(int first, int last);
    bool build(int index);
    bool measure(int index);
    int measureWidget(QWidget *widget) const;
    void recomputeOffsets();
    void settle();
    void place();
    void dropWidget(QWidget *widget);
    int rowAt(int y) const;
    int rowTop(int index) const;
    int rowWidth() const;
    int contentHeight() const;

    QWidget *m_container;
    std::vector<Row> m_rows;
    std::vector<int> m_offsets; // size itemCount() + 1, from the top of the first row
    Builder m_builder;
    int m_estimatedHeight = 48;
    int m_spacing = 0;
    int m_trailingGap = 0; // the gap counted after the last row with a height
    int m_measuredWidth = -1;
    RepeatedLayout m_layout;
    bool m_placed = false; // the built rows stand at their offsets
};

} // namespace core
