// The whole program with its real host: the article screen opened by its route name against
// the loopback fake, its tabs and title shown, then left with its back button. Run it under a
// display (Xvfb) as well as offscreen.
#include "ArticleTestSupport.h"

#include "MainWindow.h"
#include "common/utils/MediaDirectories.h"
#include "core/channel/ServiceRegistry.h"
#include "widget/AssetIconView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace articletest;

class ArticleAppTest : public QObject {
    Q_OBJECT
private slots:
    void opensTheArticleByNameAndGoesBack();
};

void ArticleAppTest::opensTheArticleByNameAndGoesBack()
{
    core::channel::ServiceRegistry::instance().reset();
    ArticleEnv env;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    media::MediaDirectories::overrideForTesting(folder.path() + QStringLiteral("/docs"), folder.path() + QStringLiteral("/cache"));
    // The least the screen needs: a title in both languages and one paragraph; no extras.
    env.server.route(kDetailPath,
                     FakeReply::envelope(Json{{"bookId", 42},
                                              {"bookCnName", "运河的故事"},
                                              {"bookEnName", "The Canal"},
                                              {"extensiveList", Json::array({Json{{"sentenceId", 1},
                                                                                  {"sentenceCn", "水来了。"},
                                                                                  {"textList", tokens({"The", "water", "came", "."})}}})}}));
    env.server.route(kOtherPath, FakeReply::envelope(Json{{"wordList", Json::array()},
                                                          {"exercisesList", Json::array()},
                                                          {"phraseList", Json::array()}}));

    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    // The program's own root navigator takes over from the test's once the start-up has run.
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState()
                                 && core::RouteUtils::navigatorKey().currentState() != env.navigator
                                 && core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    const int depthBefore = navigator->depth();
    navigator->pushNamed(article::ArticleReadTabRoute::kName,
                         QVariantMap{{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 0}});
    // A start-up dialog may lie over the pages; the article screen is found by its name.
    auto articleRoute = [navigator]() -> core::Route * {
        for (core::Route *route : navigator->routes())
            if (route->name() == article::ArticleReadTabRoute::kName)
                return route;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(articleRoute(), 5000);
    QPointer<article::ArticleReadTabView> view = qobject_cast<article::ArticleReadTabView *>(articleRoute()->widget());
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->controller() && view->controller()->loadState() == core::LoadState::success && view->pager(),
                             5000);
    QCOMPARE(env.server.count(kDetailPath), 1);
    QCOMPARE(env.server.count(kOtherPath), 1);
    QCOMPARE(env.server.last(kDetailPath).json().dump(), Json({{"bookId", 42}}).dump());
    QCOMPARE(env.server.last(kOtherPath).json().dump(), Json({{"bookId", 42}}).dump());
    QCOMPARE(env.server.count(kExamDetailPath), 0);

    QTRY_VERIFY_WITH_TIMEOUT(visibleTexts(view).contains(QStringLiteral("The Canal")), 3000);
    const QStringList texts = visibleTexts(view);
    for (const QString &label : {QStringLiteral("阅读"), QStringLiteral("听说"), QStringLiteral("练习"), QStringLiteral("积累"),
                                 QStringLiteral("运河的故事")})
        QVERIFY2(texts.contains(label), qPrintable(label + QStringLiteral(" not in ") + texts.join(u'|')));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("article_app_read")).isEmpty());

    auto *back = view->findChild<core::AssetIconButton *>(QStringLiteral("articleBack"));
    QVERIFY(back);
    QVERIFY(back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!articleRoute(), 3000);
    QTRY_VERIFY(!view);
    QCOMPARE(navigator->depth(), depthBefore);
}

QTEST_MAIN(ArticleAppTest)
#include "tst_article_app.moc"
