// The recently read tabs against the loopback server: only the tab in view requests, the
// collect signal reloads it and marks the other, a logout during a held request leaves the
// list empty, filtered book rows still page on the raw count, short article pages end the
// list, a failed next page keeps the page number, and a next page adds its rows to the
// rows shown.
#include "BookshelfTestSupport.h"

#include "core/base/RefreshController.h"
#include "page/bookshelf/BookShelfLastReadTabPage.h"
#include "common/controller/BookController.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/book_info_list_widget/BookInfoListWidget.h"

#include <algorithm>

#include "FailureTable.h"
#include "ListPull.h"

#include <QLabel>

using namespace bookshelf;
using shelftest::FakeReply;
using shelftest::Json;

class LastReadTabsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<shelftest::World> m_world;
    std::unique_ptr<BookShelfLastReadTabPage> m_articles;
    std::unique_ptr<BookShelfLastReadTabPage> m_books;

    void makeTabs(bool booksActive = false)
    {
        m_articles = std::make_unique<BookShelfLastReadTabPage>(kSourceArticles, !booksActive);
        m_books = std::make_unique<BookShelfLastReadTabPage>(kSourceBooks, booksActive);
        m_articles->resize(600, 400);
        m_books->resize(600, 400);
    }
    int count(const QString &path) const { return m_world->server->count(path); }

