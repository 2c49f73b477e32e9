// The article home: what its loads show, stale answers, the selected level, the layout rules,
// and where its taps lead.

#include "PngBytes.h"
#include "WholeProgramSupport.h"
#include "ArticleHomeTestSupport.h"
#include "FakeClock.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"

#include "page/article/article_common/TitleArtwork.h"
#include "page/article/article_index/ArticleIndexRoute.h"
#include "page/article/article_search/ArticleSearchPage.h"
#include "page/article/classify/ClassifyView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/StatePages.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>

using namespace articletest;
using testsupport::tapCentre;
using browse::ArticleIndexControllerController;
using browse::ArticleIndexView;
using core::LoadState;

namespace {

// The articles get the ids 1 to `articles`. The date is a plain text, so a test can also send one
// that cannot be read.
Json dailyJson(int articles, const std::string &dateTime = "2024-05-06 08:00:00")
{
    return {{"dateTime", dateTime}, {"bookInfoList", articlesJson(1, articles)}};
}

// A picture the fake server hands out: a gradient with a band, so a stretched or cut copy shows.
QByteArray picturePng(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, size.width(), 0);
    ground.setColorAt(0, colour.lighter(150));
    ground.setColorAt(1, colour);
    painter.fillRect(image.rect(), ground);
    // The band covers the middle 8/10 of the width and the middle third of the height; for 1000 x
    // 200 that is a box of 800 x 66 at (100, 66). Equal margins left and right make a cut-off side
    // easy to see.
    painter.fillRect(QRect(size.width() / 10, size.height() / 3, size.width() * 8 / 10, size.height() / 3), Qt::white);
    // Painting has to end before the image is encoded, so that the finished picture is what gets
    // written.
    painter.end();
    return testsupport::pngBytes(image);
}

// The home with banners of their own proportions and covers, all served by `server`.
Json homeWithPictures(testsupport::FakeHttpServer &server)
{
    // Landscape gets a 5:1 picture, phone and pad share one of 690 x 240.
    // bannerTakesThePicturesShape_data repeats these proportions, so a change of size here has to
    // be made there too.
    server.route(QStringLiteral("/pictures/banner-wide.png"), FakeReply::withStatus(200, picturePng(QSize(1000, 200), QColor(0x05, 0x9F, 0xFF)), "image/png"));
    server.route(QStringLiteral("/pictures/banner-phone.png"), FakeReply::withStatus(200, picturePng(QSize(690, 240), QColor(0xFF, 0x96, 0x14)), "image/png"));
    server.route(QStringLiteral("/pictures/cover.png"), FakeReply::withStatus(200, picturePng(QSize(300, 200), QColor(0x3C, 0xB3, 0x71)), "image/png"));
    Json home = homeJson(3, 6);
    // Replaces the unreachable defaults of homeJson. The address is asked from the server because
    // it depends on where this run listens.
    home["realExamBannerUrl"] = server.url(QStringLiteral("/pictures/banner-phone.png")).toString().toStdString();
    home["realExamBannerPadUrl"] = server.url(QStringLiteral("/pictures/banner-phone.png")).toString().toStdString();
    home["realExamBannerLandscapeUrl"] = server.url(QStringLiteral("/pictures/banner-wide.png")).toString().toStdString();
    return home;
}

// The banner on screen now (the blocks are built again when the width or the data changes).
// The page builds its blocks again whenever its data or its viewport's width changes (late, on a
// busy machine), so a widget of it is looked up right before it is tapped, never kept across
// a wait.
QWidget *namedChild(QWidget *view, const QString &name, int index)
{
    const QList<QWidget *> found = view->findChildren<QWidget *>(name);
    // Null for an index past the end, which callers check before they tap; a negative index is not
    // caught.
    return index < found.size() ? found[index] : nullptr;
}

QWidget *shownBanner(QWidget *view)
{
    // Only a visible banner counts. Null means that none is on screen yet, and bannerHasAspect
    // then answers false so that its caller keeps polling.
    for (QWidget *banner : view->findChildren<QWidget *>(QStringLiteral("pastExamBanner")))
        if (banner->isVisible())
            return banner;
    return nullptr;
}

