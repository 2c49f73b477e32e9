// The plan word-book chooser against the loopback server: the first type and highlighted
// book from the arguments, paging by 16, type tabs (also while a request runs), choosing a
// book, a missing type, and the one- or two-column layout.
#include "WordPlanTestSupport.h"

#include "page/word/word_study_plan/book_list/BookListRoute.h"
#include "page/word/word_study_plan/widget/BookCoverImage.h"
#include "widget/SmartRefreshWidget.h"

#include <QLabel>

using namespace notebook;
using plantest::FakeReply;
using plantest::Json;

namespace {

// The handler in serve() matches requests against these paths, and the tests count and read back
// requests by the same constants. A path that matches none of them is answered with 404.
const QString kTypes = QStringLiteral("/homePlan/specialBookTypeList");
const QString kBooks = QStringLiteral("/homePlan/specialBookList");
const QString kChoose = QStringLiteral("/homePlan/choicePlanBook");

// The tests click tabs by position in this array: tab 0 is type 1, tab 1 is type 3 and tab 2 is
// type 5.
Json types()
{
    return Json::array({Json{{"typeId", 1}, {"typeName", "小学"}}, Json{{"typeId", 3}, {"typeName", "初中"}},
                        Json{{"typeId", 5}, {"typeName", "高中"}}});
}

const QString kCoverPath = QStringLiteral("/pictures/word-book.png");

// `count` books of a type, ids type*100 + offset ..., each with the cover at `cover`; the
// type's first book has the longest names.
Json books(int typeId, int first, int count, const QString &cover)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // `first` is the offset of the page within the type, not an id. Type 3 with offset 0 puts
        // book 305 at index 5, and with offset 16 its ids start at 316.
        const int id = typeId * 100 + first + i;
        const bool longNames = first + i == 0;
        list.push_back(Json{{"bookId", id},
                            {"bookName", longNames ? testsupport::kLongChineseTitle.toStdString()
                                                   : QStringLiteral("核心词汇 %1").arg(id).toStdString()},
                            {"bookTypeName", longNames ? testsupport::kLongName.toStdString() : "必备词汇"},
                            {"bookWordsNum", longNames ? 123456 : 1600},
                            {"bookCover", cover.toStdString()}});
    }
    return list;
}

// The page takes its arguments as a list holding one map. The defaults, type 3 and book 305, are
// neither the first tab nor the first card, so a page that ignored them would fail the opening
// test.
QVariantList arguments(QVariantMap first = {{"typeId", 3}, {"bookId", 305}})
{
    return {first};
}

} // namespace

// The members below steer the server's answers. The handler reads them when a request arrives, so
// a test can change a size or a flag halfway and the next request sees it. Held replies let a test
// look at the page between two answers, or make an old answer arrive after a newer one.
class PlanBookChooserTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<plantest::World> m_world;
    QMap<int, int> m_sizes; // books per type
    // Each entry holds back one book page of that type and is then used up, while m_holdTypeList
    // holds type list replies for as long as it is set.
    QList<int> m_holdTypes;
    bool m_holdTypeList = false;
    bool m_chooseFails = false;

    void serve()
    {
        m_world->server->setHandler([this](const testsupport::RecordedRequest &request) -> FakeReply {
            if (request.path == kTypes) {
                FakeReply reply = FakeReply::envelope(types());
                if (m_holdTypeList)
                    reply.held();
                return reply;
            }
            if (request.path == kBooks) {
                const int type = request.json()["typeId"].get<int>();
                const int page = request.json()["pageNo"].get<int>();
                // A type without an entry has 20 books: page 1 brings 16 and page 2 brings 4. An
                // entry of 0 gives an empty list with a total of 0, and the max() below does the
                // same for a page past the end.
                const int total = m_sizes.value(type, 20);
                const int first = (page - 1) * 16;
                FakeReply reply = FakeReply::envelope(
                    Json{{"dataBeans", books(type, first, std::max(0, std::min(16, total - first)), m_world->server->url(kCoverPath).toString())},
                         {"totalSize", total}});
                if (m_holdTypes.contains(type)) {
                    // Removing the entry first makes the hold apply once, so a later request for
                    // the same type is answered straight away.
                    m_holdTypes.removeOne(type);
                    reply.held();
                }
                return reply;
            }
            if (request.path == kCoverPath)
                return FakeReply::withStatus(200, testsupport::fixturePng(QColor(0x3E, 0xA7, 0x6A), QSize(120, 160)), "image/png");
            if (request.path == kChoose)
                return m_chooseFails ? FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("选择失败"))
                                     : FakeReply::envelope(Json("1"));
            return FakeReply::withStatus(404);
        });
    }

    // Waits up to 3 seconds for the load state to leave loading and returns the view either way,
    // so tests with a held reply can go on. Callers check the pointer and the state themselves.
    BookListView *openPage(const QVariantList &args = arguments())
    {
        auto *view = m_world->open<BookListView>(BookListRoute::kName, args);
        if (view)
            (void)QTest::qWaitFor([view]() { return view->controller()->loadState() != core::LoadState::loading; }, 3000);
        return view;
    }
    // Keeps the order of the controller's list; a book without an id shows up as -1, which no
    // served book has.
    static std::vector<qint64> shownIds(BookListView *view)
    {
        std::vector<qint64> ids;
        for (const auto &book : view->controller()->bookList())
            ids.push_back(book.bookId.value_or(-1));
        return ids;
    }
    bool onChooser() const { return m_world->navigator->topRoute()->name() == BookListRoute::kName; }

