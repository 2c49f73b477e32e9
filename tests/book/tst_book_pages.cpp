/*
 * Drives the book pages the way a learner would, by pushing a page, tapping its parts and reading
 * back its labels, and checks the controllers under them against the requests the fake server
 * counted. A new BookFixture surrounds every test row, while the server is shared by the whole
 * run. Replies arrive through the event loop, so results are awaited with QTRY macros or
 * waitForSettled; a plain comparison right after a tap claims that the effect is immediate. Word
 * list tests rest on pages of 16 words, and the closing screenshot test walks through the pages in
 * both layouts.
 */
#include "BookTestSupport.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"

#include "common/utils/MediaDirectories.h"
#include "page/read/book/BookContentController.h"
#include "page/read/book/BookContentPage.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyLogic.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyPage.h"
#include "page/read/book/info/BookInfoController.h"
#include "page/read/book/info/BookInfoController.h"
#include "page/read/book/info/BookInfoPage.h"
#include "FailureTable.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/book/read/BookReadPage.h"
#include "page/read/book/read/CatalogueDrawerWidget.h"
#include "page/read/book/pdf_viewer/PdfViewerView.h"
#include "page/read/book/settings/BookReadSettingWidget.h"
#include "page/read/book/widget/BookSheet.h"
// The page's header names its parts without defining them.
#include "page/word/load_data_view/LoadDataView.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/top_right_config_view/TopRightConfigView.h"
#include "widget/AssetIconView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/PositionedList.h"
#include "common/local/LocalStorage.h"
#include "widget/popup/PopupMenu.h"

#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>

using booktest::BookFixture;
using booktest::chapterIdAt;
using booktest::FakeReply;
using booktest::Json;
using reader::BookContentController;
using reader::BookContentPage;
using reader::BookWordStudyLogic;
using reader::ContentTab;
using testsupport::waitForSettled;
namespace pp = media::protocol::player;


// Lets QTest data columns carry these types, since addColumn and QFETCH pass values through
// QVariant.
Q_DECLARE_METATYPE(booktest::Json)
Q_DECLARE_METATYPE(std::optional<int>)

class BookPagesTest : public QObject {
    Q_OBJECT
private slots:
    // Listens once for all tests; the fixture clears the recorded requests, so the counts still
    // start at zero in each row.
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init();
    void cleanup();
    void bookInfoLines_data();
    void bookInfoLines();
    void bookInfoFirstLoadFailure_data();
    void bookInfoFirstLoadFailure();
    void collectButtonFlipsBackWhenRefused_data();
    void collectButtonFlipsBackWhenRefused();
    void chapterTabs_data();
    void chapterTabs();
    void tabsFollowTheCurrentChapter();
    void loggedOutPdfTabOffersLogin();
    void wordTabPausesTheChapterEachTime();
    void settingsSheetRows_data();
    void settingsSheetRows();
    void settingsSheetStartsWithTheStoredShutdown_data();
    void settingsSheetStartsWithTheStoredShutdown();
    void secondPlaySourceSwitchesWhenTheSheetCloses();
    void drawerNumbersChapters_data();
    void drawerNumbersChapters();
    void drawerBringsThePlayingChapterIntoView();
    void wordListPages_data();
    void wordListPages();
    void wordListRetriesTheFailedPage();
    void wordListFailedRefreshKeepsItsListAndFooter();
    void wordListFailedLoadMoreIsReportedAsFailed();
    void chapterDrawerSlidesInFourFifthsWide();
    void infoHeaderScrollsAwayAndComesBack();
    void wordListFirstPageStates_data();
    void wordListFirstPageStates();
    void notebookIconFollowsTheSheet();
    void studyOpensWordStudyAndClearsTheMarksOnReturn();
    void screenshots_data();
    void screenshots();

private:
    template <typename Page>
    Page *push(Page *page);
    void setLayout(bool landscape);
    // Every picture shown in `page` has arrived (or failed) and finished fading in. The pictures
    // are looked up again on every try: a part of the page built anew while it settles deletes
    // the ones it had, so a list taken once would point at freed widgets.
    static void picturesSettled(QWidget *page)
    {
        // Holds at once when the page has no visible picture, and a failed picture counts as
        // settled too. Where a picture must really have arrived, the caller has to ask for the
        // phase `shown` itself.
        auto settled = [page] {
            const auto images = page->findChildren<core::CustomNetworkImage *>();
            return std::none_of(images.begin(), images.end(), [](const core::CustomNetworkImage *image) {
                return image->isVisible() &&
                       (image->phase() == core::CustomNetworkImage::Phase::loading || image->isFadingIn());
            });
        };
        QTRY_VERIFY(settled());
    }

    // Declared before the fixture so that it is destroyed after it; the fixture's destructor still
    // uses the server.
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<BookFixture> m_f;
};

// Runs before every data row. The layout comes last because it needs the fixture's window, and
// because the fixture's constructor resets the screen adaptation that setLayout configures.
void BookPagesTest::init()
{
    m_f = std::make_unique<BookFixture>(m_server);
    m_f->routeBook(3);
    setLayout(true);
}

void BookPagesTest::cleanup() { m_f.reset(); }

// Resizes the window and the screen adaptation together; with only one of them changed, the pages
// would be laid out for a size the window does not have.
void BookPagesTest::setLayout(bool landscape)
{
    const QSize size = landscape ? QSize(834, 556) : QSize(375, 812);
    m_f->window->resize(size);
    core::ScreenAdaptation::instance().configure(QSizeF(size), QSizeF(size));
}

// The route's builder hands out the page that already exists, so the caller can keep a typed
// pointer to it. The window is shown as well, because checks with isVisible() fail for widgets
// inside a hidden window.
template <typename Page>
Page *BookPagesTest::push(Page *page)
{
    m_f->navigator->push(new core::Route(core::RouteType::materialPage, core::RouteSettings{},
                                         [page](core::Route *) -> QWidget * { return page; }));
    m_f->window->show();
    return page;
}

