#include "page/read/article_list/BookRows.h"

#include "core/extension/SizeExtension.h"
#include "widget/book_info_list_widget/BookInfoListWidget.h"

#include <QVBoxLayout>

#include <cmath>

namespace browse {

namespace {
using core::SizeExtension;
constexpr double kSidePadding = 16;
int px(double value) { return int(std::round(value)); }
} // namespace

void prepareBookRowList(LazyRowList *list)
{
    // Nothing of the list paints a background, so the page shows through without a style
    // sheet (one would reach every widget of every row the list builds).
    list->setFrameShape(QFrame::NoFrame);
    list->setAutoFillBackground(false);
    list->viewport()->setAutoFillBackground(false);
}

void showBookRows(LazyRowList *list, int count, const LazyRowList::Builder &builder, bool newList)
{
    // A page that arrived only adds rows: the rows already built stay as they are.
    if (!newList && list->rowCount() > 0 && count >= list->rowCount()) {
        const int height = list->rowHeight(0);
        list->appendRows(count - list->rowCount(), [height](int) { return height; });
        return;
    }
    // Every row has the book row's own height (the row and its gap below).
    const int height = BookInfoListWidget(net::book_shelf::BookShelf{}).sizeHint().height();
    list->setRows(count, [height](int) { return height; }, builder);
    if (newList)
        list->jumpTo(0);
}

QWidget *makeBookRow(const net::book_shelf::BookShelf &book, std::function<void(qint64)> onCollectCancelled)
{
    BookInfoListWidget::CollectChanged changed;
    if (onCollectCancelled)
        changed = [onCollectCancelled](qint64 bookId, bool collected) {
            if (!collected)
                onCollectCancelled(bookId);
        };
    // The row keeps clear of the list's sides.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("bookRowBox"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(px(SizeExtension::w(kSidePadding)), 0, px(SizeExtension::w(kSidePadding)), 0);
    layout->addWidget(new BookInfoListWidget(book, changed));
    return box;
}

} // namespace browse
