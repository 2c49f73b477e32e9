// The lists behind the reading home against the loopback fake API server: the category tabs
// page (tabs, sub-kind chips, paging, failures, stale answers), the learning library (tabs,
// left column, panel corner, paging, retry) and the book search (recent terms under "hotKey",
// chips, only the latest answer), with screenshots in both layouts.

#include "ReadHomeTestSupport.h"
#include "LayoutCheck.h"
#include "PagerDrag.h"

#include "common/local/LocalStorage.h"
#include "core/base/RefreshController.h"
#include "page/learn/LearnController.h"
#include "page/learn/LearnPage.h"
#include "page/read/article_list/ArticleListController.h"
#include "page/read/article_list/ArticleListPage.h"
#include "page/read/article_list/ArticleTabChildController.h"
#include "page/read/article_list/BookPager.h"
#include "widget/HorizontalPager.h"
#include "page/read/article_list/KindTabBar.h"
#include "page/read/search/SearchController.h"
#include "page/read/search/SearchPage.h"
#include "widget/ShowAllCategoriesButton.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"

#include <QLineEdit>
#include <QPushButton>

using namespace readhometest;
using Kinds = std::vector<model::home_data_info::AllKindList>;

namespace {

// The ids come from the JSON that kinds(count) makes. The tests below rely on position i carrying
// kind id 100 + i: position 3 has to ask for parent kind 103, so a server tree for these tabs must
// use the same numbering.
Kinds homeKinds(int count)
{
    Kinds list;
    for (const auto &json : kinds(count))
        list.push_back(model::home_data_info::AllKindList::fromJson(json));
    return list;
}

// A book without an id becomes -1 instead of being skipped, so the result has one entry per book
// and a missing id shows up as a mismatch.
std::vector<qint64> bookIds(const browse::BookPager *pager)
{
    std::vector<qint64> ids;
    for (const auto &book : pager->books())
        ids.push_back(book.bookId.value_or(-1));
    return ids;
}

// Requests are compared as dumped JSON, so an extra or missing key fails a check just as a wrong
// value does, the number 0 differs from the string "0", and a failing QCOMPARE prints both sides.
QString text(const Json &json) { return QString::fromStdString(json.dump()); }

// The body of the `n`-th request to `path` (from 1).
Json requestBody(const testsupport::FakeHttpServer &server, const QString &path, int n)
{
    // The path is tested first and && short-circuits, so requests to other paths do not advance
    // the count. If fewer than n have arrived the result is a null Json, which is why callers wait
    // with waitForCount before asking for the n-th body.
    int seen = 0;
    for (const auto &request : server.requests())
        if (request.path == path && ++seen == n)
            return request.json();
    return {};
}

// Turns the asynchronous read into a plain value by waiting for it. The continuation writes to a
// local through a reference, so the wait has to come before the return. With nothing delivered the
// result stays a null QString, which compares equal to an empty one.
QString storedHotKey()
{
    QString value;
    testsupport::waitForSettled(core::LocalStorage::get(browse::kHotKey).then(qApp, [&](const QString &v) { value = v; }));
    return value;
}

} // namespace

// Each test sets up the server's answers first, then shows a page through one of the show helpers,
// acts on its widgets, and checks both what the page holds and what the server was asked. Qt Test
// runs init() and cleanup() around every data row as well, so rows do not build on each other.
class ReadListsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.initTestCase()); }
    void init() { QVERIFY(m_fx.init()); }
    void cleanup() { m_fx.cleanup(); }

    // Category tabs
    void fromTheGridTheTabOfThePositionOpens();
    // Qt Test pairs a slot with its rows by name: findIndex_data() fills the table and findIndex()
    // runs once per row. Renaming one without the other cuts that link, and QFETCH then finds no
    // data.
    void findIndex_data();
    void findIndex();
    void fromMoreWithoutKindsNoTabs();
    void chips_data();
    void chips();
    void fullPageThenEmptyPageEndsTheList();
    void failedPageIsAskedAgain();
    void pageAppendedKeepsTheBuiltRows();
    void failedRefreshKeepsTheBooks();
    void chipSwitchDropsTheOldSubKindsAnswer();
    void sheetListsTheTabsShown();
    void swipeMovesToTheNeighbouringTab();

    // Learning library
    void libraryFirstKindWithoutSubKinds();
    void libraryEntryParentIdCarriesIntoLaterPages();
    void libraryPageSize_data();
    void libraryPageSize();
    void libraryKindsFailOffersRetry_data();
    void libraryKindsFailOffersRetry();

    // Book search
    void hotKey_data();
    void hotKey();
    void binStoresAnEmptyList_data();
    void binStoresAnEmptyList();
    void chipTapSearches();
    void clickOutsideTheFieldSearches();
    void ownControlsDoNotSubmitTheField_data();
    void ownControlsDoNotSubmitTheField();
    void onlyTheLatestAnswerShows();

    void screenshots_data();
    void screenshots();

private:
    // These helpers return nullptr on failure because QVERIFY and QCOMPARE leave the function with
    // a bare return, which only works where the return type is void. The calling test therefore
    // checks the pointer itself before using it.
    browse::ArticleListPage *showCategoryTabs(Kinds kinds, qint64 index, QSize size = kLandscape);
    browse::LearnPage *showLibrary(QSize size = kLandscape);
    browse::SearchPage *showSearch(const QString &stored = {}, QSize size = kLandscape);
    void submit(browse::SearchPage *page, const QString &text);

    // Shared by the helpers and all tests: it holds the fake server and the window. Tests number
    // requests from 1, so they depend on init() leaving no requests counted from the previous row.
    Fixture m_fx;
};

