// The two route tables: the inner application's six names and its unknown-route page, and the
// 19 named feature pages whose controllers come and go with their routes.

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/widgets/AppNavigationBar.h"
#include "core/base/ControllerRegistry.h"
#include "page/article/article_index/ArticleIndexView.h"
#include "page/article/classify/ClassifyView.h"
#include "page/article/daily_update/DailyUpdateView.h"
#include "page/article/past_exam_classify/PastExamClassifyView.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/spoken_ai/chat_details/ChatDetailsView.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexView.h"
#include "page/word/word_study_plan/WordsListPlanView.h"
#include "page/word/word_study_plan/book_list/BookListView.h"
#include "page/word/word_study_review/WordsListReviewView.h"
#include "page/word/words_add/WordsAddView.h"
#include "page/word/words_batch_remove/WordsBatchRemoveView.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookView.h"
#include "page/word/words_note_list/WordsNoteListView.h"
#include "router/GetPagesConfig.h"
#include "router/Routes.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace core;

namespace {

using ViewMaker = std::function<QWidget *()>;
// How many views of one type a lookup by that type finds below a widget.
using ViewCount = std::function<qsizetype(const QWidget *)>;

// Checks which page a route name leads to, what becomes of a page's controller when its route
// closes, and whether a page can be found by its type. Inner names go through
// Routes::generateRoute, which answers an unknown name with a page of its own; feature pages come
// from the GetPagesConfig list and are added to a Navigator one by one. The type tests carry
// functions as table data: make() supplies a constructor and countOf() a lookup for one view type,
// so a single test body serves every pair of views.
template <typename V>
ViewMaker make()
{
    // The new view has no parent; the caller must give it one or delete it.
    return [] { return new V; };
}

// findChildren() searches all levels below root, not root itself, and matches by meta-object. A
// view class without its own Q_OBJECT would share its base's meta-object, and the lookup would
// then count sibling pages too.
template <typename V>
ViewCount countOf()
{
    return [](const QWidget *root) { return root->findChildren<V *>().size(); };
}

} // namespace

// QTest::addColumn() and QFETCH need both function types known to the meta-type system, and the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ViewMaker)
Q_DECLARE_METATYPE(ViewCount)

class RoutesTest : public QObject {
    Q_OBJECT
private slots:
    // The registry is shared by the whole process, so controllers left by one test would still be
    // there in the next.
    void cleanup() { ControllerRegistry::instance().reset(); }

    void namedInnerPages_data();
    void namedInnerPages();
    void unknownNamesShowTheNoRoutePage_data();
    void unknownNamesShowTheNoRoutePage();
    void featurePagesInOrder();
    void featurePageControllerGoesWithItsRoute();
    void navigationBarBackTellsThePageThenClosesTheTopRoute();
    void pageViewsAreFoundOnlyByTheirOwnType_data();
    void pageViewsAreFoundOnlyByTheirOwnType();
};

// The expected classes are given as meta-object names, namespace included, so the page headers are
// not needed here. The spelling "/leaningPage" is the one the table answers to; "/learningPage" is
// tested below as unknown.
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
    // The 7 is an arbitrary payload: it must reach the route unchanged, whichever page the name
    // selects.
    navigator.pushNamed(name, 7);
    Route *route = navigator.topRoute();
    QCOMPARE(route->name(), name);
    QCOMPARE(route->arguments(), QVariant(7));
    QCOMPARE(QString::fromLatin1(route->widget()->metaObject()->className()), pageClass);
}

// Near misses of real names, which show that matching is exact in case, spelling and trailing
// slash. "/words_add" does exist, but only among the feature pages, so the inner factory must not
// know it.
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
    // The factory is called directly because the route's empty name has to be seen. The requested
    // name survives only in the page's text: "/Login" gives "No route defined for /Login".
    std::unique_ptr<Route> route(Routes::generateRoute(RouteSettings{name, {}}));
    QVERIFY(route->name().isEmpty());
    Navigator navigator;
    // release() gives up the test's hold on the route, so that it is not deleted a second time
    // when the pointer goes out of scope.
    navigator.push(route.release());
    auto *text = navigator.topRoute()->widget()->findChild<QLabel *>(QStringLiteral("unknownRouteText"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("No route defined for ") + name);
}

