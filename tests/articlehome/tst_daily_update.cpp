// The daily-update page: the calendar cells from the server clock, loading and paging of the
// older articles, date keys, and how the strip and the list follow each other.

#include "ArticleHomeTestSupport.h"
#include "page/article/article_common/ReplaceList.h"
#include "page/article/article_common/TitleArtwork.h"
#include "FakeClock.h"
#include "LayoutCheck.h"
#include "ListPull.h"
#include "ManualTimerSource.h"

#include "core/base/RefreshController.h"
#include "page/article/daily_update/DailyUpdateRoute.h"
#include "page/article/daily_update/DailyUpdateView.h"
#include "widget/list_row/LazyRowList.h"
#include "widget/CustomNetworkImage.h"

#include <QBuffer>
#include <QPointer>
#include <algorithm>
#include <QFontMetricsF>

#include <ctime>

using namespace articletest;
using browse::DailyUpdateController;
using browse::DailyUpdateView;
using core::LoadState;

namespace {

// 2024-05-06 10:00 in the test's time zone.
qint64 mayTheSixth() { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)).toMSecsSinceEpoch(); }

// The groups run backwards from today, one a day, the newest first. Each takes its articles from
// its own range, 1000, 2000, 3000 and so on, so groups of up to 1000 articles share no numbers.
// With articlesEach at 0 the groups are still there, with empty lists.
Json dayGroups(const QDate &today, int days, int articlesEach)
{
    Json list = Json::array();
    for (int d = 0; d < days; ++d) {
        // addDays steps over calendar dates, not hours, so a month's end or a clock change cannot
        // skew the series: from 2024-05-06 with d = 2 this is 2024-05-04. The same text goes into
        // both dateTime and date.
        const std::string date = today.addDays(-d).toString("yyyy-MM-dd").toStdString();
        list.push_back({{"dateTime", date}, {"date", date}, {"bookInfoList", articlesJson(1000 * (d + 1), articlesEach)}});
    }
    return {{"dataList", list}};
}

// The answer holds a single group, and its dateTime is the same text as the label of the
// calendar's first cell. That shared text is what ties the older articles to cell 0.
FakeReply historyPage(int first, int count)
{
    return FakeReply::envelope(Json{{"dataList", Json::array({{{"dateTime", "往期内容"}, {"bookInfoList", articlesJson(first, count)}}})}});
}

// Joins the three texts of a cell so that one comparison covers them all, as in "周一/今/2024-05-06".
QStringList labels(const std::vector<DailyUpdateController::CalendarItem> &cells)
{
    QStringList out;
    for (const auto &cell : cells)
        out << cell.weekLabel + "/" + cell.dayLabel + "/" + cell.dateKey;
    return out;
}

// A list whose header rows sit at fixed offsets and are all built.
class FakeList : public browse::DailyUpdateListView {
public:
    QList<double> headers; // offset of each flat row that is a header, by row index
    // Header rows are the ones syncController enters here, so isRowBuilt and revealOffset know the
    // headers and answer "not built" for the article rows between them.
    QHash<int, double> rowOffsets;
    // Both the position the controller reads and the place its own scrolling leaves behind, so a
    // test can compare it to see whether a tap moved the list.
    double offset = 0;
    bool hasClients() const override { return true; }
    double pixels() const override { return offset; }
    // Leaves room past the last header, which syncController puts at 3000, so no header lies
    // beyond the end of the scroll range.
    double maxScrollExtent() const override { return 5000; }
    double viewportDimension() const override { return 500; }
    void jumpTo(double to) override { offset = to; }
    // The move is complete at once and the duration is ignored. What remains of a tap's time is
    // then the controller's own timer, which a test can count exactly.
    core::Future<void> animateTo(double to, int) override
    {
        offset = to;
        return core::Future<void>::resolved();
    }
    bool isRowBuilt(int row) const override { return rowOffsets.contains(row); }
    std::optional<double> revealOffset(int row) const override
    {
        if (!rowOffsets.contains(row))
            return std::nullopt;
        return rowOffsets.value(row);
    }
    core::Future<void> ensureVisible(int row, int) override
    {
        // QHash::value gives 0 for a row that was never entered, so an unknown row would send the
        // list to the top instead of failing.
        offset = rowOffsets.value(row);
        return core::Future<void>::resolved();
    }
};

} // namespace

class DailyUpdateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A zone with daylight saving time, so the cells across a change can be checked.
        qputenv("TZ", "Europe/Berlin");
        // The C library takes up the new TZ here. Qt Test runs initTestCase ahead of the test
        // functions and their data functions, so the local times they build are in this zone;
        // mayTheSixth is a function, not a constant, and is worked out after this point.
        tzset();
        QVERIFY(m_server.listen());
    }
    void calendarCells_data();
    void calendarCells();
    void failingClockShowsTheError();
    void historyPaging();
    void refreshDropsAnOlderHistoryAnswer();
    void dateKeys_data();
    void dateKeys();
    void listScrollMovesTheSelection();
    void tapGuardsTheSelection();
    void farTapPutsTheHeaderOnTop();
    void stripKeepsItsCells();
    void snapshots_data();
    void snapshots();

private:
    // The callers give the server its clock, day and history answers before they open the page,
    // since it loads by itself once open. They also check the returned pointer before reaching for
    // its controller.
    DailyUpdateView *openPage(ArticleFixture &fixture)
    {
        return fixture.open<DailyUpdateView>(browse::DailyUpdateRoute::kName);
    }
    // A controller whose groups are days 05-06 … 05-04 and the older articles, over a fake list
    // with each group's header at 1000 × its index.
    std::unique_ptr<DailyUpdateController> syncController(FakeList &list);
    testsupport::FakeHttpServer m_server;
};

// The columns are compared with cells 10, 9 and 1. Ten days that end with today start nine days
// earlier, so for 2024-05-06 the first day is 2024-04-27.
void DailyUpdateTest::calendarCells_data()
{
    QTest::addColumn<qint64>("timestamp");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("dayBefore");
    QTest::addColumn<QString>("firstDay");

    const qint64 ms = mayTheSixth();
    QTest::newRow("milliseconds") << ms << "周一/今/2024-05-06" << "周日/5.5/2024-05-05" << "周六/4.27/2024-04-27";
    // The same moment in seconds must give the same cells as in milliseconds, so the unit has to
    // be told from the value itself.
    QTest::newRow("seconds") << ms / 1000 << "周一/今/2024-05-06" << "周日/5.5/2024-05-05" << "周六/4.27/2024-04-27";
    // Just after midnight following the short spring-forward day: that day keeps its cell.
    const qint64 afterChange = QDateTime(QDate(2024, 4, 1), QTime(0, 30)).toMSecsSinceEpoch();
    // In this zone 2024-03-31 has 23 hours. Going back 24 hours from 00:30 on 1 April lands on
    // 23:30 on 30 March, so a calendar counted in blocks of 24 hours would have no cell for the
    // 31st.
    QTest::newRow("after a daylight-saving change") << afterChange << "周一/今/2024-04-01" << "周日/3.31/2024-03-31"
                                                    << "周六/3.23/2024-03-23";
    const qint64 autumn = QDateTime(QDate(2024, 10, 28), QTime(23, 30)).toMSecsSinceEpoch();
    // The opposite case: 2024-10-27 has 25 hours. From 23:30 on the 28th, 24 hours back is 23:30
    // on the 27th and 48 hours back is 00:30 on the 27th again, so counting in hours would name
    // that day twice.
    QTest::newRow("after the autumn change") << autumn << "周一/今/2024-10-28" << "周日/10.27/2024-10-27"
                                             << "周六/10.19/2024-10-19";
}

