// The book row: what it shows of a book, and how "取消收藏" follows the server's answer.

#include "ArticleHomeTestSupport.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"

#include "page/read/book/info/BookInfoController.h"
#include "page/read/book/info/BookInfoPage.h"
#include "widget/TextViews.h"
#include "widget/book_info_list_widget/BookInfoListWidget.h"
#include "widget/list_row/ListRowParts.h"

#include <QScrollArea>

using namespace articletest;
using browse::BookInfoListWidget;
using net::book_shelf::BookShelf;

namespace {

const QString kCancelPath = QStringLiteral("/user-collect-info/cancelCollectBook");

BookShelf bookOf(const Json &json) { return BookShelf::fromJson(json); }

// Each entry of extra replaces the field of that name or adds it. A nullptr stays in the object as
// a JSON null, which is how the tests give the row a book that lacks a value.
Json bookJson(const Json &extra = Json::object())
{
    Json book = {{"bookId", 7},         {"bookName", "The Little Prince"},
                 {"bookUrl", ""},        {"startNums", 3},
                 {"wordNum", 1200},      {"clickNum", 45},
                 {"collectNum", 6},      {"bookDesc", "A pilot meets a little prince who fell from an asteroid."},
                 {"bookTagList", {"童话", "经典"}}, {"collectStatus", 1}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        book[it.key()] = it.value();
    return book;
}

} // namespace

class BookRowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void shows_data();
    void shows();
    void cancelFollowsTheAnswer_data();
    void cancelFollowsTheAnswer();
    void cancelNeedsALoginAndAnId();
    void tapOpensTheDetailPage();
    void snapshots_data();
    void snapshots();
    void tagsThatDoNotFitAreLeftOutWhole_data();
    void tagsThatDoNotFitAreLeftOutWhole();

private:
    testsupport::FakeHttpServer m_server;
};

void BookRowTest::shows_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("button");
    QTest::addColumn<int>("stars");
    QTest::addColumn<QStringList>("counts");

    QTest::newRow("collected") << "{}" << true << 3 << QStringList{"1200", "45", "6"};
    QTest::newRow("not collected") << R"({"collectStatus": 0})" << false << 3 << QStringList{"1200", "45", "6"};
    QTest::newRow("collect state absent") << R"({"collectStatus": null})" << false << 3
                                          << QStringList{"1200", "45", "6"};
    // Null numbers fall back to no stars and "0" counts, and a null collectStatus hides the button
    // just as 0 does.
    QTest::newRow("nothing but an id") << R"({"startNums": null, "wordNum": null, "clickNum": null,
        "collectNum": null, "collectStatus": null, "bookName": null})" << false << 0 << QStringList{"0", "0", "0"};
    // The stars stop at five, so 9 is shown as 5.
    QTest::newRow("more stars than five") << R"({"startNums": 9})" << true << 5 << QStringList{"1200", "45", "6"};
}

void BookRowTest::shows()
{
    QFETCH(QString, extra);
    ArticleFixture fixture(m_server);
    BookInfoListWidget row(bookOf(bookJson(Json::parse(extra.toStdString()))));
    QTEST(row.showsCancelButton(), "button");
    // The row's own answer is checked against its widget tree, so the flag cannot report a button
    // that does not exist, or miss one that does.
    QCOMPARE(row.findChild<QPushButton *>(QStringLiteral("cancelCollectButton")) != nullptr, row.showsCancelButton());
    QTEST(row.shownStars(), "stars");
    QTEST(row.shownCounts(), "counts");
    // An empty cover address shows the placeholder picture and asks the network for nothing.
    QVERIFY(row.findChild<QWidget *>(QStringLiteral("bookPlaceholderCover")));
    // A stray request gets 20 ms to show up; the count then covers every path, not just that of a
    // cover.
    QTest::qWait(20);
    QCOMPARE(m_server.requests().size(), 0);
}

void BookRowTest::cancelFollowsTheAnswer_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("toast");

    QTest::newRow("accepted") << FakeReply::envelope(true) << true << "已取消收藏";
    // The server can answer without an error and still say no: false in the envelope counts as a
    // refusal and brings the general failure text. With the 500 envelope below, the toast is the
    // server's own message instead.
    QTest::newRow("refused") << FakeReply::envelope(false) << false << "取消收藏失败";
    QTest::newRow("server error") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("系统繁忙"))
                                  << false << "系统繁忙";
}

void BookRowTest::cancelFollowsTheAnswer()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, cancelled);
    ArticleFixture fixture(m_server);
    // The reply is held back so that the time between request and answer can be examined;
    // release() lets it go.
    m_server.route(kCancelPath, reply.held());
    QList<QPair<qint64, bool>> told;
    auto *row = new BookInfoListWidget(bookOf(bookJson()), [&told](qint64 id, bool collected) { told.append({id, collected}); });
    fixture.navigator->pushPage(row);
    fixture.window->show();
    QTest::qWait(10);

    // This call only brings up the question; the request follows once "确认" has been pressed.
    row->cancelCollect();
    QTest::qWait(10);
    QVERIFY(fixture.pressButton(QStringLiteral("确认")));
    QVERIFY(m_server.waitForRequests(1));
    QCOMPARE(text(m_server.last(kCancelPath).json()), QStringLiteral("{\"bookId\":7}"));
    // Nothing changes before the server has answered.
    QVERIFY(row->showsCancelButton());
    QVERIFY(told.isEmpty());
    QVERIFY(m_server.release());

    // The cancelling state ends with the answer, whatever it says, so accepted, refused and failed
    // cancels can all be awaited here.
    QTRY_VERIFY(!row->isCancelling());
    QTest::qWait(10);
    QCOMPARE(row->showsCancelButton(), !cancelled);
    // -1 stands for an absent status and matches neither outcome: an accepted cancel has to write
    // 0, and the other two have to leave the 1 in place.
    QCOMPARE(row->bookShelf().collectStatus.value_or(-1), cancelled ? 0 : 1);
    // The owner hears of an accepted cancel once, as {7, false}, meaning book 7 is no longer
    // collected. A refusal or an error tells it nothing.
    const QList<QPair<qint64, bool>> expected =
        cancelled ? QList<QPair<qint64, bool>>{{7, false}} : QList<QPair<qint64, bool>>{};
    QCOMPARE(told, expected);
    // value(0) gives an empty string when no toast came, so the comparison fails instead of
    // reading past the end of the list.
    QTEST(fixture.toasts.value(0), "toast");
}