// All 20 names are compared as one ordered list, so adding, renaming or moving a page fails here
// until the expected list changes with it.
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
                                 "/bookInfoPage",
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
    // The navigator needs both sources: "/" comes from the factory, the study record page from the
    // added list.
    navigator.setRouteFactory(&Routes::generateRoute);
    for (const GetPage &page : GetPagesConfig::appPages())
        navigator.addPage(page);
    navigator.pushNamed(QStringLiteral("/"));
    navigator.pushNamed(QStringLiteral("/page/article/study_record"), QVariantMap{{QStringLiteral("tab"), 1}});
    // The route's id is the tag under which its controller is registered. It must be read before
    // pop(), after which topRoute() is another route.
    const QString tag = navigator.topRoute()->id();
    auto &registry = ControllerRegistry::instance();
    QTRY_VERIFY(registry.isPrepared<browse::StudyRecordController>(tag));

    navigator.pop();
    // Stricter than asking whether the controller is prepared: the registration itself must be
    // gone too.
    QTRY_VERIFY(!registry.isRegistered<browse::StudyRecordController>(tag));
}

void RoutesTest::navigationBarBackTellsThePageThenClosesTheTopRoute()
{
    QWidget window;
    Navigator *root = RouteUtils::createRootNavigator(&window);
    root->pushPage(new QWidget, RouteSettings{QStringLiteral("/"), {}});
    QStringList order;
    auto *page = new QWidget;
    // The callback only notes the depth and closes nothing; the bar does the closing. "back:2"
    // therefore proves that the page was told while its route was still open, and the depth of 1
    // that the route closed afterwards.
    auto *bar = new AppNavigationBar([&order, root]() { order << QStringLiteral("back:%1").arg(root->depth()); },
                                     QStringLiteral("跟读"), page);
    root->pushPage(page);
    QCOMPARE(root->depth(), 2);
    bar->findChild<QToolButton *>(QStringLiteral("appNavigationBack"))->click();
    QCOMPARE(order, QStringList{QStringLiteral("back:2")});
    QCOMPARE(root->depth(), 1);
}

void RoutesTest::pageViewsAreFoundOnlyByTheirOwnType_data()
{
    // Pages over the same view base: a lookup by one type must not take a page of another.
    QTest::addColumn<ViewMaker>("sibling");
    QTest::addColumn<ViewMaker>("own");
    QTest::addColumn<ViewCount>("count");
    // Where two views swap roles between rows, as the plan and review lists do here, a mix-up
    // shows in either direction.
    QTest::newRow("plan word list") << make<notebook::WordsListReviewView>() << make<notebook::WordsListPlanView>()
                                    << countOf<notebook::WordsListPlanView>();
    QTest::newRow("review word list") << make<notebook::WordsListPlanView>() << make<notebook::WordsListReviewView>()
                                      << countOf<notebook::WordsListReviewView>();
    QTest::newRow("plan book list") << make<notebook::WordsListPlanView>() << make<notebook::BookListView>()
                                    << countOf<notebook::BookListView>();
    QTest::newRow("words add") << make<notebook::WordsBatchRemoveView>() << make<notebook::WordsAddView>()
                               << countOf<notebook::WordsAddView>();
    QTest::newRow("words batch remove") << make<notebook::WordsAddView>() << make<notebook::WordsBatchRemoveView>()
                                        << countOf<notebook::WordsBatchRemoveView>();
    QTest::newRow("notebook list") << make<notebook::WordsListCustomNotebookView>() << make<notebook::WordsNoteListView>()
                                   << countOf<notebook::WordsNoteListView>();
    QTest::newRow("custom notebook") << make<notebook::WordsNoteListView>() << make<notebook::WordsListCustomNotebookView>()
                                     << countOf<notebook::WordsListCustomNotebookView>();
    QTest::newRow("article home") << make<browse::DailyUpdateView>() << make<browse::ArticleIndexView>()
                                  << countOf<browse::ArticleIndexView>();
    QTest::newRow("daily update") << make<browse::ArticleIndexView>() << make<browse::DailyUpdateView>()
                                  << countOf<browse::DailyUpdateView>();
    QTest::newRow("past exams") << make<browse::ClassifyView>() << make<browse::PastExamClassifyView>()
                                << countOf<browse::PastExamClassifyView>();
    QTest::newRow("AI chat") << make<spoken::SpokenAiIndexView>() << make<spoken::ChatDetailsView>()
                             << countOf<spoken::ChatDetailsView>();
}

void RoutesTest::pageViewsAreFoundOnlyByTheirOwnType()
{
    QFETCH(ViewMaker, sibling);
    QFETCH(ViewMaker, own);
    QFETCH(ViewCount, count);
    QWidget root;
    // The sibling goes in alone first, so that a count of 1 at this point can only be a wrong
    // match. With both views below root the count must be 1, not 2. root owns the views and
    // deletes them.
    sibling()->setParent(&root);
    QCOMPARE(count(&root), 0);
    own()->setParent(&root);
    QCOMPARE(count(&root), 1);
}

QTEST_MAIN(RoutesTest)
#include "tst_routes.moc"