void DailyUpdateTest::calendarCells()
{
    QFETCH(qint64, timestamp);
    // calendarFor is static and takes the time as an argument, so this test needs neither a page
    // nor a server answer.
    const auto cells = DailyUpdateController::calendarFor(timestamp);
    const QStringList all = labels(cells);
    // One cell for the older articles, then ten days with today at the end.
    QCOMPARE(all.size(), 11);
    QCOMPARE(all.first(), QStringLiteral("往期内容/往期内容/往期内容"));
    QTEST(all.last(), "today");
    QTEST(all[9], "dayBefore");
    QTEST(all[1], "firstDay");
    // Ten different days in order.
    QSet<QString> keys;
    for (int i = 1; i < 11; ++i)
        keys.insert(cells[size_t(i)].dateKey);
    // A set keeps a repeated key once, so a day named twice would leave 9 keys. This covers the
    // cells between the two ends, whose labels are not compared one by one.
    QCOMPARE(keys.size(), 10);
}

void DailyUpdateTest::failingClockShowsTheError()
{
    ArticleFixture fixture(m_server);
    // The test counts on the queued failure being used once, ahead of the standing answer set on
    // the next line: the first load meets the 500 and the retry gets the time.
    m_server.enqueue(kClockPath, FakeReply::withStatus(500));
    m_server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", mayTheSixth()}}));
    m_server.route(kDaysPath, FakeReply::envelope(dayGroups(QDate(2024, 5, 6), 3, 2)));
    m_server.route(kHistoryPath, historyPage(1, 4));
    DailyUpdateView *view = openPage(fixture);
    QVERIFY(view);
    DailyUpdateController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::error);
    // The day groups are not asked for when the clock fails, so the page cannot end up with
    // articles under a calendar it was unable to build.
    QCOMPARE(m_server.count(kDaysPath), 0);
    // A retry loads the whole page: the same 11 cells, today selected.
    QTest::qWait(50);
    c->safeLoadData();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    QCOMPARE(c->calendarList().size(), size_t(11));
    QCOMPARE(c->selectedCalendarIndex(), 10);
    // Three day groups and the older articles, which come last; back() below therefore reads the
    // history page with its 4 articles.
    QCOMPARE(c->sectionList().size(), size_t(4));
    QCOMPARE(c->sectionList().back().bookInfoList->size(), size_t(4));
}