void BookPagesTest::bookInfoLines_data()
{
    QTest::addColumn<Json>("extra");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("collect");
    QTest::newRow("own cover") << Json{{"bookUrl", "http://127.0.0.1:9/c.png"}} << "http://127.0.0.1:9/c.png"
                               << "01:00 | 10人学习" << "收藏";
    QTest::newRow("default cover, collected")
        << Json{{"collectStatus", 1}} << "http://127.0.0.1:9/default.png" << "01:00 | 10人学习" << "取消收藏";
    // The override replaces the whole chapter list with one chapter that has no durationStr, so
    // its line is the learner count alone, without the " | " part. Only collectStatus 1 counts as
    // collected.
    QTest::newRow("no duration, status 2 is not collected")
        << Json{{"collectStatus", 2},
                {"catalogueDtoList", Json::array({{{"catalogueId", 100}, {"catalogueName", "A"}, {"clickNum", 5}}})}}
        << "http://127.0.0.1:9/default.png" << "5人学习" << "收藏";
}

void BookPagesTest::bookInfoLines()
{
    QFETCH(Json, extra);
    QFETCH(QString, cover);
    QFETCH(QString, firstLine);
    QFETCH(QString, collect);
    // The default cover is set for every row, so the "own cover" row also shows that a book's own
    // bookUrl wins over it.
    core::AppSettings::instance().setOverride(reader::kDefaultBookCoverSetting, QStringLiteral("http://127.0.0.1:9/default.png"));
    m_f->routeBook(3, extra);
    auto *page = push(new reader::BookInfoPage(booktest::kBookId));
    QTRY_VERIFY(!page->controller()->isLoading());
    QCOMPARE(page->controller()->coverUrl(), cover);
    QCOMPARE(page->chapterLines().value(0), firstLine);
    QCOMPARE(page->collectText(), collect);
}

void BookPagesTest::bookInfoFirstLoadFailure_data() { testsupport::addFailureRows(); }

// A book that did not load is never shown as an empty book (default cover, blank counts, a
// live "收藏"): the page says what failed, and its retry loads the book.
void BookPagesTest::bookInfoFirstLoadFailure()
{
    QFETCH(testsupport::FailureKind, failure);
    // Only the first request fails. The route from init() still stands, so the retry gets the
    // ordinary book of three chapters.
    testsupport::failFirstRequest(m_server, booktest::kBookDetailPath, failure);
    auto *page = push(new reader::BookInfoPage(booktest::kBookId));
    testsupport::FailureLookProbe probe;
    // Looks the view up at each call and counts a hidden one as absent, because the view may exist
    // while the page shows something else.
    probe.failureView = [page]() -> QWidget * {
        auto *view = page->findChild<core::ErrorStateView *>(QStringLiteral("bookInfoFailure"));
        return view && view->isVisible() ? view : nullptr;
    };
    // The look that must not appear: the book layout is visible although no detail was loaded.
    probe.showsEmpty = [page]() {
        auto *layout = page->findChild<QScrollArea *>(QStringLiteral("pageScroll"));
        return layout && layout->isVisible() && !page->controller()->bookDetail();
    };
    probe.showsContent = [page]() { return page->controller()->bookDetail() && page->chapterLines().size() == 3; };
    probe.retry = [&probe]() { QVERIFY(testsupport::clickRetry(probe.failureView())); };
    testsupport::checkFailureThenRetry(failure, probe);
    // One failed request and one retry; more would mean that the page also asks again by itself.
    QCOMPARE(m_server.count(booktest::kBookDetailPath), 2);
}

void BookPagesTest::collectButtonFlipsBackWhenRefused_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("after");
    // Only an answer of true keeps the new label. An answer of false and a failed request both
    // bring the old one back.
    QTest::newRow("accepted") << FakeReply::envelope(true) << "取消收藏";
    QTest::newRow("refused") << FakeReply::envelope(false) << "收藏";
    QTest::newRow("failed") << FakeReply::withStatus(500) << "收藏";
}

void BookPagesTest::collectButtonFlipsBackWhenRefused()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, after);
    // The delay holds the answer back long enough for the label to be read before it arrives. The
    // 300 ms wait further down is longer than these 150 ms, so the second check sees the state
    // after the answer.
    m_f->routes.insert(booktest::kCollectPath, reply.withDelay(150));
    auto *page = push(new reader::BookInfoPage(booktest::kBookId));
    QTRY_VERIFY(!page->controller()->isLoading());
    page->tapCollect();
    QCOMPARE(page->collectText(), QStringLiteral("取消收藏")); // at once
    QTRY_COMPARE(m_server.count(booktest::kCollectPath), 1);
    QTest::qWait(300);
    QCOMPARE(page->collectText(), after);

    // Logged out: the login dialog, no request.
    m_f->loggedIn = false;
    // The login dialog is a route of its own, so it shows as one more level on the navigator.
    const int depth = m_f->navigator->depth();
    page->tapCollect();
    QCOMPARE(m_f->navigator->depth(), depth + 1);
    QTest::qWait(20);
    QCOMPARE(m_server.count(booktest::kCollectPath), 1);
}

void BookPagesTest::chapterTabs_data()
{
    QTest::addColumn<bool>("withId");
    QTest::addColumn<Json>("extra");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("tabs");
    // An empty pdfUrl counts as no PDF, and showWord 0 as no word tab.
    QTest::newRow("read only") << true << Json{{"pdfUrl", ""}, {"showWord", 0}} << false << QStringList{"阅读"};
    QTest::newRow("all three") << true << Json{{"pdfUrl", "http://127.0.0.1:9/a.pdf"}, {"showWord", 1}} << false
                               << QStringList{"阅读", "PDF", "单词"};
    // Without an id there is no chapter to load, so the pdfUrl and showWord prepared on the server
    // change nothing.
    QTest::newRow("no chapter id") << false << Json{{"pdfUrl", "http://127.0.0.1:9/a.pdf"}, {"showWord", 1}} << false
                                   << QStringList{"阅读"};
    // The reading tab does not depend on the detail and stays even when its request fails.
    QTest::newRow("failed detail") << true << Json::object() << true << QStringList{"阅读"};
}

