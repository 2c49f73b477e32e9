// The reading home against the loopback fake API server: the kind grid and blocks the server's
// home data gives, where taps lead, the textbook card in both layouts and across learners, the
// no-network page with its retry, the start-up version check and user refresh, the banner
// carousel on a manual clock, the block titles, and screenshots in both layouts.

#include "common/http/NetFailure.h"
#include "ReadHomeTestSupport.h"
#include "FakeAnimationClock.h"
#include "LayoutCheck.h"
#include "PagerDrag.h"

#include "page/read/ReadPage.h"
#include "page/read/article_list/ArticleListController.h"
#include "page/read/article_list/ArticleListPage.h"
#include "page/read/book/BookContentPage.h"
#include "page/read/book/info/BookInfoController.h"
#include "page/read/book/info/BookInfoPage.h"
#include "page/read/read_home/ReadCarousel.h"
#include "page/read/read_home/ReadHomeController.h"
#include "page/read/read_home/ReadHomeRules.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "page/read/read_home/ReadTitleViews.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

#include <map>

using namespace readhometest;
using browse::Destination;

namespace {

using Rows = QList<QStringList>;

// The names of the kind grid's cells, row by row.
Rows kindRows(QWidget *page)
{
    // Keyed by each cell's y, so the map yields the rows from top to bottom; sorting the pairs
    // then orders a row by x. The result is what a reader sees, independent of the order in which
    // the cells were made.
    std::map<int, std::vector<std::pair<int, QString>>> byRow;
    auto *grid = page->findChild<QWidget *>(QStringLiteral("kindGrid"));
    // No grid gives no rows, which is what the rows with 0 kinds expect.
    if (!grid)
        return {};
    for (auto *cell : grid->findChildren<browse::KindCellView *>()) {
        // Measured in the grid's own coordinates, so cells nested in separate row widgets still
        // compare correctly.
        const QPoint at = cell->mapTo(grid, QPoint(0, 0));
        byRow[at.y()].push_back({at.x(), cell->name()});
    }
    Rows rows;
    for (auto &[y, cells] : byRow) {
        std::sort(cells.begin(), cells.end());
        QStringList names;
        for (const auto &[x, name] : cells)
            names << name;
        rows << names;
    }
    return rows;
}

// A title that shows a logo has no name label and is left out, so the list holds only the blocks
// shown by name.
QStringList blockTitles(QWidget *page)
{
    QStringList titles;
    for (auto *title : page->findChildren<browse::ReadTitleToBoxAdapter *>())
        if (title->nameLabel())
            titles << title->nameLabel()->text();
    return titles;
}

char *toString(const Destination &d)
{
    return QTest::toString(QStringLiteral("(kind %1, book %2, chapter %3, kind id %4, url %5)")
                               .arg(int(d.kind))
                               .arg(d.bookId)
                               .arg(d.chapterId)
                               .arg(d.kindId)
                               .arg(d.url));
}

} // namespace

// Lets a Destination be a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Destination)

class ReadHomeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fx.initTestCase()); }
    // When this fails Qt Test does not run the test's body, which could otherwise work on a null
    // navigator.
    void init() { QVERIFY(m_fx.init()); }
    void cleanup() { m_fx.cleanup(); }

    void kindGrid_data();
    void kindGrid();
    void kindCellsOpenTheCategoryTabs();
    void blocksShowByType();
    void hotCardsCarryTenBadges();
    void secondTitles_data();
    void secondTitles();
    void cardDestinations_data();
    void cardDestinations();
    void cardTapsOpenTheReader();
    void landscapeTextbookCardOnlyBesideHotBlocks_data();
    void landscapeTextbookCardOnlyBesideHotBlocks();
    void portraitTextbookCardFollowsTheGrid();
    void homeDataFailureOffersRetry();
    void withoutServerTheHomeSaysSoWithoutRetry();
    void versionCheck_data();
    void versionCheck();
    void loginShowsTheCardLogoutRemovesIt();
    void searchBoxOpensTheSearch();

    void carouselTurns_data();
    void carouselTurns();
    void carouselFollowsADrag();
    void bannerTaps_data();
    void bannerTaps();
    void titleShowsLogoOrName();
    void moreLink_data();
    void moreLink();

    void screenshots_data();
    void screenshots();

private:
    browse::ReadPage *showHome(QSize size = kLandscape);

    // One fixture serves all tests of the run; init() and cleanup() keep them apart.
    Fixture m_fx;
};

// Returns the home page once it has stopped loading, or null when the window is not exposed or
// loading takes over 5 seconds. Routes, settings and login that the page should start with must be
// set before this call. The navigator holds the page, so tests do not delete it.
browse::ReadPage *ReadHomeTest::showHome(QSize size)
{
    m_fx.layOut(size);
    auto *page = new browse::ReadPage;
    if (!m_fx.show(page))
        return nullptr;
    // Any phase but loading will do, so the tests of a failed or unconfigured home use this as
    // well and check the body themselves.
    if (!QTest::qWaitFor([page]() { return page->controller()->phase() != browse::ReadHomeController::Phase::loading; },
                         5000))
        return nullptr;
    QTest::qWait(20);
    return page;
}

// ---- kind grid ----