void DailyUpdateTest::historyPaging()
{
    ArticleFixture fixture(m_server);
    m_server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", mayTheSixth()}}));
    // Days without articles still make a group with a header, which keeps the row numbers below
    // easy to follow: the headers are rows 0, 1 and 2 and the articles start at row 3.
    m_server.route(kDaysPath, FakeReply::envelope(dayGroups(QDate(2024, 5, 6), 2, 0)));
    m_server.enqueue(kHistoryPath, historyPage(1, 10));
    // Nine articles are one short of the page size of 10, and that is what tells the controller
    // that nothing follows.
    m_server.enqueue(kHistoryPath, historyPage(11, 9));
    DailyUpdateView *view = openPage(fixture);
    QVERIFY(view);
    DailyUpdateController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    QCOMPARE(text(m_server.last(kHistoryPath).json()), text(Json({{"pageNo", 1}, {"pageSize", 10}})));
    // The number is that of the next page to ask for, not of the page just received.
    QCOMPARE(c->historyPageNo, 2);
    // 1 means that more may follow, as after a full page of 10; it turns to 0 after the short
    // second page and stays 1 when a page fails.
    QCOMPARE(c->historyLoadState, 1);
    // Rows: a header per group, then the articles.
    QCOMPARE(c->flatRows().size(), size_t(3 + 10));
    QCOMPARE(c->sectionStartIndexes, (std::vector<int>{0, 1, 2}));

    core::RefreshController *footer = c->refreshLastController();
    // The footer is put into its loading state before onLoadMoreHistory is called, here and for
    // the failing page below, because the test then reads the text with which the controller ends
    // that load.
    QVERIFY(footer->beginLoad());
    QVERIFY(testsupport::waitForSettled(c->onLoadMoreHistory()));
    QCOMPARE(text(m_server.last(kHistoryPath).json()), text(Json({{"pageNo", 2}, {"pageSize", 10}})));
    // The second page is added behind the first: 10 + 9 = 19.
    QCOMPARE(c->sectionList().back().bookInfoList->size(), size_t(19));
    QCOMPARE(c->historyLoadState, 0);
    QCOMPARE(footer->footerText(), QStringLiteral("没有更多数据了"));
    // Once the end is reached, a further call must still settle but send nothing, so the request
    // count is the proof.
    const int requests = m_server.count(kHistoryPath);
    QVERIFY(testsupport::waitForSettled(c->onLoadMoreHistory()));
    QCOMPARE(m_server.count(kHistoryPath), requests);

    // Coming back from an article starts again at page 1.
    m_server.enqueue(kHistoryPath, historyPage(1, 10));
    // The history path has no standing answer in this test and both queued pages are used up, so
    // the page queued just above is the one this refresh receives.
    QVERIFY(testsupport::waitForSettled(c->refreshData()));
    QCOMPARE(text(m_server.last(kHistoryPath).json()), text(Json({{"pageNo", 1}, {"pageSize", 10}})));
    // The refresh replaces the older articles instead of adding to them: 10, not 29.
    QCOMPARE(c->sectionList().back().bookInfoList->size(), size_t(10));
    QCOMPARE(c->historyPageNo, 2);

    // A failed page is asked for again.
    m_server.enqueue(kHistoryPath, FakeReply::withStatus(500));
    QVERIFY(footer->beginLoad());
    QVERIFY(testsupport::waitForSettled(c->onLoadMoreHistory()));
    QCOMPARE(c->historyLoadState, 1);
    // A failure leaves the page number alone. Had it moved on to 3, the next pull would skip the
    // articles of page 2.
    QCOMPARE(c->historyPageNo, 2);
    QCOMPARE(footer->footerText(), QStringLiteral("加载失败"));
}

void DailyUpdateTest::refreshDropsAnOlderHistoryAnswer()
{
    ArticleFixture fixture(m_server);
    m_server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", mayTheSixth()}}));
    m_server.route(kDaysPath, FakeReply::envelope(dayGroups(QDate(2024, 5, 6), 2, 1)));
    m_server.enqueue(kHistoryPath, historyPage(1, 10));
    DailyUpdateView *view = openPage(fixture);
    QVERIFY(view);
    DailyUpdateController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);

    // A refresh whose first page is held, overtaken by a second refresh.
    m_server.enqueue(kHistoryPath, historyPage(1, 10).held());
    // Answers leave the queue in the order in which requests arrive, so the held page belongs to
    // the first refresh and this one to the second.
    m_server.enqueue(kHistoryPath, historyPage(1, 10));
    c->refreshData();
    // Waiting until the server really holds the first answer fixes that order. Without it the
    // second refresh could reach the server first and take the held page itself, and its wait
    // below would run out.
    QTRY_COMPARE(m_server.heldCount(), 1);
    QVERIFY(testsupport::waitForSettled(c->refreshData()));
    // Now the answer of the overtaken refresh arrives, after the newer one has already filled the
    // list. It must change nothing: added to the list it would make 20 articles, and counted as a
    // page it would move the number to 3.
    QVERIFY(m_server.release());
    QTRY_COMPARE(c->sectionList().back().bookInfoList->size(), size_t(10));
    QCOMPARE(c->historyPageNo, 2);
}