void BookPagesTest::chapterTabs()
{
    QFETCH(bool, withId);
    QFETCH(Json, extra);
    QFETCH(bool, fails);
    QFETCH(QStringList, tabs);
    // The lambda is kept by the fixture and called later, so it holds its own copy of `extra`.
    m_f->chapterExtra = [extra](qint64) { return extra; };
    if (fails)
        m_f->routes.insert(booktest::kChapterPath, FakeReply::withStatus(500));
    auto *controller = new BookContentController(booktest::kBookId, withId ? std::optional(chapterIdAt(0)) : std::nullopt,
                                                 booktest::bookBean(3), this);
    QVERIFY(controller->tabs().isEmpty());
    QVERIFY(waitForSettled(controller->initData()));
    QStringList labels;
    for (ContentTab tab : controller->tabs())
        labels << reader::contentTabLabel(tab);
    QCOMPARE(labels, tabs);
    // Settings depend on the chapter id alone: in the failed row they can be opened although no
    // detail arrived.
    QCOMPARE(controller->canOpenSettings(), withId);
    // Its parent is the test object, which lives longer than the fixture. Deleting it here makes
    // sure it is gone before cleanup() takes down the services it uses.
    delete controller;
}

// The first chapter has a PDF and words, the others have neither, so moving between chapters must
// add and remove tabs.
void BookPagesTest::tabsFollowTheCurrentChapter()
{
    m_f->chapterExtra = [](qint64 id) {
        return id == chapterIdAt(0) ? Json{{"pdfUrl", "http://127.0.0.1:9/a.pdf"}, {"showWord", 1}} : Json::object();
    };
    BookContentController controller(booktest::kBookId, chapterIdAt(0), booktest::bookBean(3));
    QVERIFY(waitForSettled(controller.initData()));
    QVERIFY(controller.chooseTab(ContentTab::pdf));
    // With no detail handed over, only the reading tab is left, and the chosen PDF tab falls back
    // to it at once.
    controller.onCatalogueChanged(chapterIdAt(1), std::nullopt);
    QCOMPARE(controller.currentTab(), ContentTab::read);
    QCOMPARE(controller.tabs(), QList<ContentTab>{ContentTab::read});
    // The bean handed over has words but no PDF, while the server's answer for the same chapter
    // has both. Tabs without PDF therefore show that the given bean was used.
    controller.onCatalogueChanged(chapterIdAt(0), booktest::chapterBean(chapterIdAt(0), Json{{"showWord", 1}}));
    QCOMPARE(controller.tabs(), (QList<ContentTab>{ContentTab::read, ContentTab::word}));
    QCOMPARE(controller.currentCatalogueId(), std::optional(chapterIdAt(0)));
}

// A refused tap opens the dialog, leaves the tab as it was and does not create the PDF view. The
// same tap succeeds once the login probe answers true.
void BookPagesTest::loggedOutPdfTabOffersLogin()
{
    m_f->chapterExtra = [](qint64) { return Json{{"pdfUrl", "http://127.0.0.1:9/a.pdf"}, {"showWord", 1}}; };
    m_f->loggedIn = false;
    auto *page = push(new BookContentPage(booktest::kBookId, chapterIdAt(0), booktest::bookBean(3)));
    QTRY_COMPARE(page->tabLabels(), (QStringList{"阅读", "PDF", "单词"}));
    const int depth = m_f->navigator->depth();
    // Index 1 is the PDF tab here because the chapter has all three tabs; without a PDF the same
    // index would be the word tab.
    page->tapTab(1);
    QCOMPARE(page->currentTabLabel(), QStringLiteral("阅读"));
    QCOMPARE(m_f->navigator->depth(), depth + 1);
    QVERIFY(!page->pdfView());

    m_f->loggedIn = true;
    page->tapTab(1);
    QCOMPARE(page->currentTabLabel(), QStringLiteral("PDF"));
    QVERIFY(page->pdfView());
}

void BookPagesTest::wordTabPausesTheChapterEachTime()
{
    m_f->chapterExtra = [](qint64) { return Json{{"showWord", 1}}; };
    // Three words are fewer than a page of 16, so the list asks for no second page and each
    // showing costs one request.
    m_f->wordPages = [](int page) { return FakeReply::envelope(page == 1 ? booktest::wordsJson(0, 3) : Json::array()); };
    auto *page = push(new BookContentPage(booktest::kBookId, chapterIdAt(0), booktest::bookBean(3)));
    QTRY_COMPARE(page->tabLabels(), (QStringList{"阅读", "单词"}));
    QTRY_VERIFY(page->readPage() && page->readPage()->controller()->loadState() == core::LoadState::success);
    const QString chapterPlayer = m_f->playerId(); // the word voices get a player of their own
    // Goes through the tab twice, because a pause tied only to the first creation of the word page
    // would pass a single showing.
    for (int showing = 0; showing < 2; ++showing) {
        m_f->player->play();
        // Counted after play() and only for the chapter's own player, so neither earlier pauses
        // nor those of a word voice can satisfy the check.
        const int pauses = m_f->host->count(pp::kPause, chapterPlayer);
        page->tapTab(1);
        QCOMPARE(page->currentTabLabel(), QStringLiteral("单词"));
        QTRY_VERIFY(m_f->host->count(pp::kPause, chapterPlayer) > pauses);
        QTRY_COMPARE(page->wordPage()->logic()->wordList().size(), size_t(3));
        page->tapTab(0);
    }
    QCOMPARE(m_server.count(booktest::kWordPagePath), 2); // built anew at each showing
}

void BookPagesTest::settingsSheetRows_data()
{
    QTest::addColumn<std::optional<int>>("mediaType");
    QTest::addColumn<QStringList>("rows");
    // The rows common to all media types. Video puts three more in front and the play source at
    // the end; a missing media type is treated like audio.
    const QStringList reading{"自动翻页", "错误反馈", "定时关闭"};
    QTest::newRow("no media type") << std::optional<int>() << reading;
    QTest::newRow("audio") << std::optional<int>(1) << reading;
    QTest::newRow("video") << std::optional<int>(2)
                           << QStringList{"开关", "位置", "语言", "自动翻页", "错误反馈", "定时关闭", "播放源选择"};
}