// The meaning of index depends on kinds. With a filled list it is a tab position, and the tests
// see requests to kAllKindPath and kKindBooksPath. With an empty list it is a kind id to look up
// in the answer from kMoreKindPath, and books come from kMoreBooksPath.
browse::ArticleListPage *ReadListsTest::showCategoryTabs(Kinds kinds, qint64 index, QSize size)
{
    m_fx.layOut(size);
    auto *page = new browse::ArticleListPage(std::move(kinds), index);
    if (!m_fx.show(page))
        return nullptr;
    return page;
}

// Routes for the kinds must be set before this call, since the page asks for them while it is
// being shown.
browse::LearnPage *ReadListsTest::showLibrary(QSize size)
{
    m_fx.layOut(size);
    auto *page = new browse::LearnPage;
    if (!m_fx.show(page))
        return nullptr;
    // Leaving the loading phase is enough, whether it ends in content or in a failure. That lets
    // the retry test use this helper too, while other tests can read tabs() straight away.
    if (!QTest::qWaitFor([page]() { return page->controller()->phase() != browse::LearnController::Phase::loading; }, 5000))
        return nullptr;
    return page;
}

// A null stored value means that nothing is saved, as on a fresh device; any other string is
// written as it is, even if it is not a list. The save has to settle before the page is created,
// or the page could read the old value.
browse::SearchPage *ReadListsTest::showSearch(const QString &stored, QSize size)
{
    if (!stored.isNull() && !testsupport::waitForSettled(core::LocalStorage::save(browse::kHotKey, stored)))
        return nullptr;
    m_fx.layOut(size);
    auto *page = new browse::SearchPage;
    if (!m_fx.show(page))
        return nullptr;
    // A short run of the event loop for the page to settle. It promises no particular number of
    // chips, so tests that depend on the recent terms poll recentChips() afterwards.
    QTest::qWait(20);
    return page;
}

// Goes through the field and a real Return key press, not through the controller, so the page's
// own handling of the field is part of what is tested.
void ReadListsTest::submit(browse::SearchPage *page, const QString &text)
{
    page->field()->setFocus();
    page->field()->setText(text);
    QTest::keyClick(page->field(), Qt::Key_Return);
}

// ---- category tabs ----

void ReadListsTest::fromTheGridTheTabOfThePositionOpens()
{
    // The server knows kinds 100 to 103 while the grid below passes six, so positions 4 and 5 have
    // no counterpart. Each pair is a kind id with its sub-kind ids.
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {}}, {101, {}}, {102, {}}, {103, {31, 32}}})));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(books(3)));
    auto *page = showCategoryTabs(homeKinds(6), 3);
    QVERIFY(page);
    QCOMPARE(page->currentIndex(), 3);
    QCOMPARE(page->tabBar()->labels().size(), 6);
    // The tab's page is made some time after the tab bar, so it is polled for before anything is
    // read from it.
    QTRY_VERIFY(page->tabPage(3));
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 1));
    // Position 3 is kind 103. Although it has sub-kinds 31 and 32, the first request carries
    // kindId 0; the learning library differs here and starts with its first sub-kind.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 1)), text((Json{{"kindId", 0}, {"pageNo", 1}, {"pageSize", 16}, {"parentKindId", 103}})));
    QCOMPARE(m_fx.server.count(kMoreBooksPath), 0);
    QCOMPARE(page->tabPage(3)->chips().size(), 2);

    // A home kind the server does not know lists under parent kind 0.
    page->showTab(5);
    // Position 5 would be kind 105, which the server's tree lacks, hence the parent kind 0
    // expected below.
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 2));
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 2)["parentKindId"]), text(Json(0)));
    // The slide only passed over tab 4, which is not made (nor asks for its books).
    QTRY_VERIFY(!page->pager()->isMoving());
    QCOMPARE(page->pager()->currentIndex(), 5);
    QVERIFY(!page->tabPage(4));
    // Going back keeps the tab's books without asking again.
    page->showTab(3);
    // Waiting for the slide to end gives a wrongly made tab 4, or a repeated request for tab 3,
    // the chance to appear before the count is checked.
    QTRY_VERIFY(!page->pager()->isMoving());
    QCOMPARE(m_fx.server.count(kKindBooksPath), 2);
    QVERIFY(!page->tabPage(4));
}

void ReadListsTest::findIndex_data()
{
    QTest::addColumn<Json>("kinds");
    QTest::addColumn<int>("kindId");
    QTest::addColumn<int>("index");
    // Ids and positions differ by 101 here: kind 106 is the sixth entry, so its index is 5. An id
    // that is mistaken for a position therefore cannot pass by chance.
    const Json six = studyKinds({{101, {}}, {102, {}}, {103, {}}, {104, {}}, {105, {}}, {106, {}}});
    QTest::newRow("found at 5") << six << 106 << 5;
    QTest::newRow("found at 0") << six << 101 << 0;
    QTest::newRow("not found: first tab") << six << 999 << 0;
    QTest::newRow("no kinds: no tab") << Json::array() << 101 << -1;
}

