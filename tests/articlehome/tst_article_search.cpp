// The article search: the recent terms under "articleHotKey", what a submit sends and keeps,
// which answer shows, and the results view's states.

#include "AsyncTestSupport.h"
#include "../net/NetTestSupport.h"
#include "ArticleHomeTestSupport.h"
#include "LayoutCheck.h"

#include "common/local/LocalStorage.h"
#include "page/article/article_search/ArticleSearchPage.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace articletest;
using browse::ArticleSearchPage;
using browse::ArticleSearchState;

namespace {

// Waits for the read to settle and gives "" when there is no value, so an absent key and a stored
// empty string look the same here.
QString stored()
{
    auto value = core::LocalStorage::get(ArticleSearchState::kHotKey);
    testsupport::waitForSettled(value);
    return value.result().value_or(QString());
}

QStringList terms(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("t%1").arg(i);
    return list;
}

QString jsonOf(const QStringList &list)
{
    Json array = Json::array();
    for (const QString &term : list)
        array.push_back(term.toStdString());
    return QString::fromStdString(array.dump());
}

FakeReply answerOf(int first, int count) { return FakeReply::envelope(Json{{"bookInfoList", articlesJson(first, count)}}); }

} // namespace

class ArticleSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    // A search still on its way must not land in the next test's counts.
    void cleanup() { QVERIFY(nettest::waitForRequestsToEnd()); }
    void hotKeys_data();
    void hotKeys();
    void searchBeforeTheHistoryIsReadKeepsIt_data();
    void searchBeforeTheHistoryIsReadKeepsIt();
    void binStoresAnEmptyList();
    void onlyTheLatestAnswerShows();
    void resultViews();
    void resultTapNeedsALogin();
    void searchIconShowsOnTheField();
    void snapshots_data();
    void snapshots();

private:
    ArticleSearchPage *openSearch(ArticleFixture &fixture)
    {
        auto *page = new ArticleSearchPage;
        // The stored recent terms arrive from the event loop; a search submitted before they
        // are read would be overwritten by them.
        QSignalSpy loaded(page->state(), &ArticleSearchState::changed);
        // The spy is already connected when the page is pushed, so a change signalled during the
        // push is counted too.
        fixture.navigator->pushPage(page);
        QTest::qWaitFor([&loaded]() { return !loaded.isEmpty(); }, 5000);
        QTest::qWait(30);
        return page;
    }
    testsupport::FakeHttpServer m_server;
};

void ArticleSearchTest::hotKeys_data()
{
    QTest::addColumn<QString>("before"); // stored value, "" for an absent key
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("searched"); // "" when nothing is sent

    QTest::newRow("first search on a fresh device") << "" << "春天" << QStringList{"春天"} << "春天";
    QTest::newRow("second term moves to the front") << jsonOf({"a", "b", "c"}) << "b" << QStringList{"b", "a", "c"} << "b";
    // t0 to t9 with "new" in front makes eleven; the last one, t9, is the oldest and goes.
    QStringList eleventh = terms(10);
    eleventh.prepend("new");
    eleventh.removeLast();
    QTest::newRow("an 11th term drops the oldest") << jsonOf(terms(10)) << "new" << eleventh << "new";
    // A full list loses its oldest term before the repeat is taken out: t9 goes, then t3 moves to
    // the front, and nine terms remain: t3, t0, t1, t2 and t4 to t8. So the list gets shorter
    // although no new term came in.
    QStringList again = terms(10);
    again.removeLast();
    again.removeAll("t3");
    again.prepend("t3");
    QTest::newRow("a kept term again on a full list") << jsonOf(terms(10)) << "t3" << again << "t3";
    QTest::newRow("blanks only") << jsonOf({"a"}) << "   " << QStringList{"a"} << "";
    // The term is trimmed for the request and the history, while the field itself keeps its
    // blanks, as the check before Enter in hotKeys() expects.
    QTest::newRow("blanks around a term") << jsonOf({"a"}) << "  rain " << QStringList{"rain", "a"} << "rain";
    QTest::newRow("stored value not JSON") << "{oops" << "x" << QStringList{"x"} << "x";
    QTest::newRow("stored value not an array") << R"({"a": 1})" << "x" << QStringList{"x"} << "x";
    QTest::newRow("numbers kept as text") << "[\"a\", 5]" << "b" << QStringList{"b", "a", "5"} << "b";
}

