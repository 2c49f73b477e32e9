// The bookshelf page against the loopback server: what shows logged out and in, the order of
// the loads after a login, a logout dropping late answers and today's plan, the plan card's
// arguments, overlapping reloads of today's plan, the carousel and the source pills.
#include "BookshelfTestSupport.h"
#include "LayoutCheck.h"
#include "PagerDrag.h"

#include "page/bookshelf/BookShelfLastReadTabPage.h"
#include "page/bookshelf/BookShelfPage.h"
#include "page/bookshelf/BookshelfSourceTabBar.h"
#include "page/bookshelf/UserCollectBookPage.h"
#include "page/word/word_study_plan/widget/WordStudyEntry.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace bookshelf;
using shelftest::FakeReply;
using shelftest::Json;

namespace {

// Ids count up from 100, so two courses get 100 and 101. A count of 0 still gives an answer with a
// list in it, only an empty one.
Json courses(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"courseId", 100 + i}, {"courseImageUrl", ""}});
    return Json{{"dataList", list}};
}

} // namespace

// Each test gets its own world and builds its own page with makePage, mostly while logged out.
// Logging in through the world then sets off the page's loads, and the server's record of requests
// shows what was asked and in which order.
class BookShelfPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<shelftest::World> m_world;
    std::unique_ptr<BookShelfPage> m_page;

    // Answers for a learner with a plan. Tests that need others replace a route before logging in.
    // Several checks rely on these numbers: book 7 must turn up in the request for today's plan,
    // and two courses are enough for the carousel to play.
    void routeDefaults(int courseCount = 2)
    {
        auto &server = *m_world->server;
        server.route(shelftest::kCourses, FakeReply::envelope(courses(courseCount)));
        server.route(shelftest::kPlanBook, FakeReply::envelope(Json{{"bookId", 7}, {"readTypeId", 3}, {"bookName", "核心词汇"}}));
        server.route(shelftest::kTodayPlan, FakeReply::envelope(Json{{"planId", 55}}));
        server.route(shelftest::kLastRead, FakeReply::envelope(Json::array()));
        server.route(shelftest::kLastReadDays, FakeReply::envelope(Json{{"dataList", Json::array()}}));
    }
    // The page belongs to m_page, and the returned pointer is valid until cleanup or the next
    // call. Pending events are handled before returning, so the work queued by showing the page is
    // done when a test goes on.
    BookShelfPage *makePage()
    {
        m_page = std::make_unique<BookShelfPage>();
        m_page->resize(shelftest::kLandscape);
        m_page->show();
        QCoreApplication::processEvents();
        return m_page.get();
    }
    // Looks through all widgets of the application, because a collections page opens through the
    // navigator and not below the shelf page.
    static int collectionPages()
    {
        int count = 0;
        for (QWidget *widget : QApplication::allWidgets())
            count += qobject_cast<UserCollectBookPage *>(widget) ? 1 : 0;
        return count;
    }
    // Keeps the server's order but leaves out the last-read lists, whose requests are not part of
    // the sequence under test.
    QStringList headerPaths() const
    {
        QStringList paths;
        for (const auto &request : m_world->server->requests())
            if (request.path == shelftest::kCourses || request.path == shelftest::kPlanBook
                || request.path == shelftest::kTodayPlan)
                paths << request.path;
        return paths;
    }

