// The whole application with the host's real services: a book opened from its info page,
// a chapter played, the pages closed, and the chapter reopened from the mini player. Run
// offscreen by ctest and by hand under Xvfb.

#include "WholeProgramSupport.h"
#include "../net/NetTestSupport.h"
#include "AsyncTestSupport.h"
#include "ColourCheck.h"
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
#include "page/read/book/read/CatalogueDrawerWidget.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/tab_page/TabPage.h"
#include "common/controller/UserInfoController.h"
#include "widget/NowPlayingSource.h"
#include "widget/dialog/PlatformDialog.h"

#include <QLabel>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

class BookFullAppTest : public QObject {
    Q_OBJECT
private slots:
    void opensPlaysLeavesAndComesBackThroughTheMiniPlayer();
};

void BookFullAppTest::opensPlaysLeavesAndComesBackThroughTheMiniPlayer()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    const QString media = server.url(QStringLiteral("/media/100.wav")).toString();
    server.route(QStringLiteral("/media/100.wav"), FakeReply::withStatus(200, testsupport::silentWav(), "audio/wav"));
    const Json book = {{"bookId", 7}, {"bookName", "The Little Prince"}, {"chapterNum", 1}, {"collectStatus", 0},
                       {"catalogueDtoList", Json::array({{{"catalogueId", 100}, {"catalogueName", "The Fox"}},
                                                          {{"catalogueId", 101}, {"catalogueName", "The Rose"}}})}};
    server.route(QStringLiteral("/book-info/bookDetailData"), FakeReply::envelope(book));
    server.route(QStringLiteral("/book-info/catalogueDetailData"),
                 FakeReply::envelope(Json{{"catalogueId", 100},
                                          {"catalogueName", "The Fox"},
                                          {"mediaType", 1},
                                          {"mediaUrl", media.toStdString()},
                                          {"sentenceDtoList", Json::array({{{"startMillisecond", 0},
                                                                            {"sentenceEn", "Tame me."},
                                                                            {"sentenceCn", "驯服我。"}}})}}));
    server.setDefaultReply(FakeReply::envelope(Json::array()));
    nettest::configure(server.url().toString());

    core::channel::ServiceRegistry::instance().reset();
    host::MainWindow window;
    window.resize(1000, 667);
    window.awakeFromNib();
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(media::TxVodPlayerGetController::to() && core::RouteUtils::navigatorKey().currentState(), 15000);
    QVERIFY(testsupport::logInSavedLearner());
    QWidget *home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = window.findChild<core::TabPage *>()) != nullptr, 15000);

    core::RouteUtils::push(home, new reader::BookInfoPage(7));
    reader::BookInfoPage *info = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((info = testsupport::shownPage<reader::BookInfoPage>(&window)) && !info->controller()->isLoading(), 10000);
    QCOMPARE(info->chapterLines().size(), 2);
    info->tapChapter(0);
    reader::BookContentPage *chapter = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((chapter = testsupport::shownPage<reader::BookContentPage>(&window)) && chapter->readPage() &&
                                 chapter->readPage()->controller()->loadState() == core::LoadState::success,
                             10000);
    auto *player = media::TxVodPlayerGetController::to();
    QCOMPARE(player->url(), media);
    chapter->readPage()->tapPlay();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), media::MediaPlayerState::playing, 15000);
    // The host tells the length a moment after the playing starts; the seek row shows it then.
    QTRY_VERIFY_WITH_TIMEOUT(player->duration().count() > 0, 15000);
    testsupport::snapshotAndCheck(&window, QStringLiteral("book_full_app_playing"));

    // The chapter drawer in the application's window: the current chapter painted #4BA0F0, the
    // others #666666.
    auto *menu = chapter->readPage()->findChild<QWidget *>(QStringLiteral("drawerMenu"));
    QVERIFY(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().center());
    reader::CatalogueDrawerWidget *drawer = nullptr;
    QTRY_VERIFY((drawer = window.findChild<reader::CatalogueDrawerWidget *>()) != nullptr);
    QTRY_VERIFY(!qobject_cast<reader::SheetBarrier *>(drawer->parentWidget())->isSliding());
    const QStringList colourFaults = testsupport::colourProblems(&window);
    QVERIFY2(colourFaults.isEmpty(), qPrintable(colourFaults.join(QLatin1Char('\n'))));
    QStringList lines;
    for (QLabel *line : drawer->findChildren<QLabel *>()) {
        if (!line->isVisible() || !line->text().contains(QStringLiteral(". ")))
            continue;
        const bool current = line->text() == QStringLiteral("101. The Fox");
        lines << line->text();
        QCOMPARE(testsupport::paintedTextColour(line), current ? QColor(0x4B, 0xA0, 0xF0) : QColor(0x66, 0x66, 0x66));
    }
    lines.sort();
    QCOMPARE(lines, (QStringList{QStringLiteral("101. The Fox"), QStringLiteral("102. The Rose")}));
    reader::closeSheet(drawer);
    QTRY_VERIFY(!window.findChild<reader::CatalogueDrawerWidget *>());

    const auto *media0 = player->videoController();
    // Back to the tab page: the chapter keeps playing and the mini player shows it.
    core::RouteUtils::pop(chapter);
    QTRY_VERIFY(!testsupport::shownPage<reader::BookContentPage>(&window));
    core::RouteUtils::pop(info);
    QTRY_VERIFY(!testsupport::shownPage<reader::BookInfoPage>(&window));
    QTRY_COMPARE(player->reloadSignal(), -1);
    QTRY_VERIFY(player->showFloatingButton());
    // Leaving did not stop the chapter. With no sound device the host's player may end the track
    // at any moment (its position jumps to the end), so a chapter that ran to its end counts too,
    // and so does the book's next chapter loading after it.
    const bool ranToItsEnd = player->state() == media::MediaPlayerState::stopped && player->duration().count() > 0 &&
                             player->position() >= player->duration();
    const bool movedOn = player->state() == media::MediaPlayerState::buffering;
    QVERIFY2(player->state() == media::MediaPlayerState::playing || ranToItsEnd || movedOn,
             qPrintable(media::stateName(player->state())));
    QWidget *mini = nullptr;
    QTRY_VERIFY((mini = window.findChild<QWidget *>(QStringLiteral("miniPlayer"))) && mini->isVisible());
    // Reopened the way the now-playing icons open the loaded chapter.
    QVERIFY(core::NowPlayingSource::current());
    QCOMPARE(core::NowPlayingSource::current()->catalogueId(), std::optional<int>(100));
    core::NowPlayingSource::current()->openLoadedChapter(home);
    QTRY_VERIFY_WITH_TIMEOUT((chapter = testsupport::shownPage<reader::BookContentPage>(&window)) && chapter->readPage() &&
                                 chapter->readPage()->controller()->loadState() == core::LoadState::success,
                             10000);
    QCOMPARE(chapter->catalogueId(), std::optional<qint64>(100));
    // The same chapter continues: not reloaded. (Without a sound device the media may run to
    // its end faster than real time, so the state itself is not asked here.)
    QCOMPARE(player->url(), media);
    QCOMPARE(player->videoController(), media0);
    QCOMPARE(player->reloadSignal(), 0);
    player->pause();
}

QTEST_MAIN(BookFullAppTest)
#include "tst_book_full_app.moc"