void DailyUpdateTest::dateKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<QString>("token");

    QTest::newRow("hyphens") << "2024-05-06" << "2024-05-06" << "05-06";
    QTest::newRow("slashes, no zeros") << "2024/5/6" << "2024-05-06" << "05-06";
    // The time behind the date is dropped, so a group stamped with an hour still finds its day's
    // cell.
    QTest::newRow("points with a time") << "2024.5.6 08:00" << "2024-05-06" << "05-06";
    // There is no year to complete, so the text stays as it is and the month and day token has to
    // find the cell.
    QTest::newRow("month and day in Chinese") << "5月6日" << "5月6日" << "05-06";
    // The label passes through unchanged and gives no token, so it can match the older-articles
    // cell by its text but never a day by month and day.
    QTest::newRow("older articles") << "往期内容" << "往期内容" << "";
    QTest::newRow("blank") << "  " << "" << "";
}

void DailyUpdateTest::dateKeys()
{
    QFETCH(QString, text);
    QTEST(DailyUpdateController::normalizeDateKey(text), "normalised");
    QTEST(DailyUpdateController::extractMonthDayToken(text), "token");
}

std::unique_ptr<DailyUpdateController> DailyUpdateTest::syncController(FakeList &list)
{
    auto c = std::make_unique<DailyUpdateController>();
    // The same cells as on a page opened on 6 May: 10 is today, 9 is 05-05, 8 is 05-04 and 0 is
    // the older articles.
    browse::replaceList(c->calendarList, DailyUpdateController::calendarFor(mayTheSixth()));
    c->selectedCalendarIndex = 10;
    std::vector<DailyUpdateController::Group> groups;
    // Each spelling takes its own way to a cell: the key as it is, a key that needs normalising, a
    // month and day without a year, and the older-articles label.
    for (const char *date : {"2024-05-06", "2024/5/5", "5月4日", "往期内容"}) {
        DailyUpdateController::Group group;
        group.dateTime = QString::fromUtf8(date);
        group.date = QString::fromUtf8(date);
        group.bookInfoList = std::vector<model::sw_book_list_by_time::BookInfoList>(3);
        groups.push_back(group);
    }
    browse::replaceList(c->sectionList, groups);
    // The controller's own row bookkeeping: a header then three articles per group.
    std::vector<browse::DailyUpdateFlatRow> rows;
    c->sectionStartIndexes.clear();
    // With four rows to a group the headers are rows 0, 4, 8 and 12, at offsets 0, 1000, 2000 and
    // 3000. The start indexes, the flat rows and the fake offsets have to agree, as the controller
    // goes from a group to its row and from there to an offset.
    for (int g = 0; g < 4; ++g) {
        c->sectionStartIndexes.push_back(int(rows.size()));
        list.rowOffsets.insert(int(rows.size()), 1000.0 * g);
        // A header row carries no article index; the article rows carry their place within the
        // group.
        rows.push_back({true, g, std::nullopt});
        for (int j = 0; j < 3; ++j)
            rows.push_back({false, g, j});
    }
    c->flatRows = rows;
    // The controller gets a plain pointer to the caller's list, so the list must live as long as
    // it is attached. The tests detach it at their end with setListView(nullptr).
    c->setListView(&list);
    return c;
}

