// The whole program with its real host: the unit list opened by its route name against the
// loopback fake, a unit opened from it, the reading page with its three tab titles and the
// first sentence playing, then left with its back button. Run it under a display (Xvfb) as
// well as offscreen.

#include "TextbookReadingTestSupport.h"

#include "LayoutCheck.h"
#include "MainWindow.h"
#include "common/utils/MediaDirectories.h"
#include "core/channel/ServiceRegistry.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageView.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageView.h"
#include "widget/AssetIconView.h"

#include <QTemporaryDir>
#include <QTest>

using namespace textbooktest;

// Works without Fixture, because the host window brings its own navigator; the server, the folders
// and the login probe are set up by hand.
class TextbookAppTest : public QObject {
    Q_OBJECT
private slots:
    void opensAUnitFromTheUnitListAndGoesBack();
};

void TextbookAppTest::opensAUnitFromTheUnitListAndGoesBack()
{
    core::channel::ServiceRegistry::instance().reset();
    // Declared before the window and so destroyed after it: a request still under way at the end
    // has a server to talk to.
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    nettest::configure(server.url().toString());
    QTemporaryDir folder;
    // Redirected before the window exists, so media files land in a folder that is removed with
    // the test.
    media::MediaDirectories::overrideForTesting(folder.path() + QStringLiteral("/docs"), folder.path() + QStringLiteral("/cache"));
    server.route(kHomePath, FakeReply::envelope(homeJson(3, 5, "三年级", "人教版")));
    server.route(kUnitsPath, FakeReply::envelope(unitList(4)));
    server.route(kPagesPath, FakeReply::envelope(pagesJson(12, 2, 3, true)));
    server.route(kWordsPath, FakeReply::envelope(wordsPage(0, 6, 6)));
    server.route(kDisclaimerPath, FakeReply::envelope(Json{{"richText", "仅供学习参考。"}}));

    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    // The navigator's state is null until the host has built it, so it is tested before its depth.
    // A depth of 1 means the first page is there.
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState()
                                 && core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    // Set after the start-up, so it replaces any probe the host may have installed.
    core::PlatformDialog::setLoginProbe([]() { return true; });
    // The host decides how many routes it starts with, so the end of the test compares with this
    // depth and not with a fixed number.
    const int depthBefore = navigator->depth();
    navigator->pushNamed(textbook::TextbookUnitListPageRoute::kName, QVariantMap{{QStringLiteral("bookId"), 42}});
    // Searches the whole stack and not just its top, so the unit list is still found under the
    // reading page. Gives null once the route is gone.
    auto routeNamed = [navigator](const QString &name) -> core::Route * {
        for (core::Route *route : navigator->routes())
            if (route->name() == name)
                return route;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(textbook::TextbookUnitListPageRoute::kName), 5000);
    auto *list = qobject_cast<textbook::TextbookUnitListPageView *>(routeNamed(textbook::TextbookUnitListPageRoute::kName)->widget());
    QVERIFY(list);
    QTRY_VERIFY_WITH_TIMEOUT(list->controller() && list->controller()->unitInfo(), 5000);

    // A tap on the second unit's row.
    textbook::TextbookUnitListContent *content = nullptr;
    // The content is looked up again at each poll, as it may not exist before the units have
    // arrived.
    QTRY_VERIFY_WITH_TIMEOUT((content = list->findChild<textbook::TextbookUnitListContent *>()) && content->unitRows().size() == 4,
                             5000);
    QTest::mouseClick(content->unitRows().at(1), Qt::LeftButton, {}, content->unitRows().at(1)->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(textbook::TextbookReadingPageRoute::kName), 5000);
    // A QPointer turns null when the page is destroyed, which the end of the test waits for; a
    // plain pointer would dangle.
    QPointer<textbook::TextbookReadingPageView> view =
        qobject_cast<textbook::TextbookReadingPageView *>(routeNamed(textbook::TextbookReadingPageRoute::kName)->widget());
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->content() && view->content()->listenTab(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(view->content()->listenTab()->loadedUrl(), 5000);
    // The second row stands for unit 12, so the page request must carry the id of the row tapped
    // and not that of the first.
    QCOMPARE(server.last(kPagesPath).queryValue(QStringLiteral("unitId")), QStringLiteral("12"));
    const QStringList texts = visibleTexts(view);
    QVERIFY2(texts.contains(QStringLiteral("Unit 2 Hello")), qPrintable(texts.join(u'|')));
    for (const QString &title : textbook::kTextbookTabTitles)
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("tabTitle_") + title));
    QTest::qWait(100);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("textbook_app_reading")).isEmpty());

    auto *back = view->findChild<core::AssetIconButton *>(QStringLiteral("textbookBack"));
    QVERIFY(back && back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    // The route leaves the stack first and its widget may be deleted later, so each has its own
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(!routeNamed(textbook::TextbookReadingPageRoute::kName), 3000);
    QTRY_VERIFY(!view);
    QVERIFY(routeNamed(textbook::TextbookUnitListPageRoute::kName));
    navigator->pop();
    QTRY_COMPARE(navigator->depth(), depthBefore);
    // The probe is global, so it is taken out again at the end.
    core::PlatformDialog::setLoginProbe({});
}

QTEST_MAIN(TextbookAppTest)
#include "tst_textbook_app.moc"