void ReadHomeTest::kindGrid_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Rows>("rows");
    const QStringList four{"童话", "科普", "名著", "历史"};
    QTest::newRow("0 kinds, landscape") << 0 << kLandscape << Rows{};
    QTest::newRow("0 kinds, portrait") << 0 << kPortrait << Rows{};
    // Up to five kinds share one row; with six the grid breaks after the fourth, so 6 becomes 4 +
    // 2 and not 5 + 1.
    QTest::newRow("5 kinds: one row") << 5 << kLandscape << Rows{{"童话", "科普", "名著", "历史", "诗歌"}};
    QTest::newRow("6 kinds: 4 + 2") << 6 << kLandscape << Rows{four, {"诗歌", "传记"}};
    QTest::newRow("7 kinds: 4 + 3") << 7 << kPortrait << Rows{four, {"诗歌", "传记", "寓言"}};
    // From eight kinds on, the eighth place goes to the 全部分类 cell. The eighth kind, 小说, therefore
    // gets no cell of its own, and twelve kinds look the same as eight.
    QTest::newRow("8 kinds: 4 + 3 + all") << 8 << kLandscape << Rows{four, {"诗歌", "传记", "寓言", "全部分类"}};
    QTest::newRow("12 kinds: as 8") << 12 << kPortrait << Rows{four, {"诗歌", "传记", "寓言", "全部分类"}};
}

void ReadHomeTest::kindGrid()
{
    QFETCH(int, count);
    QFETCH(QSize, size);
    QFETCH(Rows, rows);
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(count)));
    auto *page = showHome(size);
    QVERIFY(page);
    QCOMPARE(kindRows(page), rows);
    // With no kinds the grid widget must not exist at all, rather than exist empty.
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("kindGrid")) != nullptr, count > 0);
    if (auto *grid = page->findChild<QWidget *>(QStringLiteral("kindGrid"))) {
        // Every row is centred in the grid and a shorter row keeps the full row's spacing, so
        // it leaves no hole in the middle.
        std::map<int, std::vector<double>> centres;
        for (auto *cell : grid->findChildren<browse::KindCellView *>())
            centres[cell->mapTo(grid, QPoint(0, 0)).y()].push_back(cell->mapTo(grid, QPoint(0, 0)).x() + cell->width() / 2.0);
        // Taken from the first gap found, which is in the top row, and then required of all rows.
        // In a grid 400 wide, centres at 50, 150, 250 and 350 give a step of 100; a second row of
        // two must then sit at 150 and 250, again around 200.
        std::optional<double> step;
        for (auto &[y, xs] : centres) {
            std::sort(xs.begin(), xs.end());
            // Halfway between the first and last cell's centres, which is the row's middle for
            // even and odd counts alike. The 2 pixels of slack allow for rounding to whole
            // positions.
            const double middle = (xs.front() + xs.back()) / 2;
            QVERIFY2(qAbs(middle - grid->width() / 2.0) <= 2, qPrintable(QStringLiteral("row at %1").arg(y)));
            for (size_t i = 1; i < xs.size(); ++i) {
                if (!step)
                    step = xs[i] - xs[i - 1];
                QVERIFY(qAbs(xs[i] - xs[i - 1] - *step) <= 2);
            }
        }
    }
    if (size == kLandscape) {
        // The carousel keeps its half of the top row with or without the grid.
        auto *row = page->findChild<QWidget *>(QStringLiteral("readTopRow"));
        QVERIFY(row);
        // Allows one pixel, since halving an odd width in whole numbers drops half a pixel.
        QVERIFY(qAbs(page->carousel()->width() - row->width() / 2) <= 1);
    }
}

void ReadHomeTest::kindCellsOpenTheCategoryTabs()
{
    // Nine kinds leave two of them off the grid, yet the list page must offer all nine as tabs.
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(9)));
    m_fx.server.route(kAllKindPath, FakeReply::envelope(Json::array()));
    auto *page = showHome();
    QVERIFY(page);
    auto cells = page->findChildren<browse::KindCellView *>();
    // Returns null for a name that is not on the grid, and tap() cannot take null, so only ask for
    // cells the nine kinds really give.
    auto find = [&](const QString &name) {
        for (auto *cell : cells)
            if (cell->name() == name)
                return cell;
        return static_cast<browse::KindCellView *>(nullptr);
    };
    tap(find(QStringLiteral("历史")));
    QTRY_VERIFY(m_fx.topPage<browse::ArticleListPage>());
    auto *list = m_fx.topPage<browse::ArticleListPage>();
    // 历史 is the fourth kind, so its tab has index 3: the cell opens the tab at its own place in
    // the server's list.
    QCOMPARE(list->currentIndex(), 3);
    QCOMPARE(list->controller()->tabLabels().size(), 9);
    QCOMPARE(list->controller()->listType(), browse::kKindListType);
    core::RouteUtils::pop(list);
    // The second tap needs the home on top again. The cells gathered above are still valid,
    // because the home page stayed alive beneath the list.
    QTRY_COMPARE(m_fx.topWidget(), page);

    tap(find(QStringLiteral("全部分类")));
    QTRY_VERIFY(m_fx.topPage<browse::ArticleListPage>());
    // The all-kinds cell stands for no single kind and opens the first tab.
    QCOMPARE(m_fx.topPage<browse::ArticleListPage>()->currentIndex(), 0);
}

// ---- blocks ----

