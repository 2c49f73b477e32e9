// The whole application with the host's real services: from a chapter's read page, each
// practice menu entry and the recording icon open their page; closing it gives the chapter
// its speed and position back. Run offscreen by ctest and by hand under Xvfb.

#include "WholeProgramSupport.h"
#include "../net/NetTestSupport.h"
#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "LayoutCheck.h"

#include "MainWindow.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/channel/ServiceRegistry.h"
#include "page/read/book/BookContentPage.h"
#include "page/read/book/info/BookInfoController.h"
#include "page/read/book/info/BookInfoPage.h"
#include "page/read/book/read/BookReadPage.h"
#include "page/read/book/enums/PracticeFunction.h"
#include "page/read/book/exercise_page/ExercisePage.h"
#include "page/read/book/follow_read/FollowAndReadPage.h"
#include "page/read/book/follow_read/FollowReadPage.h"
#include "page/tab_page/TabPage.h"
#include "common/controller/UserInfoController.h"
#include "widget/NowPlayingSource.h"
#include "widget/dialog/PlatformDialog.h"

#include <QLabel>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

// One long scenario in a single slot: a local server answers the requests, the window starts, a
// book page leads to the chapter, and the player is then parked at speed 1.5 and 3500 ms. These
// two values are the reference for each practice page that follows. The steps build on each other,
// and a failed check returns from the slot at once, so the first failure reported is the one to
// look at.
class PracticeAppTest : public QObject {
    Q_OBJECT
private slots:
    void practiceEntriesOpenFromTheReadPage();
};