void BookPagesTest::settingsSheetRows()
{
    QFETCH(std::optional<int>, mediaType);
    QFETCH(QStringList, rows);
    reader::BookReadSettingWidget sheet(booktest::kBookId, chapterIdAt(0), mediaType);
    QCOMPARE(sheet.rowTitles(), rows);
    // Fresh settings: no timer, "无".
    QCOMPARE(sheet.selected(reader::BookReadSettingWidget::Group::shutdown), 4);
}

void BookPagesTest::settingsSheetStartsWithTheStoredShutdown_data()
{
    // `shutdown` is the index of the choice, not the hours: 1 stands for 1.5 h, 2 for 1.0 h, 3 for
    // 0.5 h and 4 for "无".
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shutdown");
    QTest::addColumn<int>("position");
    QTest::newRow("1.5 h") << R"({"shutdown":1.5,"positionIndex":0})" << 1 << 0;
    QTest::newRow("none") << R"({"shutdown":0.0})" << 4 << -1;
    // A setting without the field falls back to 1.0 h, unlike a stored 0.0, which means no timer.
    // A missing positionIndex gives -1, no choice made.
    QTest::newRow("absent counts as 1.0") << R"({"fontSize":0})" << 2 << -1;
    QTest::newRow("an odd value") << R"({"shutdown":3.0})" << 2 << -1;
}

void BookPagesTest::settingsSheetStartsWithTheStoredShutdown()
{
    QFETCH(QString, stored);
    QFETCH(int, shutdown);
    QFETCH(int, position);
    // The fixture has already registered a settings controller, created before this value was
    // saved. It is removed and a new one put in its place, and ready() is awaited so that the
    // sheet is built on the stored values.
    QVERIFY(waitForSettled(core::LocalStorage::save(reader::kReadSettingKey, stored)));
    core::ControllerRegistry::instance().remove<reader::BookReadSettingController>();
    auto *settings = core::ControllerRegistry::instance().put(new reader::BookReadSettingController);
    QVERIFY(waitForSettled(settings->ready()));
    // Media type 2 is video, the kind whose sheet has the position row checked below.
    reader::BookReadSettingWidget sheet(booktest::kBookId, chapterIdAt(0), 2);
    QCOMPARE(sheet.selected(reader::BookReadSettingWidget::Group::shutdown), shutdown);
    QCOMPARE(sheet.selected(reader::BookReadSettingWidget::Group::position), position);

    // Choosing 0.5 h saves it; choosing "无" afterwards saves 0.0.
    sheet.choose(reader::BookReadSettingWidget::Group::shutdown, 3);
    QTRY_COMPARE(settings->readSetting().shutdown, std::optional(0.5));
    // Choosing a time starts the countdown as well as saving the value; choosing "无" has to stop
    // it again.
    QVERIFY(settings->countdownRunning());
    sheet.choose(reader::BookReadSettingWidget::Group::shutdown, 4);
    QTRY_COMPARE(settings->readSetting().shutdown, std::optional(0.0));
    QTRY_VERIFY(!settings->countdownRunning());
}

void BookPagesTest::secondPlaySourceSwitchesWhenTheSheetCloses()
{
    // The play source row exists only for video chapters, hence mediaType 2.
    m_f->chapterExtra = [](qint64) { return Json{{"mediaType", 2}}; };
    auto *page = push(new BookContentPage(booktest::kBookId, chapterIdAt(0), booktest::bookBean(3)));
    QTRY_VERIFY(page->readPage() && page->readPage()->controller()->loadState() == core::LoadState::success);
    QCOMPARE(m_f->player->playerKind(), 0);

    const int depth = m_f->navigator->depth();
    page->tapSettings();
    // The sheet is opened through the page and not built alone, because the switch happens on
    // closing it.
    QTRY_COMPARE(m_f->navigator->depth(), depth + 1);
    auto *sheet = m_f->window->findChild<reader::BookReadSettingWidget *>();
    QVERIFY(sheet);
    sheet->choose(reader::BookReadSettingWidget::Group::playerKind, 1);
    // Gives the event loop time to run, so that a switch made too early would show in the next
    // line.
    QTest::qWait(20);
    QCOMPARE(m_f->player->playerKind(), 0); // only when the sheet closes
    reader::closeSheet(sheet);
    QTRY_COMPARE(m_f->player->playerKind(), 1);
}

// The number is the chapter id plus one, padded to two digits: id 5 gives "06", id 123 gives
// "124". It comes from the id, not from the chapter's place in the list.
void BookPagesTest::drawerNumbersChapters_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("line");
    QTest::newRow("padded") << qint64(5) << "06. Name";
    QTest::newRow("three digits") << qint64(123) << "124. Name";
    QTest::newRow("first") << qint64(0) << "01. Name";
}

void BookPagesTest::drawerNumbersChapters()
{
    QFETCH(qint64, id);
    QFETCH(QString, line);
    model::book_detail_data::CatalogueDtoList chapter;
    chapter.catalogueId = id;
    chapter.catalogueName = QStringLiteral("Name");
    QCOMPARE(reader::catalogueLineText(chapter), line);
}

