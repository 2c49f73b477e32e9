// The AI home ("口语"): its two unsigned requests, the card's fallbacks, the chip rows, the
// kinds and books, the login gate on everything that leaves the page, and the top bar.
#include "TutorTestSupport.h"

#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"

#include "common/navigation/RouteUtils.h"
#include "core/base/BaseViewRoute.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/spoken_ai/SpokenOpeners.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexRoute.h"
#include "widget/dialog/PlatformDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace tutortest;
using spoken::SpokenAiIndexController;
using spoken::SpokenAiIndexView;
using testsupport::waitForSettled;

namespace {

// Ids count up from 10 and the nine names repeat after the ninth, so scenes(5) gives ids 10 to 14
// and ends with "看医生". sceneRows looks for that fifth name and openedArguments expects id "11" for
// the second chip, so the order of the names and the starting id are part of what those tests
// check.
Json scenes(int count)
{
    Json list = Json::array();
    const QStringList names = {"咖啡馆点单", "机场值机", "酒店入住", "问路", "看医生", "购物", "餐厅", "面试", "银行"};
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"sceneId", std::to_string(10 + i)},
                            {"icon", ""},
                            {"sceneName", names[i % names.size()].toStdString()},
                            {"prologue", "Hello!"}});
    return list;
}

// The description is present but empty, and the deep title is left out altogether. The opening
// sentence is what openedArguments later expects in the chat opened by the start button and not in
// the one opened by a scene.
Json spokenAnswer(int sceneCount)
{
    return Json{{"spokenTitle", "Hi，欢迎回来"}, {"spokenDesc", ""}, {"openSentence", "Hi there!"}, {"sceneList", scenes(sceneCount)}};
}

// Three kinds cover the three sizes of grid: five books, one book, and a kind whose book list is
// absent from the answer. Tests pick kinds and books by position, so the order here must stay.
Json indexAnswer()
{
    // Book ids run on across the kinds, from 1 to 6, and the scene id is the book id plus 100:
    // book 6 has scene 106.
    auto book = [](int id, const char *name) {
        return Json{{"autoId", id}, {"bookName", name}, {"bookDesc", "生活场景对话练习"}, {"bookIndexImg", ""}, {"sceneId", 100 + id}};
    };
    return Json{{"sceneKindV2PojoList",
                 Json::array({Json{{"autoId", 1}, {"kindName", "日常生活"},
                                   {"sceneBookInfoList", Json::array({book(1, "Ordering Coffee"), book(2, "At the Airport"),
                                                                      book(3, "Checking In"), book(4, "Asking the Way"),
                                                                      book(5, "Seeing a Doctor")})}},
                              Json{{"autoId", 2}, {"kindName", "校园"},
                                   {"sceneBookInfoList", Json::array({book(6, "First Day at School")})}},
                              Json{{"autoId", 3}, {"kindName", "旅行"}}})}};
}

// Holds the page in a real navigator under a chosen screen scale. The scale is set first, so
// whatever the page measures while it is built already uses it.
struct HomeWindow {
    explicit HomeWindow(bool landscape)
    {
        // Window and design sizes go in pairs with one scale both ways: 1251/834 and 834/556 are
        // both 1.5, and 460/375 and 996/812 are both about 1.227.
        const QSize size = landscape ? QSize(1251, 834) : QSize(460, 996);
        core::ScreenAdaptation::instance().configure(size, landscape ? QSizeF(834, 556) : QSizeF(375, 812));
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = core::RouteUtils::createRootNavigator(&window);
        // The route has to be known to the navigator before pushNamed can find it by its name.
        navigator->addPage(core::getPage<spoken::SpokenAiIndexRoute>());
        layout->addWidget(navigator);
        window.show();
        navigator->pushNamed(spoken::SpokenAiIndexRoute::kName);
        QCoreApplication::processEvents();
    }
    // The scale lives in a singleton that outlives this window, so it is put back for whatever
    // test comes next.
    ~HomeWindow() { core::ScreenAdaptation::instance().reset(); }

    // Gives nullptr when the top route's widget is of another type; openHome turns that into a
    // failed opening.
    SpokenAiIndexView *view() const { return dynamic_cast<SpokenAiIndexView *>(navigator->topRoute()->widget()); }

    QWidget window;
    core::Navigator *navigator = nullptr;
};

} // namespace

