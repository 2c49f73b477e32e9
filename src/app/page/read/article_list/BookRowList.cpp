/*
 * Places row widgets by arithmetic instead of a layout: index times pitch, plus the top margin,
 * minus the scroll offset. Setters, resizes, scrolling and layout requests lead to layOutRows(),
 * which drops the rows outside the window and asks the factory for the missing ones. Whatever
 * changes the count, pitch, margins or viewport height must update the scroll range first, because
 * the offset is read from the scroll bar.
 */
#include "page/read/article_list/BookRowList.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace browse {

BookRowList::BookRowList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("bookRowList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea#bookRowList { background: transparent; }"));
}

void BookRowList::setRowPitch(int pitch)
{
    // At least 1, because layOutRows() divides by the pitch.
    m_pitch = std::max(1, pitch);
    updateScrollRange();
    layOutRows();
}

void BookRowList::setRowMargins(int side, int top)
{
    m_side = side;
    m_top = top;
    updateScrollRange();
    layOutRows();
}

void BookRowList::setRows(int count, RowFactory factory)
{
    qDeleteAll(m_live);
    m_live.clear();
    m_factory = std::move(factory);
    m_count = std::max(0, count);
    // Moving the bar can run layOutRows() at once through scrollContentsBy(), so the new factory
    // and count are already in place.
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    layOutRows();
}

void BookRowList::setRowCount(int count)
{
    m_count = std::max(0, count);
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it.key() >= m_count) {
            delete it.value();
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    updateScrollRange();
    layOutRows();
}

void BookRowList::updateScrollRange()
{
    const int total = m_top + m_count * m_pitch;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, m_pitch / 4));
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void BookRowList::layOutRows()
{
    const int offset = verticalScrollBar()->value();
    const int height = viewport()->height();
    // One row beyond each edge, so a small scroll never shows a gap.
    const int first = std::max(0, (offset - m_top) / m_pitch - 1);
    // With pitch 156, no top margin, height 600 and offset 400, rows 2 to 6 are visible and rows 1
    // to 7 get widgets. With no rows this is -1 and the loop below does nothing.
    const int last = std::min(m_count - 1, (offset + height - m_top) / m_pitch + 1);
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it.key() < first || it.key() > last) {
            // A scroll may start from an event of this very row, so it is hidden now and deleted
            // later.
            it.value()->deleteLater();
            it.value()->hide();
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_factory)
        return;
    const int width = viewport()->width() - 2 * m_side;
    for (int index = first; index <= last; ++index) {
        QWidget *row = m_live.value(index, nullptr);
        if (!row) {
            row = m_factory(index);
            // A null row is not stored, so the next pass asks the factory for it again.
            if (!row)
                continue;
            row->setParent(viewport());
            m_live.insert(index, row);
        }
        // Capped at the pitch so that neighbouring rows never overlap.
        const int rowHeight = std::min(m_pitch, std::max(row->sizeHint().height(), 1));
        row->setGeometry(m_side, m_top + index * m_pitch - offset, std::max(0, width), rowHeight);
        row->show();
    }
}

void BookRowList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layOutRows();
}

void BookRowList::scrollContentsBy(int, int) { layOutRows(); }

bool BookRowList::viewportEvent(QEvent *event)
{
    // A row whose size hint changes posts this event to the viewport, its parent.
    if (event->type() == QEvent::LayoutRequest)
        layOutRows();
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace browse
