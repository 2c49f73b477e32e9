#include "page/read/article_list/BookRows.h"

#include "core/extension/SizeExtension.h"
#include "page/read/article_list/BookRowList.h"

#include <QLabel>

#include <cmath>

namespace browse {

namespace {
using core::SizeExtension;
constexpr double kRowHeight = 140;
constexpr double kRowGap = 16;
} // namespace

void prepareBookRowList(BookRowList *list)
{
    list->setRowPitch(int(std::round(SizeExtension::r(kRowHeight) + SizeExtension::r(kRowGap))));
    list->setRowMargins(int(std::round(SizeExtension::w(16))), int(std::round(SizeExtension::h(8))));
}

QWidget *makeBookRow(const net::book_shelf::BookShelf &book, std::function<void(qint64)>)
{
    auto *row = new QLabel(book.bookName.value_or(QString()));
    row->setFixedHeight(int(std::round(SizeExtension::r(kRowHeight))));
    return row;
}

} // namespace browse