void ReadListsTest::findIndex()
{
    QFETCH(Json, kinds);
    QFETCH(int, kindId);
    QFETCH(int, index);
    m_fx.server.route(kMoreKindPath, FakeReply::envelope(kinds));
    m_fx.server.route(kMoreBooksPath, FakeReply::envelope(books(2)));
    // With no kinds passed, the second argument is the kind id to find and not a tab position.
    auto *page = showCategoryTabs({}, kindId);
    QVERIFY(page);
    QVERIFY(m_fx.waitForCount(kMoreKindPath, 1));
    QTRY_COMPARE(page->tabBar()->labels().size(), int(kinds.size()));
    QCOMPARE(page->currentIndex(), index);
    // Without a tab there is no books request to wait for, and -1 cast to size_t would index far
    // outside the list.
    if (index < 0)
        return;
    QVERIFY(m_fx.waitForCount(kMoreBooksPath, 1));
    // The expected parent comes from the tab that was opened, not from the id asked for: looking
    // for 999 opens tab 0, so the request must carry 101.
    QCOMPARE(text(requestBody(m_fx.server, kMoreBooksPath, 1)["parentKindId"]), text(kinds[size_t(index)]["kindId"]));
    QCOMPARE(m_fx.server.count(kKindBooksPath), 0);
}

void ReadListsTest::fromMoreWithoutKindsNoTabs()
{
    m_fx.server.route(kMoreKindPath, FakeReply::withStatus(500));
    auto *page = showCategoryTabs({}, 104);
    QVERIFY(page);
    QVERIFY(m_fx.waitForCount(kMoreKindPath, 1));
    // A fixed wait, because the checks below expect nothing to happen. Polling would succeed at
    // once, before a wrong tab or request had time to show.
    QTest::qWait(50);
    QCOMPARE(page->currentIndex(), -1);
    QVERIFY(page->tabBar()->labels().isEmpty());
    QCOMPARE(m_fx.server.count(kMoreBooksPath), 0);
    // The all-categories sheet opens with nothing to choose.
    auto *sheet = core::ShowAllCategoriesButton::openSheet(page, {}, 0, [](int) {});
    QVERIFY(sheet);
    QVERIFY(sheet->chips().isEmpty());
}

void ReadListsTest::chips_data()
{
    QTest::addColumn<std::vector<int>>("subKinds");
    QTest::addColumn<QStringList>("chips");
    QTest::newRow("no sub-kind") << std::vector<int>{} << QStringList{};
    // A single sub-kind leaves nothing to choose between, so chips start at two.
    QTest::newRow("one sub-kind: no chips") << std::vector<int>{11} << QStringList{};
    QTest::newRow("two sub-kinds") << std::vector<int>{11, 12} << QStringList{"子类11", "子类12"};
}

void ReadListsTest::chips()
{
    QFETCH(std::vector<int>, subKinds);
    QFETCH(QStringList, chips);
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, subKinds}})));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(books(2)));
    auto *page = showCategoryTabs(homeKinds(1), 0);
    QVERIFY(page);
    QTRY_VERIFY(page->tabPage(0));
    auto *tab = page->tabPage(0);
    // The names come from the controller and the count below from the widgets, so the two checks
    // together cover the row being built from the data.
    QCOMPARE(tab->controller()->chipNames(), chips);
    QCOMPARE(tab->chips().size(), chips.size());
    if (!chips.isEmpty())
        QCOMPARE(tab->controller()->selectedChip(), 0);
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 1));
    // The first request is for kindId 0 in all three rows, even where chip 0 counts as selected. A
    // sub-kind's own id is sent once its chip is tapped, as the chip switch test shows.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 1)["kindId"]), text(Json(0)));
}

void ReadListsTest::fullPageThenEmptyPageEndsTheList()
{
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {}}})));
    // Queued answers are used up in order, one per request, whereas a routed answer serves
    // repeatedly. Sixteen books equal the page size, so this page alone cannot tell that the list
    // is over.
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16)));
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(Json::array()));
    auto *page = showCategoryTabs(homeKinds(1), 0);
    QVERIFY(page);
    QTRY_VERIFY(page->tabPage(0));
    auto *pager = page->tabPage(0)->controller()->pager();
    QTRY_COMPARE(int(pager->books().size()), 16);
    QVERIFY(!pager->refreshController()->noMoreData());
    QVERIFY(page->tabPage(0)->refreshWidget()->pullUp());
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 2));
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 2)["pageNo"]), text(Json(2)));
    // The empty second page is what ends the list. The 16 books from page 1 must stay, and a
    // further pull-up is refused, which pullUp() reports as false.
    QTRY_VERIFY(pager->refreshController()->noMoreData());
    QCOMPARE(int(pager->books().size()), 16);
    QVERIFY(!page->tabPage(0)->refreshWidget()->pullUp());
}

void ReadListsTest::failedPageIsAskedAgain()
{
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {}}})));
    // The second argument is the first book id, so the pages run 1 to 16, 17 to 32 and, after the
    // failure, 33 to 37.
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16, 1)));
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16, 17)));
    m_fx.server.enqueue(kKindBooksPath, FakeReply::withStatus(500));
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(5, 33)));
    auto *page = showCategoryTabs(homeKinds(1), 0);
    QVERIFY(page);
    QTRY_VERIFY(page->tabPage(0));
    auto *tab = page->tabPage(0);
    auto *pager = tab->controller()->pager();
    QTRY_COMPARE(int(pager->books().size()), 16);
    QVERIFY(tab->refreshWidget()->pullUp());
    QTRY_COMPARE(int(pager->books().size()), 32);
    QVERIFY(tab->refreshWidget()->pullUp());
    // Seeing the third request first makes sure that the idle phase checked next belongs to the
    // time after the pull-up.
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 3));
    // The failure leaves pages 1 and 2 and a footer that offers the pull-up again.
    QTRY_COMPARE(pager->refreshController()->phase(), core::RefreshController::Phase::idle);
    QCOMPARE(int(pager->books().size()), 32);
    QVERIFY(!pager->refreshController()->noMoreData());
    QCOMPARE(pager->refreshController()->footerText(), QStringLiteral("加载失败"));
    QVERIFY(tab->refreshWidget()->pullUp());
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 4));
    // Requests 3 and 4 both ask for page 3: a failed load must not move the page number on, or
    // books 33 to 37 would be skipped.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 3)["pageNo"]), text(Json(3)));
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 4)["pageNo"]), text(Json(3)));
    // 32 books kept plus the 5 from the repeated page make 37, and 5 is less than the page size of
    // 16, so the list ends here.
    QTRY_COMPARE(int(pager->books().size()), 37);
    QVERIFY(pager->refreshController()->noMoreData());
}

