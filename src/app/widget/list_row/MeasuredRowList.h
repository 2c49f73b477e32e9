#pragma once

// A vertical list of rows whose heights are known only once they are built (wrapped text of any
// length). Only the rows that meet the viewport (and a margin around it) exist as widgets; a
// row's height is measured from its widget at the list's width and remembered, rows never built
// count with an estimate. When rows above the viewport turn out taller or shorter than
// estimated, the offset moves with them, so what is on screen stays where it is.
//
// Rows are named by ids that stay with them when rows are added or removed, so a row keeps
// its widget and its measured height across a change of the list. A row whose builder gives no
// widget takes no height. An optional footer follows the rows while it is shown.

#include "widget/RepeatedLayout.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

class QVariantAnimation;

namespace browse {

class MeasuredRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Id = quintptr;
    using Builder = std::function<QWidget *(int row)>;
    // Whether the built widget of a row that stays may be kept (false: built again).
    using Keep = std::function<bool(int row, QWidget *widget)>;

    explicit MeasuredRowList(QWidget *parent = nullptr);
    ~MeasuredRowList() override;

    // Replaces the rows. Rows whose id was there before keep their height and, when `keep`
    // allows (or without it), their widget; the others are built when they come near.
    void setRows(const QList<Id> &ids, Builder builder, const Keep &keep = {});
    int rowCount() const { return int(m_rows.size()); }
    // The height a row that was never built counts with.
    void setEstimatedHeight(int pixels);
    // How far beyond the viewport rows are built, in pixels; rows twice as far are dropped.
    void setOverscan(int pixels) { m_overscan = pixels; }

    // A widget after the rows, taking the list's width and its own height while shown. The
    // list owns it; call updateRows() after showing or hiding it.
    void setFooter(QWidget *footer);
    QWidget *footer() const { return m_footer; }

    QWidget *rowWidget(int row) const;
    QWidget *widgetFor(Id id) const;
    int builtCount() const;
    QList<QWidget *> builtWidgets() const;
    // Drops the row's widget; it is built again when in reach.
    void rebuildRow(int row);
    // Measures the built rows again and builds what came into reach.
    void updateRows();
    // Drops every row's widget and measure: the rows in reach are built and measured again
    // (in a turned window's sizes), the row at the top of the view staying where it is.
    void rebuildRows();

    int rowOffset(int row) const;
    int rowHeight(int row) const;
    int contentHeight() const;
    int offset() const;
    int maxOffset() const;
    int distanceToEnd() const { return maxOffset() - offset(); }
    void jumpTo(int offset);
    // Scrolls to the end of the list, the last rows measured first so the end is exact.
    void scrollToEnd(bool animate, int durationMs = 100);

signals:
    void offsetChanged(int offset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Row {
        Id id = 0;
        QPointer<QWidget> widget;
        int height = 0;
        bool measured = false; // at m_measuredWidth
        bool empty = false;    // the builder gave no widget
    };

    bool canLayOut() const;
    void relayout();
    void relayoutOnce();
    bool buildAndMeasure(int first, int last);
    bool build(int row);
    bool measure(int row);
    int measureWidget(QWidget *widget) const;
    void recomputeOffsets();
    void updateRange();
    void place();
    void dropOutside(int first, int last);
    void dropWidget(QWidget *widget);
    int rowAt(int offset) const;
    int footerHeight() const;
    void measureEnd();

    std::vector<Row> m_rows;
    std::vector<int> m_offsets; // size rowCount() + 1
    Builder m_builder;
    QPointer<QWidget> m_footer;
    int m_estimatedHeight = 60;
    int m_overscan = 200;
    int m_measuredWidth = -1;
    core::RepeatedLayout m_layout;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace browse