// The banner's picture has arrived and the box has its proportions (within rounding).
bool bannerHasAspect(QWidget *view, double aspect)
{
    QWidget *banner = shownBanner(view);
    auto *image = banner ? banner->findChild<core::CustomNetworkImage *>() : nullptr;
    // The phase is checked first because the box may have another shape until the picture is
    // there. At 834 wide and 5:1 the height should be 166.8, so 166 and 167 both pass.
    return image && image->phase() == core::CustomNetworkImage::Phase::shown
        && qAbs(banner->height() - banner->width() / aspect) <= 1.5;
}

QStringList levelNames(ArticleIndexControllerController *c)
{
    QStringList names;
    // A level without a name adds an empty entry, so positions in the list still match those in
    // kindList().
    for (const auto &level : c->kindList())
        names << level.kindName.value_or(QString());
    return names;
}

} // namespace

class ArticleHomeTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The one server listens for all of them; each test's fixture
    // clears its requests and handler.
    void initTestCase() { QVERIFY(m_server.listen()); }
    void loads_data();
    void loads();
    void olderRefreshAnsweringLastChangesNothing();
    void selectedLevelIsKeptWhileValid_data();
    void selectedLevelIsKeptWhileValid();
    void unreadableDateIsToday();
    void layoutRules_data();
    void layoutRules();
    void articleTaps();
    void headerAndCardTaps();
    void bannerTakesThePicturesShape_data();
    void bannerTakesThePicturesShape();
    void firstBuildUsesTheWindowsWidth();
    void snapshots_data();
    void snapshots();

private:
    ArticleIndexView *openHome(ArticleFixture &fixture)
    {
        // Null when the page does not show in time, so each test checks the result before using
        // it.
        return fixture.open<ArticleIndexView>(browse::ArticleIndexRoute::kName);
    }
    testsupport::FakeHttpServer m_server;
};

void ArticleHomeTest::loads_data()
{
    QTest::addColumn<FakeReply>("home");
    QTest::addColumn<FakeReply>("daily");
    QTest::addColumn<LoadState>("state");
    QTest::addColumn<bool>("levels");
    QTest::addColumn<bool>("dailyEmpty");

    // Neither side has content, and the daily answer even lacks its list: that is the empty state,
    // not an error.
    QTest::newRow("nothing at all") << FakeReply::envelope(Json{{"kindList", Json::array()}})
                                    << FakeReply::envelope(Json{{"dateTime", "2024-05-06"}}) << LoadState::empty << false
                                    << false;
    // The levels alone are enough for success. The daily block is then still built and shows its
    // own empty view.
    QTest::newRow("levels, no article") << FakeReply::envelope(homeJson(3)) << FakeReply::envelope(dailyJson(0))
                                        << LoadState::success << true << true;
    QTest::newRow("articles, no level") << FakeReply::envelope(Json::object()) << FakeReply::envelope(dailyJson(4))
                                        << LoadState::success << false << false;
    // One failed request turns the whole page to error, even with four articles available from the
    // other.
    QTest::newRow("home data fails") << FakeReply::withStatus(500) << FakeReply::envelope(dailyJson(4))
                                     << LoadState::error << false << false;
    // Here the refusal is in the envelope, in contrast to the HTTP status of the row before; both
    // must end in the same state.
    QTest::newRow("daily list refused") << FakeReply::envelope(homeJson(2))
                                        << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("忙"))
                                        << LoadState::error << false << false;
    // A text where a list belongs. It must be reported as an error and not be taken for "no
    // levels", which the row with an empty object expects to succeed.
    QTest::newRow("malformed levels") << FakeReply::envelope(Json{{"kindList", "L1"}}) << FakeReply::envelope(dailyJson(4))
                                      << LoadState::error << false << false;
}