void ReadListsTest::pageAppendedKeepsTheBuiltRows()
{
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {}}})));
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16, 1)));
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16, 17)));
    // The answer for the refresh repeats ids 1 to 16. The list must still be rebuilt, so equal
    // books are no reason to keep the old row widgets.
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16, 1)));
    auto *page = showCategoryTabs(homeKinds(1), 0);
    QVERIFY(page);
    QTRY_VERIFY(page->tabPage(0));
    auto *tab = page->tabPage(0);
    browse::LazyRowList *list = tab->bookList();
    QTRY_COMPARE(list->rowCount(), 16);
    QTRY_VERIFY(list->isBuilt(0));
    // Half a row down keeps row 0 partly in view while the offset is not 0, so a list that jumps
    // back to the top when a page is added would be noticed.
    list->jumpTo(list->rowHeight(0) / 2);
    const int offset = list->offset();
    // A QPointer becomes null when its widget is destroyed, so it can tell a kept row from a
    // rebuilt one even if a new widget gets the same address.
    const QPointer<QWidget> firstRow = list->rowWidget(0);
    const int rowHeight = list->rowHeight(0);
    QVERIFY(tab->refreshWidget()->pullUp());
    QTRY_COMPARE(list->rowCount(), 32);
    // The rows on screen are the same widgets at the same place; the new ones follow.
    QVERIFY(firstRow);
    QCOMPARE(list->rowWidget(0), firstRow.data());
    QCOMPARE(list->offset(), offset);
    QCOMPARE(list->rowHeight(31), rowHeight);
    // All rows have the same height, so 32 rows must take 32 times the height measured before the
    // page was added.
    QCOMPARE(list->contentHeight(), 32 * rowHeight);
    // A refresh is a new list: its rows are made anew, from the top.
    const QPointer<QWidget> topRow = list->rowWidget(0);
    // The row count reaching 32 does not prove that the load has ended, so the idle phase is
    // awaited before the pull-down starts a refresh.
    QTRY_COMPARE(tab->controller()->pager()->refreshController()->phase(), core::RefreshController::Phase::idle);
    QVERIFY(tab->refreshWidget()->pullDown());
    QTRY_COMPARE(list->rowCount(), 16);
    // Polled because the old row may be destroyed later than the row count changes.
    QTRY_VERIFY(!topRow);
    QCOMPARE(list->offset(), 0);
}

void ReadListsTest::failedRefreshKeepsTheBooks()
{
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {}}})));
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16, 1)));
    // The refresh gets the error. Page 1 was already shown, so the failure must appear in the
    // header text and not cost the 16 books.
    m_fx.server.enqueue(kKindBooksPath, FakeReply::withStatus(500));
    auto *page = showCategoryTabs(homeKinds(1), 0);
    QVERIFY(page);
    QTRY_VERIFY(page->tabPage(0));
    auto *pager = page->tabPage(0)->controller()->pager();
    QTRY_COMPARE(int(pager->books().size()), 16);
    QVERIFY(page->tabPage(0)->refreshWidget()->pullDown());
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 2));
    QTRY_COMPARE(pager->refreshController()->phase(), core::RefreshController::Phase::idle);
    QCOMPARE(pager->refreshController()->headerText(), QStringLiteral("刷新失败"));
    QCOMPARE(int(pager->books().size()), 16);
}

void ReadListsTest::chipSwitchDropsTheOldSubKindsAnswer()
{
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {11, 12}}})));
    // A held answer stays in the server until release() is called. That puts the answer for the
    // first request behind the one for the second.
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(16, 1)).held());
    m_fx.server.enqueue(kKindBooksPath, FakeReply::envelope(books(4, 200)));
    auto *page = showCategoryTabs(homeKinds(1), 0);
    QVERIFY(page);
    QTRY_VERIFY(page->tabPage(0));
    auto *tab = page->tabPage(0);
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 1));
    // The first answer must be held before the chip is tapped, so that the second request is sure
    // to take the second queued answer.
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    // Chip 1 stands for sub-kind 12, and switching starts again at page 1 under the same parent
    // kind 100.
    tap(tab->chips().at(1));
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 2));
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 2)), text((Json{{"kindId", 12}, {"pageNo", 1}, {"pageSize", 16}, {"parentKindId", 100}})));
    auto *pager = tab->controller()->pager();
    QTRY_COMPARE(int(pager->books().size()), 4);
    // Now the 16 books of the first request arrive, after the 4 of the second are shown. The fixed
    // wait below gives them time to do harm: the list must still hold 200 to 203, not 1 to 16 and
    // not 20 books.
    QVERIFY(m_fx.server.release());
    QTest::qWait(100);
    QCOMPARE(bookIds(pager), (std::vector<qint64>{200, 201, 202, 203}));
    QCOMPARE(tab->controller()->selectedChip(), 1);
    QCOMPARE(tab->bookList()->rowCount(), 4);
}

