// The article lists with 1,000 articles in 100 day groups, in the landscape (834x556) and
// portrait (375x812) layouts:
// - the day-grouped list (DailyUpdateGroupedListView) given the groups at once;
// - the daily-update page answered by the loopback server (99 days and the older articles),
//   including a tap on the "往期" cell, timed until the list and the strip are at rest and until
//   the scroll guard after them is released.
// First paint (build, layout and one paint of the window), scroll frames 40 px apart from top
// to bottom (pending events, then one paint of the window) and the most article row widgets
// alive during the scroll. The reference, in the same run: a QListWidget with the same 1,100
// lines (titles and articles), built, painted and scrolled the same way.
#include "../tests/articlehome/ArticleHomeTestSupport.h"
#include "AppLook.h"
#include "BenchRow.h"

#include "page/article/daily_update/DailyUpdateRoute.h"
#include "page/article/daily_update/DailyUpdateView.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateGroupedListView.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/list_row/LazyRowList.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

using articletest::Json;
using articletest::Layout;
using browse::DailyUpdateGroupedListView;
using testsupport::FakeReply;

namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 10;
constexpr int kScrollStep = 40;
const QDate kToday(2024, 5, 6);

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
        return ms.empty() ? 1.0
                          : double(std::count_if(ms.begin(), ms.end(), [](double v) { return v < 16.0; })) / ms.size();
    }
    void print(const char *name) const
    {
        std::printf("  %-36s frames %5zu  p50 %6.2f ms  p99 %6.2f ms  max %7.2f ms  under 16 ms %6.2f %%\n", name,
                    ms.size(), percentile(0.5), percentile(0.99), percentile(1.0), under16() * 100);
    }
};

// What one list gave, for the summary rows against the reference.
struct ListFigures {
    double firstPaint = -1;
    double scrollP99 = -1;
    double tapMs = -1;
    double tapRestedMs = -1;
};

double elapsedMs(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e6; }

// One frame: pending events (with the deletions an event loop would run), then a paint of
// the whole window.
double frame(QWidget *window, QPixmap &target)
{
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->render(&target);
    return elapsedMs(timer);
}

Json dayJson(int day)
{
    const std::string date = kToday.addDays(-day).toString("yyyy-MM-dd").toStdString();
    return {{"dateTime", date}, {"date", date}, {"bookInfoList", articletest::articlesJson(1 + day * kPerGroup, kPerGroup)}};
}

int liveArticles(QWidget *root) { return int(root->findChildren<browse::DailyUpdateItem *>().size()); }

// Scrolls a scroll bar from top to bottom, one frame per step.
template <typename Live>
Frames scrollThrough(QWidget *window, QScrollBar *bar, QPixmap &target, int &maxLive, Live live)
{
    Frames frames;
    bar->setValue(0);
    frame(window, target);
    for (int y = 0; y <= bar->maximum(); y += kScrollStep) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(y);
        frames.add(elapsedMs(timer) + frame(window, target));
        maxLive = std::max(maxLive, live());
    }
    return frames;
}

ListFigures groupedList(const Layout &layout, QPixmap &target)
{
    std::vector<DailyUpdateGroupedListView::Group> groups;
    for (int d = 0; d < kGroups; ++d)
        groups.push_back(DailyUpdateGroupedListView::Group::fromJson(dayJson(d)));
    const bool landscape = layout.window.width() > layout.window.height();
    QWidget window;
    window.resize(layout.window);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    QElapsedTimer first;
    first.start();
    auto *list = new DailyUpdateGroupedListView(landscape, {}, std::move(groups), 12, 12, layout.window.width() - 24);
    column->addWidget(list);
    window.show();
    const double firstPaint = elapsedMs(first) + frame(&window, target);
    int maxLive = liveArticles(&window);
    const Frames scroll = scrollThrough(&window, list->list()->verticalScrollBar(), target, maxLive,
                                        [&window]() { return liveArticles(&window); });
    std::printf("  %-36s %.2f ms\n", "grouped list: first paint", firstPaint);
    scroll.print("grouped list: scroll 40 px");
    std::printf("  %-36s %d of %d (viewport %d px, content %d px)\n", "grouped list: most article rows alive", maxLive,
                kGroups * kPerGroup, list->list()->viewportHeight(), list->list()->contentHeight());
    return {firstPaint, scroll.percentile(0.99)};
}