void ArticleHomeTest::loads()
{
    QFETCH(FakeReply, home);
    QFETCH(FakeReply, daily);
    QFETCH(LoadState, state);
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, home);
    m_server.route(kDailyPath, daily);
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), state);
    // The blocks are looked at on success only, so the last two columns of the other rows are
    // fillers and are not compared.
    if (state != LoadState::success)
        return;
    QTest::qWait(20);
    // QTEST compares with the named column of the current row, which is why "levels" and
    // "dailyEmpty" are not fetched above.
    QTEST(view->findChild<QWidget *>(QStringLiteral("levelBlock")) != nullptr, "levels");
    QTEST(view->findChild<QWidget *>(QStringLiteral("dailyEmpty")) != nullptr, "dailyEmpty");
    QVERIFY(view->findChild<QWidget *>(QStringLiteral("dailyBlock")));
}

void ArticleHomeTest::olderRefreshAnsweringLastChangesNothing()
{
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(2)));
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(3)));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    auto *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);

    // The first refresh's home answer is held; a second refresh answers at once.
    m_server.enqueue(kHomePath, FakeReply::envelope(homeJson(4)).held());
    // Queued answers go out in order: the first refresh takes the held one with 4 levels, the
    // second this one with 3. The different sizes tell afterwards whose answer was kept.
    m_server.enqueue(kHomePath, FakeReply::envelope(homeJson(3)));
    // Taken before either refresh, as the base for the count at the end. A refresh asks for the
    // daily list only after its home answer, so the held one has not asked yet.
    const int dailyBefore = m_server.count(kDailyPath);
    c->refreshData();
    // The first request must be on the server before the second refresh starts, or the two could
    // swap their answers.
    QTRY_COMPARE(m_server.heldCount(), 1);
    auto second = c->refreshData();
    QVERIFY(testsupport::waitForSettled(second));
    QCOMPARE(c->kindList().size(), size_t(3));
    // Lets the older answer with 4 levels arrive after the newer one has been applied. The wait
    // that follows gives the page time to make the mistake of using it.
    QVERIFY(m_server.release());
    QTest::qWait(100);
    QCOMPARE(c->kindList().size(), size_t(3));
    QCOMPARE(levelNames(c), (QStringList{"Level 1", "Level 2", "Level 3"}));
    // The overtaken refresh asked for nothing more.
    QCOMPARE(m_server.count(kDailyPath), dailyBefore + 1);
    // The older refresh must leave the state alone as well, not only the list.
    QCOMPARE(c->loadState(), LoadState::success);
}

void ArticleHomeTest::selectedLevelIsKeptWhileValid_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("levelsAfter");
    QTest::addColumn<int>("expected");
    // Index 2 no longer exists with two levels. The selection goes back to the first level and is
    // not moved to the nearest one, which would be 1.
    QTest::newRow("third of three, then two levels") << 2 << 2 << 0;
    QTest::newRow("second of three, then two levels") << 1 << 2 << 1;
    // With no level left the index is 0 although nothing stands at 0, so code that uses it has to
    // check the list first.
    QTest::newRow("any, then no level") << 1 << 0 << 0;
}

void ArticleHomeTest::selectedLevelIsKeptWhileValid()
{
    QFETCH(int, selected);
    QFETCH(int, levelsAfter);
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(3)));
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(2)));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    auto *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    c->setCurrentKindIndex(selected);
    c->setCurrentKindIndex(7); // no such level: ignored
    QCOMPARE(c->currentKindIndex(), selected);
    // Takes the place of the route with three levels; the refresh below is the first to see it.
    m_server.route(kHomePath, FakeReply::envelope(homeJson(levelsAfter)));
    QVERIFY(testsupport::waitForSettled(c->refreshData()));
    QTEST(c->currentKindIndex(), "expected");
}

void ArticleHomeTest::unreadableDateIsToday()
{
    // Made before the fixture, so it is in force while the page loads and until the fixture is
    // gone.
    testsupport::FakeClock clock(QDateTime(QDate(2025, 3, 9), QTime(10, 0)));
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(1)));
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(1, "someday")));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    // The text "someday" gives no date, so the day of the set clock is used instead.
    QCOMPARE(view->controller()->dailyDate(), QStringLiteral("2025-03-09"));
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(1, "2024-05-06 08:00:00")));
    QVERIFY(testsupport::waitForSettled(view->controller()->refreshData()));
    // A readable date wins over the clock, and only its day is kept; the time of 08:00:00 is
    // dropped.
    QCOMPARE(view->controller()->dailyDate(), QStringLiteral("2024-05-06"));
}