void ArticleSearchTest::hotKeys()
{
    QFETCH(QString, before);
    QFETCH(QString, field);
    QFETCH(QStringList, after);
    QFETCH(QString, searched);
    ArticleFixture fixture(m_server);
    m_server.route(kSearchPath, answerOf(1, 2));
    if (!before.isEmpty())
        core::LocalStorage::save(ArticleSearchState::kHotKey, before);
    ArticleSearchPage *page = openSearch(fixture);
    QVERIFY(!page->showsResults());
    // Typed and sent with Enter, as at a keyboard: letters key by key, Chinese as an input
    // method commits it.
    QTest::mouseClick(page->field(), Qt::LeftButton);
    // ASCII goes in as key clicks; anything from 0x80 up is sent as an input method commit, one
    // event per QChar, so "春天" arrives as two commits.
    for (const QChar c : field) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(page->field(), c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(page->field(), &commit);
        }
    }
    QCOMPARE(page->field()->text(), field);
    QTest::keyClick(page->field(), Qt::Key_Return);
    QTRY_COMPARE(page->chipTexts(), after);
    if (searched.isEmpty()) {
        // Nothing signals that a request was not made, so a stray one gets 50 ms to reach the
        // server before the count is taken.
        QTest::qWait(50);
        QCOMPARE(m_server.count(kSearchPath), 0);
        QVERIFY(!page->showsResults()); // the recent view, though the field holds blanks
        return;
    }
    // The chips can change before the write has finished, so the stored text is polled for rather
    // than read once.
    QTRY_COMPARE(stored(), jsonOf(after));
    QTRY_COMPARE(m_server.count(kSearchPath), 1);
    QCOMPARE(text(m_server.last(kSearchPath).json()), text(Json({{"searchLimit", 16}, {"searchName", searched.toStdString()}})));
}

void ArticleSearchTest::searchBeforeTheHistoryIsReadKeepsIt_data()
{
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("search") << false << QStringList{"new", "a", "b"};
    QTest::newRow("clear, then search") << true << QStringList{"new"};
}

// The learner searches (or empties the list) before the stored terms have been read, as a
// quick first search on a slow start does: the history is kept, not replaced.
void ArticleSearchTest::searchBeforeTheHistoryIsReadKeepsIt()
{
    QFETCH(bool, clearFirst);
    QFETCH(QStringList, after);
    ArticleFixture fixture(m_server);
    m_server.route(kSearchPath, answerOf(1, 2));
    // The write has to be complete before the restart, or the next run might not find the two
    // terms.
    QVERIFY(testsupport::waitForSettled(core::LocalStorage::save(ArticleSearchState::kHotKey, jsonOf({"a", "b"}))));
    fixture.prefs->restart(); // the next run, which has not read the file yet
    ArticleSearchState state;
    const auto loaded = state.initData();
    // Proves the read is still open; without this the calls below might only test the ordinary
    // order, with the history already there.
    QVERIFY(!loaded.isSettled());
    // Clearing during the read must also reach the terms that have yet to arrive: "a" and "b" are
    // dropped and only "new" is left. Without the clear, "new" goes in front of them.
    if (clearFirst)
        state.clearHistory();
    state.submitSearch(QStringLiteral("new"));
    QVERIFY(testsupport::waitForSettled(loaded));
    QCOMPARE(state.recentTerms(), after);
    QTRY_COMPARE(stored(), jsonOf(after));
}

void ArticleSearchTest::binStoresAnEmptyList()
{
    ArticleFixture fixture(m_server);
    ArticleSearchPage *page = openSearch(fixture);
    page->tapBin();
    QTest::qWait(20);
    // Emptying writes an empty array under the key even when there was no history to remove; an
    // absent key would read as "" here.
    QCOMPARE(stored(), QStringLiteral("[]"));
    core::LocalStorage::save(ArticleSearchState::kHotKey, jsonOf({"a", "b"}));
    ArticleSearchPage *second = openSearch(fixture);
    QTRY_COMPARE(second->chipTexts(), (QStringList{"a", "b"}));
    second->tapBin();
    QCOMPARE(second->chipTexts(), QStringList{});
    QCOMPARE(stored(), QStringLiteral("[]"));
}

void ArticleSearchTest::onlyTheLatestAnswerShows()
{
    ArticleFixture fixture(m_server);
    // Queued answers are used in order: the first search gets the held one with five rows, the
    // second gets articles 100 and 101 at once.
    m_server.enqueue(kSearchPath, answerOf(1, 5).held());
    m_server.enqueue(kSearchPath, answerOf(100, 2));
    ArticleSearchPage *page = openSearch(fixture);
    page->field()->setText("first");
    page->state()->submitSearch("first");
    // The second search is sent only when the first is held at the server; otherwise the two
    // requests could arrive the other way round and swap their answers.
    QTRY_COMPARE(m_server.heldCount(), 1);
    page->field()->setText("second");
    page->state()->submitSearch("second");
    QTRY_COMPARE(page->resultRowCount(), 2);
    QVERIFY(m_server.release());
    // The late answer gets 100 ms to arrive. If it were applied, the count would become 5 and the
    // first id 1.
    QTest::qWait(100);
    QCOMPARE(page->resultRowCount(), 2);
    QCOMPARE(page->state()->results()->bookInfoList->front().bookId.value_or(0), 100);
}

