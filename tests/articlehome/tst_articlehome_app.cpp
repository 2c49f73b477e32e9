// The whole program with its real host: the "时文" tab shows the article home against the
// loopback fake, and each page opens from its entry there and goes back. Run it under a display
// (Xvfb) as well as offscreen.

#include "WholeProgramSupport.h"
#include "ArticleHomeTestSupport.h"

#include "MainWindow.h"
#include "page/article/article_index/ArticleIndexView.h"
#include "page/article/article_search/ArticleSearchPage.h"
#include "page/article/classify/ClassifyRoute.h"
#include "page/article/daily_update/DailyUpdateRoute.h"
#include "page/article/past_exam_classify/PastExamClassifyRoute.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"

#include <QApplication>

using namespace articletest;
using testsupport::routeNamed;
using testsupport::findIn;
using testsupport::tapCentre;

class ArticleHomeAppTest : public QObject {
    Q_OBJECT
private slots:
    void eachPageOpensFromTheArticleHome();
};

void ArticleHomeAppTest::eachPageOpensFromTheArticleHome()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    ArticleFixture fixture(server);
    // The fixture brings a window and a navigator of its own; hiding that window leaves the real
    // host's as the one to work with.
    fixture.window->hide();
    server.route(kHomePath, FakeReply::envelope(homeJson(3, 4)));
    server.route(kDailyPath, FakeReply::envelope(Json{{"dateTime", "2024-05-06"}, {"bookInfoList", articlesJson(1, 4)}}));
    server.route(kKindListPath, FakeReply::envelope(Json{{"bookInfoList", articlesJson(1, 3)}}));
    server.route(kPastExamPath, FakeReply::envelope(Json{{"bookInfoList", articlesJson(1, 3)}}));
    server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", 1714982400}}));
    server.route(kDaysPath, FakeReply::envelope(Json{{"dataList", Json::array({{{"dateTime", "2024-05-06"}, {"date", "2024-05-06"},
                                                                                {"bookInfoList", articlesJson(1, 2)}}})}}));
    server.route(kHistoryPath, FakeReply::envelope(Json{{"dataList", Json::array()}}));
    // Paths without a route above are answered too, with an envelope around an empty object, so
    // the program's other requests do not go without a reply.
    server.setDefaultReply(FakeReply::envelope(Json::object()));

    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    // The key may still lead to the fixture's navigator, so a non-null state is not enough: wait
    // until another navigator has taken its place and holds at least one page.
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState()
                                 && core::RouteUtils::navigatorKey().currentState() != fixture.navigator
                                 && core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    core::PlatformDialog::setLoginProbe([]() { return true; });
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    core::TabPage *tabs = nullptr;
    // The assignment sits inside the polled condition, so each try looks afresh and tabs keeps the
    // widget found by the last one. home and search are found the same way.
    QTRY_VERIFY_WITH_TIMEOUT((tabs = findIn<core::TabPage>(&window)) != nullptr, 10000);
    const int articleTab = int(tabs->tabLabels().indexOf(QStringLiteral("时文")));
    // indexOf gives -1 for a missing label; this check stops the test before such an index reaches
    // tap().
    QCOMPARE(articleTab, 1);
    tabs->navigationBar()->tap(articleTab);
    browse::ArticleIndexView *home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = findIn<browse::ArticleIndexView>(tabs->navigationBar()->page(articleTab))) != nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(home->controller() && home->controller()->loadState() == core::LoadState::success, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(home->findChild<QWidget *>(QStringLiteral("dailyMore")) && home->findChild<QWidget *>(QStringLiteral("dailyMore"))->isVisible(), 5000);
    // Taken while the home is showing and nothing has been opened from it, this is the depth each
    // round must come back to.
    const int depth = navigator->depth();

    struct Entry {
        QString widget;
        QString route;
    };
    const QList<Entry> entries = {
        {QStringLiteral("dailyMore"), browse::DailyUpdateRoute::kName},
        {QStringLiteral("pastExamBanner"), browse::PastExamClassifyRoute::kName},
        {QStringLiteral("categoryCard"), browse::ClassifyRoute::kName},
    };
    for (const Entry &entry : entries) {
        QWidget *control = home->findChild<QWidget *>(entry.widget);
        QVERIFY2(control, qPrintable(entry.widget));
        tapCentre(control);
        QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, entry.route), 5000);
        auto *view = dynamic_cast<core::BaseViewWidget *>(routeNamed(navigator, entry.route)->widget());
        QVERIFY(view);
        // An open route is not enough: the page's controller must also report success, so its load
        // has finished before the page is closed.
        QTRY_VERIFY_WITH_TIMEOUT(view->baseController() && view->baseController()->loadState() == core::LoadState::success,
                                 5000);
        QTest::qWait(100);
        navigator->pop();
        // The next control is tapped only after the page has left the stack, so every round starts
        // from the home.
        QTRY_COMPARE_WITH_TIMEOUT(navigator->depth(), depth, 3000);
    }

    // The search is pushed as a page object on the navigator nearest to the tab.
    tapCentre(home->findChild<QWidget *>(QStringLiteral("articleSearchField")));
    // There is no route name to look for here, so the page is found by its type within the window.
    browse::ArticleSearchPage *search = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((search = findIn<browse::ArticleSearchPage>(&window)) != nullptr && search->isVisible(), 5000);
    // QPointer turns null when the page is destroyed, so the last check asks for its deletion and
    // not just for its being hidden.
    QPointer<browse::ArticleSearchPage> guard(search);
    core::RouteUtils::pop(search);
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 3000);
}

QTEST_MAIN(ArticleHomeAppTest)
#include "tst_articlehome_app.moc"