private slots:
    // Runs before every test and every data row, so changed routes and recorded requests do not
    // carry over. The routes are set before any page can ask for them.
    void init()
    {
        m_world = std::make_unique<shelftest::World>();
        routeDefaults();
    }
    // The page goes first, while the server and the controllers it uses are still there. The world
    // logs out as it is destroyed, and by then no page should be left to react.
    void cleanup()
    {
        m_page.reset();
        m_world.reset();
    }

    // The test first shows that nothing is requested and nothing opens without a login, then
    // repeats one tap with a login as a counter-check.
    void loggedOutShowsCardsAndRecentReadingOnly()
    {
        auto *page = makePage();
        QVERIFY(page->wordStudyEntry()->isHidden());
        QVERIFY(page->courseBlock()->isHidden());
        QVERIFY(!page->findChildren<QLabel *>().isEmpty());
        bool hasRecent = false;
        for (auto *label : page->findChildren<QLabel *>())
            hasRecent = hasRecent || label->text() == kRecentReadingText;
        QVERIFY(hasRecent);
        // The tabs show their login view and ask for nothing.
        QTest::qWait(100);
        QCOMPARE(m_world->server->requests().size(), 0);
        QVERIFY(page->lastReadTab(kSourceArticles)->findChild<core::EmptyPage *>());
        // A card tap without a login only prompts: neither the notebooks nor the collections open.
        QTest::mouseClick(page->wordNoteCard(), Qt::LeftButton);
        QTest::mouseClick(page->collectCard(), Qt::LeftButton);
        QTest::qWait(50);
        // Both taps have had time to act by now. The notebooks are ruled out by the name of the
        // top route, the collections by counting their pages.
        QVERIFY(m_world->navigator->topRoute()->name() != QStringLiteral("/words_note_list"));
        QCOMPARE(collectionPages(), 0);
        // The same tap with a learner logged in does open the collections page, so the check
        // above sees a page that opened.
        m_world->logIn();
        QTest::mouseClick(page->collectCard(), Qt::LeftButton);
        QTRY_COMPARE(collectionPages(), 1);
    }

    void loginLoadsCoursesThenPlanBookThenToday()
    {
        auto *page = makePage();
        m_world->logIn();
        // Today's plan is the last of the three header loads, so once it is there the whole chain
        // has run and the order can be compared.
        QTRY_VERIFY(page->todayPlanInfo().has_value());
        QCOMPARE(headerPaths(), (QStringList{shelftest::kCourses, shelftest::kPlanBook, shelftest::kTodayPlan}));
        // The default plan book has id 7. Finding it in this request shows that the second answer
        // was used to build the third request.
        QCOMPARE(m_world->server->last(shelftest::kTodayPlan).json()["bookId"].get<int>(), 7);
        QVERIFY(!page->wordStudyEntry()->isHidden());
        QVERIFY(!page->courseBlock()->isHidden());
        // Only the articles tab, the one in view, asked for its list.
        QCOMPARE(m_world->server->count(shelftest::kLastReadDays), 1);
        QCOMPARE(m_world->server->count(shelftest::kLastRead), 0);
    }

    // Covers two dangers of a logout: an answer still on its way that arrives afterwards, and the
    // old learner's plan showing up for the next one.
    void logoutDropsLateAnswersAndTodaysPlan()
    {
        auto *page = makePage();
        m_world->logIn();
        QTRY_VERIFY(page->todayPlanInfo().has_value());
        // A reload of today's plan is held while the learner logs out.
        m_world->server->enqueue(shelftest::kTodayPlan, FakeReply::envelope(Json{{"planId", 99}}).held());
        page->homeTodayPlanBookInfo();
        // The logout must wait until the request has reached the server. Otherwise there would be
        // no late answer, and the test would pass without proving anything.
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        m_world->logOut();
        // No waiting from here to the release: the logout has to hide the header and clear its
        // data at once.
        QVERIFY(page->wordStudyEntry()->isHidden());
        QVERIFY(page->courseBlock()->isHidden());
        QVERIFY(!page->videoCourse().has_value());
        QVERIFY(!page->loginPlanBookInfo().has_value());
        QVERIFY(!page->todayPlanInfo().has_value());
        // Lets plan 99 go out to a page that is already logged out. The pause gives it time to
        // arrive, and the plan must still be empty after it.
        QVERIFY(m_world->server->release());
        QTest::qWait(150);
        QVERIFY(!page->todayPlanInfo().has_value());

        // The next learner's plan comes from their own requests only.
        m_world->server->route(shelftest::kTodayPlan, FakeReply::envelope(Json{{"planId", 77}}));
        m_world->logIn(43);
        QTRY_VERIFY(page->todayPlanInfo().has_value());
        // 77 can only come from the new learner's request, since the earlier ones carried 55 and
        // 99. A plan without an id would show as -1 and fail.
        QCOMPARE(page->todayPlanInfo()->planId.value_or(-1), 77);
    }

    // Two reloads overlap and the first one answers last. The page has to go by the order in which
    // they were started, not by the order of their answers.
    void overlappingTodayReloadsKeepTheLastStarted()
    {
        auto *page = makePage();
        m_world->logIn();
        QTRY_VERIFY(page->todayPlanInfo().has_value());
        m_world->server->enqueue(shelftest::kTodayPlan, FakeReply::envelope(Json{{"planId", 1001}}).held());
        m_world->server->enqueue(shelftest::kTodayPlan, FakeReply::envelope(Json{{"planId", 1002}}));
        page->homeTodayPlanBookInfo();
        // The first reload must have taken the held reply before the second starts, so that 1001
        // belongs to the older call and 1002 to the newer.
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        page->homeTodayPlanBookInfo();
        QTRY_COMPARE(page->todayPlanInfo()->planId.value_or(-1), 1002);
        // The older answer arrives now, after 1002 is already in place, and must not replace it.
        QVERIFY(m_world->server->release());
        QTest::qWait(150);
        QCOMPARE(page->todayPlanInfo()->planId.value_or(-1), 1002);
    }

    // An empty plan book has no id to pass on. Today's plan is still requested, with bookId 0, and
    // the request is not left out.
    void noPlanBookAsksTodayWithZero()
    {
        m_world->server->route(shelftest::kPlanBook, FakeReply::envelope(Json::object()));
        m_world->server->route(shelftest::kTodayPlan, FakeReply::envelope(Json::object()));
        auto *page = makePage();
        m_world->logIn();
        // The test waits for the request and not for a plan, because only what was sent matters
        // here.
        QTRY_COMPARE(m_world->server->count(shelftest::kTodayPlan), 1);
        QCOMPARE(m_world->server->last(shelftest::kTodayPlan).json()["bookId"].get<int>(), 0);
        Q_UNUSED(page);
    }

    void carouselAutoplaysOnlyWithTwoOrMore_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("autoplay");
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("one") << 1 << true << false;
        QTest::newRow("two") << 2 << true << true;
    }
    void carouselAutoplaysOnlyWithTwoOrMore()
    {
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(bool, autoplay);
        m_world->server->route(shelftest::kCourses, FakeReply::envelope(courses(count)));
        auto *page = makePage();
        m_world->logIn();
        // The courses are loaded before today's plan, so the course block has its final state once
        // the plan is there.
        QTRY_VERIFY(page->todayPlanInfo().has_value());
        QCOMPARE(!page->courseBlock()->isHidden(), shown);
        // The carousel may be null when there are no courses. The first half of the condition
        // turns that into "not playing".
        QCOMPARE(page->carousel() && page->carousel()->isAutoplaying(), autoplay);
    }

    // Pill, pager and tabs have to agree whichever of them the learner uses: first a pill moves
    // the pager, then a swipe moves the pill.
    void pillsAndPagesStayInStep()
    {
        auto *page = makePage();
        m_world->logIn();
        QTRY_COMPARE(m_world->server->count(shelftest::kLastReadDays), 1);
        QCOMPARE(page->lastReadType(), kSourceArticles);
        // The selected pill again does nothing.
        page->sourceTabBar()->pill(kSourceArticles)->click();
        QCOMPARE(page->lastReadType(), kSourceArticles);
        page->sourceTabBar()->pill(kSourceBooks)->click();
        QCOMPARE(page->lastReadType(), kSourceBooks);
        QCOMPARE(page->sourceTabBar()->selectedType(), kSourceBooks);
        QVERIFY(page->lastReadTab(kSourceBooks)->isActive());
        QVERIFY(!page->lastReadTab(kSourceArticles)->isActive());
        // The books are asked for only now that their tab came into view.
        QTRY_COMPARE(m_world->server->count(shelftest::kLastRead), 1);
        // A swipe back to the articles moves the pill.
        QTRY_VERIFY(!page->lastReadPager()->isMoving());
        QCOMPARE(page->lastReadPager()->currentIndex(), 1);
        // The pager has come to rest, so the drag is not mixed with the change of page still
        // running. Dragging to the right by half its width goes from page 1, the books, back to
        // page 0, the articles.
        testsupport::dragHorizontally(testsupport::pressPointIn(page->lastReadTab(kSourceBooks)),
                                      page->lastReadPager()->width() / 2);
        QTRY_COMPARE(page->sourceTabBar()->selectedType(), kSourceArticles);
        QVERIFY(page->lastReadTab(kSourceArticles)->isActive());
        QCOMPARE(page->lastReadPager()->currentIndex(), 0);
    }

    // However narrow the card, a subtitle line never starts with a comma, and what fits in two
    // lines is the whole text in order.
    void quickCardSubtitlesBreakBeforeNoComma_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("notebooks") << QStringLiteral("学习收藏单词，建立词本");
        QTest::newRow("collections") << QStringLiteral("收藏喜欢的书籍，查看历史阅读");
        // A long Latin word next to full-width punctuation: the word may have to be split on
        // narrow cards, and the comma directly after it must not begin the next line.
        QTest::newRow("mixed") << QStringLiteral("Review internationalization，再复习一遍。好");
    }
    void quickCardSubtitlesBreakBeforeNoComma()
    {
        QFETCH(QString, text);
        QFont font;
        font.setPixelSize(12);
        // The full text on one line, plus 2 pixels. The loop thus goes from 24 pixels, twice the
        // font size, up to a width where no break is needed, and tries every width between.
        const int widest = QFontMetrics(font).horizontalAdvance(text) + 2;
        for (int width = 24; width <= widest; ++width) {
            const QStringList lines = quickCardSubtitleLines(text, font, width);
            QVERIFY(!lines.isEmpty() && lines.size() <= 2);
            for (const QString &line : lines)
                QVERIFY2(!line.startsWith(QStringLiteral("，")) && !line.startsWith(QStringLiteral("。")),
                         qPrintable(QStringLiteral("width %1: %2").arg(width).arg(lines.join(QLatin1Char('|')))));
            // An ellipsis means that text was cut, so only the other results are compared. Joined
            // without a separator, the lines must give back every character, including a space at
            // the break.
            if (!lines.last().endsWith(QStringLiteral("…")))
                QCOMPARE(lines.join(QString()), text);
        }
        // The portrait card itself: its subtitle lines as painted.
        m_world->resize(shelftest::kPortrait);
        auto *page = makePage();
        page->resize(shelftest::kPortrait);
        // The narrow layout must have been applied first, because the subtitle widths read below
        // depend on it.
        QTRY_VERIFY(page->wordNoteCard()->width() < 200);
        for (QWidget *subtitle : page->findChildren<QWidget *>(QStringLiteral("quickCardSubtitle"))) {
            // Breaks the lines again from the widget's own text, font and width, so the real card
            // is checked and not just the widths tried above.
            const QStringList lines = quickCardSubtitleLines(subtitle->accessibleName(), subtitle->font(), subtitle->width());
            for (const QString &line : lines)
                QVERIFY2(!line.startsWith(QStringLiteral("，")), qPrintable(lines.join(QLatin1Char('|'))));
        }
    }

    // The row names also become part of the snapshot names, so they have to stay distinct.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("login");
        QTest::newRow("landscape-out") << shelftest::kLandscape << false;
        QTest::newRow("landscape-in") << shelftest::kLandscape << true;
        QTest::newRow("portrait-out") << shelftest::kPortrait << false;
        QTest::newRow("portrait-in") << shelftest::kPortrait << true;
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(bool, login);
        // Three days of two articles each, with ids 10, 11, 20, 21, 30 and 31. The first one has
        // the long title.
        m_world->server->route(shelftest::kLastReadDays,
                               FakeReply::envelope(shelftest::dayGroups(1, 3, m_world->pictureUrl())));
        // The default courses have no picture, so each gets the address of the one the fake server
        // hands out. The corner check below needs a picture that really loads.
        Json shown = courses(2);
        for (auto &course : shown["dataList"])
            course["courseImageUrl"] = m_world->pictureUrl().toStdString();
        m_world->server->route(shelftest::kCourses, FakeReply::envelope(shown));
        // The world is resized before the page is built. makePage gives the page the landscape
        // size, so the wanted size has to be set again afterwards.
        m_world->resize(size);
        auto *page = makePage();
        page->resize(size);
        if (login) {
            m_world->logIn();
            QTRY_VERIFY(page->todayPlanInfo().has_value());
            // The articles arrive separately from the header's loads, so the plan being there does
            // not mean that they are.
            QTRY_VERIFY(!page->lastReadTab(kSourceArticles)->articleDays().empty());
        }
        QTest::qWait(100);
        // The course picture's corners are rounded (the courses show while logged in): the
        // corner of the drawn picture shows what lies behind it, its middle the picture.
        if (login) {
            auto *course = page->findChild<core::CustomNetworkImage *>(QStringLiteral("coursePicture"));
            QVERIFY(course);
            // While the picture fades in, its colours are mixed with what lies behind it, and
            // comparing pixels would mean little.
            QTRY_VERIFY(course->phase() == core::CustomNetworkImage::Phase::shown && !course->isFadingIn());
            const QImage drawn = course->grab().toImage();
            // With this fit the picture may be smaller than its widget. The points are taken from
            // the area the picture covers, since the widget's own corner could be empty for
            // another reason.
            const QRectF picture =
                core::fittedRect(course->image().deviceIndependentSize(), QRectF(course->rect()), core::BoxFit::contain);
            const QColor middle = drawn.pixelColor(picture.center().toPoint());
            const QColor corner = drawn.pixelColor(picture.topLeft().toPoint() + QPoint(1, 1));
            // The fixture has the same blue in its corners and its middle: of its 240 columns, the
            // patches cover 24 to 119 and 136 to 215, which leaves column 120 free. A square
            // corner would therefore equal the middle, and a rounded one differs.
            QVERIFY2(corner != middle, "the course picture's corner is square");
        }
        QVERIFY(!testsupport::saveSnapshot(page, QStringLiteral("bookshelf_%1").arg(QTest::currentDataTag())).isEmpty());
        testsupport::checkLayout(page);
    }
    // The shelf shown on a tablet with long content, its recent books chosen, then turned to a
    // phone as the settings turn the window: it lays itself out at the phone's sizes in place
    // (nothing wider than its panel) and stays on the books the learner chose.
    void turnedWhileShownFitsThePhone()
    {
        m_world->server->route(shelftest::kLastReadDays,
                               FakeReply::envelope(shelftest::dayGroups(1, 3, m_world->pictureUrl())));
        m_world->server->route(shelftest::kLastRead, FakeReply::envelope(shelftest::bookRows(1, 3, 1, m_world->pictureUrl())));
        m_world->server->route(shelftest::kPlanBook,
                               FakeReply::envelope(Json{{"bookId", 7}, {"readTypeId", 3}, {"bookName", shelftest::kLongTitle.toStdString()}}));
        // Four-digit counts and the long book name make the plan card as wide as the test can,
        // which is hardest to fit on the phone.
        m_world->server->route(shelftest::kTodayPlan,
                               FakeReply::envelope(Json{{"planId", 55}, {"todayAllNum", 1024}, {"todayStudyNum", 1024},
                                                        {"todayReviewDataNum", 1024}, {"todayReviewedDataNum", 1024}}));
        m_world->resize(QSize(1280, 800));
        auto *page = makePage();
        page->resize(QSize(1280, 800));
        m_world->logIn();
        QTRY_VERIFY(page->todayPlanInfo().has_value());
        QTRY_VERIFY(!page->lastReadTab(kSourceArticles)->articleDays().empty());
        QTest::mouseClick(page->sourceTabBar()->pill(kSourceBooks), Qt::LeftButton);
        QTRY_COMPARE(page->lastReadType(), kSourceBooks);
        QTRY_VERIFY(!page->lastReadPager()->isMoving());
        QTest::qWait(50);
        {
            // Checked once before the turn, so that a problem found later is known to come from
            // the change of size. The faults are joined one per line for the failure message.
            const QStringList faults = testsupport::layoutProblems(page);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }

        m_world->resize(QSize(390, 844));
        // The page has no parent here and does not follow the world's size, so it is turned by
        // hand as well.
        page->resize(QSize(390, 844));
        QTest::qWait(100);
        QCOMPARE(page->lastReadType(), kSourceBooks);
        // The chosen type alone is not enough: the pager must also still stand on the books, which
        // are page 1, after its pages got a new width.
        QCOMPARE(page->lastReadPager()->currentIndex(), 1);
        {
            const QStringList faults = testsupport::layoutProblems(page);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(BookShelfPageTest)
#include "tst_bookshelf_page.moc"