void BookPagesTest::drawerBringsThePlayingChapterIntoView()
{
    reader::CatalogueDrawerWidget::Chapters chapters;
    // Forty chapters are far more than fit into the 400 pixel high drawer, so there are rows out
    // of view to bring in.
    for (int i = 0; i < 40; ++i) {
        model::book_detail_data::CatalogueDtoList chapter;
        chapter.catalogueId = i;
        chapter.catalogueName = QStringLiteral("Chapter");
        chapters.push_back(chapter);
    }
    int picked = -1;
    reader::CatalogueDrawerWidget drawer(QStringLiteral("Book"), chapters, 30, [&picked](int i) { picked = i; });
    drawer.resize(300, 400);
    drawer.show();
    // Rows are built once the shown list has been laid out, which takes a turn of the event loop.
    QTest::qWait(20);
    auto *list = drawer.list();
    // Only the rows near the viewport are built.
    QVERIFY(list->builtCount() < 40);
    // The list still rests at its top here, although the drawer was given chapter 30; moving is
    // left to revealPlayingChapter.
    QVERIFY(list->isFullyVisible(1));
    // Row 1 is already fully visible, so the list must not move: its first row stays 0.
    drawer.revealPlayingChapter(1);
    QCOMPARE(list->itemPositions().first().index, 0);
    // Row 30 is out of view, so the list brings it to the top edge: it becomes the first row, with
    // its leading edge at exactly 0.
    drawer.revealPlayingChapter(30);
    QVERIFY(list->isFullyVisible(30));
    QCOMPARE(list->itemPositions().first().index, 30);
    QCOMPARE(list->itemPositions().first().itemLeadingEdge, 0.0);
    drawer.select(30);
    QCOMPARE(picked, 30);
}

void BookPagesTest::wordListPages_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pullsToEnd");
    QTest::addColumn<int>("requests");
    // A full first page cannot tell whether more follows, so 16 words need a second request, which
    // comes back empty. With 20 the second page holds 4, fewer than 16, and ends the list. With 9
    // the first page already does.
    QTest::newRow("exactly 16") << 16 << 1 << 2;
    QTest::newRow("20") << 20 << 1 << 2;
    QTest::newRow("9") << 9 << 0 << 1;
}

void BookPagesTest::wordListPages()
{
    QFETCH(int, total);
    QFETCH(int, pullsToEnd);
    QFETCH(int, requests);
    // Serves page n from word (n - 1) * 16. For a total of 20, page 1 gets 16 words and page 2
    // gets 4; the clamp turns a negative rest beyond the end into an empty page.
    m_f->wordPages = [total](int page) {
        const int first = (page - 1) * 16;
        return FakeReply::envelope(booktest::wordsJson(first, std::clamp(total - first, 0, 16)));
    };
    // Putting the logic into the registry starts the first load; the test never asks for page 1
    // itself.
    BookWordStudyLogic *logic = core::ControllerRegistry::instance().put(new BookWordStudyLogic(booktest::kBookId, chapterIdAt(0)));
    QTRY_COMPARE(int(logic->wordList().size()), std::min(total, 16));
    for (int i = 0; i < pullsToEnd; ++i)
        QVERIFY(waitForSettled(logic->onLoading()));
    QCOMPARE(int(logic->wordList().size()), total);
    QVERIFY(!logic->hasMore());
    QVERIFY(logic->refreshLastController()->noMoreData());
    // At the end of the list onLoading() still settles, but sends nothing, as the request count
    // below confirms.
    QVERIFY(waitForSettled(logic->onLoading())); // nothing more is asked
    QCOMPARE(m_server.count(booktest::kWordPagePath), requests);
    const Json body = m_server.last(booktest::kWordPagePath).json();
    QCOMPARE(body["pageSize"].get<int>(), 16);
    QCOMPARE(body["catalogueId"].get<qint64>(), chapterIdAt(0));
}

void BookPagesTest::wordListRetriesTheFailedPage()
{
    bool failPage3 = true;
    // The flag is captured by reference, so the test can mend page 3 between two pulls.
    m_f->wordPages = [&failPage3](int page) {
        if (page == 3 && failPage3)
            return FakeReply::withStatus(500);
        return FakeReply::envelope(booktest::wordsJson((page - 1) * 16, page <= 3 ? 16 : 0));
    };
    auto *logic = core::ControllerRegistry::instance().put(new BookWordStudyLogic(booktest::kBookId, chapterIdAt(0)));
    QTRY_COMPARE(logic->wordList().size(), size_t(16));
    QVERIFY(waitForSettled(logic->onLoading()));
    // The second pull asks for page 3 and fails. The list stays at 32 words and pageNo at 2, the
    // last page that did arrive.
    QVERIFY(waitForSettled(logic->onLoading()));
    QCOMPARE(logic->wordList().size(), size_t(32));
    QCOMPARE(logic->pageNo(), 2);
    failPage3 = false;
    QVERIFY(waitForSettled(logic->onLoading()));
    // The next pull must repeat page 3. If the failed attempt had moved the page number on, page 4
    // would be asked for and words 32 to 47 would be missing.
    QCOMPARE(m_server.last(booktest::kWordPagePath).json()["pageNo"].get<int>(), 3);
    QCOMPARE(logic->wordList().size(), size_t(48));
}

void BookPagesTest::wordListFailedRefreshKeepsItsListAndFooter()
{
    bool failing = false;
    m_f->wordPages = [&failing](int page) {
        if (failing)
            return FakeReply::withStatus(500);
        return FakeReply::envelope(booktest::wordsJson((page - 1) * 16, page == 1 ? 16 : 4));
    };
    // Page 1 brings 16 words and page 2 brings 4, so the list ends at 20 with the "no more" footer
    // before the refresh is tried.
    auto *logic = core::ControllerRegistry::instance().put(new BookWordStudyLogic(booktest::kBookId, chapterIdAt(0)));
    QTRY_COMPARE(logic->wordList().size(), size_t(16));
    QVERIFY(waitForSettled(logic->onLoading()));
    QCOMPARE(logic->wordList().size(), size_t(20));
    auto *refresh = logic->refreshLastController();
    QCOMPARE(refresh->footerText(), core::RefreshController::kFooterNoMore);

    failing = true;
    // beginRefresh() puts the refresh controller into its refreshing state, as a pull would, and
    // has to accept it; onRefresh() then does the work and reports the result to the header.
    QVERIFY(refresh->beginRefresh());
    QVERIFY(waitForSettled(logic->onRefresh()));
    QCOMPARE(refresh->headerText(), core::RefreshController::kHeaderFailed);
    // What was shown stays, with the end of the list it had.
    QCOMPARE(logic->wordList().size(), size_t(20));
    QCOMPARE(refresh->footerText(), core::RefreshController::kFooterNoMore);
    // Page number and end mark still describe the 20 words kept. Resetting them before the answer
    // arrived would make the next pull load a page that is already in the list.
    QCOMPARE(logic->pageNo(), 2);
    QVERIFY(!logic->hasMore());

    failing = false;
    QVERIFY(refresh->beginRefresh());
    QVERIFY(waitForSettled(logic->onRefresh()));
    QCOMPARE(refresh->headerText(), core::RefreshController::kHeaderCompleted);
    // A successful refresh replaces the list with page 1 instead of adding to it: 16 words, not
    // 36.
    QCOMPARE(logic->wordList().size(), size_t(16));
    QCOMPARE(logic->pageNo(), 1);
}