void ArticleHomeTest::layoutRules_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("categoryGrid");

    QTest::newRow("landscape") << QSize(834, 556) << "http://127.0.0.1:9/landscape.png" << 5 << false;
    QTest::newRow("phone portrait") << QSize(375, 812) << "http://127.0.0.1:9/phone.png" << 2 << true;
    // Portrait like the phone row but wider, which changes both the banner and the number of
    // columns (3 instead of 2). The grid of categories depends on the orientation and stays.
    QTest::newRow("pad portrait") << QSize(700, 1000) << "http://127.0.0.1:9/pad.png" << 3 << true;
    // More width does not add columns in landscape: 1200 gives 5, as 834 does.
    QTest::newRow("large landscape") << QSize(1200, 800) << "http://127.0.0.1:9/landscape.png" << 5 << false;
}

void ArticleHomeTest::layoutRules()
{
    QFETCH(QSize, window);
    QFETCH(QString, banner);
    QFETCH(int, columns);
    const bool landscape = window.width() > window.height();
    // The design size follows the orientation, while the window keeps the size of the row; large
    // windows are therefore scaled up from the same two designs.
    ArticleFixture fixture(m_server, {QStringLiteral("custom"), window,
                                      landscape ? QSizeF(834, 556) : QSizeF(375, 812)});
    m_server.route(kHomePath, FakeReply::envelope(homeJson(3, 6)));
    // Seven articles fill at least one whole row even with 5 columns. With fewer than 5 the grid
    // might not have all the columns that are compared below.
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(7)));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    QTest::qWait(30);
    // The rule is first asked directly and then compared with the widgets that were built, so a
    // page that computes the value but lays out by another one fails.
    QCOMPARE(ArticleIndexView::bannerUrlFor(*view->controller(), QSizeF(window)), banner);
    QCOMPARE(ArticleIndexView::dailyColumnsFor(QSizeF(window)), columns);
    auto *grid = view->findChild<QGridLayout *>(QStringLiteral("dailyGrid"));
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), columns);
    QTEST(view->findChild<QGridLayout *>(QStringLiteral("categoryGrid")) != nullptr, "categoryGrid");
    auto *bannerView = view->findChild<QWidget *>(QStringLiteral("pastExamBanner"));
    QVERIFY(bannerView);
    QCOMPARE(bannerView->property("bannerUrl").toString(), banner);

    // An empty picture for this layout leaves the banner out; no other one is tried.
    Json home = homeJson(3, 6);
    // All three are emptied, so the check holds for each window size in the table.
    home["realExamBannerUrl"] = "";
    home["realExamBannerPadUrl"] = "";
    home["realExamBannerLandscapeUrl"] = "";
    m_server.route(kHomePath, FakeReply::envelope(home));
    QVERIFY(testsupport::waitForSettled(view->controller()->refreshData()));
    QTest::qWait(30);
    QVERIFY(!view->findChild<QWidget *>(QStringLiteral("pastExamBanner")));
}