void DailyUpdateTest::listScrollMovesTheSelection()
{
    testsupport::FakeClock clock;
    FakeList list;
    auto c = syncController(list);
    // Each step moves the clock on by 30 ms, past the 24 ms within which events are dropped, so a
    // selection that stays put here is due to the position and not to the thinning.
    auto scroll = [&](double pixels) {
        clock.advanceMs(30);
        c->onVerticalListScrollNotification(pixels);
    };
    // Down: the next group only once the anchor (offset + 4) is 2 beyond its header.
    scroll(990);
    QCOMPARE(c->selectedCalendarIndex(), 10);
    // The anchor is 997.4 + 4 = 1001.4, past the header at 1000 but short of 1002. The next step,
    // 998.5, gives 1002.5 and crosses over.
    scroll(997.4);
    QCOMPARE(c->selectedCalendarIndex(), 10);
    scroll(998.5);
    QCOMPARE(c->selectedCalendarIndex(), 9); // 2024/5/5 finds 2024-05-05
    scroll(2010);
    QCOMPARE(c->selectedCalendarIndex(), 8); // 5月4日 finds its day by month and day
    // Up: the earlier group only once the anchor is 2 above the current group's header.
    scroll(1995);
    QCOMPARE(c->selectedCalendarIndex(), 8);
    // The way back has its own limit, 2000 - 2 = 1998: 1995 gives an anchor of 1999 and stays,
    // 1993.5 gives 1997.5 and leaves the group. The gap between the two limits keeps the selection
    // from flickering around a header.
    scroll(1993.5);
    QCOMPARE(c->selectedCalendarIndex(), 9);

    // Thinning: within 24 ms, or less than 1 px away, nothing happens.
    clock.advanceMs(30);
    c->onVerticalListScrollNotification(3100);
    QCOMPARE(c->selectedCalendarIndex(), 0); // the older articles
    clock.advanceMs(10);
    // Offset 100 belongs to today's group, so handling this event would select cell 10. It comes
    // 10 ms after the last one and is dropped.
    c->onVerticalListScrollNotification(100);
    QCOMPARE(c->selectedCalendarIndex(), 0);
    clock.advanceMs(30);
    c->onVerticalListScrollNotification(3100.5);
    // Time enough has passed, but 3100.5 is half a pixel from 3100. The remembered position shows
    // that neither this event nor the early one at 100 was recorded.
    QCOMPARE(c->lastScrollHandledPixels.value_or(0), 3100.0);
    c->setListView(nullptr);
}

void DailyUpdateTest::tapGuardsTheSelection()
{
    testsupport::FakeClock clock;
    testsupport::ManualTimerSource timers;
    FakeList list;
    auto c = syncController(list);
    // The guard's timer now runs by the test's own time, so its length can be checked to the
    // millisecond.
    c->setTimerSource(&timers);
    // A day without a group: selected, the list does not move.
    c->onTapCalendarByIndex(3);
    // Cell 3 is 2024-04-29, while the groups reach back to 05-04. With no header to go to there is
    // no scroll, and so no guard either.
    QCOMPARE(c->selectedCalendarIndex(), 3);
    QCOMPARE(list.offset, 0.0);
    QVERIFY(!c->isProgrammaticScrolling);

    auto tap = c->onTapCalendarByIndex(0);
    // The guard's time counts from the end of the scroll, which settles from the event loop.
    QTRY_COMPARE(timers.pending(), 1);
    QCOMPARE(c->selectedCalendarIndex(), 0);
    QCOMPARE(list.offset, 3000.0);
    QVERIFY(c->isProgrammaticScrolling);
    // List events during the guard leave the selection alone.
    clock.advanceMs(30);
    // Offset 10 lies in today's group, so without the guard this event would pull the selection
    // from 0 to 10.
    c->onVerticalListScrollNotification(10);
    QCOMPARE(c->selectedCalendarIndex(), 0);
    timers.advance(std::chrono::milliseconds(119));
    // Gives the event loop a chance to deliver an early end of the guard, which would otherwise go
    // unseen. The guard lasts 120 ms: still on after 119, off after one more.
    QTest::qWait(10);
    QVERIFY(c->isProgrammaticScrolling);
    timers.advance(std::chrono::milliseconds(1));
    QVERIFY(testsupport::waitForSettled(tap));
    QVERIFY(!c->isProgrammaticScrolling);
    // Afterwards the list leads again (moving up from the older articles to the top).
    clock.advanceMs(30);
    c->onVerticalListScrollNotification(20);
    clock.advanceMs(30);
    // This event is 5 px above the last and 30 ms later, so neither limit of the thinning drops
    // it; the anchor at 19 belongs to the first group.
    c->onVerticalListScrollNotification(15);
    QCOMPARE(c->selectedCalendarIndex(), 10);
    c->setListView(nullptr);
}