void ReadHomeTest::blocksShowByType()
{
    // Types 1, 3 and 4 are shown and types 2 and 9 are not. The card counts differ between the
    // shown blocks, so cards landing in the wrong strip would be noticed below.
    Json blocks = Json::array({block(1, "热门文章", 2), block(2, "隐藏二", 2), block(3, "经典名著", 4),
                               block(4, "演讲访谈", 3), block(9, "未知类型", 2)});
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(4, blocks)));
    auto *page = showHome(kPortrait);
    QVERIFY(page);
    QCOMPARE(blockTitles(page), (QStringList{"热门文章", "经典名著", "演讲访谈"}));
    QList<int> perStrip;
    // Counts the cards inside each strip's own content, in block order; a strip for a hidden block
    // would add an extra entry.
    for (auto *strip : page->findChildren<QScrollArea *>(QStringLiteral("cardStrip")))
        perStrip << strip->widget()->findChildren<browse::BlockCardView *>().size();
    QCOMPARE(perStrip, (QList<int>{2, 4, 3}));
}

void ReadHomeTest::hotCardsCarryTenBadges()
{
    // Twelve cards go two past the last badge: cards 1 to 10 carry the picture of their rank and
    // the last two have an empty asset name.
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(4, Json::array({block(1, "热门文章", 12)}))));
    auto *page = showHome(kPortrait);
    QVERIFY(page);
    QStringList badges;
    for (auto *card : page->findChildren<browse::BlockCardView *>())
        badges << card->badgeAsset();
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("assets/images/ranking/%1.png").arg(i);
    expected << QString() << QString();
    QCOMPARE(badges, expected);
}

void ReadHomeTest::secondTitles_data()
{
    // Held as JSON so that a null can stand for a block whose kind id is missing.
    QTest::addColumn<Json>("kindId");
    QTest::addColumn<bool>("shown");
    QTest::newRow("kind 4: hidden") << Json(4) << false;
    QTest::newRow("kind 5: shown") << Json(5) << true;
    QTest::newRow("no kind: shown") << Json() << true;
}

void ReadHomeTest::secondTitles()
{
    QFETCH(Json, kindId);
    QFETCH(bool, shown);
    Json speech = block(4, "演讲访谈", 2);
    // block() fills in kind id 7 by default, so it is removed first; otherwise the row without a
    // kind would still send one.
    speech.erase("kindId");
    if (!kindId.is_null())
        speech["kindId"] = kindId;
    // The speech block is the only one and there are no kinds, so the cards found below are
    // exactly its two.
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(0, Json::array({speech}))));
    auto *page = showHome();
    QVERIFY(page);
    const auto cards = page->findChildren<browse::BlockCardView *>();
    QCOMPARE(cards.size(), 2);
    for (auto *card : cards)
        QCOMPARE(card->showsSecondTitle(), shown);
}

// Checks the rule on its own, with neither server nor page. The expected Destination{} means that
// a tap leads nowhere.
void ReadHomeTest::cardDestinations_data()
{
    QTest::addColumn<Json>("block");
    QTest::addColumn<Json>("card");
    QTest::addColumn<Destination>("expected");
    const Json card{{"dataId", 500}};
    const Json noId = Json::object();
    // Works on a copy, so the block or card passed in keeps its key.
    auto without = [](Json json, const char *key) {
        json.erase(key);
        return json;
    };
    // The 7 is the book type here, not the kind. A hot block leads to a chapter of its own book
    // 900 without needing book type 2, and the card's dataId 500 is the chapter.
    QTest::newRow("hot: chapter of the block's book") << block(1, "h", 1, 7) << card << Destination::bookContentPage(900, 500);
    QTest::newRow("hot without book id: nothing") << without(block(1, "h"), "bookId") << card << Destination{};
    QTest::newRow("hot card without id: nothing") << block(1, "h") << noId << Destination{};
    // For classics the book type decides what the card's id means: with 1 it is a book, with 2 it
    // is a chapter of the block's book.
    QTest::newRow("classics, type 1: book details") << block(3, "c", 1, 1) << card << Destination::bookInfoPage(500);
    QTest::newRow("classics, type 2: chapter") << block(3, "c", 1, 2) << card << Destination::bookContentPage(900, 500);
    QTest::newRow("classics, type 2 without book id: nothing")
        << block(3, "c", 1, 2, 7, std::nullopt) << card << Destination{};
    QTest::newRow("classics, type 0: nothing") << block(3, "c", 1, 0) << card << Destination{};
    QTest::newRow("classics, no type: nothing") << block(3, "c", 1, std::nullopt) << card << Destination{};
    QTest::newRow("speech, type 1: book details") << block(4, "s", 1, 1) << card << Destination::bookInfoPage(500);
    // Speech blocks differ from classics here: a missing book id does not stop the tap but becomes
    // book 0, where a classics block leads nowhere.
    QTest::newRow("speech, type 2 without book id: book 0")
        << block(4, "s", 1, 2, 7, std::nullopt) << card << Destination::bookContentPage(0, 500);
    QTest::newRow("speech card without id: nothing") << block(4, "s", 1, 1) << noId << Destination{};
    // Book type and ids are all present, so it is the block's type alone that makes the tap lead
    // nowhere.
    QTest::newRow("type 2 block: nothing") << block(2, "x", 1, 1) << card << Destination{};
}

void ReadHomeTest::cardDestinations()
{
    QFETCH(Json, block);
    QFETCH(Json, card);
    QFETCH(Destination, expected);
    // Both sides go through fromJson, so the row also covers how a missing key is read.
    QCOMPARE(browse::cardDestination(model::home_data_info::HomeKindList::fromJson(block),
                                     model::home_data_info::BookInfoList::fromJson(card)),
             expected);
}

