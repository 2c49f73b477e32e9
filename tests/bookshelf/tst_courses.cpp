// The video courses: the course list (slots, placeholders, the "上次学习" badge following the
// course whose player loaded last), the player logic with a player maker the test holds (a
// restore overtaking the first request, the 500 ms repeat rule, a closed logic releasing a late
// player, the speed surviving switches, the grammar fallback, the phonics visit surviving a
// reopen), the display-name, long-name and kind-packing rules, and both player pages.
#include "BookshelfTestSupport.h"
#include "PagerDrag.h"
#include "widget/HorizontalPager.h"

#include "FakeClock.h"
#include "FixtureContent.h"
#include "FakeService.h"
#include "core/channel/ChannelNames.h"
#include "common/local/LocalStorage.h"
#include "common/service/VideoProgressService.h"
#include "core/base/ControllerRegistry.h"
#include "page/bookshelf/course/CourseLogic.h"
#include "page/bookshelf/course/CoursePlayerPages.h"
#include "page/bookshelf/course/PurchasedBookPage.h"
#include "widget/AssetPainter.h"
#include "core/widgets/ElidedLabel.h"
#include "common/audio/VideoPlayerController.h"
#include "widget/media/VideoPlayerViews.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace bookshelf;
using shelftest::FakeReply;
using shelftest::Json;

namespace {

// The fake server's routes and its record of requests are both keyed by these paths, so a test
// that overrides or counts a request has to use the same constant.
const QString kPackagePath = QStringLiteral("/user-collect-info/getVideoCourseListById");
const QString kDetailPath = QStringLiteral("/user-collect-info/getVideoCourseDetail");

// The id is part of the address, so a test can tell from the address alone which video a player
// was asked for: id 11 gives one ending in 11.mp4.
QString videoUrl(int id) { return QStringLiteral("https://video.test/%1.mp4").arg(id); }

// Two kinds (1 "元音", 2 "辅音") of two videos each: 11, 12 and 21, 22.
Json detail(const QString &name11 = QStringLiteral("a"))
{
    // Ids go through videoUrl(), so an address in the answer equals the one a test builds from the
    // same id.
    auto video = [](int id, const QString &name) {
        return Json{{"videoId", id}, {"videoUrl", videoUrl(id).toStdString()}, {"videoName", name.toStdString()}};
    };
    return Json{{"title", "自然拼读"},
                {"subtitle", "从字母到单词"},
                {"dataInfo",
                 {{"kindList", Json::array({{{"kindId", 1}, {"kindName", "元音"}}, {{"kindId", 2}, {"kindName", "辅音"}}})},
                  {"courseList",
                   Json::array({{{"kindId", 1}, {"videoList", Json::array({video(11, name11), video(12, "e")})}},
                                {{"kindId", 2}, {"videoList", Json::array({video(21, "b"), video(22, "c")})}}})}}}};
}

// A course package of `entries` courses, the package and each course with the picture at `iconUrl`.
Json package(int entries, const QString &iconUrl)
{
    Json list = Json::array();
    // Entry i gets dataId 11 + i and alternating types: entry 0 is dataId 11 with dataType 2,
    // entry 1 is dataId 12 with dataType 1. badgeFollowsTheCourseLoadedLast relies on this,
    // expecting the phonics player for entry 0 and the grammar player for entry 1.
    for (int i = 0; i < entries; ++i)
        list.push_back(Json{{"dataId", 11 + i},
                            {"iconUrl", iconUrl.toStdString()},
                            {"title", QStringLiteral("课程 %1").arg(i + 1).toStdString()},
                            {"subTitle", "副标题"},
                            {"section", 12},
                            {"minute", 90},
                            {"dataType", i % 2 == 0 ? 2 : 1}});
    return Json{{"backTitle", "英语课程"}, {"title", "王老师"}, {"subTitle", "十年教龄"},
                {"iconUrl", iconUrl.toStdString()}, {"courseList", list}};
}

// A full-featured player maker whose players the test hands out one by one.
struct HeldMaker {
    // One request for a player: the address asked for and the promise the logic waits on. It stays
    // pending until give() or refuse() settles it.
    struct Call {
        QString url;
        core::Promise<std::optional<CourseFullPlayer>> promise;
    };
    // Shared, because a logic keeps its copy of the maker until cleanup(), which runs after the
    // test's local HeldMaker has been destroyed. Maker and test also have to see the same list.
    std::shared_ptr<QList<Call>> calls = std::make_shared<QList<Call>>();
    std::shared_ptr<QList<double>> speeds = std::make_shared<QList<double>>();