ListFigures dailyUpdatePage(const Layout &layout, testsupport::FakeHttpServer &server, QPixmap &target)
{
    articletest::ArticleFixture fixture(server, layout);
    server.route(articletest::kClockPath,
                 FakeReply::envelope(Json{{"timestamp", QDateTime(kToday, QTime(10, 0)).toMSecsSinceEpoch()}}));
    Json days = Json::array();
    for (int d = 0; d < kGroups - 1; ++d)
        days.push_back(dayJson(d));
    server.route(articletest::kDaysPath, FakeReply::envelope(Json{{"dataList", days}}));
    server.route(articletest::kHistoryPath,
                 FakeReply::envelope(Json{{"dataList", Json::array({{{"dateTime", "往期内容"},
                                                                     {"bookInfoList", articletest::articlesJson(
                                                                                          100000, kPerGroup)}}})}}));
    QElapsedTimer open;
    open.start();
    auto *view = fixture.open<browse::DailyUpdateView>(browse::DailyUpdateRoute::kName);
    if (!view) {
        std::printf("  daily-update page did not open\n");
        return {};
    }
    browse::DailyUpdateController *c = view->controller();
    (void)QTest::qWaitFor([&]() { return c->loadState() == core::LoadState::success && !c->flatRows().empty(); }, 10000);
    const double loaded = elapsedMs(open);
    // From the answers applied to the first painted frame of the rows.
    QElapsedTimer paint;
    paint.start();
    const double firstPaint = elapsedMs(paint) + frame(fixture.window.get(), target);
    auto *list = view->findChild<browse::LazyRowList *>(QStringLiteral("dailyUpdateList"));
    (void)QTest::qWaitFor([&]() { return c->historyLoadState != 2; }, 5000);
    QTest::qWait(200); // the strip's first move to its right end
    int maxLive = liveArticles(view);
    const Frames scroll = scrollThrough(fixture.window.get(), list->verticalScrollBar(), target, maxLive,
                                        [view]() { return liveArticles(view); });

    // The "往期" cell: from the tap until the list and the strip have settled.
    list->verticalScrollBar()->setValue(0);
    QTest::qWait(300);
    // What the learner sees settle is the list and the strip coming to rest; the future also
    // waits out the guard that keeps the list's own scroll reports from moving the strip after it.
    auto *strip = view->findChild<QScrollArea *>(QStringLiteral("calendarStrip"));
    const auto positions = [&]() {
        return std::pair(list->verticalScrollBar()->value(), strip ? strip->horizontalScrollBar()->value() : 0);
    };
    auto lastPositions = positions();
    double restedMs = 0;
    QElapsedTimer tap;
    tap.start();
    auto settled = c->onTapCalendarByIndex(0);
    while (!settled.isSettled() && tap.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (positions() != lastPositions) {
            lastPositions = positions();
            restedMs = elapsedMs(tap);
        }
    }
    const double tapMs = elapsedMs(tap);
    std::printf("  %-36s %zu rows in %zu groups\n", "daily update: list", c->flatRows().size(), c->sectionList().size());
    std::printf("  %-36s %.2f ms (open to loaded over loopback %.2f ms)\n", "daily update: first paint of the rows",
                firstPaint, loaded);
    scroll.print("daily update: scroll 40 px");
    std::printf("  %-36s %d of %zu (viewport %d px)\n", "daily update: most article rows alive", maxLive,
                c->flatRows().size(), list->viewportHeight());
    std::printf("  %-36s %.2f ms%s (list and strip at rest after %.2f ms)\n", "daily update: tap on 往期 settled", tapMs,
                settled.isSettled() ? "" : " (not settled)", restedMs);
    return {firstPaint, scroll.percentile(0.99), settled.isSettled() ? tapMs : -1, settled.isSettled() ? restedMs : -1};
}

ListFigures reference(const Layout &layout, QPixmap &target)
{
    QWidget window;
    window.resize(layout.window);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    QElapsedTimer first;
    first.start();
    auto *list = new QListWidget;
    for (int d = 0; d < kGroups; ++d) {
        list->addItem(kToday.addDays(-d).toString(QStringLiteral("yyyy.MM.dd")));
        for (int i = 0; i < kPerGroup; ++i) {
            const int id = 1 + d * kPerGroup + i;
            list->addItem(QStringLiteral("第%1篇 校园里的春天\nSpring on Campus %1 · 初中 · %2词").arg(id).arg(300 + id));
        }
    }
    column->addWidget(list);
    window.show();
    const double firstPaint = elapsedMs(first) + frame(&window, target);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    int unused = 0;
    const Frames scroll = scrollThrough(&window, list->verticalScrollBar(), target, unused, []() { return 0; });
    std::printf("  %-36s %.2f ms\n", "reference QListWidget: first paint", firstPaint);
    scroll.print("reference QListWidget: scroll 40 px");
    return {firstPaint, scroll.percentile(0.99)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchrow::useAppLook();
    testsupport::FakeHttpServer server;
    if (!server.listen()) {
        std::printf("the loopback server did not start\n");
        return 1;
    }
    for (const Layout &layout : {articletest::kLandscape, articletest::kPortrait}) {
        std::printf("%s %dx%d, %d articles in %d day groups\n", qPrintable(layout.name), layout.window.width(),
                    layout.window.height(), kGroups * kPerGroup, kGroups);
        core::ScreenAdaptation::instance().configure(QSizeF(layout.window), layout.design);
        QPixmap target(layout.window);
        const ListFigures grouped = groupedList(layout, target);
        const ListFigures daily = dailyUpdatePage(layout, server, target);
        core::ScreenAdaptation::instance().configure(QSizeF(layout.window), layout.design);
        const ListFigures plain = reference(layout, target);
        const auto row = [&layout](const char *figure, double value, double referenceValue, const benchrow::Goal &goal) {
            const std::string name = layout.name.toStdString() + ": " + figure;
            benchrow::print("article_lists", name.c_str(), value, "ms", referenceValue, goal);
        };
        row("grouped list first paint", grouped.firstPaint, plain.firstPaint, benchrow::atMost(100));
        row("grouped list scroll p99", grouped.scrollP99, plain.scrollP99, benchrow::atMost(16));
        row("daily update first paint", daily.firstPaint, plain.firstPaint, benchrow::atMost(100));
        row("daily update scroll p99", daily.scrollP99, plain.scrollP99, benchrow::atMost(16));
        row("tap on 往期, list and strip at rest", daily.tapRestedMs, benchrow::kNoReference, benchrow::atMost(400));
        row("tap on 往期, scroll guard released", daily.tapMs, benchrow::kNoReference, benchrow::none());
    }
    return 0;
}