private slots:
    void init()
    {
        m_world = std::make_unique<shelftest::World>();
        m_world->server->route(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(1, 3)));
        m_world->server->route(shelftest::kLastReadDays, FakeReply::envelope(shelftest::dayGroups(1, 3)));
    }
    void cleanup()
    {
        m_articles.reset();
        m_books.reset();
        m_world.reset();
    }

    void onlyTheTabInViewRequestsAndCollectMarksTheOther()
    {
        makeTabs();
        m_world->logIn();
        QTRY_COMPARE(m_articles->articleDays().size(), std::size_t(3));
        QCOMPARE(count(shelftest::kLastRead), 0);
        QVERIFY(m_books->pendingRefresh());

        // A collect change reloads the tab in view from page 1 and marks the other.
        reader::BookController::to()->collectSignal = reader::BookController::to()->collectSignal.value() + 1;
        QTRY_COMPARE(count(shelftest::kLastReadDays), 2);
        QCOMPARE(m_world->server->last(shelftest::kLastReadDays).json()["pageNo"].get<int>(), 1);
        QCOMPARE(count(shelftest::kLastRead), 0);
        QVERIFY(m_books->pendingRefresh());

        // Coming into view, the marked tab loads; leaving it asks for nothing more.
        m_articles->setActive(false);
        m_books->setActive(true);
        QTRY_COMPARE(m_books->books().size(), std::size_t(3));
        QCOMPARE(count(shelftest::kLastRead), 1);
        QCOMPARE(count(shelftest::kLastReadDays), 2);
    }

    void logoutDuringAHeldRequestLeavesTheListEmpty()
    {
        makeTabs();
        m_world->server->enqueue(shelftest::kLastReadDays, FakeReply::envelope(shelftest::dayGroups(1, 5)).held());
        m_world->logIn();
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        m_world->logOut();
        QVERIFY(m_world->server->release());
        QTest::qWait(150);
        QVERIFY(m_articles->articleDays().empty());
        QVERIFY(!m_articles->isLoading());
        QVERIFY(m_articles->findChild<core::EmptyPage *>());
        // The next login loads afresh.
        m_world->logIn();
        QTRY_COMPARE(m_articles->articleDays().size(), std::size_t(3));
    }

    void aFailedFirstPageShowsTheFailure_data() { testsupport::addFailureRows(); }
    // A first page that failed is never "暂无阅读记录": the tab says what failed, and its retry
    // loads the books.
    void aFailedFirstPageShowsTheFailure()
    {
        QFETCH(testsupport::FailureKind, failure);
        testsupport::failFirstRequest(*m_world->server, shelftest::kLastRead, failure);
        makeTabs(true);
        m_books->show();
        m_world->logIn();
        BookShelfLastReadTabPage *tab = m_books.get();
        testsupport::FailureLookProbe probe;
        probe.failureView = [tab]() { return failurecheck::shownFailure(tab); };
        probe.showsEmpty = [tab]() { return failurecheck::showsText(tab, kNoReadRecordText); };
        probe.showsContent = [tab]() { return tab->books().size() == 3; };
        probe.retry = [&probe]() { QVERIFY(testsupport::clickRetry(probe.failureView())); };
        testsupport::checkFailureThenRetry(failure, probe);
    }

    // The failure lies in the pull-to-refresh list: a wheel on it asks again.
    void aFailedFirstPageIsWheeledAgain()
    {
        testsupport::failFirstRequest(*m_world->server, shelftest::kLastReadDays, testsupport::FailureKind::http500);
        makeTabs();
        m_articles->show();
        m_world->logIn();
        QTRY_VERIFY(failurecheck::shownFailure(m_articles.get()));
        QTRY_VERIFY(!m_articles->isLoading());
        testsupport::turnWheel(m_articles->refreshWidget()->child());
        QTRY_COMPARE(m_articles->articleDays().size(), std::size_t(3));
        QCOMPARE(count(shelftest::kLastReadDays), 2);
        QVERIFY(!failurecheck::shownFailure(m_articles.get()));
    }

    void filteredBookRowsStillPageOnTheRawCount()
    {
        // 16 rows of which 6 are another type: 10 listed, and a further page is offered.
        Json rows = shelftest::bookRows(1, 10, 1);
        for (const auto &row : shelftest::bookRows(100, 6, 2))
            rows.push_back(row);
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(rows));
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(200, 4)));
        makeTabs(true);
        m_world->logIn();
        QTRY_COMPARE(m_books->books().size(), std::size_t(10));
        QTRY_VERIFY(!m_books->isLoading());
        QVERIFY(m_books->hasMore());
        m_books->_loadMoreBooks();
        QTRY_COMPARE(m_books->books().size(), std::size_t(14));
        QCOMPARE(m_books->pageNo(), 2);
        QVERIFY(!m_books->hasMore());
        QVERIFY(m_books->refreshController()->noMoreData());
    }

    void articleDayGroupsEndTheList_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("15 end") << 15 << false;
        QTest::newRow("16 go on") << 16 << true;
    }
    void articleDayGroupsEndTheList()
    {
        QFETCH(int, groups);
        QFETCH(bool, hasMore);
        m_world->server->route(shelftest::kLastReadDays, FakeReply::envelope(shelftest::dayGroups(1, groups)));
        makeTabs();
        m_world->logIn();
        QTRY_COMPARE(m_articles->articleDays().size(), std::size_t(groups));
        QTRY_VERIFY(!m_articles->isLoading());
        QCOMPARE(m_articles->hasMore(), hasMore);
    }

    void aFailedNextPageKeepsThePageNumber()
    {
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(1, 16)));
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::withStatus(500));
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(17, 2)));
        makeTabs(true);
        m_world->logIn();
        QTRY_COMPARE(m_books->books().size(), std::size_t(16));
        QTRY_VERIFY(!m_books->isLoading());
        m_books->_loadMoreBooks();
        QTRY_VERIFY(!m_books->isLoading());
        QCOMPARE(m_books->pageNo(), 1);
        QCOMPARE(m_books->books().size(), std::size_t(16));
        QVERIFY(m_books->hasMore());
        QVERIFY(m_books->refreshController()->lastLoadFailed()); // the footer shows the failure
        // The next pull-up asks for the same page again.
        m_books->_loadMoreBooks();
        QTRY_COMPARE(m_books->books().size(), std::size_t(18));
        QCOMPARE(m_world->server->last(shelftest::kLastRead).json()["pageNo"].get<int>(), 2);
        QCOMPARE(m_books->pageNo(), 2);
    }

    // A next page adds its rows after the rows shown, which stay as they are; in two columns a
    // page of odd length leaves the next page to fill the half-empty row. A refresh starts over.
    void aNextPageAddsItsRowsAfterTheRowsShown()
    {
        const auto rowsInReadingOrder = [this]() {
            auto rows = m_books->findChildren<browse::BookInfoListWidget *>();
            std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) {
                return a->pos().y() < b->pos().y() || (a->pos().y() == b->pos().y() && a->pos().x() < b->pos().x());
            });
            QList<qint64> ids;
            for (auto *row : rows)
                ids << row->bookShelf().bookId.value_or(0);
            return ids;
        };
        const auto ids = [](int first, int count) {
            QList<qint64> list;
            for (int i = 0; i < count; ++i)
                list << first + i;
            return list;
        };
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(1, 16)));
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(17, 16)));
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(33, 3)));
        m_world->server->enqueue(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(50, 2)));
        m_world->resize(shelftest::kLandscape);
        makeTabs(true);
        m_books->resize(700, 400);
        m_books->show();
        m_world->logIn();
        QTRY_COMPARE(m_books->books().size(), std::size_t(16));
        QTRY_VERIFY(!m_books->isLoading());
        QPointer<browse::BookInfoListWidget> first = m_books->findChildren<browse::BookInfoListWidget *>().value(0);
        QVERIFY(first);
        m_books->_loadMoreBooks();
        QTRY_COMPARE(m_books->books().size(), std::size_t(32));
        QTRY_VERIFY(!m_books->isLoading());
        m_books->_loadMoreBooks();
        QTRY_COMPARE(m_books->books().size(), std::size_t(35));
        QTRY_COMPARE(rowsInReadingOrder(), ids(1, 35));
        QVERIFY(first); // built once, kept through both pages
        // The refresh's answer replaces the list.
        m_books->_refreshBooks();
        QTRY_COMPARE(m_books->books().size(), std::size_t(2));
        QTRY_COMPARE(rowsInReadingOrder(), ids(50, 2));
    }

    // Turning the window lays the books out again: side by side in a window wider than tall, one
    // under the other in a window taller than wide.
    void bookGridFollowsTheWindowTurning()
    {
        const auto sideBySide = [this]() {
            auto rows = m_books->findChildren<browse::BookInfoListWidget *>();
            if (rows.size() != 3)
                return -1;
            std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->pos().y() < b->pos().y()
                                                                                     || (a->pos().y() == b->pos().y() && a->pos().x() < b->pos().x()); });
            return rows[0]->pos().y() == rows[1]->pos().y() ? 2 : 1;
        };
        m_world->resize(shelftest::kLandscape);
        makeTabs(true);
        m_books->show();
        m_world->logIn();
        QTRY_COMPARE(m_books->books().size(), std::size_t(3));
        QTRY_COMPARE(sideBySide(), 2);
        m_world->resize(shelftest::kPortrait);
        m_books->resize(360, 700);
        QTRY_COMPARE(sideBySide(), 1);
        m_world->resize(shelftest::kLandscape);
        m_books->resize(700, 400);
        QTRY_COMPARE(sideBySide(), 2);
        QCOMPARE(count(shelftest::kLastRead), 1); // laid out again, not asked again
    }
};

QTEST_MAIN(LastReadTabsTest)
#include "tst_last_read_tabs.moc"