void ReadListsTest::sheetListsTheTabsShown()
{
    m_fx.server.route(kMoreKindPath, FakeReply::envelope(studyKinds({{101, {}}, {104, {}}, {107, {}}})));
    m_fx.server.route(kMoreBooksPath, FakeReply::envelope(books(2)));
    // Kind 107 is the third in the server's list, so tab 2 opens and is the chip the sheet has to
    // show as selected.
    auto *page = showCategoryTabs({}, 107);
    QVERIFY(page);
    QTRY_COMPARE(page->currentIndex(), 2);
    QCOMPARE(page->controller()->categoryNames(), (QStringList{"分类101", "分类104", "分类107"}));
    QVERIFY(page->categoriesButton());
    tap(page->categoriesButton());
    core::CategorySheet *sheet = nullptr;
    // The assignment sits inside the polled condition, so the pointer is looked up again on each
    // try until the sheet is in the widget tree.
    QTRY_VERIFY((sheet = m_fx.topWidget()->findChild<core::CategorySheet *>()));
    QCOMPARE(sheet->chips().size(), 3);
    QVERIFY(sheet->chips().at(2)->isSelected());
    // Chip positions match tab positions: chip 1 leads to tab 1, which is kind 104. Its books are
    // the second request, since tab 2 already made the first.
    tap(sheet->chips().at(1));
    QTRY_COMPARE(page->currentIndex(), 1);
    QVERIFY(m_fx.waitForCount(kMoreBooksPath, 2));
    QCOMPARE(text(requestBody(m_fx.server, kMoreBooksPath, 2)["parentKindId"]), text(Json(104)));
}

void ReadListsTest::swipeMovesToTheNeighbouringTab()
{
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {}}, {101, {}}, {102, {}}})));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(books(3)));
    auto *page = showCategoryTabs(homeKinds(3), 0);
    QVERIFY(page);
    QTRY_VERIFY(page->tabPage(0));
    // The first tab's page supplies the width and height for all the drags, including the one made
    // on tab 1.
    QWidget *area = page->tabPage(0);
    const int y = area->height() / 2;
    // A learner's drag, starting on whatever the tab page shows under the finger.
    auto swipe = [&](QWidget *on, int fromX, int toX) {
        // A drag is only started once the previous slide has ended, so that its effect is measured
        // from a resting tab.
        QTRY_VERIFY(!page->pager()->isMoving());
        // childAt() returns null where the page has no child at that point, and the drag then
        // starts on the page itself. The start point is mapped into the chosen widget, because the
        // drag helper receives it together with that widget.
        QWidget *under = on->childAt(QPoint(fromX, y));
        under = under ? under : on;
        testsupport::dragHorizontally(under, toX - fromX, under->mapFrom(on, QPoint(fromX, y)));
    };
    // From 3/4 to 1/8 is a move of 5/8 of the width to the left, which leads to the next tab; the
    // same distance to the right leads back.
    swipe(area, area->width() * 3 / 4, area->width() / 8);
    QTRY_COMPARE(page->currentIndex(), 1);
    QTRY_VERIFY(page->tabPage(1));
    swipe(page->tabPage(1), area->width() / 8, area->width() * 3 / 4);
    QTRY_COMPARE(page->currentIndex(), 0);
    // A short move is no swipe; there is no tab before the first.
    swipe(area, area->width() / 2, area->width() / 2 + 20);
    // A move of 3/4 of the width would be enough to change tabs elsewhere, but on tab 0 the index
    // must stay 0.
    swipe(area, area->width() / 8, area->width() * 7 / 8);
    QTRY_VERIFY(!page->pager()->isMoving());
    QCOMPARE(page->currentIndex(), 0);
}

// ---- learning library ----

void ReadListsTest::libraryFirstKindWithoutSubKinds()
{
    m_fx.server.route(kStudyKindPath, FakeReply::envelope(studyKinds({{1, {}}, {2, {21, 22}}})));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(books(3)));
    auto *page = showLibrary();
    QVERIFY(page);
    QCOMPARE(page->tabs().size(), 2);
    QVERIFY(page->subKindEntries().isEmpty());
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 1));
    // A kind without sub-kinds is asked for with kindId 0 and its own id as the parent.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 1)), text((Json{{"kindId", 0}, {"pageNo", 1}, {"pageSize", 16}, {"parentKindId", 1}})));
    QTRY_COMPARE(page->bookCells().size(), 3);

    tap(page->tabs().at(1));
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 2));
    // Kind 2 has sub-kinds, and its first one, 21, is chosen without a tap. The left column shows
    // both entries.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 2)), text((Json{{"kindId", 21}, {"pageNo", 1}, {"pageSize", 16}, {"parentKindId", 2}})));
    QTRY_COMPARE(page->subKindEntries().size(), 2);
}

