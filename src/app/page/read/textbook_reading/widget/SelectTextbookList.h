#pragma once

// The textbook sheet's content: the version pill and the grade name in the header, then the
// textbooks of the selection as a grid of covers (or "暂无课本", or the loading indicator).
// It only shows what it is given and reports taps.

#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace core {
class TapArea;
}

namespace core {
class ElidedLabel;
} // namespace core

namespace textbook {

using core::TapArea;


struct SelectTextbookListInputs {
    std::optional<TextbookListData> textbookList;
    QString gradeName;
    QString typeName;
    bool isLoading = false;
    std::function<void()> onGradeTap;
    std::function<void()> onVersionTap;
    std::function<void(const BookItem &)> onBookTap;
};

// One cover of the grid; the name band only for a book with a stage type.
class BookCoverCell : public QWidget {
    Q_OBJECT
public:
    BookCoverCell(const BookItem &book, std::function<void()> onTap, QWidget *parent = nullptr);
    const BookItem &book() const { return m_book; }
    bool hasNameBand() const { return m_band != nullptr; }
    QWidget *nameBand() const { return m_band; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    BookItem m_book;
    std::function<void()> m_onTap;
    QWidget *m_cover;
    QWidget *m_band = nullptr;
};

// The covers, as many a row as the window allows, each 109 : 153.
class BookCoverGrid : public QWidget {
    Q_OBJECT
public:
    explicit BookCoverGrid(QWidget *parent = nullptr);
    void addCell(BookCoverCell *cell);
    QList<BookCoverCell *> cells() const { return m_cells; }
    int columns() const;
    // Covers a row when the grid is `width` wide.
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    double cellWidth(int width) const;
    void placeCells();

    QList<BookCoverCell *> m_cells;
};

class SelectTextbookList : public QWidget {
    Q_OBJECT
public:
    explicit SelectTextbookList(SelectTextbookListInputs inputs, QWidget *parent = nullptr);

    // Shows new inputs; the pill keeps its name unless the version name changed.
    void setInputs(SelectTextbookListInputs inputs);

    QString selectedBookTypeName() const { return m_selectedBookTypeName; }
    bool isShowingLoading() const;
    bool isShowingEmpty() const;
    BookCoverGrid *grid() const { return m_grid; }
    TapArea *versionPill() const { return m_versionPill; }
    TapArea *gradeItem() const { return m_gradeItem; }

private:
    QWidget *buildHeader();
    void showBody();

    SelectTextbookListInputs m_inputs;
    QString m_selectedBookTypeName;
    TapArea *m_versionPill = nullptr;
    TapArea *m_gradeItem = nullptr;
    core::ElidedLabel *m_versionName = nullptr;
    core::ElidedLabel *m_gradeName = nullptr;
    QStackedLayout *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_scroll = nullptr;
    BookCoverGrid *m_grid = nullptr;
};

} // namespace textbook
