// A category tab grown to 1,000 book rows by paging: the book list (BookInfoListWidget rows in
// a LazyRowList over a BookPager, as in the category tabs) takes pages of 16 until it holds 1,000 books, then
// scrolls from top to bottom 40 pixels a frame. Each append and each scroll step is one frame:
// the list updated and painted. The reference, in the same run, is a plain scroll area that
// holds a widget for every one of the 1,000 rows, scrolled the same way.
#include "AppLook.h"
#include "BenchRow.h"
#include "core/async/Future.h"
#include "core/device/ScreenAdaptation.h"
#include "page/read/article_list/BookPager.h"
#include "page/read/article_list/BookRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using browse::BookPager;
using net::book_shelf::BookShelf;

namespace {

constexpr int kTarget = 1000;
constexpr int kScrollStep = 40;
const QSize kWindow(834, 556);

BookShelf book(int id)
{
    BookShelf b;
    b.bookId = id;
    b.bookName = QStringLiteral("Graded Reader %1").arg(id);
    b.bookUrl = QString();
    b.startNums = id % 6;
    b.wordNum = 1000 + id;
    b.clickNum = id * 3;
    b.collectNum = id % 17;
    b.bookDesc = QStringLiteral("A story about a fox, a rose and a little prince who travels from planet to planet.");
    b.bookTagList = QStringList{QStringLiteral("A%1").arg(id % 3 + 1), QStringLiteral("小说")};
    return b;
}

struct Frames {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double percentile(double p) const
    {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
    }
    double under16() const
    {
        return ms.empty() ? 1.0 : double(std::count_if(ms.begin(), ms.end(), [](double v) { return v < 16.0; })) / ms.size();
    }
    void print(const char *name) const
    {
        std::printf("%-34s frames %5zu  p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms  under 16 ms %6.2f %%\n", name, ms.size(),
                    percentile(0.5), percentile(0.99), percentile(1.0), under16() * 100);
    }
};

// One frame: pending events, then a paint of the whole window. The scrolling here is driven
// from outside any event, where processEvents() never runs the deletions that rows dropped
// by the list ask for; an event loop's turn would, so the frame does it too. Otherwise every
// row that ever scrolled past would stay a hidden child, and each paint of the window would
// walk all of them.
double frame(QWidget *window, QPixmap &target)
{
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->render(&target);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    core::ScreenAdaptation::instance().configure(QSizeF(kWindow), QSizeF(834, 556));
    QPixmap target(kWindow);

    // The list under test: pages of 16 appended until 1,000 books.
    QWidget window;
    window.resize(kWindow);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new browse::LazyRowList;
    browse::prepareBookRowList(list);
    layout->addWidget(list);
    BookPager pager({});
    pager.restart([](qint64 pageNo) {
        std::vector<BookShelf> page;
        for (int i = 0; i < browse::kBookPageSize; ++i)
            page.push_back(book(int((pageNo - 1) * browse::kBookPageSize + i + 1)));
        return core::Future<std::vector<BookShelf>>::resolved(page);
    });
    const browse::LazyRowList::Builder row = [&pager](int index) -> QWidget * {
        const auto &books = pager.books();
        return index < int(books.size()) ? browse::makeBookRow(books[size_t(index)]) : nullptr;
    };
    browse::showBookRows(list, 0, row, true);
    window.show();
    frame(&window, target);

    Frames append;
    int maxLive = 0;
    while (int(pager.books().size()) < kTarget) {
        pager.loadMore();
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        browse::showBookRows(list, int(pager.books().size()), row, false);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        const double ms = double(timer.nsecsElapsed()) / 1e6 + frame(&window, target);
        append.add(ms);
        maxLive = std::max(maxLive, list->builtCount());
    }
    Frames scroll;
    list->verticalScrollBar()->setValue(0);
    frame(&window, target);
    for (int y = 0; y <= list->verticalScrollBar()->maximum(); y += kScrollStep) {
        QElapsedTimer timer;
        timer.start();
        list->verticalScrollBar()->setValue(y);
        scroll.add(double(timer.nsecsElapsed()) / 1e6 + frame(&window, target));
        maxLive = std::max(maxLive, list->builtCount());
    }

    // The reference: every row a widget of its own in a plain scroll area.
    QWidget plainWindow;
    plainWindow.resize(kWindow);
    auto *plainLayout = new QVBoxLayout(&plainWindow);
    plainLayout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    plainLayout->addWidget(area);
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    QElapsedTimer build;
    build.start();
    for (int i = 0; i < kTarget; ++i)
        rows->addWidget(browse::makeBookRow(pager.books()[size_t(i)]));
    area->setWidget(column);
    plainWindow.show();
    const double plainFirst = double(build.nsecsElapsed()) / 1e6 + frame(&plainWindow, target);
    Frames plainScroll;
    for (int y = 0; y <= area->verticalScrollBar()->maximum(); y += kScrollStep) {
        QElapsedTimer timer;
        timer.start();
        area->verticalScrollBar()->setValue(y);
        plainScroll.add(double(timer.nsecsElapsed()) / 1e6 + frame(&plainWindow, target));
    }

    std::printf("book rows: %d books, viewport %dx%d, row height %d px\n", int(pager.books().size()), kWindow.width(),
                kWindow.height(), list->rowHeight(0));
    append.print("append a page of 16 (list)");
    scroll.print("scroll 40 px (list)");
    std::printf("%-34s %d (of %d rows)\n", "most row widgets alive (list)", maxLive, list->rowCount());
    std::printf("%-34s %.2f ms\n", "reference: build + first paint", plainFirst);
    plainScroll.print("reference: scroll 40 px");
    std::printf("%-34s %d\n", "reference: row widgets alive", kTarget);
    benchrow::print("book_rows", "scroll frame p99", scroll.percentile(0.99), "ms", plainScroll.percentile(0.99),
                    benchrow::atMost(16));
    benchrow::print("book_rows", "scroll frames under 16 ms", scroll.under16() * 100, "%", plainScroll.under16() * 100,
                    benchrow::atLeast(99));
    benchrow::print("book_rows", "append a page of 16, p50", append.percentile(0.5), "ms", benchrow::kNoReference,
                    benchrow::atMost(16));
    return 0;
}