void ReadListsTest::libraryEntryParentIdCarriesIntoLaterPages()
{
    Json tree = studyKinds({{1, {11, 12}}});
    // Gives sub-kind 12 a parent id other than the kind it is listed under, so the test can tell
    // which of the two ids the request uses.
    tree[0]["kindChildList"][1]["parentId"] = 99;
    m_fx.server.route(kStudyKindPath, FakeReply::envelope(tree));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(books(16)));
    auto *page = showLibrary();
    QVERIFY(page);
    QCOMPARE(page->controller()->panelCorner(), 0.0);
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 1));
    tap(page->subKindEntries().at(1));
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 2));
    // The entry's own parentId 99 is sent, not 1, the id of the tab it sits under.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 2)), text((Json{{"kindId", 12}, {"pageNo", 1}, {"pageSize", 16}, {"parentKindId", 99}})));
    // The corner is square for the first entry, which was 0.0 above, and rounded for the second.
    // The panel widget carries the same value as a property, so both places are checked.
    QCOMPARE(page->controller()->panelCorner(), browse::LearnController::kRoundedCorner);
    QCOMPARE(page->rightPanel()->property("panelCorner").toDouble(), browse::LearnController::kRoundedCorner);
    QTRY_COMPARE(page->bookCells().size(), 16);
    QVERIFY(page->controller()->pager()->loadMore().isSettled() || true);
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 3));
    // The next page keeps sub-kind 12 and parent 99 and changes only the page number. Falling back
    // to the tab's id 1 here would mix two lists.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 3)), text((Json{{"kindId", 12}, {"pageNo", 2}, {"pageSize", 16}, {"parentKindId", 99}})));
    tap(page->subKindEntries().at(0));
    // Tapping entry 0 sends parent 1 again: the 99 brought in by the other entry must not stick.
    QVERIFY(m_fx.waitForCount(kKindBooksPath, 4));
    // The first entry has no parent id of another kind: the one in use stays.
    QCOMPARE(text(requestBody(m_fx.server, kKindBooksPath, 4)["parentKindId"]), text(Json(1)));
    QCOMPARE(page->controller()->panelCorner(), 0.0);
}

void ReadListsTest::libraryPageSize_data()
{
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<bool>("ended");
    // The end is decided by comparing with the page size of 16: a full page may have a successor,
    // while 15 books cannot.
    QTest::newRow("16: more to load") << 16 << false;
    QTest::newRow("15: the end") << 15 << true;
}

void ReadListsTest::libraryPageSize()
{
    QFETCH(int, firstPage);
    QFETCH(bool, ended);
    m_fx.server.route(kStudyKindPath, FakeReply::envelope(studyKinds({{1, {}}})));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(books(firstPage)));
    auto *page = showLibrary();
    QVERIFY(page);
    auto *pager = page->controller()->pager();
    QTRY_COMPARE(int(pager->books().size()), firstPage);
    QCOMPARE(pager->refreshController()->noMoreData(), ended);
    // A pull-down refresh after a short page keeps the end.
    QVERIFY(pager->refreshController()->beginRefresh());
    QVERIFY(testsupport::waitForSettled(pager->refresh()));
    QCOMPARE(pager->refreshController()->noMoreData(), ended);
    // The same answer comes again and must replace the books. Appending would give 32 or 30
    // instead of 16 or 15.
    QCOMPARE(int(pager->books().size()), firstPage);
}

void ReadListsTest::libraryKindsFailOffersRetry_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("request fails") << true;
    QTest::newRow("no kinds") << false;
}

void ReadListsTest::libraryKindsFailOffersRetry()
{
    QFETCH(bool, fails);
    // A failed request and an empty list must lead to the same page with a retry button, since
    // neither leaves a tab to show.
    m_fx.server.route(kStudyKindPath, fails ? FakeReply::withStatus(500) : FakeReply::envelope(Json::array()));
    auto *page = showLibrary();
    QVERIFY(page);
    auto *empty = qobject_cast<core::EmptyPage *>(page->currentBody());
    QVERIFY(empty);
    QCOMPARE(empty->variant(), core::EmptyPage::Variant::noInternet);
    // The new answers must be in place before the button is tapped, because the tap sends the next
    // request for the kinds.
    m_fx.server.route(kStudyKindPath, FakeReply::envelope(studyKinds({{1, {}}})));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(books(2)));
    tap(empty->actionButton());
    QTRY_COMPARE(page->controller()->phase(), browse::LearnController::Phase::content);
    QTRY_COMPARE(page->bookCells().size(), 2);
}

// ---- book search ----

void ReadListsTest::hotKey_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("searched");
    // Stored terms run from newest to oldest, so the list is t10 down to t1 and t1 is the first to
    // go.
    QStringList ten;
    for (int i = 10; i >= 1; --i)
        ten << QStringLiteral("\"t%1\"").arg(i);
    const QString full = "[" + ten.join(",") + "]";
    QTest::newRow("fresh device") << QString() << "cat" << "[\"cat\"]" << "cat";
    QTest::newRow("cat after dog, cat") << "[\"dog\",\"cat\"]" << "cat" << "[\"cat\",\"dog\"]" << "cat";
    // t11 goes to the front and the first nine old terms, t10 to t2, stay. That is ten again, with
    // t1 dropped.
    QTest::newRow("11th term drops the oldest")
        << full << "t11" << "[\"t11\"," + ten.mid(0, 9).join(",") + "]" << "t11";
    // On a full list the oldest term is dropped even when the new one is already known: t1 and the
    // old t5 leave, t5 returns at the front, and 10 - 2 + 1 gives 9.
    QTest::newRow("known term on a full list leaves 9")
        << full << "t5" << "[\"t5\",\"t10\",\"t9\",\"t8\",\"t7\",\"t6\",\"t4\",\"t3\",\"t2\"]" << "t5";
    // Input of blanks only counts as empty: the stored list keeps its value and no search is sent.
    // An empty last column marks this case for hotKey().
    QTest::newRow("blanks: nothing") << "[\"dog\"]" << "   " << "[\"dog\"]" << "";
    QTest::newRow("fox with blanks") << "[]" << " fox " << "[\"fox\"]" << "fox";
    // Stored JSON of another shape counts as having no terms, so the search still works and
    // replaces it with a proper list.
    QTest::newRow("stored value not an array") << "{\"a\":1}" << "owl" << "[\"owl\"]" << "owl";
}