void ReadHomeTest::cardTapsOpenTheReader()
{
    Json blocks = Json::array({block(1, "热门文章", 2, 1), block(3, "经典名著", 2, 1)});
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(0, blocks)));
    auto *page = showHome(kPortrait);
    QVERIFY(page);
    // Cards 0 and 1 belong to the hot block, 2 and 3 to the classics block, and both blocks number
    // their cards from 500.
    const auto cards = page->findChildren<browse::BlockCardView *>();
    QCOMPARE(cards.size(), 4);
    tap(cards[1]);
    QTRY_VERIFY(m_fx.topPage<reader::BookContentPage>());
    QCOMPARE(m_fx.topPage<reader::BookContentPage>()->bookId(), std::optional<qint64>(900));
    // cards[1] is the second hot card, 500 + 1, opened as a chapter of the block's book 900.
    QCOMPARE(m_fx.topPage<reader::BookContentPage>()->catalogueId(), std::optional<qint64>(501));
    core::RouteUtils::pop(m_fx.topWidget());
    QTRY_COMPARE(m_fx.topWidget(), page);
    tap(cards[2]);
    QTRY_VERIFY(m_fx.topPage<reader::BookInfoPage>());
    // cards[2] is the first classics card. Its id starts at 500 again, and with book type 1 that
    // id is the book itself.
    QCOMPARE(m_fx.topPage<reader::BookInfoPage>()->controller()->bookId(), qint64(500));
}

// ---- textbook card ----

void ReadHomeTest::landscapeTextbookCardOnlyBesideHotBlocks_data()
{
    // In landscape the card is repeated beside each hot block, so two hot blocks give two cards
    // and a home without one gives none, even though the textbook has loaded.
    QTest::addColumn<Json>("blocks");
    QTest::addColumn<int>("cardCount");
    QTest::newRow("no hot block") << Json::array({block(3, "经典名著")}) << 0;
    QTest::newRow("one hot block") << Json::array({block(1, "热门文章"), block(3, "经典名著")}) << 1;
    QTest::newRow("two hot blocks") << Json::array({block(1, "热门文章"), block(4, "演讲访谈"), block(1, "最新章节")}) << 2;
}

void ReadHomeTest::landscapeTextbookCardOnlyBesideHotBlocks()
{
    QFETCH(Json, blocks);
    QFETCH(int, cardCount);
    // The card belongs to a learner, so the login comes before the page is made.
    QVERIFY(m_fx.logIn());
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(5, blocks)));
    auto *page = showHome(kLandscape);
    QVERIFY(page);
    // The start-up user refresh loads the learner's textbook.
    QTRY_VERIFY(page->controller()->hasTextbookCard());
    // The controller knows of the card before the page has necessarily rebuilt; the pause lets the
    // widgets follow, which matters most for the row that expects none.
    QTest::qWait(20);
    QCOMPARE(page->findChildren<textbook::TextbookReadingEntryWidget *>().size(), cardCount);
    int sectionTitles = 0;
    for (auto *title : page->findChildren<browse::ReadTitleToBoxAdapter *>())
        if (title->nameLabel() && title->nameLabel()->text() == browse::kTextbookSectionTitle) {
            ++sectionTitles;
            // The textbook heading uses the same title widget as the blocks but has no link to
            // more.
            QVERIFY(!title->moreLink());
        }
    QCOMPARE(sectionTitles, cardCount);
}

void ReadHomeTest::portraitTextbookCardFollowsTheGrid()
{
    QVERIFY(m_fx.logIn());
    auto *page = showHome(kPortrait);
    QVERIFY(page);
    QTRY_VERIFY(page->textbookCard());
    auto *grid = page->findChild<QWidget *>(QStringLiteral("kindGrid"));
    QVERIFY(grid);
    // Compares the card's top with the grid's bottom edge, both in the page's coordinates. The
    // default home data has four kinds, so there is a grid to compare with.
    QVERIFY(page->textbookCard()->mapTo(page, QPoint(0, 0)).y() > grid->mapTo(page, QPoint(0, grid->height())).y());
    // The heading over the card belongs to landscape; portrait shows the card without it.
    QVERIFY(!page->sectionTitle());
}

void ReadHomeTest::homeDataFailureOffersRetry()
{
    QVERIFY(m_fx.logIn());
    m_fx.server.route(kHomeDataPath, FakeReply::withStatus(500));
    auto *page = showHome();
    QVERIFY(page);
    auto *empty = qobject_cast<core::EmptyPage *>(page->currentBody());
    QVERIFY(empty);
    QCOMPARE(empty->variant(), core::EmptyPage::Variant::noInternet);
    // The version check and the user refresh run even though the home data failed. The refresh
    // comes after the check, so once it has arrived the version count below can be compared
    // exactly.
    QVERIFY(m_fx.waitForCount(kUserPath, 1));
    QCOMPARE(m_fx.server.count(kVersionPath), 1);

    // The good answer has to be in place before the tap, since the retry asks the server again
    // straight away.
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(4, Json::array({block(1, "热门文章")}))));
    QVERIFY(empty->actionButton());
    QCOMPARE(empty->actionButton()->text(), QStringLiteral("重试"));
    tap(empty->actionButton());
    // The same page swaps its body from the empty page to the content; no new route is opened.
    QTRY_COMPARE(page->currentBody(), static_cast<QWidget *>(page->content()));
    // A retry repeats the whole start-up, not just the failed request, so the user refresh and the
    // version check are each counted a second time.
    QVERIFY(m_fx.waitForCount(kUserPath, 2));
    QCOMPARE(m_fx.server.count(kVersionPath), 2);
    QCOMPARE(blockTitles(page).first(), QStringLiteral("热门文章"));
}