void ArticleHomeTest::articleTaps()
{
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(2)));
    Json daily = dailyJson(2);
    // The third card, with a null id. It is drawn like the others, which the count of 3 cards
    // below confirms, but there is nothing to open.
    daily["bookInfoList"].push_back(articleJson(0, {{"bookId", nullptr}}));
    m_server.route(kDailyPath, FakeReply::envelope(daily));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    QTest::qWait(30);
    // Searches again on each call, because a rebuild of the page would leave a kept pointer
    // dangling.
    const auto card = [view](int index) { return namedChild(view, QStringLiteral("dailyCard"), index); };
    QCOMPARE(view->findChildren<QWidget *>(QStringLiteral("dailyCard")).size(), 3);

    // Logged out: the login prompt, nothing opened.
    fixture.loggedIn = false;
    // The prompt is expected as one more route on the navigator, so depth + 1 proves that it came
    // up and pop() closes it.
    const int depth = fixture.navigator->depth();
    QVERIFY(card(0));
    tapCentre(card(0));
    QTest::qWait(20);
    QVERIFY(fixture.opened.isEmpty());
    QCOMPARE(fixture.navigator->depth(), depth + 1);
    fixture.navigator->pop();
    QTest::qWait(20);

    // Without an id nothing opens (it would be another article).
    fixture.loggedIn = true;
    QVERIFY(card(2));
    tapCentre(card(2));
    // Gives a wrong navigation time to happen; checked at once, the list would be empty in either
    // case.
    QTest::qWait(20);
    QVERIFY(fixture.opened.isEmpty());

    QVERIFY(card(1));
    tapCentre(card(1));
    QTRY_COMPARE(fixture.opened.size(), 1);
    QCOMPARE(fixture.opened[0].first, QStringLiteral("/article_read_tab"));
    // Card 1 is the second article, and the ids start at 1, so the reader gets bookId 2.
    QCOMPARE(fixture.opened[0].second.toMap(), (QVariantMap{{"bookId", qint64(2)}}));
    // Coming back refreshes the page.
    const int homeRequests = m_server.count(kHomePath);
    fixture.navigator->pop();
    QTRY_COMPARE(m_server.count(kHomePath), homeRequests + 1);
    // Compared with the count of home requests: the one load so far asked each path once, so both
    // counts are equal before the return and again after it.
    QTRY_COMPARE(m_server.count(kDailyPath), homeRequests + 1);
}

void ArticleHomeTest::headerAndCardTaps()
{
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(3)));
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(2)));
    // The pages opened by the taps send requests that have no route here; this gives them a valid
    // empty list instead of a failure.
    m_server.setDefaultReply(FakeReply::envelope(Json{{"bookInfoList", Json::array()}}));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    QTest::qWait(30);

    tapCentre(view->findChild<QWidget *>(QStringLiteral("studyRecordButton")));
    QTRY_COMPARE(fixture.opened.size(), 1);
    QCOMPARE(fixture.opened[0].first, QStringLiteral("/page/article/study_record"));
    fixture.navigator->pop();
    QTest::qWait(20);

    tapCentre(view->findChild<QWidget *>(QStringLiteral("articleSearchField")));
    QTRY_VERIFY(qobject_cast<browse::ArticleSearchPage *>(fixture.top()));
    fixture.navigator->pop();
    QTest::qWait(20);

    // The second level's second category opens the category page with both ids.
    view->controller()->setCurrentKindIndex(1);
    // Choosing another level rebuilds the cards, so they are looked up only after this wait.
    QTest::qWait(30);
    QCOMPARE(view->findChildren<QWidget *>(QStringLiteral("categoryCard")).size(), 3);
    QWidget *category = namedChild(view, QStringLiteral("categoryCard"), 1);
    QVERIFY(category);
    tapCentre(category);
    QTRY_VERIFY(dynamic_cast<browse::ClassifyView *>(fixture.top()));
    auto *page = dynamic_cast<browse::ClassifyView *>(fixture.top());
    // The second level has id 2 and its second category 2 * 10 + 2 = 22. Different numbers for the
    // two keys would reveal a mix-up.
    QCOMPARE(page->controller()->arguments, (QVariantMap{{"kindId", qint64(2)}, {"categoryId", qint64(22)}}));
}

// The banner spans the width and takes the picture's own proportions once it has arrived.
void ArticleHomeTest::bannerTakesThePicturesShape_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<double>("aspect"); // width / height of the picture of that layout
    QTest::newRow("landscape, 5:1") << kLandscape << 5.0;
    // About 2.875, clearly apart from the 5:1 row, so a banner with a fixed shape cannot pass
    // both.
    QTest::newRow("portrait, 690:240") << kPortrait << 690.0 / 240.0;
}

void ArticleHomeTest::bannerTakesThePicturesShape()
{
    QFETCH(Layout, layout);
    QFETCH(double, aspect);
    ArticleFixture fixture(m_server, layout);
    m_server.route(kHomePath, FakeReply::envelope(homeWithPictures(m_server)));
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(4)));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    // Polled, because the success state covers the data only; the picture is loaded afterwards and
    // changes the height of the box when it arrives.
    QTRY_VERIFY(bannerHasAspect(view, aspect));
}