// Every test gets a new Environment from init, while m_window stays null until openHome is called;
// tests that need just the controller do without a window.
class TutorHomeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void twoUnsignedRequestsInOrder();
    void secondFailureGivesErrorState();
    void fallbacksOnlyForAbsentFields();
    void sceneRows_data();
    void sceneRows();
    void kindTapChangesGridWithoutRequest();
    void chipRowsMoveByWheelAndDrag_data();
    void chipRowsMoveByWheelAndDrag();
    void loginGateOnEveryExit();
    void openedArguments();
    void topBarTurnsWhitePastItsHeight();
    void screenshots_data();
    void screenshots();

private:
    SpokenAiIndexView *openHome(bool landscape = true);

    std::unique_ptr<Environment> m_env;
    std::unique_ptr<HomeWindow> m_window;
    // The login probe reads this at the moment it is asked, so a test can log the learner out
    // after the page is already open.
    bool m_loggedIn = true;
    // Filled by the replaced chat opener in place of a real chat page, in the order of the taps.
    QList<spoken::AiChatPageArguments> m_chats;
    QList<QPair<int, int>> m_books; // (list size, index)
};

// Runs before each test and each data row. Both openers are replaced by recorders, so a tap that
// would leave the page leaves its arguments in m_chats or m_books. The two routes are defaults: a
// test that needs another answer routes the same path again before it loads the page.
void TutorHomeTest::init()
{
    m_env = std::make_unique<Environment>();
    QVERIFY(m_env->listening);
    m_loggedIn = true;
    m_chats.clear();
    m_books.clear();
    core::PlatformDialog::setLoginProbe([this]() { return m_loggedIn; });
    auto &openers = spoken::SpokenOpeners::instance();
    openers.chat = [this](const spoken::AiChatPageArguments &arguments) { m_chats << arguments; };
    // Of the book list just the length is kept, next to the tapped index, which is enough to tell
    // that the whole kind was handed over.
    openers.practice = [this](QWidget *, const spoken::SpokenOpeners::SceneBooks &books, int index) {
        m_books << qMakePair(int(books.size()), index);
    };
    m_env->server->route(QStringLiteral("/scene/aiSceneSpoken"), FakeReply::envelope(spokenAnswer(5)));
    m_env->server->route(QStringLiteral("/scene/sceneIndexListV2"), FakeReply::envelope(indexAnswer()));
}

// The order matters. The window goes first, as its view uses the controller; then the controller
// leaves the registry, so the next test does not meet its old state. The openers hold a pointer to
// this test object and are emptied, and the environment with its server goes last.
void TutorHomeTest::cleanup()
{
    m_window.reset();
    QCoreApplication::processEvents();
    core::ControllerRegistry::instance().remove<SpokenAiIndexController>();
    spoken::SpokenOpeners::instance().chat = {};
    spoken::SpokenOpeners::instance().practice = {};
    m_env.reset();
}

// Waits up to five seconds for loading to end, whether in success or in error, so a returned view
// does not by itself mean that the data arrived. nullptr means the wrong page or a load that is
// still running.
SpokenAiIndexView *TutorHomeTest::openHome(bool landscape)
{
    m_window = std::make_unique<HomeWindow>(landscape);
    SpokenAiIndexView *view = m_window->view();
    if (!view || !QTest::qWaitFor([view]() { return view->controller() && view->controller()->loadState() != core::LoadState::loading; }, 5000))
        return nullptr;
    return view;
}

// Uses a bare controller without a window. The size check asks for exactly two requests, so an
// extra one fails the test, and it also guards the indexing below it.
void TutorHomeTest::twoUnsignedRequestsInOrder()
{
    SpokenAiIndexController controller;
    waitForSettled(controller.safeLoadData());
    QCOMPARE(controller.loadState(), core::LoadState::success);
    const auto &requests = m_env->server->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].path, QStringLiteral("/scene/aiSceneSpoken"));
    QCOMPARE(requests[1].path, QStringLiteral("/scene/sceneIndexListV2"));
    // Unsigned means two things here: the query carries login=false and there is no "sign" header.
    for (const auto &request : requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.queryValue(QStringLiteral("login")), QStringLiteral("false"));
        QVERIFY2(!request.hasHeader("sign"), request.target.constData());
    }
}