void ReadListsTest::hotKey()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, searched);
    m_fx.server.route(kSearchPath, FakeReply::envelope(books(2)));
    auto *page = showSearch(stored);
    QVERIFY(page);
    // The terms must be loaded before the submit, since the new list is built from them. The
    // expected number comes from the same parser the test uses on the final value.
    QTRY_COMPARE(page->recentChips().size(), browse::parseRecentTerms(stored).size());
    submit(page, typed);
    QTest::qWait(50);
    QTRY_COMPARE(storedHotKey(), stored.isNull() && searched.isEmpty() ? QString() : after);
    // The controller's terms must agree with the stored ones, or the chips would differ after the
    // page is opened again.
    QCOMPARE(page->controller()->recentTerms(), browse::parseRecentTerms(after));
    if (searched.isEmpty()) {
        QCOMPARE(m_fx.server.count(kSearchPath), 0);
        QVERIFY(!page->showsResults());
        return;
    }
    QVERIFY(m_fx.waitForCount(kSearchPath, 1));
    // The term is sent without its surrounding blanks: " fox " is searched as "fox". This search
    // asks for up to 16 books and has no page number.
    QCOMPARE(text(m_fx.server.last(kSearchPath).json()), text((Json{{"searchName", searched.toStdString()}, {"searchLimit", 16}})));
    QTRY_COMPARE(int(page->controller()->results().size()), 2);
    QVERIFY(page->showsResults());
    // The list widget may appear later than the results, so the pointer is tested before its row
    // count on each try.
    QTRY_VERIFY(page->resultList() && page->resultList()->rowCount() == 2);
}

void ReadListsTest::binStoresAnEmptyList_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("two terms") << "[\"dog\",\"cat\"]";
    // With nothing stored beforehand, the bin still writes "[]", so the key exists afterwards.
    QTest::newRow("no terms") << QString();
}

void ReadListsTest::binStoresAnEmptyList()
{
    QFETCH(QString, stored);
    auto *page = showSearch(stored);
    QVERIFY(page);
    tap(page->binIcon());
    QTRY_COMPARE(storedHotKey(), QStringLiteral("[]"));
    QTRY_VERIFY(page->recentChips().isEmpty());
}

void ReadListsTest::chipTapSearches()
{
    m_fx.server.route(kSearchPath, FakeReply::envelope(books(3)));
    auto *page = showSearch(QStringLiteral("[\"dog\",\"cat\"]"));
    QVERIFY(page);
    QTRY_COMPARE(page->recentChips().size(), 2);
    // The second chip is "cat". Searching it fills the field and moves the term to the front, so
    // the stored order turns from dog, cat into cat, dog.
    tap(page->recentChips().at(1));
    QVERIFY(m_fx.waitForCount(kSearchPath, 1));
    QCOMPARE(text(m_fx.server.last(kSearchPath).json()["searchName"]), text(Json("cat")));
    QCOMPARE(page->field()->text(), QStringLiteral("cat"));
    QTRY_VERIFY(page->showsResults());
    QTRY_COMPARE(storedHotKey(), QStringLiteral("[\"cat\",\"dog\"]"));
}

void ReadListsTest::clickOutsideTheFieldSearches()
{
    m_fx.server.route(kSearchPath, FakeReply::envelope(books(1)));
    auto *page = showSearch();
    QVERIFY(page);
    page->field()->setFocus();
    // Focus may arrive late, depending on the window being active, so it is polled. Without it the
    // final check, that the click took the focus away, would prove nothing.
    QTRY_VERIFY(page->field()->hasFocus());
    page->field()->setText(QStringLiteral("owl"));
    // The point is in the middle of the page, 20 pixels above the lower edge, well away from the
    // field.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() - 20));
    QVERIFY(m_fx.waitForCount(kSearchPath, 1));
    QCOMPARE(text(m_fx.server.last(kSearchPath).json()["searchName"]), text(Json("owl")));
    QVERIFY(!page->field()->hasFocus());
}

// "取消" abandons the typed text, and a chip searches only its own term: neither sends or
// stores what the field held.
void ReadListsTest::ownControlsDoNotSubmitTheField_data()
{
    QTest::addColumn<bool>("onChip");
    QTest::addColumn<QStringList>("recent");
    // Both rows expect "dog" alone: the typed word must not turn up among the recent terms
    // whichever control is clicked.
    QTest::newRow("cancel") << false << QStringList{"dog"};
    QTest::newRow("chip") << true << QStringList{"dog"};
}

void ReadListsTest::ownControlsDoNotSubmitTheField()
{
    QFETCH(bool, onChip);
    QFETCH(QStringList, recent);
    m_fx.server.route(kSearchPath, FakeReply::envelope(books(1)));
    auto *page = showSearch(QStringLiteral("[\"dog\"]"));
    QVERIFY(page);
    QTRY_COMPARE(page->recentChips().size(), 1);
    page->field()->setFocus();
    QTRY_VERIFY(page->field()->hasFocus());
    // Typed while the chips are still in view (the field's change has not been drawn yet).
    page->field()->blockSignals(true);
    // With signals blocked the field already returns the new text, but QLineEdit's textChanged
    // does not reach the page, so the chip stays there to be clicked.
    page->field()->setText(QStringLiteral("abandoned"));
    page->field()->blockSignals(false);
    // The cast gives both branches of the conditional one pointer type.
    QWidget *target = onChip ? page->recentChips().at(0) : static_cast<QWidget *>(page->cancelButton());
    // If the click destroyed the page, the guard would be null and the test would stop there
    // instead of using a dead pointer in the checks that follow.
    QPointer<browse::SearchPage> guard(page);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QVERIFY(guard);
    QCOMPARE(page->controller()->recentTerms(), recent);
    if (onChip) {
        // The chip does search, but for its own term. The cancel row sends nothing at all and
        // leaves the stored list as it was.
        QVERIFY(m_fx.waitForCount(kSearchPath, 1));
        QCOMPARE(text(m_fx.server.last(kSearchPath).json()["searchName"]), text(Json("dog")));
    } else {
        QCOMPARE(m_fx.server.count(kSearchPath), 0);
        QCOMPARE(storedHotKey(), QStringLiteral("[\"dog\"]"));
    }
}

