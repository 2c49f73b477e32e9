#pragma once

// A vertical list of rows whose heights are learnt as they are built. Only the rows that meet
// the viewport (and a margin around it) exist as widgets; rows that scroll away are deleted.
// A row never built takes an estimated height; once built it is measured at the list's width
// (its height for that width) and keeps that height. When a row above the top of the view
// turns out taller or shorter than estimated, the view moves with it, so what is on screen
// stays where it is.

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <vector>

namespace media {

class LyricRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int row)>;
    // The height a row is expected to take at a width, before it is built.
    using Estimate = std::function<int(int row, int width)>;

    explicit LyricRowList(QWidget *parent = nullptr);

    // Replaces the rows (built ones are dropped) and goes back to the top.
    void setRows(int count, Builder builder, Estimate estimate);
    int rowCount() const { return int(m_heights.size()); }

    // Where row `row` starts in the content (the content's height for row == rowCount()).
    int rowOffset(int row) const;
    int rowHeight(int row) const;
    bool isMeasured(int row) const;
    // The row at content offset `offset` (the last one beyond the end, -1 without rows).
    int rowAt(int offset) const;
    int contentHeight() const { return m_offsets.empty() ? 0 : m_offsets.back(); }

    QWidget *rowWidget(int row) const { return m_built.value(row); }
    int builtCount() const { return int(m_built.size()); }
    // The rows that meet the viewport, in order.
    QList<int> visibleRows() const;

    // Builds and measures rows `first`..`last` now, so their places are exact before a scroll
    // heads there, and keeps them built until keepBuilt is called again.
    void keepBuilt(int first, int last);
    // Forgets every measured height (the rows' font changed): all are estimated again and the
    // built ones measured again, keeping the row at the top of the view in place.
    void invalidateHeights();

signals:
    // The view moved by `delta` pixels to keep its content in place.
    void shifted(int delta);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *ensureBuilt(int row);
    // Measures the built rows among `first`..`last` that are not measured yet; returns
    // whether any height changed. Offsets, range and view are brought up to date.
    bool measure(int first, int last);
    void recomputeOffsets(int from);
    void updateRange();
    void layoutRows();
    void dropBuilt(int row);
    void reestimate();

    std::vector<int> m_heights;
    std::vector<int> m_offsets; // rowCount() + 1 entries
    std::vector<bool> m_measured;
    Builder m_builder;
    Estimate m_estimate;
    QHash<int, QPointer<QWidget>> m_built;
    int m_width = -1;
    int m_keepFirst = -1;
    int m_keepLast = -2;
    int m_overscan = 200;
    bool m_laying = false;
};

} // namespace media