void BookPagesTest::wordListFailedLoadMoreIsReportedAsFailed()
{
    m_f->wordPages = [](int page) {
        if (page == 2)
            return FakeReply::withStatus(500);
        return FakeReply::envelope(booktest::wordsJson(0, 16));
    };
    auto *logic = core::ControllerRegistry::instance().put(new BookWordStudyLogic(booktest::kBookId, chapterIdAt(0)));
    QTRY_COMPARE(logic->wordList().size(), size_t(16));
    auto *refresh = logic->refreshLastController();
    // Starts the load on the refresh controller first, so that the failure has a running load to
    // end.
    QVERIFY(refresh->beginLoad());
    QVERIFY(waitForSettled(logic->onLoading()));
    QVERIFY(refresh->lastLoadFailed());
    // The controller has to return to idle after a failure; left in its loading state it could not
    // take the next pull.
    QCOMPARE(refresh->phase(), core::RefreshController::Phase::idle);
    // The footer says so; the next pull asks again, for the same page.
    QCOMPARE(refresh->footerText(), core::RefreshController::kFooterFailed);
    QCOMPARE(logic->pageNo(), 1);
    QCOMPARE(logic->wordList().size(), size_t(16));
}

void BookPagesTest::chapterDrawerSlidesInFourFifthsWide()
{
    auto *chapter = push(new BookContentPage(booktest::kBookId, chapterIdAt(0), booktest::bookBean(3)));
    QTRY_VERIFY(chapter->readPage());
    QTRY_COMPARE(chapter->readPage()->controller()->loadState(), core::LoadState::success);
    chapter->readPage()->openDrawer();
    reader::CatalogueDrawerWidget *drawer = nullptr;
    QTRY_VERIFY((drawer = m_f->window->findChild<reader::CatalogueDrawerWidget *>()) != nullptr);
    auto *barrier = qobject_cast<reader::SheetBarrier *>(drawer->parentWidget());
    QVERIFY(barrier);
    // Measured against the barrier and cut to whole pixels: for a width of 834 that is 667.
    QCOMPARE(drawer->width(), int(barrier->width() * 4 / 5.0));
    // It starts beyond the right edge and slides to rest against it.
    QVERIFY(barrier->isSliding() || drawer->geometry().right() == barrier->width() - 1);
    QTRY_VERIFY(!barrier->isSliding());
    // QRect::right() is x + width - 1, so touching the right edge means barrier width minus one.
    QCOMPARE(drawer->geometry().right(), barrier->width() - 1);
}

void BookPagesTest::infoHeaderScrollsAwayAndComesBack()
{
    // Thirty chapters make the list longer than its viewport; with the three from init() there
    // might be nothing to scroll.
    m_f->routeBook(30);
    auto *info = push(new reader::BookInfoPage(booktest::kBookId));
    QTRY_VERIFY(!info->controller()->isLoading());
    QTRY_VERIFY(info->catalogueList() && info->catalogueList()->isVisible());
    auto *list = info->catalogueList();
    // Sends the event straight to the list's viewport, where a real wheel turn over the chapters
    // would arrive. A delta of 120 is one notch, and a negative one moves towards the end of the
    // list.
    const auto wheel = [list](int delta) {
        const QPointF at(list->viewport()->width() / 2.0, list->viewport()->height() / 2.0);
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    };
    QCOMPARE(info->headerOffset(), 0);
    // Towards the list's end: the header goes first.
    for (int turn = 0; turn < 20; ++turn)
        wheel(-120);
    QVERIFY(info->headerOffset() > 0);
    // Once the header has gone as far as it can, the remaining turns move the list itself.
    QTRY_VERIFY(list->verticalScrollBar()->value() > 0);
    // Back towards its start: the whole page returns to its top.
    wheel(120);
    QTRY_COMPARE(info->headerOffset(), 0);
}

void BookPagesTest::wordListFirstPageStates_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("text");
    // An empty page and a failed one must read differently: the first says there is no data, the
    // second offers to load again.
    QTest::newRow("empty") << FakeReply::envelope(Json::array()) << "暂无数据";
    QTest::newRow("failed") << FakeReply::withStatus(500) << "重新加载";
}

void BookPagesTest::wordListFirstPageStates()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, text);
    m_f->wordPages = [reply](int) { return reply; };
    reader::BookWordStudyPage page(booktest::kBookId, chapterIdAt(0));
    QTRY_COMPARE(page.stateText(), text);
    // The page is the same one; only the reply changes, so the refresh has to replace the state
    // text with the words.
    m_f->wordPages = [](int) { return FakeReply::envelope(booktest::wordsJson(0, 2)); };
    QVERIFY(waitForSettled(page.logic()->onRefresh()));
    QCOMPARE(page.stateText(), QString());
}

