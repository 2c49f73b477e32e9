// The whole application with the host's real services against the loopback fake server: the
// program opens on the reading tab, whose search box, kind cell and "更多" link lead on, and the
// learning library opens by its route name. Run offscreen by ctest and by hand under Xvfb.

#include "WholeProgramSupport.h"
#include "../net/NetTestSupport.h"
#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "LayoutCheck.h"

#include "MainWindow.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/channel/ServiceRegistry.h"
#include "page/learn/LearnController.h"
#include "page/learn/LearnPage.h"
#include "page/read/ReadPage.h"
#include "page/read/article_list/ArticleListPage.h"
#include "page/read/read_home/ReadHomeController.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "page/read/read_home/ReadTitleViews.h"
#include "page/read/search/SearchPage.h"
#include "page/tab_page/TabPage.h"

#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

namespace {

// Starts at the widget itself and climbs the parent chain, so with nested navigators the innermost
// one wins. Gives null when the chain ends without one, which the caller has to check.
core::Navigator *navigatorOf(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget())
        if (auto *navigator = qobject_cast<core::Navigator *>(at))
            return navigator;
    return nullptr;
}

// The click lands at the centre in the widget's own coordinates, so the target needs a laid-out
// size by then.
void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

} // namespace

class ReadHomeAppTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheReadingTabAndLeadsOn();
};

void ReadHomeAppTest::opensOnTheReadingTabAndLeadsOn()
{
    // Declared before the window, so it is destroyed after it and outlives the widgets that talk
    // to it.
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    Json kinds = Json::array();
    // Ids run from 100 to 105 in list order, so the cell at index 2 carries kindId 102.
    for (int i = 0; i < 6; ++i)
        kinds.push_back(Json{{"kindId", 100 + i}, {"kindImage", ""}, {"kindName", "分类" + std::to_string(i)}});
    Json cards = Json::array({Json{{"dataId", 1}, {"title", "The Fox"}}, Json{{"dataId", 2}, {"title", "The Rose"}}});
    // The one home block also has kindId 102; its title row is the one whose link is tapped later.
    server.route(QStringLiteral("/home-info/getHomeDataInfo"),
                 FakeReply::envelope(Json{{"allKindList", kinds},
                                          {"homeKindList", Json::array({Json{{"type", 3},
                                                                             {"kindName", "经典名著"},
                                                                             {"bookType", 1},
                                                                             {"kindId", 102},
                                                                             {"bookInfoList", cards}}})}}));
    // Here kindId 102 stands second, at index 1, while in allKindList it is at index 2. The
    // differing positions let the two index checks below tell which list the tabs came from.
    server.route(QStringLiteral("/home-info/getHomeMoreKindInfo"),
                 FakeReply::envelope(Json::array({Json{{"kindId", 101}, {"kindName", "科普"}},
                                                  Json{{"kindId", 102}, {"kindName", "名著"}}})));
    server.route(QStringLiteral("/home-info/getStudyAllKindInfo"),
                 FakeReply::envelope(Json::array({Json{{"kindId", 1}, {"kindName", "分级读物"}}})));
    // Requests to paths without a route of their own still get a well-formed envelope, holding an
    // empty array.
    server.setDefaultReply(FakeReply::envelope(Json::array()));
    // Has to follow listen(), since the address is taken from the running server, and precede the
    // window, whose pages load from it.
    nettest::configure(server.url().toString());

    core::channel::ServiceRegistry::instance().reset();
    host::MainWindow window;
    window.resize(1000, 667);
    window.awakeFromNib();
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<core::TabPage *>() != nullptr, 15000);

    // The first tab is the reading home, with the server's home data.
    browse::ReadPage *home = nullptr;
    // The assignment runs again on each poll, and the && keeps controller() from being called
    // while the page is still null.
    QTRY_VERIFY_WITH_TIMEOUT((home = testsupport::shownPage<browse::ReadPage>(&window)) &&
                                 home->controller()->phase() == browse::ReadHomeController::Phase::content,
                             10000);
    QTRY_VERIFY(home->findChildren<browse::KindCellView *>().size() == 6);
    core::Navigator *inner = navigatorOf(home);
    QVERIFY(inner);
    // Baseline for the visits below: each one pops its page and waits for this depth before the
    // next tap, so that no tap meets a half-closed page.
    const int depth = inner->depth();

    tap(home->searchBox());
    QTRY_VERIFY(testsupport::shownPage<browse::SearchPage>(&window));
    inner->pop();
    QTRY_COMPARE(inner->depth(), depth);

    tap(home->findChildren<browse::KindCellView *>().at(2));
    browse::ArticleListPage *tabs = nullptr;
    QTRY_VERIFY((tabs = testsupport::shownPage<browse::ArticleListPage>(&window)));
    QCOMPARE(tabs->currentIndex(), 2);
    inner->pop();
    QTRY_COMPARE(inner->depth(), depth);

    auto *title = home->findChild<browse::ReadTitleSliverToBoxAdapter *>();
    QVERIFY(title && title->moreLink());
    tap(title->moreLink());
    QTRY_VERIFY((tabs = testsupport::shownPage<browse::ArticleListPage>(&window)));
    // Polled rather than compared once, so the index may settle after the page appears.
    QTRY_COMPARE(tabs->currentIndex(), 1);
    inner->pop();
    QTRY_COMPARE(inner->depth(), depth);

    // Pushed on the same inner navigator, so the pop and depth check work as for the tapped pages.
    inner->pushNamed(QStringLiteral("/leaningPage"));
    browse::LearnPage *library = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((library = testsupport::shownPage<browse::LearnPage>(&window)) &&
                                 library->controller()->phase() == browse::LearnController::Phase::content,
                             10000);
    // One tab for the single entry served by getStudyAllKindInfo.
    QCOMPARE(library->tabs().size(), 1);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("readhome_app_library")).isEmpty());
    inner->pop();
    QTRY_COMPARE(inner->depth(), depth);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("readhome_app_home")).isEmpty());
}

QTEST_MAIN(ReadHomeAppTest)
#include "tst_readhome_app.moc"
