// The whole program with its real host: the article screen opened by name on "听说" (each
// mode) and "积累", and "查看作品" after a dubbing work was made opening the dubbing page. Run it
// under a display (Xvfb) as well as offscreen.
#include "ListenTestSupport.h"

#include "MainWindow.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationTabPage.h"
#include "page/article/article_read_tab/article_listen/ArticleListenPage.h"
#include "page/article/article_read_tab/article_listen/DubbingController.h"
#include "page/article/article_read_tab/article_listen/DubbingViews.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailView.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace articletest;

// Runs one long scenario through the real MainWindow against a fake server: replies, media folders
// and upload services are put in place first, then the window is shown and the article route is
// pushed on its navigator. The steps build on each other: follow-read must be ready before takes
// are added to its records, and the takes must be there before the dubbing work is made. The same
// listen page is used again after the dubbing page is popped, so the article route has to live on
// beneath it. Each stage ends in a checked screenshot.
class ArticleListenAppTest : public QObject {
    Q_OBJECT
private slots:
    void listenAndAccumulationInTheProgram();
};

void ArticleListenAppTest::listenAndAccumulationInTheProgram()
{
    // The registry is one shared instance, so it is reset ahead of ArticleEnv and the window, not
    // after either has begun to use it.
    core::channel::ServiceRegistry::instance().reset();
    ArticleEnv env;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Both media folders point into the temporary directory, which QTemporaryDir deletes with its
    // contents when the test function returns.
    media::MediaDirectories::overrideForTesting(folder.path() + QStringLiteral("/docs"), folder.path() + QStringLiteral("/cache"));
    env.server.route(kDetailPath, FakeReply::envelope(listenDetail(2)));
    env.server.route(kOtherPath, FakeReply::envelope(accumulationOther(3, 2, 1)));
    env.server.route(QStringLiteral("/shadowing/saveUserReadShadowing"), FakeReply::envelope(std::nullopt));
    // The second sentence has no sentenceCn, so the reply also covers a sentence without its
    // translation.
    env.server.route(QStringLiteral("/shadowing/loadUserShadowingReadBook"),
                     FakeReply::envelope(Json{{"bookId", 42},
                                              {"senList", Json::array({Json{{"sentenceEn", "Sentence 0 of the canal."},
                                                                            {"sentenceCn", "运河的第0句。"},
                                                                            {"voiceUrl", "https://oss.test/a.wav"}},
                                                                       Json{{"sentenceEn", "Sentence 1 of the canal."},
                                                                            {"voiceUrl", "https://oss.test/b.wav"}}})}}));
    // Both upload steps resolve at once, and the second gives the same address whatever path it is
    // handed. The services are set on the class, not on one controller, so the end of the test
    // takes them out again.
    article::DubbingController::setUploadServices(article::DubbingController::UploadServices{
        []() { return core::Future<void>::resolved(); },
        [](const QString &) { return core::Future<QString>::resolved(QStringLiteral("https://oss.test/a.wav")); }});

    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    // ArticleEnv has a navigator of its own, so a non-null state is not enough: the wait ends when
    // the key points to a different navigator that holds at least one route. A push made sooner
    // could land on the environment's navigator.
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState()
                                 && core::RouteUtils::navigatorKey().currentState() != env.navigator
                                 && core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    // Tab index 1 opens the listen tab; index 3, used near the end, is the accumulation tab.
    navigator->pushNamed(QStringLiteral("/article_read_tab"),
                         QVariantMap{{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 1}});
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<article::ArticleListenPage *>(), 5000);
    auto *page = window.findChild<article::ArticleListenPage *>();
    QTRY_VERIFY_WITH_TIMEOUT(page->listenMode(), 5000);
    QTRY_VERIFY(visibleTexts(page).contains(QStringLiteral("听力模式")));
    QTest::qWait(200);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("article_app_listen")).isEmpty());

    page->selectMode(1);
    QTRY_COMPARE_WITH_TIMEOUT(page->lastModeIndex(), 1, 5000);
    // The mode index can change before the follow-read controller has loaded. Its records are
    // written to below, so the test waits until it is ready.
    QTRY_VERIFY(page->followRead() && page->followRead()->controller()->isReady());
    QVERIFY(visibleTexts(page).contains(article::kCreateDubbingText));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("article_app_follow_read")).isEmpty());

    // Every sentence has a take: the work is made and "查看作品" opens the dubbing page.
    auto *follow = page->followRead();
    for (qint64 id : {500, 501}) {
        article::ScoreResultEntity record;
        record.bookId = 42;
        record.sentenceId = id;
        record.localPath = QStringLiteral("take_%1.wav").arg(id);
        QDir().mkpath(media::MediaDirectories::recordings());
        // The record keeps a bare file name, so the file has to lie in the recordings folder under
        // exactly that name.
        QFile file(media::MediaDirectories::recordings() + QLatin1Char('/') + *record.localPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four bytes are no playable sound, but the upload function set above never reads the
        // file.
        file.write("RIFF");
        follow->controller()->records().push_back(record);
    }
    static_cast<article::TapBox *>(follow->createButton())->tap();
    // current() is tested first because the dialog may not be there yet in the early rounds of the
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(article::DubbingGenerationDialog::current()
                                 && article::DubbingGenerationDialog::current()->showsSuccess(),
                             5000);
    static_cast<article::TapBox *>(article::DubbingGenerationDialog::current()->viewButton())->tap();
    QTRY_VERIFY_WITH_TIMEOUT(navigator->topRoute() && navigator->topRoute()->name() == browse::DubbingDetailRoute::kName, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<browse::DubbingDetailContent *>(), 5000);
    QTest::qWait(100);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("article_app_dubbing_detail")).isEmpty());
    navigator->pop();
    // The article route must be on top again before `page` is used for the next mode.
    QTRY_VERIFY(navigator->topRoute()->name() == QStringLiteral("/article_read_tab"));

    page->selectMode(2);
    QTest::qWait(600);
    QTRY_COMPARE_WITH_TIMEOUT(page->lastModeIndex(), 2, 5000);
    // The dubbing page just popped held the same content type, so the search starts at worksTab()
    // and not at the window, where a leftover could match.
    QTRY_VERIFY_WITH_TIMEOUT(page->worksTab()->findChild<browse::DubbingDetailContent *>(), 5000);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("article_app_works")).isEmpty());

    // The cast gives null if anything but the article's tab view is on top.
    auto *view = qobject_cast<article::ArticleReadTabView *>(navigator->topRoute()->widget());
    QVERIFY(view);
    view->animateToTab(3);
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<article::AccumulationTabPage *>()
                                 && window.findChild<article::AccumulationTabPage *>()->isVisible(),
                             5000);
    QTest::qWait(400);
    QVERIFY(visibleTexts(window.findChild<article::AccumulationTabPage *>()).contains(QStringLiteral("重点句型")));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("article_app_accumulation")).isEmpty());
    article::DubbingController::setUploadServices(std::nullopt);
}

QTEST_MAIN(ArticleListenAppTest)
#include "tst_article_listen_app.moc"