void BookPagesTest::notebookIconFollowsTheSheet()
{
    // The last argument sets newWordStatus 1, so both words start in the notebook and show the
    // icon for taking them out.
    m_f->wordPages = [](int) { return FakeReply::envelope(booktest::wordsJson(0, 2, 1)); };
    reader::BookWordStudyPage page(booktest::kBookId, chapterIdAt(0));
    QTRY_COMPARE(page.logic()->wordList().size(), size_t(2));
    QCOMPARE(page.notebookIconOf(0), QStringLiteral("assets/svg/article/cancel_new_word_icon.svg"));
    // Changes one row in memory. The second row keeps its icon, and the request count shows that
    // the list was not fetched again.
    page.logic()->setInNotebook(0, false);
    QCOMPARE(page.notebookIconOf(0), QStringLiteral("assets/svg/article/add_new_word_icon.svg"));
    QCOMPARE(page.notebookIconOf(1), QStringLiteral("assets/svg/article/cancel_new_word_icon.svg"));
    QCOMPARE(m_server.count(booktest::kWordPagePath), 1); // without reloading
}

void BookPagesTest::studyOpensWordStudyAndClearsTheMarksOnReturn()
{
    m_f->wordPages = [](int) { return FakeReply::envelope(booktest::wordsJson(0, 2)); };
    auto *page = push(new reader::BookWordStudyPage(booktest::kBookId, chapterIdAt(0)));
    QTRY_COMPARE(page->logic()->wordList().size(), size_t(2));
    page->tapRow(1);
    // A tap on a row both selects it and marks it as playing; the two marks are cleared together
    // on the way back from study.
    QCOMPARE(page->logic()->selectedIndex(), 1);
    QCOMPARE(page->logic()->playingIndex(), 1);
    const int depth = m_f->navigator->depth();

    // Logged out, the study button opens the login dialog. It has to be closed before the second
    // attempt, or the navigator would still have it on top.
    m_f->loggedIn = false;
    page->tapStudy(1); // the login dialog instead
    QCOMPARE(m_f->navigator->depth(), depth + 1);
    m_f->navigator->pop();
    QTRY_COMPARE(m_f->navigator->depth(), depth);

    m_f->loggedIn = true;
    page->tapStudy(1);
    QWidget *study = nullptr;
    QTRY_VERIFY((study = m_f->window->findChild<wordstudy::WordDetailPage *>()) != nullptr);
    // The mark stays while the study page is open and is cleared only after that page has been
    // popped; -1 stands for no row.
    QCOMPARE(page->logic()->selectedIndex(), 1);
    core::RouteUtils::pop(study);
    QTRY_COMPARE(page->logic()->selectedIndex(), -1);
    QCOMPARE(page->logic()->playingIndex(), -1);
}

void BookPagesTest::screenshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