// No server configured: the home says so, in the one text the server client has for it, and
// offers no retry that could never work.
void ReadHomeTest::withoutServerTheHomeSaysSoWithoutRetry()
{
    // Blanks the host that init() configured, after the server has started, so the server could
    // still count a request that went out by mistake.
    core::AppSettings::instance().setOverride(net::settings::kApiHost, QString());
    auto *page = showHome();
    QVERIFY(page);
    auto *shown = qobject_cast<core::EmptyPage *>(page->currentBody());
    QVERIFY(shown);
    QCOMPARE(shown->variant(), core::EmptyPage::Variant::notConfigured);
    QVERIFY(!shown->actionButton());
    QStringList texts;
    for (auto *label : shown->findChildren<QLabel *>())
        texts << label->text();
    // On failure the message lists every label's text, separated by bars.
    QVERIFY2(texts.contains(net::kServerNotConfiguredText), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(!texts.contains(core::kNoInternetText));
    // Nothing may be sent when no host is set, so the server sees no request at all.
    QCOMPARE(m_fx.server.count(kHomeDataPath), 0);
}

void ReadHomeTest::versionCheck_data()
{
    // An empty optional stands for a check that fails, which the test answers with status 502.
    QTest::addColumn<std::optional<Json>>("answer");
    QTest::addColumn<QString>("updateUrl");
    QTest::addColumn<bool>("hasNewVersion");
    // The spaces around the link are there on purpose: the stored address must come back trimmed.
    QTest::newRow("update with a link") << std::optional<Json>(Json{{"canUpdate", 1}, {"appLink", "  https://dl.example/app  "}})
                                        << "https://dl.example/app" << true;
    // A link of nothing but spaces counts as none. The server's answer still applies, so the old
    // address and the flag are both cleared, unlike in the two unchanged rows.
    QTest::newRow("update with a blank link") << std::optional<Json>(Json{{"canUpdate", 1}, {"appLink", "   "}}) << ""
                                              << false;
    QTest::newRow("update without a link") << std::optional<Json>(Json{{"canUpdate", 1}}) << "" << false;
    // With canUpdate 0 the link sent along is ignored and the earlier address and flag stay.
    QTest::newRow("no update: unchanged") << std::optional<Json>(Json{{"canUpdate", 0}, {"appLink", "https://x"}})
                                          << "https://old.example" << true;
    QTest::newRow("check fails: unchanged") << std::optional<Json>() << "https://old.example" << true;
}

void ReadHomeTest::versionCheck()
{
    QFETCH(std::optional<Json>, answer);
    QFETCH(QString, updateUrl);
    QFETCH(bool, hasNewVersion);
    auto *info = core::UserInfoController::to();
    // Starts from an earlier update, so that "left unchanged" and "cleared" give different
    // results.
    info->updateUrl = QStringLiteral("https://old.example");
    info->hasNewVersion = true;
    m_fx.server.route(kVersionPath, answer ? FakeReply::envelope(*answer) : FakeReply::withStatus(502));
    QVERIFY(m_fx.logIn());
    auto *page = showHome();
    QVERIFY(page);
    // The user refresh follows the check in every case, and loads the learner's card.
    QVERIFY(m_fx.waitForCount(kUserPath, 1));
    QTRY_VERIFY(page->textbookCard());
    QCOMPARE(m_fx.server.count(kVersionPath), 1);
    QCOMPARE(info->updateUrl, updateUrl);
    QCOMPARE(info->hasNewVersion(), hasNewVersion);
}

void ReadHomeTest::loginShowsTheCardLogoutRemovesIt()
{
    auto *page = showHome();
    QVERIFY(page);
    // That no request is made can only be seen after giving one time to arrive, hence a fixed
    // pause instead of a wait on a condition.
    QTest::qWait(50);
    // Nobody logged in: the start-up refresh changes no user, so nothing loads the card.
    QCOMPARE(m_fx.server.count(kTextbookHomePath), 0);
    QVERIFY(!page->textbookCard());

    QVERIFY(m_fx.logIn());
    // The login happens while the home is already open, so the card has to appear without the page
    // being made again.
    QTRY_VERIFY(page->textbookCard());
    QVERIFY(page->sectionTitle());

    // A reload for the same learner is on its way when the learner logs out.
    m_fx.server.route(kTextbookHomePath, FakeReply::envelope(textbookHome(77)).held());
    // Counted before the refresh, so the last check can show that exactly one more textbook
    // request was made, whatever the login caused.
    const int before = m_fx.server.count(kTextbookHomePath);
    QVERIFY(testsupport::waitForSettled(core::UserInfoController::to()->refreshUserInfo()));
    // The server has received the request but withholds the answer, which keeps the reload under
    // way for the steps that follow.
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    // The old card stays in place while its replacement loads.
    QVERIFY(page->textbookCard());
    QVERIFY(m_fx.logOut());
    QTest::qWait(1);
    QVERIFY(!page->controller()->hasTextbookCard());
    QVERIFY(!page->textbookCard());
    // The answer for book 77 arrives only now, with nobody logged in, and must not bring the card
    // back.
    QVERIFY(m_fx.server.release());
    QTest::qWait(100);
    QVERIFY(!page->textbookCard());
    // Nobody to ask for.
    QCOMPARE(m_fx.server.count(kTextbookHomePath), before + 1);
}

void ReadHomeTest::searchBoxOpensTheSearch()
{
    auto *page = showHome();
    QVERIFY(page);
    tap(page->searchBox());
    // Compared by type name, which needs no header of the search page here.
    QTRY_COMPARE(core::RouteUtils::pageTypeName(m_fx.topWidget()), QStringLiteral("SearchPage"));
}

// ---- carousel ----

void ReadHomeTest::carouselTurns_data()
{
    // One expected index for each interval that passes; the list's length is the number of
    // intervals the test runs.
    QTest::addColumn<int>("banners");
    QTest::addColumn<QList<int>>("pagesAfterTurns");
    QTest::newRow("no banners: no space") << 0 << QList<int>{0, 0};
    QTest::newRow("one banner: no turn") << 1 << QList<int>{0, 0, 0};
    // Index 1 is the last of two banners, so the second turn wraps to 0 and the third reaches 1
    // again.
    QTest::newRow("two banners: turn and wrap") << 2 << QList<int>{1, 0, 1};
    QTest::newRow("three banners") << 3 << QList<int>{1, 2, 0};
}

void ReadHomeTest::carouselTurns()
{
    QFETCH(int, banners);
    QFETCH(QList<int>, pagesAfterTurns);
    Json list = Json::array();
    for (int i = 0; i < banners; ++i)
        list.push_back(Json{{"bannerImg", ""}, {"type", 3}});
    m_fx.server.route(kBannerPath, FakeReply::envelope(list));
    // Two clocks are at work: the fixture's timers decide when a turn starts, and this one moves
    // the slide that follows.
    testsupport::FakeAnimationClock clock;
    m_fx.layOut(kLandscape);
    auto *carousel = new browse::ReadCarousel(16);
    QVERIFY(m_fx.show(carousel));
    QVERIFY(m_fx.waitForCount(kBannerPath, 1));
    QTRY_COMPARE(int(carousel->banners().size()), banners);
    QTest::qWait(20);
    // The carousel takes up no height exactly when there are no banners.
    QCOMPARE(carousel->height() == 0, banners == 0);
    for (int expected : pagesAfterTurns) {
        // One millisecond short of the interval the offset must still be a whole page, so no slide
        // has begun; the next millisecond completes the interval.
        m_fx.timers.advance(std::chrono::milliseconds(browse::ReadCarousel::kTurnIntervalMs - 1));
        QCOMPARE(carousel->offset(), std::round(carousel->offset()));
        m_fx.timers.advance(std::chrono::milliseconds(1));
        // 150 ms falls in the middle of the slide, where the offset lies between two pages. The
        // further 200 ms bring it to rest, so the index is read from a settled page.
        clock.advanceBy(150);
        if (banners > 1)
            QVERIFY(carousel->offset() != std::round(carousel->offset())); // sliding
        clock.advanceBy(200);
        QCOMPARE(carousel->currentIndex(), expected);
    }
    // With nothing to turn to, no timer may be left waiting.
    if (banners < 2)
        QCOMPARE(m_fx.timers.pending(), 0);
}

void ReadHomeTest::carouselFollowsADrag()
{
    Json list = Json::array();
    // Each banner's address ends in its index, so the launched address tells which banner was
    // tapped.
    for (int i = 0; i < 3; ++i)
        list.push_back(Json{{"bannerImg", ""}, {"type", 1}, {"jumpUrl", "https://www.example.com/" + std::to_string(i)}});
    m_fx.server.route(kBannerPath, FakeReply::envelope(list));
    testsupport::FakeAnimationClock clock;
    m_fx.layOut(kLandscape);
    auto *carousel = new browse::ReadCarousel(16);
    QVERIFY(m_fx.show(carousel));
    QTRY_COMPARE(int(carousel->banners().size()), 3);
    QTest::qWait(20);
    // The finger lands on the banner's picture, which the pager has to take the drag from.
    auto drag = [&](int dx) {
        testsupport::dragHorizontally(testsupport::pressPointIn(carousel->currentPage()), dx);
        clock.advanceBy(1);
        clock.advanceBy(browse::ReadCarousel::kSlideMs + 100);
        clock.advanceBy(1);
    };
    const int w = carousel->width();
    // Right to left past two fifths: the next page; left to right from the first: the last one.
    drag(-w / 2);
    QCOMPARE(carousel->currentIndex(), 1);
    // From page 1 the first drag to the right returns to 0, and the second goes past the start to
    // the last page, 2.
    drag(w / 2);
    drag(w / 2);
    QCOMPARE(carousel->currentIndex(), 2);
    // A short drag springs back and opens nothing.
    drag(-w / 10);
    QCOMPARE(carousel->currentIndex(), 2);
    // This covers all the drags so far: each began with a press on a banner that has a link, and
    // none may count as a tap.
    QCOMPARE(m_fx.launcher->count(QStringLiteral("launch")), 0);
    // The same banner does open on a real tap, so the zero above comes from the drag and not from
    // a banner that cannot be opened.
    tapBanner(carousel);
    QTRY_COMPARE(m_fx.launcher->count(QStringLiteral("launch")), 1);
    QCOMPARE(m_fx.launcher->last(QStringLiteral("launch")).arg(QStringLiteral("url")).toString(),
             QStringLiteral("https://www.example.com/2"));

    // After a drag the carousel turns on, a full interval after the drag has settled.
    drag(-w / 2);
    // Page 2 is the last, so a drag to the left wraps to the first.
    QCOMPARE(carousel->currentIndex(), 0);
    m_fx.timers.advance(std::chrono::milliseconds(browse::ReadCarousel::kTurnIntervalMs - 1));
    // Running the animation clock here would finish a turn that had begun too early, so an
    // unchanged index shows that none had.
    clock.advanceBy(browse::ReadCarousel::kSlideMs + 100);
    QCOMPARE(carousel->currentIndex(), 0);
    m_fx.timers.advance(std::chrono::milliseconds(1));
    clock.advanceBy(1);
    clock.advanceBy(browse::ReadCarousel::kSlideMs + 100);
    clock.advanceBy(1);
    QCOMPARE(carousel->currentIndex(), 1);
}

void ReadHomeTest::bannerTaps_data()
{
    // An empty `launched` means the browser is not called, and a `bookInfo` of -1 means no book
    // page opens.
    QTest::addColumn<Json>("banner");
    QTest::addColumn<QString>("launched");
    QTest::addColumn<qint64>("bookInfo");
    QTest::newRow("type 1, https") << Json{{"type", 1}, {"jumpUrl", "https://www.example.com/a?b=1"}}
                                   << "https://www.example.com/a?b=1" << qint64(-1);
    // An address with this scheme, or with file: in the next row, is not passed to the browser;
    // the tap does nothing.
    QTest::newRow("type 1, javascript:") << Json{{"type", 1}, {"jumpUrl", "javascript:alert(1)"}} << "" << qint64(-1);
    QTest::newRow("type 1, file:") << Json{{"type", 1}, {"jumpUrl", "file:///etc/passwd"}} << "" << qint64(-1);
    QTest::newRow("type 1, no address") << Json{{"type", 1}} << "" << qint64(-1);
    QTest::newRow("type 2: book details") << Json{{"type", 2}, {"bookId", 33}} << "" << qint64(33);
    QTest::newRow("type 2 without book: nothing") << Json{{"type", 2}} << "" << qint64(-1);
    // Book and address are both filled in, so it is the type alone that makes the tap lead
    // nowhere.
    QTest::newRow("type 3: nothing") << Json{{"type", 3}, {"bookId", 33}, {"jumpUrl", "https://x.example"}} << ""
                                     << qint64(-1);
}

void ReadHomeTest::bannerTaps()
{
    QFETCH(Json, banner);
    QFETCH(QString, launched);
    QFETCH(qint64, bookInfo);
    // Added here because the rows list only the fields that decide where a tap leads.
    banner["bannerImg"] = "";
    m_fx.server.route(kBannerPath, FakeReply::envelope(Json::array({banner})));
    m_fx.layOut(kLandscape);
    auto *carousel = new browse::ReadCarousel(16);
    QVERIFY(m_fx.show(carousel));
    QTRY_COMPARE(int(carousel->banners().size()), 1);
    QTest::qWait(20);
    tapBanner(carousel);
    // Some rows expect nothing to happen, so the test waits a fixed time and then checks all
    // outcomes at once.
    QTest::qWait(50);
    QCOMPARE(m_fx.launcher->count(QStringLiteral("launch")), launched.isEmpty() ? 0 : 1);
    if (!launched.isEmpty())
        QCOMPARE(m_fx.launcher->last(QStringLiteral("launch")).arguments.toMap().value(QStringLiteral("url")).toString(),
                 launched);
    // Null unless a book page is on top; in that case the carousel itself must still be the top
    // page, so no other page can have opened unnoticed.
    auto *info = m_fx.topPage<reader::BookInfoPage>();
    QCOMPARE(info != nullptr, bookInfo >= 0);
    if (info)
        QCOMPARE(info->controller()->bookId(), bookInfo);
    else
        QCOMPARE(m_fx.topWidget(), static_cast<QWidget *>(carousel));
}

// ---- block titles ----

void ReadHomeTest::titleShowsLogoOrName()
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='18'>"
                           "<rect width='60' height='18' fill='#1B88EE'/></svg>";
    m_fx.server.route(QStringLiteral("/logos/hot.svg"), FakeReply::withStatus(200, svg, "image/svg+xml"));
    // Three blocks cover three cases: a logo that loads, a logo address the server has no picture
    // for, and no logo address.
    Json withLogo = block(1, "热门文章");
    withLogo["logoUrl"] = m_fx.server.url(QStringLiteral("/logos/hot.svg")).toString().toStdString();
    Json broken = block(3, "经典名著");
    broken["logoUrl"] = m_fx.server.url(QStringLiteral("/logos/missing.svg")).toString().toStdString();
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(0, Json::array({withLogo, broken, block(4, "演讲访谈")}))));
    auto *page = showHome(kPortrait);
    QVERIFY(page);
    const auto titles = page->findChildren<browse::ReadTitleToBoxAdapter *>();
    QCOMPARE(titles.size(), 3);
    QVERIFY(!titles[0]->nameLabel());
    QVERIFY(titles[0]->logo());
    // The logo comes over the network after the page is shown, so its picture is waited for.
    QTRY_VERIFY(!titles[0]->logo()->pixmap().isNull());
    QVERIFY(!titles[1]->nameLabel());
    QTest::qWait(100);
    // A logo that cannot be loaded stays an empty picture; the block's name does not come back in
    // its place.
    QVERIFY(titles[1]->logo()->pixmap().isNull());
    QCOMPARE(titles[2]->nameLabel()->text(), QStringLiteral("演讲访谈"));
    QVERIFY(!titles[2]->logo());
    for (auto *title : titles)
        QVERIFY(title->moreLink());
}

