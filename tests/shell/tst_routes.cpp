// The two route tables: the inner application's six names and its unknown-route page, and the
// 19 named feature pages whose controllers come and go with their routes.

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/widgets/AppNavigationBar.h"
#include "core/base/ControllerRegistry.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "router/GetPagesConfig.h"
#include "router/Routes.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace core;

class RoutesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ControllerRegistry::instance().reset(); }

    void namedInnerPages_data();
    void namedInnerPages();
    void unknownNamesShowTheNoRoutePage_data();
    void unknownNamesShowTheNoRoutePage();
    void featurePagesInOrder();
    void featurePageControllerGoesWithItsRoute();
    void navigationBarBackTellsThePageThenClosesTheTopRoute();
};

void RoutesTest::namedInnerPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pageClass");
    QTest::newRow("tab page") << "/" << "core::TabPage";
    QTest::newRow("login") << "/login" << "usercenter::LoginPage";
    QTest::newRow("reading home") << "/readPage" << "browse::ReadPage";
    QTest::newRow("learning library") << "/leaningPage" << "browse::LearnPage";
    QTest::newRow("bookshelf") << "/bookShelfPage" << "bookshelf::BookShelfPage";
    QTest::newRow("user centre") << "/userPage" << "usercenter::UserPage";
}

void RoutesTest::namedInnerPages()
{
    QFETCH(QString, name);
    QFETCH(QString, pageClass);
    Navigator navigator;
    navigator.setRouteFactory(&Routes::generateRoute);
    navigator.pushNamed(name, 7);
    Route *route = navigator.topRoute();
    QCOMPARE(route->name(), name);
    QCOMPARE(route->arguments(), QVariant(7));
    QCOMPARE(QString::fromLatin1(route->widget()->metaObject()->className()), pageClass);
}

void RoutesTest::unknownNamesShowTheNoRoutePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("capital letter") << "/Login";
    QTest::newRow("one letter off") << "/learningPage";
    QTest::newRow("trailing slash") << "/leaningPage/";
    QTest::newRow("feature page of the outer table") << "/words_add";
}

void RoutesTest::unknownNamesShowTheNoRoutePage()
{
    QFETCH(QString, name);
    std::unique_ptr<Route> route(Routes::generateRoute(RouteSettings{name, {}}));
    QVERIFY(route->name().isEmpty());
    Navigator navigator;
    navigator.push(route.release());
    auto *text = navigator.topRoute()->widget()->findChild<QLabel *>(QStringLiteral("unknownRouteText"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("No route defined for ") + name);
}

void RoutesTest::featurePagesInOrder()
{
    QStringList names;
    for (const GetPage &page : GetPagesConfig::appPages())
        names.append(page.name);
    QCOMPARE(names, QStringList({"/page/spoken_ai/chat_details",
                                 "/page/spoken_ai/spoken_ai_index",
                                 "/page/article/article_index",
                                 "/page/article/daily_update",
                                 "/article_read_tab",
                                 "/page/article/classify",
                                 "/page/article/past_exam_classify",
                                 "/textbook_unit_list",
                                 "/textbook_reading_page",
                                 "/words_note_list",
                                 "/words_list_custom_notebook",
                                 "/words_add",
                                 "/page/article/study_record",
                                 "/page/article/study_record/error_record",
                                 "/words_batch_remove",
                                 "/page/word/word_study_plan/book_list",
                                 "/page/word/word_study_plan",
                                 "/page/word/word_study_review",
                                 "/page/article/study_record/dubbing_detail"}));
}

void RoutesTest::featurePageControllerGoesWithItsRoute()
{
    Navigator navigator;
    navigator.resize(400, 300);
    navigator.show();
    navigator.setRouteFactory(&Routes::generateRoute);
    for (const GetPage &page : GetPagesConfig::appPages())
        navigator.addPage(page);
    navigator.pushNamed(QStringLiteral("/"));
    navigator.pushNamed(QStringLiteral("/page/article/study_record"), QVariantMap{{QStringLiteral("tab"), 1}});
    const QString tag = navigator.topRoute()->id();
    auto &registry = ControllerRegistry::instance();
    QTRY_VERIFY(registry.isPrepared<browse::StudyRecordController>(tag));

    navigator.pop();
    QTRY_VERIFY(!registry.isRegistered<browse::StudyRecordController>(tag));
}

void RoutesTest::navigationBarBackTellsThePageThenClosesTheTopRoute()
{
    QWidget window;
    Navigator *root = RouteUtils::createRootNavigator(&window);
    root->pushPage(new QWidget, RouteSettings{QStringLiteral("/"), {}});
    QStringList order;
    auto *page = new QWidget;
    auto *bar = new AppNavigationBar([&order, root]() { order << QStringLiteral("back:%1").arg(root->depth()); },
                                     QStringLiteral("跟读"), page);
    root->pushPage(page);
    QCOMPARE(root->depth(), 2);
    bar->findChild<QToolButton *>(QStringLiteral("appNavigationBack"))->click();
    QCOMPARE(order, QStringList{QStringLiteral("back:2")});
    QCOMPARE(root->depth(), 1);
}

QTEST_MAIN(RoutesTest)
#include "tst_routes.moc"