void TutorHomeTest::secondFailureGivesErrorState()
{
    // The second request goes out only after the first answer, and its failure shows nothing of the first.
    m_env->server->route(QStringLiteral("/scene/aiSceneSpoken"), FakeReply::envelope(spokenAnswer(3)).held());
    m_env->server->route(QStringLiteral("/scene/sceneIndexListV2"), FakeReply::withStatus(500));
    SpokenAiIndexController controller;
    auto load = controller.safeLoadData();
    QVERIFY(m_env->server->waitForRequests(1));
    // A request that must not be sent cannot be waited for; the pause gives a controller that
    // sends both at once the time to be caught.
    QTest::qWait(50);
    QCOMPARE(m_env->server->count(QStringLiteral("/scene/sceneIndexListV2")), 0);
    QVERIFY(m_env->server->release());
    waitForSettled(load);
    QCOMPARE(controller.loadState(), core::LoadState::error);
    QCOMPARE(controller.errorMessage(), core::kNetworkFailedText);
    // The first answer was good and held three scenes, yet nothing of it may remain once the
    // second request has failed.
    QVERIFY(!controller.sceneSpoken);
    QVERIFY(controller.scenes().empty());
}

// One answer covers three cases: the title is absent and takes its fallback, the description is
// present but empty and stays empty, and the deep title is present and is kept.
void TutorHomeTest::fallbacksOnlyForAbsentFields()
{
    m_env->server->route(QStringLiteral("/scene/aiSceneSpoken"),
                         FakeReply::envelope(Json{{"spokenDesc", ""}, {"spokenDeepTitle", "口语模型"}}));
    SpokenAiIndexView *view = openHome();
    QVERIFY(view);
    SpokenAiIndexController *c = view->controller();
    QCOMPARE(c->spokenTitle(), spoken::kSpokenTitleFallback);
    QCOMPARE(c->spokenDesc(), QString());
    QCOMPARE(c->spokenDeepTitle(), QStringLiteral("口语模型"));
    QCOMPARE(c->spokenDescMessage(), spoken::kSpokenDescMessageFallback);
    // The teacher introduces herself; the model texts name no outside vendor.
    QCOMPARE(spoken::kSpokenDescFallback, QStringLiteral("我是英语老师 pemma，快来跟我交流试试吧～"));
    for (const QString &vendor : {QStringLiteral("DeepSeek"), QStringLiteral("豆包")}) {
        QVERIFY(!spoken::kSpokenDescMessageFallback.contains(vendor));
        QVERIFY(!spoken::kSpokenDeepTitleFallback.contains(vendor));
    }
    // The labels are read as well as the getters, so the fallback is known to reach the page.
    QCOMPARE(view->findChild<QLabel *>(QStringLiteral("spokenTitle"))->text(), spoken::kSpokenTitleFallback);
    QCOMPARE(view->findChild<QLabel *>(QStringLiteral("spokenDesc"))->text(), QString());
    // An absent scene list shows only the title; a kind without books shows no grid.
    QVERIFY(view->sceneChips().isEmpty());
}

// The rows column holds the number of chips in each row from the top: {4, 1} is a row of four
// above a row of one, and an empty list means that no row exists.
void TutorHomeTest::sceneRows_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("scenes");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("portrait, four: one row") << false << 4 << QList<int>{4};
    QTest::newRow("portrait, five: the fifth below") << false << 5 << QList<int>{4, 1};
    QTest::newRow("portrait, none") << false << 0 << QList<int>{};
    QTest::newRow("landscape, nine in one row") << true << 9 << QList<int>{9};
}