private slots:
    void init()
    {
        // The world comes before serve(), which installs the handler on the world's server.
        m_world = std::make_unique<plantest::World>();
        m_sizes.clear();
        m_holdTypes.clear();
        m_holdTypeList = false;
        m_chooseFails = false;
        serve();
    }
    // The old world has to go before init() builds the next one. Its destructor clears the login
    // probe, and an assignment over a living world would run that destructor after the new
    // constructor had set its own probe.
    void cleanup() { m_world.reset(); }

    void opensOnTheGivenTypeWithTheCurrentBook()
    {
        m_holdTypeList = true;
        // With both the type list and type 3's first page held, the opening stops twice, and the
        // test can check the content at each stop.
        m_holdTypes << 3;
        auto *view = openPage();
        QVERIFY(view);
        // Until the types arrive: the empty view; then blank until the first page.
        QCOMPARE(view->content(), BookListView::Content::empty);
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QVERIFY(m_world->server->release());
        // This held reply is the book page, which is requested after the type list has been
        // released.
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QCOMPARE(view->content(), BookListView::Content::blank);
        QCOMPARE(view->typeTabs().size(), 3);
        QVERIFY(view->typeTabs().at(1)->property("selectedTab").toBool());
        // Comparing the dumped bodies checks the whole request, so a missing or additional field
        // fails as well.
        QCOMPARE(m_world->server->last(kBooks).json().dump(), Json({{"typeId", 3}, {"pageNo", 1}, {"pageSize", 16}}).dump());
        QVERIFY(m_world->server->release());
        QTRY_COMPARE(view->content(), BookListView::Content::books);
        QCOMPARE(int(shownIds(view).size()), 16);
        // pageNo is the page to ask for next, so it is already 2 once page 1 has been taken in.
        QCOMPARE(view->controller()->pageNo(), 2);
        QVERIFY(view->controller()->morePages());
        // Book 305 is the current plan book.
        int highlighted = 0;
        for (QWidget *card : view->bookCards())
            highlighted += card->property("currentBook").toBool() ? 1 : 0;
        QCOMPARE(highlighted, 1);
        QVERIFY(view->bookCards().at(5)->property("currentBook").toBool());
        QCOMPARE(view->columns(), 2);
        m_world->snapshot(QStringLiteral("wordplan_book_chooser_landscape"));
    }

    void pagesOf16()
    {
        // 31 books make a full page of 16 and a short one of 15, and the short page is what ends
        // the paging.
        m_sizes[3] = 31;
        auto *view = openPage();
        QVERIFY(view);
        QTRY_COMPARE(int(shownIds(view).size()), 16);
        auto *c = view->controller();
        c->loadMoreData();
        QTRY_COMPARE(int(shownIds(view).size()), 31);
        QCOMPARE(m_world->server->last(kBooks).json()["pageNo"].get<int>(), 2);
        // 15 books: no more data.
        QVERIFY(!c->morePages());
        QVERIFY(c->getCategoryRefreshController()->noMoreData());
        // A request that must not happen cannot be waited for, so the count is taken before the
        // call and compared after 100 ms.
        const int asked = m_world->server->count(kBooks);
        c->loadMoreData();
        QTest::qWait(100);
        QCOMPARE(m_world->server->count(kBooks), asked);
        QVERIFY(c->getCategoryRefreshController()->noMoreData());
    }

    void aRefreshWithAnEmptyFirstPageKeepsTheBooks()
    {
        auto *view = openPage();
        QVERIFY(view);
        QTRY_COMPARE(int(shownIds(view).size()), 16);
        // The size changes after the first page is shown, so the refresh gets an empty list for
        // the same type.
        m_sizes[3] = 0;
        view->controller()->refreshData();
        // The count only proves that the server got the request. The wait after it gives the empty
        // answer time to reach the page before the list is checked.
        QTRY_COMPARE(m_world->server->count(kBooks), 2);
        QTest::qWait(100);
        QCOMPARE(int(shownIds(view).size()), 16);
    }

    void typeTabs()
    {
        m_sizes[5] = 0;
        auto *view = openPage();
        QVERIFY(view);
        QTRY_COMPARE(int(shownIds(view).size()), 16);
        // The selected tab again: nothing.
        QTest::mouseClick(view->typeTabs().at(1), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(m_world->server->count(kBooks), 1);
        // A type with no books: the empty view.
        QTest::mouseClick(view->typeTabs().at(2), Qt::LeftButton);
        // Two requests in total: the opening page of type 3 and this one for type 5.
        QTRY_COMPARE(m_world->server->count(kBooks), 2);
        QCOMPARE(m_world->server->last(kBooks).json().dump(), Json({{"typeId", 5}, {"pageNo", 1}, {"pageSize", 16}}).dump());
        QTRY_COMPARE(view->content(), BookListView::Content::empty);
        QVERIFY(view->typeTabs().at(2)->property("selectedTab").toBool());
    }

    void aTabSwitchWhileARequestRunsDropsTheOldAnswer()
    {
        // Type 3's page is held but type 1's is not, so after the tab switch the newer request is
        // answered first.
        m_holdTypes << 3;
        auto *view = openPage();
        QVERIFY(view);
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QTRY_COMPARE(view->typeTabs().size(), 3);
        QTest::mouseClick(view->typeTabs().at(0), Qt::LeftButton);
        QTRY_COMPARE(int(shownIds(view).size()), 16);
        QCOMPARE(shownIds(view).front(), qint64(100));
        QVERIFY(m_world->server->release()); // type 3's page arrives late
        QTest::qWait(200);
        QCOMPARE(shownIds(view).front(), qint64(100));
        // The late answer must leave the paging state alone too: page 2 of type 1 is still next,
        // and the controller does not stay busy.
        QCOMPARE(view->controller()->pageNo(), 2);
        QVERIFY(!view->controller()->busy());
        QVERIFY(!view->controller()->firstPage());
    }

    void choosingABook_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    // Both rows expect the same end: the chooser closes and its result settles, whether the server
    // accepts the book or refuses it.
    void choosingABook()
    {
        QFETCH(bool, fails);
        m_chooseFails = fails;
        auto *view = openPage();
        QVERIFY(view);
        QTRY_COMPARE(int(shownIds(view).size()), 16);
        auto *c = view->controller();
        // The current plan book does nothing.
        QTest::mouseClick(view->bookCards().at(5), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(m_world->server->count(kChoose), 0);
        QVERIFY(onChooser());
        // The second click and the direct tap on book 304 come while the first choice is still
        // under way. One request with book 303, the card at index 3, shows that the later two were
        // ignored.
        QTest::mouseClick(view->bookCards().at(3), Qt::LeftButton);
        QTest::mouseClick(view->bookCards().at(3), Qt::LeftButton);
        c->onTapBook(c->bookList()[4]);
        QTRY_VERIFY(!onChooser());
        QCOMPARE(m_world->server->count(kChoose), 1);
        QCOMPARE(m_world->server->last(kChoose).json().dump(), Json({{"bookId", 303}}).dump());
        QTRY_VERIFY(m_world->lastResult.isSettled());
    }

    void aMissingTypeIsAnError_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("no typeId") << arguments({{"bookId", 305}});
        QTest::newRow("text typeId") << arguments({{"typeId", "3"}});
        QTest::newRow("no arguments") << QVariantList();
    }
    void aMissingTypeIsAnError()
    {
        QFETCH(QVariantList, args);
        auto *view = openPage(args);
        QVERIFY(view);
        QTRY_COMPARE(view->controller()->loadState(), core::LoadState::error);
        QCOMPARE(view->controller()->errorMessage(), core::kNetworkFailedText);
        // No type list request at all means the arguments are checked before anything is sent. The
        // text "3" is refused like a missing value, not converted to a number.
        QCOMPARE(m_world->server->count(kTypes), 0);
    }

    void oneColumnInATallWindow()
    {
        // The window is already tall when the page opens, so the single column comes from the
        // first layout and not from a resize.
        m_world->resize(plantest::kPortrait);
        auto *view = openPage(arguments({{"typeId", 3}, {"bookId", 302}}));
        QVERIFY(view);
        QTRY_COMPARE(view->content(), BookListView::Content::books);
        QCOMPARE(view->columns(), 1);
        m_world->snapshot(QStringLiteral("wordplan_book_chooser_portrait"));
    }
};

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// below it.
QTEST_MAIN(PlanBookChooserTest)
#include "tst_plan_book_chooser.moc"
