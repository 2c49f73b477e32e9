#pragma once

// The list row of one graded book: cover, name, star rating, word, view and collect counts,
// description, tags and, for a collected book, "取消收藏". A tap on the row opens the book's
// detail page. Cancelling waits for the server: only an accepted cancellation hides the
// button and tells the owner (book id, false = no longer collected); a refusal or a failed
// request leaves the row as it was (the server client and BookController have told the
// learner). A book without an id opens nothing and cancels nothing.

#include "common/repository/model/BookShelf.h"
#include "widget/TextViews.h"
#include "widget/list_row/PaintedPiece.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace browse {

// Five stars, `filled` of them gold (no half stars).
class StarsLook {
public:
    StarsLook(int filled, double starSize);
    int filled() const { return m_filled; }
    QSize sizeHint() const;
    // The stars from the left of `box`, centred in its height.
    void paint(QPainter &painter, const QRect &box) const;

private:
    int m_filled;
    double m_starSize;
};

class BookInfoListWidget : public QWidget {
    Q_OBJECT
public:
    // (book id, the book's collected state after the change)
    using CollectChanged = std::function<void(qint64 bookId, bool collected)>;

    static inline const QString kCancelCollectText = QStringLiteral("取消收藏");
    static inline const QString kPlaceholderCover = QStringLiteral("assets/images/bookImage.png");

    explicit BookInfoListWidget(net::book_shelf::BookShelf bookShelf, CollectChanged onCollectChanged = {},
                                QWidget *parent = nullptr);

    const net::book_shelf::BookShelf &bookShelf() const { return m_book; }
    void setBookShelf(net::book_shelf::BookShelf bookShelf);

    // Whether "取消收藏" is shown (collectStatus 1).
    bool showsCancelButton() const;
    // What a tap on the row and on "取消收藏" do (also used by tests).
    void openDetail();
    void cancelCollect();
    // True while a cancellation waits for the server.
    bool isCancelling() const { return m_cancelling; }
    // What the row shows: the gold stars and the three counts (words, views, collections).
    int shownStars() const;
    QStringList shownCounts() const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void confirmCancel();

    net::book_shelf::BookShelf m_book;
    CollectChanged m_onCollectChanged;
    // The row's parts other than the cover and the button are painted by m_content (a list
    // builds many rows); the pieces live as long as it does.
    QWidget *m_content = nullptr;
    LookPiece<StarsLook> *m_stars = nullptr;
    std::vector<LookPiece<core::StatisticLook> *> m_counts;
    QPointer<QPushButton> m_cancelButton;
    bool m_cancelling = false;
    bool m_pressed = false;
};

} // namespace browse