void ReadHomeTest::moreLink_data()
{
    QTest::addColumn<Json>("bookType");
    QTest::addColumn<QString>("opened");
    QTest::newRow("type 1: category tabs") << Json(1) << "ArticleListPage";
    QTest::newRow("type 2: book details") << Json(2) << "BookInfoPage";
    QTest::newRow("type 0: nothing") << Json(0) << "";
    QTest::newRow("no type: nothing") << Json() << "";
}

void ReadHomeTest::moreLink()
{
    QFETCH(Json, bookType);
    QFETCH(QString, opened);
    // Made without a book type so that the null row sends no key at all; the other rows add theirs
    // below.
    Json item = block(3, "经典名著", 2, std::nullopt, 104, 900);
    if (!bookType.is_null())
        item["bookType"] = bookType;
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(homeData(0, Json::array({item}))));
    // The block's kind 104 stands second among the three kinds sent here, so the list page must
    // open at index 1.
    m_fx.server.route(kMoreKindPath, FakeReply::envelope(studyKinds({{101, {}}, {104, {1, 2}}, {107, {}}})));
    auto *page = showHome(kPortrait);
    QVERIFY(page);
    auto *title = page->findChild<browse::ReadTitleSliverToBoxAdapter *>();
    QVERIFY(title && title->moreLink());
    tap(title->moreLink());
    // Gives a wrongly opened page time to appear, which the rows expecting nothing depend on.
    QTest::qWait(50);
    if (opened.isEmpty()) {
        QCOMPARE(m_fx.topWidget(), static_cast<QWidget *>(page));
        return;
    }
    QTRY_COMPARE(core::RouteUtils::pageTypeName(m_fx.topWidget()), opened);
    if (auto *list = m_fx.topPage<browse::ArticleListPage>()) {
        // Opened on the block's kind among the server's own kinds.
        QTRY_COMPARE(list->currentIndex(), 1);
        QCOMPARE(list->controller()->listType(), browse::kHomeMoreListType);
    }
    // For book type 2 the link opens the block's own book, 900, and not one of its cards.
    if (auto *info = m_fx.topPage<reader::BookInfoPage>())
        QCOMPARE(info->controller()->bookId(), qint64(900));
}

