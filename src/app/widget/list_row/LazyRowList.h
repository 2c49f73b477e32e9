#pragma once

// A vertical list of rows whose heights are known in advance. Only the rows that meet the
// viewport (and a margin around it) exist as widgets; rows that scroll away are deleted, so
// the number of live row widgets follows the viewport's height, not the list's length. Every
// row's offset is exact, so a caller can scroll to any row without building what lies between.
//
// With a storage key the scroll offset is kept under that key when the list goes and taken up
// again by the next list with the same key (for a page that is built anew).

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>

#include <functional>
#include <vector>

namespace browse {

class LazyRowList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using HeightOf = std::function<int(int row)>;
    using Builder = std::function<QWidget *(int row)>;

    explicit LazyRowList(QWidget *parent = nullptr);
    ~LazyRowList() override;

    // Replaces the rows. Built rows are dropped; the offset is kept as far as the new length
    // allows.
    void setRows(int count, HeightOf heightOf, Builder builder);
    int rowCount() const { return int(m_heights.size()); }
    // Adds `count` rows after the last one (a page that arrived). Built rows, the builder and
    // the offset stay: only the new rows are measured, and built as they come into view.
    void appendRows(int count, const HeightOf &heightOf);
    // Measures every row again (their heights changed, e.g. with the width) and places the built
    // ones anew; built rows stay.
    void setHeights(HeightOf heightOf);

    // The offset at which row `row` starts (the list's length for row == rowCount()).
    int rowOffset(int row) const;
    int rowHeight(int row) const;
    // The row at `offset` (the last one beyond the end, -1 without rows).
    int rowAt(int offset) const;
    int contentHeight() const { return m_offsets.empty() ? 0 : m_offsets.back(); }

    int offset() const;
    int maxOffset() const;
    int viewportHeight() const;
    void jumpTo(int offset);

    bool isBuilt(int row) const { return m_built.contains(row); }
    QWidget *rowWidget(int row) const { return m_built.value(row); }
    int builtCount() const { return int(m_built.size()); }

    // Builds the row again (after its data changed), when it is built.
    void rebuildRow(int row);

    void setStorageKey(const QString &key);
    QString storageKey() const { return m_storageKey; }
    static int storedOffset(const QString &key);
    static void clearStoredOffsets();

    // How far beyond the viewport rows are kept, in pixels.
    void setOverscan(int pixels) { m_overscan = pixels; }

signals:
    void offsetChanged(int offset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateRange();
    void layoutRows();
    void clearBuilt();

    std::vector<int> m_offsets; // size rowCount() + 1
    std::vector<int> m_heights;
    Builder m_builder;
    QHash<int, QPointer<QWidget>> m_built;
    QString m_storageKey;
    int m_overscan = 200;
    bool m_laying = false;
};

} // namespace browse