void DailyUpdateTest::farTapPutsTheHeaderOnTop()
{
    ArticleFixture fixture(m_server, kPortrait);
    m_server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", mayTheSixth()}}));
    // Ten days of 13 rows each put the header of the older articles at row 130, far below the
    // first screen.
    m_server.route(kDaysPath, FakeReply::envelope(dayGroups(QDate(2024, 5, 6), 10, 12)));
    m_server.route(kHistoryPath, historyPage(1, 10));
    DailyUpdateView *view = openPage(fixture);
    QVERIFY(view);
    DailyUpdateController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    QTest::qWait(100);
    auto *list = view->findChild<browse::LazyRowList *>(QStringLiteral("dailyUpdateList"));
    QVERIFY(list);
    const int olderHeader = c->sectionStartIndexes.back();
    // The case depends on this: the target row has no widget yet, so the tap has to bring the list
    // near it before its header can be placed.
    QVERIFY(!list->isBuilt(olderHeader));

    QVERIFY(testsupport::waitForSettled(c->onTapCalendarByIndex(0), 5000));
    QCOMPARE(c->selectedCalendarIndex(), 0);
    QVERIFY(list->isBuilt(olderHeader));
    // The older articles are the last group and may be too short to fill the screen below their
    // header. The list then stops at its end instead of with the header on top.
    QCOMPARE(list->offset(), std::min(list->rowOffset(olderHeader), list->maxOffset()));
    // Only the rows near the viewport exist.
    QVERIFY(list->builtCount() < 20);

    // Back to a day in the middle: its header at the top of the list.
    const int fifth = c->sectionStartIndexes[4];
    QVERIFY(testsupport::waitForSettled(c->onTapCalendarByIndex(6), 5000));
    // Cell 6 is 2024-05-02, four days before today and so group 4, whose header is row 4 × 13 =
    // 52. Enough rows follow it for the header to reach the top exactly.
    QCOMPARE(list->offset(), list->rowOffset(fifth));
    // Longer than the 120 ms guard, so a late list event that moved the selection away would show
    // here.
    QTest::qWait(200);
    QCOMPARE(c->selectedCalendarIndex(), 6);
}