// ---- screenshots ----

void ReadHomeTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("loggedIn");
    // Besides naming the screenshot, a name containing "pictures" makes the test add banners.
    QTest::addColumn<QString>("name");
    QTest::newRow("landscape, card") << kLandscape << true << "readhome_home_card_landscape";
    QTest::newRow("landscape, no card") << kLandscape << false << "readhome_home_nocard_landscape";
    QTest::newRow("portrait, card") << kPortrait << true << "readhome_home_card_portrait";
    QTest::newRow("portrait, no card") << kPortrait << false << "readhome_home_nocard_portrait";
    QTest::newRow("landscape, banners and pictures") << kLandscape << true << "readhome_home_pictures_landscape";
    QTest::newRow("portrait, banners and pictures") << kPortrait << true << "readhome_home_pictures_portrait";
}

void ReadHomeTest::screenshots()
{
    QFETCH(QSize, size);
    QFETCH(bool, loggedIn);
    QFETCH(QString, name);
    // Twelve hot cards run past the last badge. The speech block has kind id 5 because kind 4
    // would hide its second titles and leave them out of the picture.
    Json blocks = Json::array({block(1, "热门文章", 12), block(3, "经典名著", 6, 1), block(4, "演讲访谈", 4, 2, 5)});
    const std::string picture = m_fx.pictureUrl();
    // Eight kinds fill the grid, including the all-kinds cell. Every row gets these covers and
    // long names, so each layout is checked against texts that may not fit.
    Json home = withPicturesAndLongNames(homeData(8, blocks), picture);
    Json textbook = textbookHome();
    textbook["bookCover"] = picture;
    textbook["bookName"] = testsupport::kLongChineseTitle.toStdString();
    textbook["typeName"] = testsupport::kLongName.toStdString();
    m_fx.server.route(kTextbookHomePath, FakeReply::envelope(textbook));
    if (name.contains("pictures")) {
        m_fx.server.route(QStringLiteral("/pictures/banner.png"),
                          FakeReply::withStatus(200, picturePng(QColor(0xF5, 0xA6, 0x23), QSize(400, 140)), "image/png"));
        const std::string banner = m_fx.server.url(QStringLiteral("/pictures/banner.png")).toString().toStdString();
        // Two banners make the carousel turn, but its timer is the manual one, which is not
        // advanced here, so the first banner stays in view for the shot.
        m_fx.server.route(kBannerPath, FakeReply::envelope(Json::array({Json{{"bannerImg", banner}, {"type", 3}},
                                                                        Json{{"bannerImg", banner}, {"type", 3}}})));
    }
    m_fx.server.route(kHomeDataPath, FakeReply::envelope(home));
    if (loggedIn)
        QVERIFY(m_fx.logIn());
    auto *page = showHome(size);
    QVERIFY(page);
    // The card loads after the home itself, so a shot taken without this wait could miss it.
    if (loggedIn)
        QTRY_VERIFY(page->textbookCard());
    // Pictures arrive separately from the page's data, and the shot should not catch them half
    // loaded.
    QVERIFY(testsupport::waitForPictures(m_fx.window.get()));
    QTest::qWait(100);
    QVERIFY(!testsupport::snapshotAndCheck(m_fx.window.get(), name).isEmpty());
}

QTEST_MAIN(ReadHomeTest)
#include "tst_read_home.moc"