    CoursePlayerMaker maker() const
    {
        // Captures the list itself and not `this`, so the function stays valid once the HeldMaker
        // is gone. The order of the calls is the index that give() and refuse() take.
        return [calls = calls](const QString &url, QObject *) {
            calls->append(Call{url, {}});
            return calls->last().promise.future();
        };
    }
    // Settles call `index` with a new player; returns its controls object (watch it go).
    QPointer<QObject> give(int index) const
    {
        // Created without a parent, so it goes only when somebody deletes it. That makes the
        // returned QPointer a probe: it turns null once the player has been released.
        auto *controls = new QObject;
        // A local copy of the shared pointer for the speed function to capture, since that
        // function lives as long as the player and may outlast the HeldMaker.
        auto speeds = this->speeds;
        (*calls)[index].promise.resolve(std::optional<CourseFullPlayer>(CourseFullPlayer{
            nullptr, controls, [speeds](double speed) {
                // Every speed given to any player from this maker lands in the one list, in order,
                // so a test can check both the last value and the number of calls.
                speeds->append(speed);
                return core::Future<void>::resolved();
            }}));
        return controls;
    }
    // Settles the call with an empty optional, which tells the logic that no full player could be
    // made. The grammar logic then falls back to the simple player.
    void refuse(int index) const { (*calls)[index].promise.resolve(std::optional<CourseFullPlayer>()); }
};

} // namespace

// Each test, and each data row, runs between init() and cleanup(), so stored values, routes and
// logics don't carry over through these members. Logics go through start() and stop(), which keep
// the registry tag and the place in m_logics in step.
class CoursesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<shelftest::World> m_world;
    std::unique_ptr<testsupport::FakeClock> m_clock;
    std::unique_ptr<testsupport::FakeService> m_video;
    // An entry turns null when its logic is deleted but keeps its place. The place gives the
    // registry tag, so entries must not be removed or reordered during a test.
    QList<QPointer<CourseLogicBase>> m_logics;

    template <typename Logic>
    Logic *start(Logic *logic)
    {
        // The tag is taken from the size before the append, so it equals the index the logic is
        // about to get: the first is "test0", the second "test1". Appending first would put every
        // tag one off from what stop() works out.
        core::ControllerRegistry::instance().put(logic, QStringLiteral("test%1").arg(m_logics.size()), true);
        m_logics << logic;
        return logic;
    }
    void stop(CourseLogicBase *logic)
    {
        // Finds the tag again from the logic's place in the list, so the logic must still be alive
        // and must have come through start().
        const QString tag = QStringLiteral("test%1").arg(m_logics.indexOf(logic));
        // The registry is asked by concrete type as well as tag, and start() registered the type
        // it was called with. The cast recovers that type from the base pointer; whatever isn't a
        // grammar logic is removed as a phonics one, so a third kind of logic needs its own
        // branch.
        if (qobject_cast<GrammarCourseLogic *>(logic))
            core::ControllerRegistry::instance().remove<GrammarCourseLogic>(tag, true);
        else
            core::ControllerRegistry::instance().remove<NaturalPhonicsLogic>(tag, true);
    }
    static void store(const QString &key, const QString &value)
    {
        // A failing QVERIFY returns only from this helper. The test is marked as failed, but its
        // body goes on.
        QVERIFY(testsupport::waitForSettled(core::LocalStorage::save(key, value)));
    }
    static QString stored(const QString &key)
    {
        // The outcome of the wait is dropped, because QVERIFY contains a bare return and can't be
        // used in a function that returns a value. If there is no result, the caller gets an empty
        // string and its own comparison fails.
        auto value = core::LocalStorage::get(key);
        (void)testsupport::waitForSettled(value);
        return value.result().value_or(QString());
    }