void BookPagesTest::screenshots()
{
    QFETCH(bool, landscape);
    const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // Replaces the landscape size that init() set, before any page is pushed, so the pages are
    // built for the layout of this row.
    setLayout(landscape);
    m_f->window->show();
    // `knownFault`: a fault still waiting for its mend (it must still show, so that the list
    // only shrinks); every other fault fails.
    const auto snap = [&](const QString &name, const QString &knownFault = {}) {
        // Lets short animations and pending layout work finish before the picture is taken. A
        // failing check inside this lambda leaves only the lambda, so the remaining screenshots
        // are still made and the test is reported as failed.
        QTest::qWait(150);
        // An open menu's layer floats over the page.
        for (auto *layer : m_f->window->findChildren<interaction::PopupLayer *>())
            layer->setProperty("layoutOverlay", true);
        const QString shot = QStringLiteral("book_%1_%2").arg(name, layout);
        if (knownFault.isEmpty()) {
            QVERIFY(!testsupport::snapshotAndCheck(m_f->window.get(), shot).isEmpty());
            return;
        }
        QVERIFY(!testsupport::saveSnapshot(m_f->window.get(), shot).isEmpty());
        QStringList problems = testsupport::layoutProblems(m_f->window.get());
        // takeProblems has to find the known fault and remove it from the list, so the next check
        // sees only the others.
        QVERIFY2(!testsupport::takeProblems(problems, knownFault).isEmpty(), "a known fault no longer shows: drop it");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    };
    // Real pictures from the fake server, and long texts: a 40-character title, long chapter
    // names, a long word and a phrase in the word list.
    const std::string root = m_server.url(QStringLiteral("/")).toString().chopped(1).toStdString();
    m_f->routes.insert(QStringLiteral("/img/book.png"), FakeReply::withStatus(200, booktest::scenePng(QColor(0x6A, 0x8C, 0xD8), QSize(172, 240))));
    m_f->routes.insert(QStringLiteral("/img/scene.png"), FakeReply::withStatus(200, booktest::scenePng()));
    const std::string longTitle = "小王子和他的玫瑰花在遥远的小行星上度过了许多个安静而美丽的日落黄昏时光的故事";
    Json chapters = Json::array();
    // Twelve chapters with the long title first. The modulo keeps the minutes to two digits:
    // chapter index 11 gives "01:00".
    for (int i = 0; i < 12; ++i)
        chapters.push_back({{"catalogueId", chapterIdAt(i)},
                            {"catalogueName", i == 0 ? longTitle : "Chapter " + std::to_string(i + 1) + ": The internationalization of the desert"},
                            {"clickNum", 10 + i},
                            {"durationStr", "0" + std::to_string(i % 10) + ":00"}});
    // The chapter list given here replaces the three generated ones, so the page shows twelve
    // rows. The book has to be routed before the info page is pushed, because the page loads it on
    // its own.
    m_f->routeBook(3, Json{{"bookName", longTitle},
                            {"bookUrl", root + "/img/book.png"},
                            {"bookDesc", "A pilot crashes in the desert and meets a little prince from a tiny asteroid. "
                                         "一位飞行员在沙漠中遇到了来自小行星的小王子。他们谈论玫瑰、狐狸和星星，"
                                         "也谈论大人们为什么总是需要解释。"},
                            {"catalogueDtoList", chapters},
                            {"startNum", "4.8"}, {"wordNum", 1200}, {"clickNum", 5321}});
    auto *info = push(new reader::BookInfoPage(booktest::kBookId));
    QTRY_VERIFY(!info->controller()->isLoading());
    // Without this wait the picture could catch a cover still loading or half faded in.
    picturesSettled(info);
    snap(QStringLiteral("info_catalogue"));
    info->showTab(1);
    picturesSettled(info);
    snap(QStringLiteral("info_introduction"));

    // Chapter 101 alone is a video, which the later step to chapter index 1 relies on. `root` is
    // copied because the lambda outlives this block of set-up and runs on later requests.
    m_f->chapterExtra = [root, longTitle](qint64 id) {
        Json extra{{"pdfUrl", "http://127.0.0.1:9/a.pdf"}, {"showWord", 1}, {"mediaImage", root + "/img/scene.png"},
                   {"catalogueName", "The internationalization of the little prince's asteroid B-612"}};
        if (id == chapterIdAt(1))
            extra["mediaType"] = 2;
        return extra;
    };
    // Five words, one of them long and one a phrase; pages after the first are empty.
    m_f->wordPages = [](int page) {
        Json words = booktest::wordsJson(0, 5);
        words[0]["wordName"] = "internationalization";
        words[0]["wordTranslate"] = "n. 国际化；国际化的过程，使某事物适用于许多国家和语言";
        words[1]["wordName"] = "look forward to";
        words[1]["wordTranslate"] = "phr. 期待，盼望";
        return FakeReply::envelope(page == 1 ? words : Json::array());
    };
    auto *chapter = push(new BookContentPage(booktest::kBookId, chapterIdAt(0), booktest::bookBean(3)));
    QTRY_VERIFY(chapter->readPage());
    QTRY_VERIFY2(chapter->readPage()->controller()->loadState() == core::LoadState::success,
                 qPrintable(chapter->readPage()->controller()->errorMessage()));
    chapter->readPage()->tapExpand();
    // picturesSettled would accept a page without pictures or one whose picture failed, so the
    // first picture is required here to have been shown.
    QTRY_VERIFY(chapter->readPage()->findChild<core::CustomNetworkImage *>() &&
                chapter->readPage()->findChild<core::CustomNetworkImage *>()->phase() == core::CustomNetworkImage::Phase::shown);
    picturesSettled(chapter);
    snap(QStringLiteral("read_pictures"));
    // Each menu is closed and given 250 ms to disappear before the next one opens, so that two
    // menus never share a screenshot.
    for (int menu = 0; menu < 5; ++menu) {
        chapter->readPage()->openMenu(menu);
        snap(QStringLiteral("read_menu_%1").arg(menu));
        interaction::PopupMenu::pop(chapter);
        QTest::qWait(250);
    }
    chapter->readPage()->openDrawer();
    // Finds the drawer anew at each try, since it does not exist until it has been opened, and
    // gives null until then.
    const auto drawerBarrier = [this]() -> reader::SheetBarrier * {
        auto *drawer = m_f->window->findChild<reader::CatalogueDrawerWidget *>();
        return drawer ? qobject_cast<reader::SheetBarrier *>(drawer->parentWidget()) : nullptr;
    };
    QTRY_VERIFY(drawerBarrier() && !drawerBarrier()->isSliding());
    snap(QStringLiteral("drawer"));
    if (auto *drawer = m_f->window->findChild<reader::CatalogueDrawerWidget *>())
        reader::closeSheet(drawer);
    QTest::qWait(50);
    chapter->tapSettings();
    snap(QStringLiteral("settings_audio"));
    if (auto *sheet = m_f->window->findChild<reader::BookReadSettingWidget *>())
        reader::closeSheet(sheet);
    QTest::qWait(50);
    // Index 2 is the word tab, because chapterExtra gives this chapter both a PDF and words.
    chapter->tapTab(2);
    QTRY_COMPARE(chapter->wordPage()->logic()->wordList().size(), size_t(5));
    snap(QStringLiteral("word_list"));
    chapter->tapTab(0);
    // Moves on to the chapter at index 1, the video one, so the next two pictures show the video
    // page and the longer settings sheet.
    QVERIFY(waitForSettled(chapter->readPage()->controller()->playNewCatalogue(1)));
    snap(QStringLiteral("read_video"));
    chapter->tapSettings();
    snap(QStringLiteral("settings_video"));
    if (auto *sheet = m_f->window->findChild<reader::BookReadSettingWidget *>())
        reader::closeSheet(sheet);
    QTest::qWait(50);

    // The PDF tab on a generated two-page document.
    QTemporaryDir dir;
    // Points the media directories into the temporary folder before the PDF is opened, so the test
    // does not touch the user's own.
    media::MediaDirectories::overrideForTesting(dir.filePath(QStringLiteral("docs")), dir.filePath(QStringLiteral("cache")));
    const QString pdfPath = dir.filePath(QStringLiteral("a.pdf"));
    {
        // The block ends before the file is read: the painter is destroyed first and then the
        // writer, which completes the PDF on disk.
        QPdfWriter writer(pdfPath);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 24));
        painter.drawText(300, 600, QStringLiteral("Chapter PDF 第一页"));
        writer.newPage();
        painter.drawText(300, 600, QStringLiteral("第二页"));
    }
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    m_f->routes.insert(QStringLiteral("/a.pdf"), FakeReply::withStatus(200, pdf.readAll()));
    // From here on chapters have a PDF but no showWord, so the new page has two tabs and the PDF
    // is still at index 1.
    m_f->chapterExtra = [this](qint64) { return Json{{"pdfUrl", m_server.url(QStringLiteral("/a.pdf")).toString().toStdString()}}; };
    auto *second = push(new BookContentPage(booktest::kBookId, chapterIdAt(2), booktest::bookBean(3)));
    QTRY_COMPARE(second->tabLabels(), (QStringList{"阅读", "PDF"}));
    second->tapTab(1);
    // Current page and page count: "1/2" appears only once the two-page document has been fetched
    // and opened.
    QTRY_COMPARE(second->pdfView()->pageText(), QStringLiteral("1/2"));
    snap(QStringLiteral("pdf"));
}

// Creates the QApplication that the widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(BookPagesTest)
#include "tst_book_pages.moc"