// Opened by route in a narrow window, the page lays out on the window's width, not on the
// size a widget has before it is shown.
void ArticleHomeTest::firstBuildUsesTheWindowsWidth()
{
    ArticleFixture fixture(m_server, kPortrait);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(3, 6)));
    m_server.route(kDailyPath, FakeReply::envelope(dailyJson(6)));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    auto *scroll = view->findChild<QAbstractScrollArea *>(QStringLiteral("articleIndexScroll"));
    QVERIFY(scroll);
    // Maps the right edge of the block into the viewport, where it may not lie beyond the
    // viewport's width. The block is searched on each poll, since it is rebuilt when the width
    // changes.
    const auto fits = [scroll]() {
        auto *daily = scroll->findChild<QWidget *>(QStringLiteral("dailyBlock"));
        return daily && daily->isVisible()
            && daily->mapTo(scroll->viewport(), QPoint(daily->width(), 0)).x() <= scroll->viewport()->width();
    };
    QTRY_VERIFY(fits());
    // Confirms that the viewport is as narrow as the 375 wide window makes it. In a wide one the
    // check before would pass without proving anything.
    QVERIFY(scroll->viewport()->width() < 400);
}

void ArticleHomeTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void ArticleHomeTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    Json home = homeWithPictures(m_server);
    // Every category has its picture, as the server sends one for each.
    const std::string kindIcon = testsupport::servePicture(m_server, QStringLiteral("/pictures/kind.png"),
                                                           QColor(0x7F, 0xB8, 0xF0), QSize(96, 96))
                                     .toStdString();
    // Iterates by reference, since the picture is written into the home answer itself before it is
    // routed.
    for (Json &level : home["kindList"])
        for (Json &kind : level["childKindList"])
            kind["kindImg"] = kindIcon;
    m_server.route(kHomePath, FakeReply::envelope(home));
    const std::string cover = m_server.url(QStringLiteral("/pictures/cover.png")).toString().toStdString();
    // Only the date is used from here; the empty list is replaced by the hand-made one below.
    Json daily = dailyJson(0);
    // Each article strains the card in another way: two study states, a very long title, a missing
    // word count, one long word that offers no space to break at, and a last one without a cover.
    daily["bookInfoList"] = {articleJson(1, {{"studyStatus", 1}, {"bookImg", cover}}),
                             articleJson(2, {{"studyStatus", 2}, {"bookImg", cover},
                                             {"bookCnName", "一篇标题非常非常长的时文阅读材料关于国际化与全球化的讨论和思考以及未来"}}),
                             articleJson(3, {{"wordNum", nullptr}, {"bookImg", cover}, {"bookEnName", "internationalization"}}),
                             articleJson(4, {{"bookImg", cover}}), articleJson(5, {{"bookImg", cover}}), articleJson(6)};
    m_server.route(kDailyPath, FakeReply::envelope(daily));
    ArticleIndexView *view = openHome(fixture);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    view->controller()->setCurrentKindIndex(1);
    // Waits for the shape of this layout's banner, 5:1 or 690:240, so that the snapshot does not
    // catch the page before the banner has found its height.
    QTRY_VERIFY(bannerHasAspect(view, layout.window.width() > layout.window.height() ? 5.0 : 690.0 / 240.0));
    // The title is lettered over its picture, whole.
    auto *title = view->findChild<browse::TitleArtwork *>(QStringLiteral("articleTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("时文"));
    // Measures the text in the font the title really uses; wider than its area, it would be cut
    // off or run over the picture's edge.
    QVERIFY(QFontMetricsF(title->titleFont()).horizontalAdvance(title->text()) <= title->textArea().width());
    // Every picture has arrived and faded in; the sixth article has none and shows its failure view.
    QVERIFY(testsupport::waitUntilSteady([&fixture]() { return testsupport::picturesSettled(fixture.window.get()); }));
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("articlehome_home_%1").arg(layout.name));
}

QTEST_MAIN(ArticleHomeTest)
#include "tst_article_home.moc"