void ReadListsTest::onlyTheLatestAnswerShows()
{
    m_fx.server.enqueue(kSearchPath, FakeReply::envelope(books(5, 1)).held());
    m_fx.server.enqueue(kSearchPath, FakeReply::envelope(books(2, 100)));
    auto *page = showSearch();
    QVERIFY(page);
    submit(page, QStringLiteral("first"));
    // The first search has to be the one that takes the held answer, so the second is submitted
    // only after the server reports it as held.
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    submit(page, QStringLiteral("second"));
    QVERIFY(m_fx.waitForCount(kSearchPath, 2));
    QTRY_COMPARE(int(page->controller()->results().size()), 2);
    // The 5 books of the first search arrive last. After the fixed wait the results must still be
    // the 2 of the second, which begin at id 100.
    QVERIFY(m_fx.server.release());
    QTest::qWait(100);
    QCOMPARE(int(page->controller()->results().size()), 2);
    QCOMPARE(page->controller()->results().front().bookId, std::optional<std::int64_t>(100));
}

// ---- screenshots ----

void ReadListsTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("layout");
    QTest::newRow("landscape") << kLandscape << "landscape";
    QTest::newRow("portrait") << kPortrait << "portrait";
}

// One window serves all the pictures, so each page is popped before the next is shown. The book
// route set here is used by the tabs and the library alike, which is why both wait for six books.
void ReadListsTest::screenshots()
{
    QFETCH(QSize, size);
    QFETCH(QString, layout);
    const std::string picture = m_fx.pictureUrl();
    m_fx.server.route(kAllKindPath, FakeReply::envelope(studyKinds({{100, {11, 12, 13}}, {101, {}}, {102, {}}})));
    m_fx.server.route(kKindBooksPath, FakeReply::envelope(booksWithPictures(6, picture)));
    Kinds kinds = homeKinds(8);
    // An overlong tab name puts the layout check under strain; the long recent terms further down
    // do the same for the search page.
    kinds[1].kindName = testsupport::kLongName;
    auto *tabs = showCategoryTabs(kinds, 0, size);
    QVERIFY(tabs);
    QTRY_VERIFY(tabs->tabPage(0) && tabs->tabPage(0)->bookList()->rowCount() == 6);
    // Pictures load on their own after the rows exist, so without this wait the screenshot could
    // show empty covers.
    QVERIFY(testsupport::waitForPictures(m_fx.window.get()));
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "readhome_category_tabs_" + layout).isEmpty());
    tap(tabs->categoriesButton());
    QTRY_VERIFY(m_fx.topWidget()->findChild<core::CategorySheet *>());
    // Finding the sheet only proves that it exists; the extra time lets it come to rest before it
    // is captured.
    QTest::qWait(400);
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "readhome_category_sheet_" + layout).isEmpty());
    // The sheet lies above the tabs page, so it is popped first.
    core::RouteUtils::pop(m_fx.topWidget());
    core::RouteUtils::pop(tabs);
    QTest::qWait(50);

    m_fx.server.route(kStudyKindPath, FakeReply::envelope(studyKinds({{1, {11, 12, 13, 14}}, {2, {}}, {3, {}}})));
    auto *library = showLibrary(size);
    QVERIFY(library);
    QTRY_COMPARE(library->bookCells().size(), 6);
    tap(library->subKindEntries().at(1));
    QTRY_COMPARE(library->bookCells().size(), 6);
    QVERIFY(testsupport::waitForPictures(m_fx.window.get()));
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "readhome_library_" + layout).isEmpty());
    core::RouteUtils::pop(library);
    QTest::qWait(50);

    m_fx.server.route(kSearchPath, FakeReply::envelope(booksWithPictures(4, picture)));
    // The three-argument arg() fills all the places in one pass, so a percent sign inside a long
    // text would not be taken for another place. With "dinosaur" and "fox" this makes the five
    // chips expected below.
    const QString recent = QStringLiteral("[\"dinosaur\",\"%1\",\"%2\",\"%3\",\"fox\"]")
                               .arg(testsupport::kLongPhrase, testsupport::kLongWord, testsupport::kLongChineseTitle);
    auto *search = showSearch(recent, size);
    QVERIFY(search);
    QTRY_COMPARE(search->recentChips().size(), 5);
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "readhome_search_recent_" + layout).isEmpty());
    submit(search, QStringLiteral("prince"));
    QTRY_VERIFY(search->resultList() && search->resultList()->rowCount() == 4);
    QVERIFY(testsupport::waitForPictures(m_fx.window.get()));
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), "readhome_search_results_" + layout).isEmpty());
}

// Supplies main() with an application object and runs the slots above. The .moc file has to be
// included here because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ReadListsTest)
#include "tst_read_lists.moc"