void BookRowTest::cancelNeedsALoginAndAnId()
{
    ArticleFixture fixture(m_server);
    m_server.route(kCancelPath, FakeReply::envelope(true));
    fixture.loggedIn = false;
    auto *row = new BookInfoListWidget(bookOf(bookJson()));
    fixture.navigator->pushPage(row);
    const int shown = fixture.navigator->depth();
    row->cancelCollect();
    QTest::qWait(10);
    QCOMPARE(fixture.navigator->depth(), shown + 1); // the login prompt
    // No confirm button can be found, because the login is asked for before the cancel question
    // comes up.
    QVERIFY(!fixture.pressButton(QStringLiteral("确认")));
    QVERIFY(row->showsCancelButton());

    fixture.loggedIn = true;
    // The login is in place now, so the missing id alone has to stop both calls: no question, no
    // detail page, and no request although the server would accept one.
    auto *withoutId = new BookInfoListWidget(bookOf(bookJson({{"bookId", nullptr}})));
    fixture.navigator->pushPage(withoutId);
    const int depth = fixture.navigator->depth();
    withoutId->cancelCollect();
    withoutId->openDetail();
    QTest::qWait(20);
    QCOMPARE(fixture.navigator->depth(), depth);
    QCOMPARE(m_server.count(kCancelPath), 0);
}

void BookRowTest::tapOpensTheDetailPage()
{
    ArticleFixture fixture(m_server);
    // Whatever the detail page asks for gets a 404. That is enough here, since only the page's
    // type and its book id are checked.
    m_server.setDefaultReply(FakeReply::withStatus(404));
    auto *row = new BookInfoListWidget(bookOf(bookJson()));
    fixture.navigator->pushPage(row);
    fixture.window->show();
    QTest::qWait(10);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(5, 5));
    // Opened by its route name, for the row's book.
    QTRY_VERIFY(qobject_cast<reader::BookInfoPage *>(fixture.top()));
    QCOMPARE(qobject_cast<reader::BookInfoPage *>(fixture.top())->controller()->bookId(), qint64(7));
}

void BookRowTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void BookRowTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(0);
    column->addWidget(new BookInfoListWidget(bookOf(bookJson())));
    // The opposite of the plain row above: not collected, so without the button, a name too long
    // for one line, a single tag and a short description.
    column->addWidget(new BookInfoListWidget(bookOf(bookJson(
        {{"collectStatus", 0}, {"bookName", "Charlotte's Web: a very long book name that will not fit on one line"},
         {"bookTagList", {"动物"}}, {"bookDesc", "短简介"}}))));
    column->addWidget(new BookInfoListWidget(bookOf(bookJson({{"bookTagList", Json::array()}, {"startNums", 5}}))));
    column->addStretch();
    // Room for three rows at 160 each plus 40, which makes 520; the stretch takes up what the rows
    // leave over.
    page.resize(layout.window.width(), 3 * 160 + 40);
    page.show();
    QTest::qWait(20);
    testsupport::snapshotAndCheck(&page, QStringLiteral("articlehome_book_rows_%1").arg(layout.name));
}

void BookRowTest::tagsThatDoNotFitAreLeftOutWhole_data()
{
    QTest::addColumn<Layout>("layout");
    // These two rows use a narrow and a wide window of their own, because the width left beside
    // the button decides how many tags fit.
    QTest::newRow("phone") << Layout{QStringLiteral("phone"), QSize(390, 844), QSizeF(390, 844)};
    QTest::newRow("tablet") << Layout{QStringLiteral("tablet"), QSize(1280, 800), QSizeF(1280, 800)};
}

// A collected book with three tags beside "取消收藏": the tags that fit are drawn whole, the
// rest left out, and the button stays inside its row.
void BookRowTest::tagsThatDoNotFitAreLeftOutWhole()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(16, 16, 16, 0);
    // The collectStatus of 1 comes from bookJson and brings the button, so the three tags have to
    // share the width with it.
    auto *row = new BookInfoListWidget(bookOf(bookJson(
        {{"bookName", testsupport::kLongChineseTitle.toStdString()},
         {"bookTagList", {"Reading", "Grammar", "英语阅读理解与写作"}}, {"wordNum", 1024}, {"clickNum", 8571}})));
    column->addWidget(row);
    column->addStretch();
    page.resize(layout.window.width(), 240);
    page.show();
    QTest::qWait(20);
    // The test compares nothing itself; its outcome rests on this call, for the page as laid out
    // at the given width.
    testsupport::snapshotAndCheck(&page, QStringLiteral("articlehome_book_row_tags_%1").arg(layout.name));
}

QTEST_MAIN(BookRowTest)
#include "tst_book_row.moc"