// A tap on a day and a list scrolled into another day move the selection over the same cells:
// the strip is not made again for either.
void DailyUpdateTest::stripKeepsItsCells()
{
    ArticleFixture fixture(m_server, kPortrait);
    m_server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", mayTheSixth()}}));
    m_server.route(kDaysPath, FakeReply::envelope(dayGroups(QDate(2024, 5, 6), 10, 4)));
    m_server.route(kHistoryPath, historyPage(1, 10));
    DailyUpdateView *view = openPage(fixture);
    QVERIFY(view);
    DailyUpdateController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    QTest::qWait(100);
    QList<QWidget *> cells = view->findChildren<QWidget *>(QStringLiteral("calendarCell"));
    // findChildren follows the object tree, not the screen. Sorted by x, a cell's place in this
    // list is its index in calendarList, which the test relies on from here on.
    std::sort(cells.begin(), cells.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QCOMPARE(cells.size(), int(c->calendarList().size()));
    // A QPointer turns null when its widget is destroyed, so a strip that was made again is
    // noticed even if new cells look the same.
    QList<QPointer<QWidget>> kept;
    for (QWidget *cell : cells)
        kept << cell;
    const auto same = [&]() {
        // A widget given up with deleteLater lives on until its event is handled. Sending those
        // events now makes a replaced cell really go before the pointers are looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::all_of(kept.begin(), kept.end(), [](const QPointer<QWidget> &cell) { return !cell.isNull(); });
    };
    const int today = c->selectedCalendarIndex();
    QVERIFY(cells[today]->property("selected").toBool());

    // The shown day two before today.
    const int tapped = today - 2;
    // Index 0 is the older articles and not a day, and the click needs a cell that is on screen.
    QVERIFY(tapped > 0 && !cells[tapped]->visibleRegion().isEmpty());
    QTest::mouseClick(cells[tapped], Qt::LeftButton, Qt::NoModifier, cells[tapped]->rect().center());
    QTRY_COMPARE(c->selectedCalendarIndex(), tapped);
    QVERIFY(same());
    QVERIFY(cells[tapped]->property("selected").toBool());
    QVERIFY(!cells[today]->property("selected").toBool());
    // While the guard is on, the controller ignores the list's events, so the wheel below must
    // wait for its end.
    QTRY_VERIFY(!c->isProgrammaticScrolling);

    // The list turned back up to today's articles: the selection follows on the same cells.
    auto *list = view->findChild<browse::LazyRowList *>(QStringLiteral("dailyUpdateList"));
    QVERIFY(list);
    // The number of notches needed depends on the row heights, so the loop stops when today is
    // selected; 40 turns bound it if that never happens.
    for (int turn = 0; turn < 40 && c->selectedCalendarIndex() != today; ++turn) {
        testsupport::turnWheelOnce(list, 120);
        // More than the 24 ms within which the controller drops scroll events, so each notch can
        // count.
        QTest::qWait(40);
    }
    QCOMPARE(c->selectedCalendarIndex(), today);
    QVERIFY(same());
    QVERIFY(cells[today]->property("selected").toBool());
    QVERIFY(!cells[tapped]->property("selected").toBool());
}

void DailyUpdateTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void DailyUpdateTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    m_server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", mayTheSixth() / 1000}}));
    Json days = dayGroups(QDate(2024, 5, 6), 3, 2);
    // The middle day, 05-05, has a group without articles, so the pictures also show how an empty
    // day looks.
    days["dataList"][1]["bookInfoList"] = Json::array();
    // Real covers and a long title.
    QImage picture(QSize(300, 200), QImage::Format_RGB32);
    picture.fill(QColor(0x3C, 0xB3, 0x71));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    m_server.route(QStringLiteral("/pictures/cover.png"), FakeReply::withStatus(200, png, "image/png"));
    // Both articles of the first day get the full address of the picture on the test's own server.
    for (auto &article : days["dataList"][0]["bookInfoList"])
        article["bookImg"] = m_server.url(QStringLiteral("/pictures/cover.png")).toString().toStdString();
    days["dataList"][0]["bookInfoList"][0]["bookCnName"] = "一篇标题非常非常长的时文阅读材料关于国际化与全球化的讨论和思考以及未来";
    // One long word has no space to break at, which tests the row in a different way from the long
    // Chinese title above.
    days["dataList"][0]["bookInfoList"][1]["bookEnName"] = "internationalization";
    m_server.route(kDaysPath, FakeReply::envelope(days));
    m_server.route(kHistoryPath, historyPage(1, 3));
    DailyUpdateView *view = openPage(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    // The title is lettered over its picture, whole.
    auto *title = view->findChild<browse::TitleArtwork *>(QStringLiteral("dailyTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("每日更新"));
    QVERIFY(QFontMetricsF(title->titleFont()).horizontalAdvance(title->text()) <= title->textArea().width());
    // The covers have arrived and faded in.
    const auto coversSettled = [&fixture]() {
        const auto images = fixture.window->findChildren<core::CustomNetworkImage *>();
        return std::none_of(images.begin(), images.end(), [](const core::CustomNetworkImage *image) {
            return image->phase() == core::CustomNetworkImage::Phase::loading || image->isFadingIn();
        });
    };
    QTRY_VERIFY(coversSettled());
    // The layout's name goes into the file name, so the landscape and portrait pictures do not
    // overwrite each other. It is taken once the covers have settled, as a half-faded cover would
    // differ from run to run.
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("articlehome_daily_update_%1").arg(layout.name));
}

QTEST_MAIN(DailyUpdateTest)
#include "tst_daily_update.moc"