void PracticeAppTest::practiceEntriesOpenFromTheReadPage()
{
    // Declared before the window, so it is destroyed after it: the pages have a server to talk to
    // for as long as they exist.
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    // Built from the listening server's own address and passed on as the chapter's mediaUrl, so
    // the player loads the silent sound from here too.
    const QString media = server.url(QStringLiteral("/media/100.wav")).toString();
    server.route(QStringLiteral("/media/100.wav"), FakeReply::withStatus(200, testsupport::silentWav(), "audio/wav"));
    const Json book = {{"bookId", 7}, {"bookName", "The Little Prince"}, {"chapterNum", 1}, {"collectStatus", 0},
                       {"catalogueDtoList", Json::array({{{"catalogueId", 100}, {"catalogueName", "The Fox"}}})}};
    // The book has a single chapter, with id 100, which is what tapChapter(0) opens further down.
    server.route(QStringLiteral("/book-info/bookDetailData"), FakeReply::envelope(book));
    const Json words = Json::array({{{"words", "Tame"}, {"inputType", 1}}, {{"words", "me"}, {"inputType", 0}},
                                    {{"words", "."}, {"inputType", 0}}});
    // The sentences start at 0 and 3000 ms. The player is later set to 3500 ms, which lies in the
    // second one, so the practice pages are expected to open at index 1.
    server.route(QStringLiteral("/book-info/catalogueDetailData"),
                 FakeReply::envelope(Json{{"catalogueId", 100},
                                          {"catalogueName", "The Fox"},
                                          {"mediaType", 1},
                                          {"mediaUrl", media.toStdString()},
                                          {"sentenceDtoList", Json::array({{{"sentenceId", 1},
                                                                            {"startMillisecond", 0},
                                                                            {"sentenceEn", "Tame me."},
                                                                            {"sentenceCn", "驯服我。"},
                                                                            {"textList", words}},
                                                                           {{"sentenceId", 2},
                                                                            {"startMillisecond", 3000},
                                                                            {"sentenceEn", "Tame me."},
                                                                            {"sentenceCn", "驯服我。"},
                                                                            {"textList", words}}})}}));
    // Requests without a route above get an empty list as their answer.
    server.setDefaultReply(FakeReply::envelope(Json::array()));
    // Comes before the window is created, so that its start-up requests already go to the local
    // server.
    nettest::configure(server.url().toString());

    core::channel::ServiceRegistry::instance().reset();
    host::MainWindow window;
    window.resize(1000, 667);
    window.awakeFromNib();
    window.show();
    // Starting the window is not finished when show() returns: the pages below need both the
    // player controller and a navigator, so wait until the two exist.
    QTRY_VERIFY_WITH_TIMEOUT(media::TxVodPlayerGetController::to() && core::RouteUtils::navigatorKey().currentState(), 15000);
    QVERIFY(testsupport::logInSavedLearner());
    QWidget *home = nullptr;
    // The assignment sits inside the condition because the macro evaluates it again on each try;
    // the pointer keeps the result of the last search.
    QTRY_VERIFY_WITH_TIMEOUT((home = window.findChild<core::TabPage *>()) != nullptr, 15000);
    core::RouteUtils::push(home, new reader::BookInfoPage(7));
    reader::BookInfoPage *info = nullptr;
    // Waits for loading to end as well, since the chapter tapped next comes from the book reply.
    QTRY_VERIFY_WITH_TIMEOUT((info = testsupport::shownPage<reader::BookInfoPage>(&window)) && !info->controller()->isLoading(), 10000);
    info->tapChapter(0);
    reader::BookContentPage *chapter = nullptr;
    // The order of the conditions matters: each one guards the pointer that the next one uses
    // while the page is still being built.
    QTRY_VERIFY_WITH_TIMEOUT((chapter = testsupport::shownPage<reader::BookContentPage>(&window)) && chapter->readPage() &&
                                 chapter->readPage()->controller()->loadState() == core::LoadState::success,
                             10000);
    auto *player = media::TxVodPlayerGetController::to();
    // Held still, so the position the practice pages give back is the one set here (a
    // loaded machine would otherwise let the chapter run on, even to its end).
    QVERIFY(testsupport::waitForSettled(player->pause()));
    // A speed other than 1.0 is needed, or the checks in the loop could not tell the practice
    // speed from the restored one.
    QVERIFY(testsupport::waitForSettled(player->setSpeed(1.5)));
    // Half a second into the second sentence: a return to the sentence's start at 3000 ms would
    // not pass for the old position.
    QVERIFY(testsupport::waitForSettled(player->seekTo(std::chrono::milliseconds(3500))));
    // The position the practice pages give back is the one the player reports when they open.
    QTRY_COMPARE_WITH_TIMEOUT(player->position().count(), qint64(3500), 10000);

    // An empty title marks the entry that opens FollowAndReadPage; the others share ExercisePage
    // and are told apart by their title.
    const struct {
        reader::PracticeFunction function;
        QString title;
    } entries[] = {
        {reader::PracticeFunction::IntensiveReading, QString()},
        {reader::PracticeFunction::OnlineDictation, QStringLiteral("在线听写")},
        {reader::PracticeFunction::PenAndPaper, QStringLiteral("纸笔听写")},
        {reader::PracticeFunction::SelectedWords, QStringLiteral("选词填空")},
        {reader::PracticeFunction::Keyboard, QStringLiteral("键盘填词")},
    };
    // Each round needs the previous one to have restored the speed and position, because the
    // player is set only once, before the loop.
    for (const auto &entry : entries) {
        chapter->readPage()->practiceFunction(entry.function);
        QWidget *opened = nullptr;
        if (entry.title.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT((opened = testsupport::shownPage<reader::FollowAndReadPage>(&window)) != nullptr, 10000);
            QCOMPARE(static_cast<reader::FollowAndReadPage *>(opened)->controller()->currentIndex(), 1);
        } else {
            reader::ExercisePage *exercise = nullptr;
            // The page can be shown before its pager exists, and the checks below use the pager.
            QTRY_VERIFY_WITH_TIMEOUT((exercise = testsupport::shownPage<reader::ExercisePage>(&window)) && exercise->pager(), 10000);
            QCOMPARE(exercise->pageTitle(), entry.title);
            QCOMPARE(exercise->pager()->currentPage(), 1);
            opened = exercise;
        }
        // Compared without retrying: by the time the practice page is up, the speed must already
        // be back to normal.
        QCOMPARE(player->speed(), 1.0);
        // Keeps the event loop running with the page open, so that work queued by its opening is
        // done before it is closed.
        QTest::qWait(100);
        core::RouteUtils::pop(opened);
        // The restore arrives some time after the pop, hence the retries for both speed and
        // position.
        QTRY_COMPARE_WITH_TIMEOUT(player->speed(), 1.5, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(player->position().count(), qint64(3500), 15000);
    }
    // The recording icon is checked only for opening on the sentence at the player's position and
    // for going away again, not for the restored speed.
    chapter->readPage()->tapFollowRead();
    reader::FollowReadPage *list = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((list = testsupport::shownPage<reader::FollowReadPage>(&window)) && list->list(), 10000);
    QCOMPARE(list->controller()->currentIndex(), 1);
    core::RouteUtils::pop(list);
    QTRY_VERIFY(!testsupport::shownPage<reader::FollowReadPage>(&window));
    player->pause();
}

QTEST_MAIN(PracticeAppTest)
#include "tst_practice_app.moc"