void TutorHomeTest::sceneRows()
{
    QFETCH(bool, landscape);
    QFETCH(int, scenes);
    QFETCH(QList<int>, rows);
    m_env->server->route(QStringLiteral("/scene/aiSceneSpoken"), FakeReply::envelope(spokenAnswer(scenes)));
    SpokenAiIndexView *view = openHome(landscape);
    QVERIFY(view);
    // The number of rows is compared before the loop, which keeps shown[i] within bounds.
    const QList<QWidget *> shown = view->sceneRows();
    QCOMPARE(shown.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(shown[i]->findChildren<QWidget *>(QStringLiteral("sceneChip")).size(), rows[i]);
    // Of the data rows just the portrait one with five scenes gives two rows, and the chip in its
    // second row must be the fifth scene, "看医生".
    if (rows.size() == 2) {
        auto fifth = shown[1]->findChildren<QLabel *>();
        QVERIFY(std::any_of(fifth.begin(), fifth.end(), [](QLabel *l) { return l->text() == QStringLiteral("看医生"); }));
    }
}

// The number of requests is taken once the page has loaded and must be the same after both taps,
// so the grid is filled from the kinds already fetched.
void TutorHomeTest::kindTapChangesGridWithoutRequest()
{
    SpokenAiIndexView *view = openHome();
    QVERIFY(view);
    QCOMPARE(view->bookCards().size(), 5);
    const int before = int(m_env->server->requests().size());
    QTest::mouseClick(view->kindChips()[1], Qt::LeftButton);
    // The grid may be rebuilt a little after the click, hence the retrying compare; the marks on
    // the chips are read once it has changed.
    QTRY_COMPARE(view->bookCards().size(), 1);
    QCOMPARE(view->kindChips()[1]->property("selected").toBool(), true);
    QCOMPARE(view->kindChips()[0]->property("selected").toBool(), false);
    // A kind without books: its chip, no grid.
    QTest::mouseClick(view->kindChips()[2], Qt::LeftButton);
    QTRY_COMPARE(view->bookCards().size(), 0);
    QCOMPARE(int(m_env->server->requests().size()), before);
}

void TutorHomeTest::chipRowsMoveByWheelAndDrag_data()
{
    QTest::addColumn<bool>("kinds");
    QTest::newRow("scene row") << false;
    QTest::newRow("kind row") << true;
}

// The scene and kind rows have no scroll bar: an up-and-down wheel turn over a row moves it
// sideways until its last chip is in sight, and a drag brings it back without opening a chip.
void TutorHomeTest::chipRowsMoveByWheelAndDrag()
{
    QFETCH(bool, kinds);
    // Sixty scenes, or thirty kinds on top of the usual three, make either row much wider than the
    // window, so there is something to scroll.
    m_env->server->route(QStringLiteral("/scene/aiSceneSpoken"), FakeReply::envelope(spokenAnswer(60)));
    Json index = indexAnswer();
    for (int i = 0; i < 30; ++i)
        index["sceneKindV2PojoList"].push_back(Json{{"autoId", 10 + i}, {"kindName", "更多的场景分类"}});
    m_env->server->route(QStringLiteral("/scene/sceneIndexListV2"), FakeReply::envelope(index));
    SpokenAiIndexView *view = openHome();
    QVERIFY(view);
    const QList<QWidget *> chips = kinds ? view->kindChips() : view->sceneChips();
    QVERIFY(chips.size() > 10);
    QScrollArea *row = nullptr;
    // Climbs from the chip through its parents and stops at the nearest scroll area, which is the
    // row that holds the chip.
    for (QWidget *up = chips.first()->parentWidget(); up && !row; up = up->parentWidget())
        row = qobject_cast<QScrollArea *>(up);
    QVERIFY(row);
    QScrollBar *bar = row->horizontalScrollBar();
    // A scroll bar has no range until the row has been laid out, so the range is waited for.
    QTRY_VERIFY(bar->maximum() > 0);
    // Chips may be spread over more than one row, so the last one sharing the first chip's parent
    // is taken, not the last of the whole list.
    QWidget *last = nullptr;
    for (QWidget *chip : chips)
        if (chip->parentWidget() == chips.first()->parentWidget())
            last = chip;
    // The chip's whole rectangle must lie inside the viewport; a chip cut by the edge counts as
    // out of sight.
    const auto inSight = [row](QWidget *chip) {
        const QRect place(chip->mapTo(row->viewport(), QPoint(0, 0)), chip->size());
        return row->viewport()->rect().contains(place);
    };
    QVERIFY(!inSight(last));
    // The limit of 200 turns ends the loop when the row does not move, and the compare after it
    // then fails instead of the test hanging.
    for (int turn = 0; turn < 200 && bar->value() < bar->maximum(); ++turn) {
        const QPointF at(row->viewport()->width() / 2.0, row->viewport()->height() / 2.0);
        // A turn of -120 in y is one notch downwards, and x is zero, so any sideways movement has
        // to come from the row's own handling of the wheel.
        QWheelEvent down(at, row->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(row->viewport(), &down);
    }
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(inSight(last));

    // A drag to the right from a chip: the row moves back, nothing opens.
    QWidget *chip = nullptr;
    // The row now stands at its end and its first chips are out of view, so the drag starts from
    // the first chip that is wholly visible.
    for (QWidget *candidate : chips)
        if (!chip && candidate->isVisible() && inSight(candidate))
            chip = candidate;
    QVERIFY(chip);
    const int before = bar->value();
    const QPoint start = chip->mapTo(row->viewport(), chip->rect().center());
    QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
    // Ten steps of 30 pixels make a drag of 300. Each point is fixed in the viewport and mapped
    // back to the chip anew, because the chip moves along with the row; a point fixed on the chip
    // would travel with it.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(chip, chip->mapFrom(row->viewport(), start + QPoint(step * 30, 0)));
    QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->mapFrom(row->viewport(), start + QPoint(300, 0)));
    QVERIFY(bar->value() < before);
    QTest::qWait(50);
    QVERIFY(m_chats.isEmpty());
}

// The page is opened while logged in and the learner is logged out afterwards, so the login has to
// be asked about at the tap and not when the page is built.
void TutorHomeTest::loginGateOnEveryExit()
{
    SpokenAiIndexView *view = openHome();
    QVERIFY(view);
    m_loggedIn = false;
    QTest::mouseClick(view->startButton()->findChild<QPushButton *>(), Qt::LeftButton);
    QTest::mouseClick(view->sceneChips()[0], Qt::LeftButton);
    QTest::mouseClick(view->bookCards()[2], Qt::LeftButton);
    // Lets queued work run first, so an opener that is called late would still be recorded before
    // the lists are checked.
    QCoreApplication::processEvents();
    QVERIFY(m_chats.isEmpty());
    QVERIFY(m_books.isEmpty());
}

void TutorHomeTest::openedArguments()
{
    SpokenAiIndexView *view = openHome();
    QVERIFY(view);
    QTest::mouseClick(view->startButton()->findChild<QPushButton *>(), Qt::LeftButton);
    QTest::mouseClick(view->sceneChips()[1], Qt::LeftButton);
    QTest::mouseClick(view->bookCards()[3], Qt::LeftButton);
    QTRY_COMPARE(m_chats.size(), 2);
    QCOMPARE(m_chats[0].contentType, spoken::AiContentType::translate);
    QVERIFY(m_chats[0].aiSceneSpoken);
    QCOMPARE(m_chats[0].aiSceneSpoken->openSentence.value_or(QString()), QStringLiteral("Hi there!"));
    QVERIFY(!m_chats[0].sceneList);
    // A scene chat gets a home answer that is present but stripped of its opening sentence and
    // scene list. Its scene is the second chip, whose id is 10 + 1.
    QCOMPARE(m_chats[1].contentType, spoken::AiContentType::otherScene);
    QVERIFY(m_chats[1].aiSceneSpoken);
    QVERIFY(!m_chats[1].aiSceneSpoken->openSentence && !m_chats[1].aiSceneSpoken->sceneList);
    QCOMPARE(m_chats[1].sceneList->sceneId.value_or(QString()), QStringLiteral("11"));
    // The whole list of the selected kind goes with the tapped index.
    QCOMPARE(m_books, (QList<QPair<int, int>>{{5, 3}}));
}

// Nine scenes in a window cut down to 500 pixels make the page taller than its viewport. At
// exactly the limit the bar stays as it was, and one pixel further it changes.
void TutorHomeTest::topBarTurnsWhitePastItsHeight()
{
    m_env->server->route(QStringLiteral("/scene/aiSceneSpoken"), FakeReply::envelope(spokenAnswer(9)));
    SpokenAiIndexView *view = openHome(false);
    QVERIFY(view);
    view->window()->resize(460, 500);
    QCoreApplication::processEvents();
    SpokenAiIndexController *c = view->controller();
    QScrollBar *bar = view->scrollArea()->verticalScrollBar();
    // setValue stops at the maximum, so without enough range the two positions tested below could
    // not be reached.
    QVERIFY(bar->maximum() > 100);
    // The cast drops any fraction, so limit lies at or just below the scaled height and limit + 1
    // lies above it.
    const int limit = int(core::SizeExtension::dh(46, 46));
    bar->setValue(limit);
    QVERIFY(!c->isScrolled());
    bar->setValue(limit + 1);
    QVERIFY(c->isScrolled());
    // What the window shows at the bar's right end, past its icon: the bar's white, or the
    // page's own blue background through it.
    const auto barFill = [view]() {
        QWidget *topBar = view->topBar();
        // The point is two pixels in from the bar's right edge, at half its height. The whole
        // window is grabbed, so the pixel shows the bar together with what lies behind it.
        const QPoint at = topBar->mapTo(topBar->window(), QPoint(topBar->width() - 2, topBar->height() / 2));
        return topBar->window()->grab().toImage().pixelColor(at);
    };
    QCOMPARE(barFill(), QColor(Qt::white));
    bar->setValue(0);
    QVERIFY(!c->isScrolled());
    QVERIFY2(barFill() != QColor(Qt::white), qPrintable(barFill().name()));
    // Scrolling a chip row sideways changes nothing.
    if (auto *row = qobject_cast<QScrollArea *>(view->sceneRows()[0]))
        row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
    QVERIFY(!c->isScrolled());
}

void TutorHomeTest::screenshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

void TutorHomeTest::screenshots()
{
    QFETCH(bool, landscape);
    // Real pictures for every scene and book, and the longest texts the server may send.
    const std::string sceneIcon = m_env->servePicture(QStringLiteral("/pictures/scene.png"), {96, 96}, QColor(0xFF, 0xC8, 0x7A), QColor(0xF2, 0x7A, 0x4B));
    const std::string bookPicture = m_env->servePicture(QStringLiteral("/pictures/book.png"), {120, 120}, QColor(0x7F, 0xD3, 0xFF), QColor(0x3B, 0x7B, 0xF2));
    Json spoken = spokenAnswer(6);
    for (Json &scene : spoken["sceneList"])
        scene["icon"] = sceneIcon;
    // Two kinds of overlong name are tried: a single long word without spaces and a long run of
    // Chinese text.
    spoken["sceneList"][1]["sceneName"] = "internationalization";
    spoken["sceneList"][2]["sceneName"] = "在国际机场办理登机手续并托运两件超大行李";
    spoken["spokenDesc"] = "我是英语老师 pemma，快来跟我交流试试吧～我们可以聊学校、旅行、美食和你感兴趣的任何话题";
    spoken["spokenTitle"] = "Hi，欢迎回来！今天也和老师一起用英语聊聊学校里发生的有趣事情和你的新朋友们吧";
    spoken["spokenDeepTitle"] = "口语深度练习模型：覆盖学校生活旅行美食等四十个常见场景的对话陪练";
    m_env->server->route(QStringLiteral("/scene/aiSceneSpoken"), FakeReply::envelope(spoken));
    Json index = indexAnswer();
    // The third kind has no book list, and the check leaves it that way instead of reaching for a
    // missing key.
    for (Json &kind : index["sceneKindV2PojoList"])
        if (kind.contains("sceneBookInfoList"))
            for (Json &book : kind["sceneBookInfoList"])
                book["bookIndexImg"] = bookPicture;
    Json &first = index["sceneKindV2PojoList"][0]["sceneBookInfoList"][0];
    first["bookName"] = "在咖啡馆里用英语点一杯热拿铁并询问今天有哪些新鲜出炉的甜点和优惠活动";
    first["bookDesc"] = "internationalization of everyday conversations for travellers";
    index["sceneKindV2PojoList"][2]["kindName"] = "旅行途中的各种突发情况应对";
    m_env->server->route(QStringLiteral("/scene/sceneIndexListV2"), FakeReply::envelope(index));
    SpokenAiIndexView *view = openHome(landscape);
    QVERIFY(view);
    // Every picture has arrived before the picture is taken.
    QTRY_COMPARE(m_env->server->count(QStringLiteral("/pictures/scene.png")) > 0
                     && m_env->server->count(QStringLiteral("/pictures/book.png")) > 0,
                 true);
    // That the server was asked for a picture does not mean it is on screen yet, so the widgets
    // are waited for too.
    QVERIFY(testsupport::waitForPictures(&m_window->window));
    QVERIFY(!testsupport::snapshotAndCheck(&m_window->window,
                                           QStringLiteral("tutor_home_%1").arg(landscape ? "landscape" : "portrait"))
                 .isEmpty());
    // The greeting ends before the teacher, who stands over the card's right: a line running
    // under the picture is cut by it, with no ellipsis.
    auto *person = view->findChild<QWidget *>(QStringLiteral("aiPerson"));
    QVERIFY(person);
    // Both edges are mapped to window coordinates, since the figure and the labels need not share
    // a parent.
    const int personLeft = person->mapTo(&m_window->window, QPoint(0, 0)).x();
    for (const QString name : {QStringLiteral("spokenTitle"), QStringLiteral("spokenDesc")}) {
        auto *label = view->findChild<QLabel *>(name);
        QVERIFY(label);
        // This is the right edge of the label's box and not of its text, so a short text does not
        // hide a label that reaches too far.
        const int right = label->mapTo(&m_window->window, QPoint(label->width(), 0)).x();
        QVERIFY2(right <= personLeft, qPrintable(QStringLiteral("%1 ends at %2, under the teacher from %3").arg(name).arg(right).arg(personLeft)));
    }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// .moc file has to be included after it.
QTEST_MAIN(TutorHomeTest)
#include "tst_tutor_home.moc"