private slots:
    void init()
    {
        // The world comes first, since the login and the routes below need it, and cleanup() takes
        // things down in the opposite order.
        m_world = std::make_unique<shelftest::World>();
        m_world->logIn();
        m_clock = std::make_unique<testsupport::FakeClock>();
        m_video = std::make_unique<testsupport::FakeService>(core::channel::names::methods(core::channel::names::kVideoPlayer));
        // The default detail answer for every test. A test that needs another one routes the same
        // path again before it opens its page.
        m_world->server->route(kDetailPath, FakeReply::envelope(detail()));
        m_logics.clear();
    }
    void cleanup()
    {
        // Logics are stopped while the fake service, the clock and the server still exist. Those a
        // test has already stopped are null here and are skipped.
        for (int i = 0; i < m_logics.size(); ++i)
            if (m_logics[i])
                stop(m_logics[i]);
        m_video.reset();
        m_clock.reset();
        m_world.reset();
    }

    // ---- pure rules ----

    void displayNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("isLong");
        QTest::newRow("empty") << QString() << QString() << false;
        // The longest ending has to be recognised first. Replacing only "其他发音" would leave
        // "ea组合的+" instead of "ea+".
        QTest::newRow("combination as a whole") << "ea组合的其他发音" << "ea+" << false;
        QTest::newRow("of-other") << "a的其他发音" << "a+" << false;
        QTest::newRow("other") << "o其他发音" << "o+" << false;
        // This row and the next three pin both limits from each side: three Chinese characters are
        // not long and four are; twenty other characters are not long and twenty-one are.
        QTest::newRow("three Chinese") << "短元音" << "短元音" << false;
        QTest::newRow("four Chinese") << "长元音字" << "长元音字" << true;
        QTest::newRow("twenty others") << QString(20, QLatin1Char('a')) << QString(20, QLatin1Char('a')) << false;
        QTest::newRow("twenty-one others") << QString(21, QLatin1Char('a')) << QString(21, QLatin1Char('a')) << true;
    }
    void displayNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, isLong);
        QCOMPARE(courseDisplayName(name), shown);
        // Length is judged on the shown name, not the raw one. "ea组合的其他发音" has seven Chinese
        // characters and would count as long, but its shown form "ea+" does not.
        QCOMPARE(isLongChineseName(courseDisplayName(name)), isLong);
    }

    void kindPacking_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<double>("available");
        QTest::addColumn<QList<int>>("rows");
        // Three is the most a row takes, even where more would fit: four kinds of 50 with three
        // gaps of 10 need 230 of the 300 available, yet seven kinds give 3, 3 and 1.
        QTest::newRow("all fit: threes") << QList<double>{50, 50, 50, 50, 50, 50, 50} << 300.0 << QList<int>{3, 3, 1};
        // Three kinds need 3 * 100 + 2 * 10 = 320, more than 250, while two need 210 and fit.
        QTest::newRow("three too wide: twos") << QList<double>{100, 100, 100, 100} << 250.0 << QList<int>{2, 2};
        // The two widths alone make 290 and would fit in 299; with the gap of 10 they make 300 and
        // don't.
        QTest::newRow("the gap decides") << QList<double>{145, 145} << 299.0 << QList<int>{1, 1};
        // The 400 is wider than the whole row and still gets a row to itself, neither dropped nor
        // joined by a neighbour: 50 + 10 + 400 is over 300 on either side.
        QTest::newRow("a wide kind alone") << QList<double>{50, 400, 50} << 300.0 << QList<int>{1, 1, 1};
        QTest::newRow("none") << QList<double>{} << 300.0 << QList<int>{};
    }
    void kindPacking()
    {
        QFETCH(QList<double>, widths);
        QFETCH(double, available);
        QFETCH(QList<int>, rows);
        // The last argument is the gap between neighbours in a row, which the sums in the data
        // rows count on. The result holds the number of kinds in each row, not their indexes.
        const auto packed = packKindRows(std::vector<double>(widths.begin(), widths.end()), available, 10);
        QCOMPARE(QList<int>(packed.begin(), packed.end()), rows);
    }

    // ---- course list ----

    void courseListSlots_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("cards");
        // An answer without courses has to clear the placeholders too, so no card remains.
        QTest::newRow("empty package") << 0 << 0;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("six: the first four") << 6 << 4;
    }
    void courseListSlots()
    {
        QFETCH(int, entries);
        QFETCH(int, cards);
        // The reply is held back, so the page can be examined in its placeholder state for as long
        // as the test needs.
        m_world->server->route(kPackagePath, FakeReply::envelope(package(entries, m_world->pictureUrl())).held());
        auto *page = new PurchasedBookPage(7);
        core::RouteUtils::push(m_world->top(), page);
        QCOMPARE(page->cards().size(), PurchasedBookPage::kSlots); // placeholders first
        // The request goes out after the push, so the test waits until the server really holds it.
        // Releasing earlier would find nothing to release.
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QCOMPARE(m_world->server->last(kPackagePath).json().dump(), Json({{"courseId", 7}}).dump());
        QVERIFY(m_world->server->release());
        QTRY_VERIFY(page->package().has_value());
        QCOMPARE(page->cards().size(), cards);
        QCOMPARE(page->titleText(), QStringLiteral("英语课程"));
    }

    // The list lies on the page's own background: between and beside the cards the page's
    // picture shows, never black and never a card of the placeholder list shown before.
    void courseListShowsItsBackgroundAndElidesTitles_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << shelftest::kLandscape;
        QTest::newRow("portrait") << shelftest::kPortrait;
    }
    void courseListShowsItsBackgroundAndElidesTitles()
    {
        QFETCH(QSize, size);
        m_world->resize(size);
        const QString longTitle = QStringLiteral("从零开始的国际音标与自然拼读系统训练课程第一季全部四十八个音标精讲合集与配套练习以及家长辅导手册");
        Json answer = package(2, m_world->pictureUrl());
        answer["courseList"][0]["title"] = longTitle.toStdString();
        answer["courseList"][0]["subTitle"] = "internationalization pronunciation practice for beginners and parents";
        for (auto &entry : answer["courseList"])
            entry["iconUrl"] = m_world->pictureUrl().toStdString();
        // Held so that the placeholder cards are laid out and painted before the real ones replace
        // them; only then could a trace of them be left behind.
        m_world->server->route(kPackagePath, FakeReply::envelope(answer).held());
        auto *page = new PurchasedBookPage(7);
        core::RouteUtils::push(m_world->top(), page);
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QTRY_VERIFY(page->cards().size() == PurchasedBookPage::kSlots && page->cards().last()->isVisible());
        QCoreApplication::processEvents();
        (void)m_world->window->grab(); // the placeholders have been drawn once
        // Measured in window coordinates before the release, because the placeholder widgets are
        // replaced when the answer arrives. With two courses in the answer, the fourth slot must
        // then show plain background.
        const QRect lastPlaceholder(page->cards().last()->mapTo(m_world->window.get(), QPoint(0, 0)),
                                    page->cards().last()->size());
        QVERIFY(m_world->server->release());
        QTRY_COMPARE(page->cards().size(), 2);
        // The right number of cards doesn't mean they are laid out yet: fresh widgets share a
        // default position and overlap. Two separate rectangles show that the layout has run and
        // that the picture below is worth taking.
        QTRY_VERIFY(!page->cards().last()->geometry().intersects(page->cards().first()->geometry()));

        // What the page paints beneath its list.
        QImage expected(page->size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&expected);
            // The colour goes down before the picture, as on the page, so it would show wherever
            // the picture lets it through.
            painter.fillRect(expected.rect(), QColor(0xEA, 0xF6, 0xFF));
            core::paintAsset(painter, QStringLiteral("assets/images/shelf/purchasedBookBg.png"), expected.rect(),
                             core::BoxFit::cover);
        }
        const QImage shot = m_world->window->grab().toImage();
        const QPoint pageAt = page->mapTo(m_world->window.get(), QPoint(0, 0));
        // Takes a point in window coordinates and shifts it by the page's position to find the
        // matching pixel of `expected`. A difference of up to 8 in each colour channel is allowed,
        // so slight rendering differences don't fail the test.
        const auto sameAsBackground = [&](QPoint at) {
            const QColor got = shot.pixelColor(at);
            const QColor want = expected.pixelColor(at - pageAt);
            return qAbs(got.red() - want.red()) <= 8 && qAbs(got.green() - want.green()) <= 8
                   && qAbs(got.blue() - want.blue()) <= 8;
        };
        // Where the fourth placeholder card was, and in the margin beside the first card.
        QVERIFY(sameAsBackground(lastPlaceholder.center()));
        const QWidget *first = page->cards().first();
        // Six pixels left of the first card at half its height, which is inside the page but
        // outside any card.
        const QPoint beside = first->mapTo(m_world->window.get(), QPoint(-6, first->height() / 2));
        QVERIFY(sameAsBackground(beside));

        auto *title = first->findChild<core::ElidedLabel *>(QStringLiteral("courseTitle"));
        QVERIFY(title);
        // The label keeps the whole title in fullText(), while text() is the cut form that is
        // drawn. The next checks need both an ellipsis and a cut text that fits the label's width.
        QCOMPARE(title->fullText(), longTitle);
        QVERIFY(title->text().endsWith(QStringLiteral("…")));
        QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->width());
        m_world->snapshot(QStringLiteral("bookshelf_course_list_long_%1").arg(QTest::currentDataTag()));
    }

    void badgeFollowsTheCourseLoadedLast()
    {
        // 11 is the dataId of entry 0, so the badge has to start there.
        QVERIFY(testsupport::waitForSettled(media::VideoProgressService::saveLastDataId(11)));
        m_world->server->route(kPackagePath, FakeReply::envelope(package(3, m_world->pictureUrl())));
        auto *page = new PurchasedBookPage(7);
        core::RouteUtils::push(m_world->top(), page);
        QTRY_VERIFY(page->package().has_value());
        QTRY_COMPARE(page->badgeIndex(), 0);

        // Entry 2 (dataId 12, grammar) opens its player, which loads its detail and so
        // becomes the course studied last.
        page->openCourse(1);
        QTRY_VERIFY(qobject_cast<GrammarCoursePage *>(m_world->top()));
        auto *player = qobject_cast<GrammarCoursePage *>(m_world->top());
        QCOMPARE(player->grammar()->courseId(), 12);
        QCOMPARE(player->grammar()->title(), QStringLiteral("课程 2"));
        QTRY_VERIFY(player->logic()->courseDetail().has_value());
        QCOMPARE(page->badgeIndex(), 0); // only re-read when the player closes
        m_world->navigator->pop();
        QTRY_COMPARE(page->badgeIndex(), 1);
        // Coming back re-reads only the stored course id. The package itself was fetched once and
        // is not asked for again.
        QCOMPARE(m_world->server->count(kPackagePath), 1);

        // A phonics entry opens the phonics player.
        page->openCourse(0);
        QTRY_VERIFY(qobject_cast<NaturalPhonicsPage *>(m_world->top()));
        // The course counts as studied last only once its detail has loaded. Popping the page
        // before that would leave the badge on entry 1.
        QTRY_VERIFY(qobject_cast<NaturalPhonicsPage *>(m_world->top())->logic()->courseDetail().has_value());
        m_world->navigator->pop();
        QTRY_COMPARE(page->badgeIndex(), 0);
    }

    // ---- player logic ----

    void restoreOvertakesTheFirstPlayer()
    {
        // With the second source stored, the logic asks the maker for a full player. With nothing
        // stored it uses the simple player and the maker is never called, as
        // noStoredSourceMeansSource1 shows.
        store(kSelectedSourceKey, kSource2);
        // The arguments are course 5, kind 2, video 22: neither the first kind nor its first
        // video, so a restore can't be mistaken for the default choice of 11.
        QVERIFY(testsupport::waitForSettled(media::VideoProgressService::saveLastVisited(5, 2, 22)));
        HeldMaker held;
        auto *logic = start(new GrammarCourseLogic(5, QStringLiteral("语法"), held.maker()));
        QTRY_COMPARE(held.calls->size(), 1);
        QCOMPARE(held.calls->at(0).url, videoUrl(11));
        // The restore asks for the last visited video while the first player is being made.
        QTRY_COMPARE(logic->selectedKindId(), 2);
        // An index within the kind, counted from 0: kind 2 holds 21 and 22, so 22 is at index 1.
        QCOMPARE(logic->selectedVideoIndex(), 1);
        QVERIFY(logic->playerTag().startsWith(QStringLiteral("grammar_5_resume_")));
        // The selection has moved on, but no second player is asked for while the first request is
        // pending. The request for 22 follows only after give(0) settles it.
        QCOMPARE(held.calls->size(), 1);

        const QPointer<QObject> first = held.give(0);
        QTRY_VERIFY(!first); // released without being shown
        QTRY_COMPARE(held.calls->size(), 2);
        QCOMPARE(held.calls->at(1).url, videoUrl(22));
        const QPointer<QObject> second = held.give(1);
        QTRY_VERIFY(logic->fullPlayer().has_value());
        QCOMPARE(logic->fullPlayer()->controls.data(), second.data());
        QCOMPARE(logic->currentVideoUrl(), videoUrl(22));
        QTRY_VERIFY(!logic->switching());
        // The restore records no visit of its own.
        auto visit = media::VideoProgressService::getLastVisited(5);
        QVERIFY(testsupport::waitForSettled(visit));
        // The outer dereference opens the future's result, the inner one the optional visit. Had
        // the opening choice of video 11 been recorded, this would read {1, 11}.
        QCOMPARE(**visit.result(), (media::LastVisited{2, 22}));
    }

    void repeatsWithin500msAreDroppedAndSpeedSurvives()
    {
        store(kSelectedSourceKey, kSource2);
        HeldMaker held;
        auto *logic = start(new GrammarCourseLogic(5, QStringLiteral("语法"), held.maker()));
        QTRY_COMPARE(held.calls->size(), 1);
        held.give(0);
        QTRY_VERIFY(logic->fullPlayer().has_value());
        QVERIFY(testsupport::waitForSettled(logic->setSpeed(QStringLiteral("1.5X"))));
        QCOMPARE(logic->speed(), 1.5);
        QCOMPARE(held.speeds->last(), 1.5);

        // The fake clock moves only when told to, so the 500 ms rule is tested without real
        // waiting and without depending on the machine's speed.
        m_clock->advanceMs(100);
        logic->selectVideo(0); // the same video, 100 ms after the last accepted request
        // Real time, to let a wrongly accepted request reach the maker. QTRY can't prove that
        // something doesn't happen: it would pass at once with the count still at 1.
        QTest::qWait(50);
        QCOMPARE(held.calls->size(), 1);
        // Now 600 ms after the accepted request and 500 ms after the dropped one, so the same
        // video may be loaded again.
        m_clock->advanceMs(500);
        logic->selectVideo(0);
        QTRY_COMPARE(held.calls->size(), 2);
        held.give(1);
        QTRY_VERIFY(!logic->switching());
        // The new player starts at the chosen speed.
        QCOMPARE(held.speeds->last(), 1.5);
        // Three calls over both players: one when the first player starts, one from setSpeed() and
        // one when the second player starts.
        QCOMPARE(held.speeds->size(), 3);
    }

    void aClosedLogicReleasesALatePlayer()
    {
        store(kSelectedSourceKey, kSource2);
        HeldMaker held;
        auto *logic = start(new NaturalPhonicsLogic(5, held.maker()));
        // The logic must have asked for its player before it is closed; otherwise there would be
        // no pending call to settle late.
        QTRY_COMPARE(held.calls->size(), 1);
        stop(logic);
        // The logic is gone as soon as stop() returns, so the player given next arrives with no
        // logic left to own it and has to be deleted all the same.
        QVERIFY(!m_logics.last());
        const QPointer<QObject> late = held.give(0);
        QTRY_VERIFY(!late);
    }

    void grammarFallsBackToTheSimplePlayerUnstored()
    {
        store(kSelectedSourceKey, kSource2);
        HeldMaker held;
        auto *logic = start(new GrammarCourseLogic(5, QStringLiteral("语法"), held.maker()));
        QTRY_COMPARE(held.calls->size(), 1);
        held.refuse(0);
        QTRY_COMPARE(logic->playerType(), VideoPlayerType::tencent);
        // The fallback changes the source of this logic only. The stored choice stays at the
        // second source, so the learner's preference is not overwritten by one failure.
        QCOMPARE(logic->selectedSource(), kSource1);
        QTRY_COMPARE(logic->currentVideoUrl(), videoUrl(11));
        // The switch ends a turn after the address arrives.
        QTRY_VERIFY(!logic->switching());
        // Read after the switch has ended, so that a write made during the fallback would show
        // here.
        QCOMPARE(stored(kSelectedSourceKey), kSource2);
    }

    void noStoredSourceMeansSource1()
    {
        HeldMaker held;
        auto *logic = start(new GrammarCourseLogic(5, QStringLiteral("语法"), held.maker()));
        QTRY_COMPARE(logic->currentVideoUrl(), videoUrl(11));
        QCOMPARE(logic->selectedSource(), kSource1);
        QCOMPARE(logic->playerType(), VideoPlayerType::tencent);
        QVERIFY(held.calls->isEmpty());

        // Changing the listed kind keeps the playing video and records the kind's first video.
        logic->selectKind(2);
        // The kind listed and the kind playing are separate: selectKind() moves the first, and the
        // second changes only when a video is chosen.
        QCOMPARE(logic->playingKindId(), 1);
        QCOMPARE(logic->currentVideoUrl(), videoUrl(11));
        auto visit = media::VideoProgressService::getLastVisited(5);
        QVERIFY(testsupport::waitForSettled(visit));
        QCOMPARE(**visit.result(), (media::LastVisited{2, 21}));
    }

    void phonicsVisitSurvivesAReopen()
    {
        QVERIFY(testsupport::waitForSettled(media::VideoProgressService::saveLastVisited(5, 2, 22)));
        HeldMaker held;
        auto *logic = start(new NaturalPhonicsLogic(5, held.maker()));
        QTRY_COMPARE(logic->selectedKindId(), 2);
        QTRY_COMPARE(logic->selectedVideoId(), 22);
        // The tab index is the kind's position from 0, not its id: kindId 2 is second in the list
        // and so has index 1.
        QCOMPARE(logic->tabController()->index(), 1);
        QCOMPARE(logic->tabList(), QStringList({QStringLiteral("元音"), QStringLiteral("辅音")}));
        stop(logic);

        // Reopened: the same visit is restored, since loading and restoring recorded nothing.
        logic = start(new NaturalPhonicsLogic(5, held.maker()));
        // Waits for the restored video before comparing anything else, since the logic first loads
        // the detail and only then applies the visit.
        QTRY_COMPARE(logic->selectedVideoId(), 22);
        QCOMPARE(logic->playingKindId(), 2);

        // The learner's own tab change is recorded.
        logic->tabController()->animateTo(0);
        // The tab controller reports the change at once, while the selected kind follows later,
        // which is why the next check polls.
        QVERIFY(logic->tabController()->indexIsChanging());
        QTRY_COMPARE(logic->selectedKindId(), 1);
        QCOMPARE(logic->playingKindId(), 2);
        auto visit = media::VideoProgressService::getLastVisited(5);
        QVERIFY(testsupport::waitForSettled(visit));
        // A tab change records the new kind together with its first video, here kind 1 and video
        // 11, although a video of kind 2 is still playing.
        QCOMPARE(**visit.result(), (media::LastVisited{1, 11}));
    }

    // ---- pages ----

    void grammarPageMarksAndSheets()
    {
        auto *page = new GrammarCoursePage(5, QStringLiteral("语法第一课"));
        core::RouteUtils::push(m_world->top(), page);
        // Checked straight after the push, before the event loop can deliver the detail.
        QVERIFY(page->showsSpinner());
        QTRY_VERIFY(!page->showsSpinner());
        QTRY_COMPARE(page->videoItems().size(), 2);
        // One flag for each listed video, in list order. Video 11 plays, so only the first is set.
        QCOMPARE(page->videoMarks(), QList<bool>({true, false}));
        QVERIFY(qobject_cast<media::TencentVideoPlayerPage *>(page->videoContent()));
        // Another kind lists its videos without marking any.
        page->grammar()->selectKind(2);
        QTRY_COMPARE(page->videoMarks(), QList<bool>({false, false}));
        page->grammar()->selectKind(1);
        QTRY_COMPARE(page->videoMarks(), QList<bool>({true, false}));

        page->openSourceSheet();
        // The sheet is looked up under top() because it opens above the page. Each radio button is
        // named after its source key, so changing the key or the prefix breaks this lookup.
        QTRY_VERIFY(m_world->top()->findChild<QRadioButton *>(QStringLiteral("source_") + kSource2));
        m_world->top()->findChild<QRadioButton *>(QStringLiteral("source_") + kSource2)->click();
        QTRY_COMPARE(page->logic()->selectedSource(), kSource2);
        // A source the learner picks is stored, unlike the one the grammar fallback switches to by
        // itself.
        QTRY_COMPARE(stored(kSelectedSourceKey), kSource2);
    }

    void aKindChosenInTheSheetScrollsIntoView()
    {
        Json kinds = Json::array();
        Json courses = Json::array();
        // Twelve kinds with long names make the bar wider than a portrait screen, so the last kind
        // can be seen only after scrolling. One video each keeps the rest of the page small.
        for (int k = 1; k <= 12; ++k) {
            kinds.push_back(Json{{"kindId", k}, {"kindName", "第" + std::to_string(k) + "单元语法"}});
            courses.push_back(Json{{"kindId", k}, {"videoList", Json::array({Json{{"videoId", k * 10}, {"videoName", "v"}}})}});
        }
        m_world->server->route(kDetailPath, FakeReply::envelope(Json{{"title", "语法"}, {"dataInfo", {{"kindList", kinds}, {"courseList", courses}}}}));
        m_world->resize(shelftest::kPortrait);
        auto *page = new GrammarCoursePage(5, QStringLiteral("语法"));
        core::RouteUtils::push(m_world->top(), page);
        QTRY_COMPARE(page->videoItems().size(), 1);
        page->openAllKinds();
        QWidget *last = nullptr;
        // Eleven of the twelve kinds carry this object name. The last of them is kind 12, as the
        // selection after the click confirms.
        QTRY_VERIFY(m_world->top()->findChildren<QWidget *>(QStringLiteral("sheetKind")).size() == 11);
        last = m_world->top()->findChildren<QWidget *>(QStringLiteral("sheetKind")).last();
        QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
        QTRY_COMPARE(page->logic()->selectedKindId(), 12);
        // The rebuilt bar shows the chosen kind.
        QWidget *chosen = nullptr;
        // The chip is looked up again on each try, because the bar is rebuilt after the choice and
        // a pointer found earlier could belong to the old build. The text check rejects the old
        // chip.
        QTRY_VERIFY((chosen = page->findChild<QWidget *>(QStringLiteral("kindSelected")))
                    && chosen->findChild<QLabel *>()->text() == QStringLiteral("第12单元语法"));
        // Three steps up: the widget holding the chips, the scroll area's viewport, the scroll
        // area. Another wrapper around the chips would make the cast return null, which the next
        // check reports.
        auto *area = qobject_cast<QScrollArea *>(chosen->parentWidget()->parentWidget()->parentWidget());
        QVERIFY(area);
        QTRY_VERIFY(area->horizontalScrollBar()->value() > 0);
        const QRect shown(chosen->mapTo(area->viewport(), QPoint(0, 0)), chosen->size());
        // The whole chip has to lie inside the viewport; one that is only partly scrolled in
        // fails.
        QVERIFY(area->viewport()->rect().contains(shown));
    }

    void phonicsPagesSwipeBetweenKindsAndChipsStayTaps()
    {
        auto *page = new NaturalPhonicsPage(6);
        core::RouteUtils::push(m_world->top(), page);
        QTRY_VERIFY(!page->showsSpinner());
        QTRY_COMPARE(page->videoItems().size(), 2);
        auto *logic = qobject_cast<NaturalPhonicsLogic *>(page->logic());
        QCOMPARE(logic->tabController()->index(), 0);
        // The page is rebuilt once the first video is chosen; the swipe starts on that build.
        QTRY_COMPARE(page->videoMarks(), QList<bool>({true, false}));

        // A swipe that starts on a video's name moves to the next kind, which is then listed.
        // The pager is the one holding that name: the build it replaced may still wait for its
        // deletion beside it. A finger lands on what is shown: the newest build is laid out and
        // shown a little after it is made.
        QTRY_VERIFY(!page->videoItems().isEmpty() && page->videoItems().first()->isVisible());
        auto *name = page->videoItems().first()->findChild<QLabel *>();
        QVERIFY(name);
        core::HorizontalPager *pager = nullptr;
        // Climbs from the label to the nearest pager, which is sure to belong to the same build as
        // the label. A search down from the page could return the one being replaced.
        for (QWidget *w = name; w && !pager; w = w->parentWidget())
            pager = qobject_cast<core::HorizontalPager *>(w);
        QVERIFY(pager);
        // A negative distance drags to the left, by half the pager's width, which brings in the
        // kind after the current one.
        testsupport::dragHorizontally(name, -pager->width() / 2);
        QTRY_COMPARE(logic->tabController()->index(), 1);
        QTRY_COMPARE(logic->selectedKindId(), 2);
        QCOMPARE(logic->playingKindId(), 1); // the video playing keeps playing

        // A tap on a chip of the listed kind still chooses that video.
        auto listsKind2 = [page] {
            // Both kinds list two videos, so the count alone can't tell them apart; the first name
            // can, as "b" is video 21 and "a" is video 11. The items are fetched anew on each poll
            // because the list is rebuilt.
            const QList<QWidget *> items = page->videoItems();
            return items.size() == 2 && items.first()->findChild<QLabel *>() &&
                   items.first()->findChild<QLabel *>()->text() == QStringLiteral("b");
        };
        QTRY_VERIFY(listsKind2());
        QWidget *chip = page->videoItems().last();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        QTRY_COMPARE(logic->selectedVideoId(), 22);
        // The tap chose video 22 without being taken for a swipe, so the tab stays on kind 2.
        QCOMPARE(logic->tabController()->index(), 1);
    }

    void playerSnapshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << shelftest::kLandscape;
        QTest::newRow("portrait") << shelftest::kPortrait;
    }
    void playerSnapshots()
    {
        QFETCH(QSize, size);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        m_world->resize(size);
        m_world->server->route(kPackagePath, FakeReply::envelope(package(3, m_world->pictureUrl())));
        // 12 is the dataId of entry 1, so the picture of the list shows the badge on the second
        // card. Waiting for the badge also makes sure the answer has been applied.
        QVERIFY(testsupport::waitForSettled(media::VideoProgressService::saveLastDataId(12)));
        auto *list = new PurchasedBookPage(7);
        core::RouteUtils::push(m_world->top(), list);
        QTRY_COMPARE(list->badgeIndex(), 1);
        m_world->snapshot(QStringLiteral("bookshelf_course_list_%1").arg(layout));

        auto *grammar = new GrammarCoursePage(5, QStringLiteral("语法第一课"));
        core::RouteUtils::push(m_world->top(), grammar);
        QTRY_COMPARE(grammar->videoItems().size(), 2);
        m_world->snapshot(QStringLiteral("bookshelf_grammar_player_%1").arg(layout));
        grammar->openAllKinds();
        QTRY_VERIFY(m_world->top()->findChild<QWidget *>(QStringLiteral("allKindsSheet")));
        auto *kinds = m_world->top()->findChild<QWidget *>(QStringLiteral("allKindsSheet"));
        // Waits for the sheet to finish sliding in, so the snapshot doesn't catch it halfway.
        // QRect::bottom() is top + height - 1, hence the + 1: a sheet of height 300 at 500 has
        // bottom 799 and fills a parent of height 800.
        QTRY_COMPARE(kinds->geometry().bottom() + 1, kinds->parentWidget()->height());
        m_world->snapshot(QStringLiteral("bookshelf_grammar_kinds_sheet_%1").arg(layout));
        // Two pops: this one closes the sheet, the one after the pause closes the grammar page, so
        // the phonics page opens above the list again.
        m_world->navigator->pop();
        QTest::qWait(100);
        m_world->navigator->pop();

        // Video 11 now has a name that the display rules shorten to "a+", which puts a shortened
        // name into the phonics picture. The route is changed only here, so the grammar page above
        // used the default detail.
        m_world->server->route(kDetailPath, FakeReply::envelope(detail(QStringLiteral("a组合的其他发音"))));
        auto *phonics = new NaturalPhonicsPage(6);
        core::RouteUtils::push(m_world->top(), phonics);
        QTRY_VERIFY(!phonics->showsSpinner());
        QTRY_COMPARE(phonics->videoItems().size(), 2);
        m_world->snapshot(QStringLiteral("bookshelf_phonics_player_%1").arg(layout));
        phonics->openSourceSheet();
        QTRY_VERIFY(m_world->top()->findChild<QWidget *>(QStringLiteral("sourceSheet")));
        auto *sources = m_world->top()->findChild<QWidget *>(QStringLiteral("sourceSheet"));
        QTRY_COMPARE(sources->geometry().bottom() + 1, sources->parentWidget()->height());
        m_world->snapshot(QStringLiteral("bookshelf_phonics_source_sheet_%1").arg(layout));
    }
    void playersWithLongTitles_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(390, 844);
        QTest::newRow("tablet") << QSize(1280, 800);
    }
    // Forty-character titles are cut with "…" in the bar and the course header; in landscape the
    // videos keep their half of the page.
    void playersWithLongTitles()
    {
        QFETCH(QSize, size);
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        m_world->resize(size);
        auto *grammar = new GrammarCoursePage(5, testsupport::kLongChineseTitle);
        core::RouteUtils::push(m_world->top(), grammar);
        QTRY_COMPARE(grammar->videoItems().size(), 2);
        m_world->snapshot(QStringLiteral("bookshelf_grammar_player_long_%1").arg(name));
        m_world->navigator->pop();
        QTest::qWait(100);

        // The long text goes into the first video's name as well as the title and subtitle, so the
        // video list meets it along with the bar and the header.
        Json long_ = detail(testsupport::kLongChineseTitle);
        long_["title"] = testsupport::kLongChineseTitle.toStdString();
        long_["subtitle"] = testsupport::kLongChineseTitle.toStdString();
        // Replaces the default route before the phonics page is created, since the page asks for
        // its detail once it is opened.
        m_world->server->route(kDetailPath, FakeReply::envelope(long_));
        auto *phonics = new NaturalPhonicsPage(6);
        core::RouteUtils::push(m_world->top(), phonics);
        QTRY_VERIFY(!phonics->showsSpinner());
        QTRY_COMPARE(phonics->videoItems().size(), 2);
        m_world->snapshot(QStringLiteral("bookshelf_phonics_player_long_%1").arg(name));
    }
};

// The class is declared in a .cpp, so its generated meta-object code has to be included below,
// after the class definition.
QTEST_MAIN(CoursesTest)
#include "tst_courses.moc"