void ArticleSearchTest::resultViews()
{
    ArticleFixture fixture(m_server);
    ArticleSearchPage *page = openSearch(fixture);
    // Typing before any search: the results view, empty, without "暂无数据".
    page->field()->setText("sp");
    QTest::qWait(10);
    QVERIFY(page->showsResults());
    QCOMPARE(page->resultRowCount(), 0);
    QVERIFY(!page->showsNoData());

    m_server.enqueue(kSearchPath, FakeReply::envelope(Json{{"bookInfoList", Json::array()}}));
    page->state()->submitSearch("sp");
    QTRY_VERIFY(page->showsNoData());

    // An answer without "bookInfoList" is not the same as an empty list: it shows neither rows nor
    // the message. The message is still up from the previous answer, so its going shows that this
    // answer was taken in.
    m_server.enqueue(kSearchPath, FakeReply::envelope(Json::object()));
    page->state()->submitSearch("sp");
    QTRY_VERIFY(!page->showsNoData());
    QCOMPARE(page->resultRowCount(), 0);

    // A chip searches its term; clearing the field shows the recent terms again.
    m_server.enqueue(kSearchPath, answerOf(1, 3));
    page->field()->clear();
    QVERIFY(!page->showsResults());
    // The two searches for "sp" left that term at the front of the history, so chip 0 puts it back
    // in the field.
    page->tapChip(0);
    QVERIFY(page->showsResults());
    QCOMPARE(page->field()->text(), QStringLiteral("sp"));
    QTRY_COMPARE(page->resultRowCount(), 3);
}

void ArticleSearchTest::resultTapNeedsALogin()
{
    ArticleFixture fixture(m_server);
    m_server.route(kSearchPath, answerOf(7, 2));
    ArticleSearchPage *page = openSearch(fixture);
    page->field()->setText("x");
    page->state()->submitSearch("x");
    QTRY_COMPARE(page->resultRowCount(), 2);
    fixture.loggedIn = false;
    const int depth = fixture.navigator->depth();
    page->tapResult(0);
    QTest::qWait(20);
    QVERIFY(fixture.opened.isEmpty());
    QCOMPARE(fixture.navigator->depth(), depth + 1); // the login prompt
    fixture.navigator->pop();
    fixture.loggedIn = true;
    page->tapResult(1);
    QTRY_COMPARE(fixture.opened.size(), 1);
    // answerOf(7, 2) gives articles 7 and 8, so row 1 opens 8. The prompt was popped before, so
    // the depth is again just one above the search page.
    QCOMPARE(fixture.opened[0].second.toMap().value("bookId").toLongLong(), 8);
    // The search stays open under the reader.
    QCOMPARE(fixture.navigator->depth(), depth + 1);
}

void ArticleSearchTest::searchIconShowsOnTheField()
{
    ArticleFixture fixture(m_server);
    ArticleSearchPage *page = openSearch(fixture);
    QLineEdit *field = page->field();
    // The leading action is drawn by the field's own icon button.
    QToolButton *iconButton = nullptr;
    // A line edit can hold other tool buttons, such as a clear button at its far end, so only a
    // visible one lying wholly in the left half is taken.
    for (QToolButton *button : field->findChildren<QToolButton *>())
        if (button->isVisible() && button->geometry().right() < field->width() / 2)
            iconButton = button;
    QVERIFY(iconButton);
    // Grabbing from the field rather than the button includes the field's background, so a white
    // icon leaves only light pixels. qGray runs from 0 for black to 255 for white, and anything
    // below 200 counts as drawn.
    const QImage shot = field->grab(iconButton->geometry()).toImage();
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 200)
                ++inked;
    // A magnifier, not a blank square (white on the white field draws nothing visible).
    QVERIFY2(inked >= 10, qPrintable(QStringLiteral("%1 drawn pixels").arg(inked)));
}

void ArticleSearchTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void ArticleSearchTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    core::LocalStorage::save(ArticleSearchState::kHotKey,
                             jsonOf({"春天", "The Little Prince", "环境保护", "science", "校园生活", "一个比较长的搜索词"}));
    m_server.route(kSearchPath, answerOf(1, 4));
    ArticleSearchPage *page = openSearch(fixture);
    QTest::qWait(60);
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("articlehome_search_recent_%1").arg(layout.name));
    // Chip 0 is "春天", the first stored term. Waiting for its four rows keeps the recent view out
    // of the second picture.
    page->tapChip(0);
    QTRY_COMPARE(page->resultRowCount(), 4);
    QTest::qWait(60);
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("articlehome_search_results_%1").arg(layout.name));
}

QTEST_MAIN(ArticleSearchTest)
#include "tst_article_search.moc"
