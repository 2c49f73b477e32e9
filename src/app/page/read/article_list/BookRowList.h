#pragma once

// A vertical list of equally tall rows that keeps widgets only for the rows in or next to the
// viewport: rows are made by the factory as they scroll in and deleted as they scroll out, so
// a list grown to a thousand books costs no more widgets than a screenful.

#include <QAbstractScrollArea>
#include <QMap>

#include <functional>

namespace browse {

class BookRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget *(int index)>;

    explicit BookRowList(QWidget *parent = nullptr);

    // Every row takes `pitch` pixels (its own height and the gap below it).
    void setRowPitch(int pitch);
    int rowPitch() const { return m_pitch; }
    // Space left and right of the rows and above the first one.
    void setRowMargins(int side, int top);
    // Replaces all rows.
    void setRows(int count, RowFactory factory);
    // More rows at the end; the rows already made stay.
    void setRowCount(int count);
    int rowCount() const { return m_count; }

    // The rows that have widgets now, and the widget of one (nullptr when it has none).
    int liveRowCount() const { return int(m_live.size()); }
    QWidget *rowWidget(int index) const { return m_live.value(index, nullptr); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void updateScrollRange();
    void layOutRows();

    RowFactory m_factory;
    QMap<int, QWidget *> m_live;
    int m_count = 0;
    int m_pitch = 156;
    int m_side = 0;
    int m_top = 0;
};

} // namespace browse
