// The whole program with its real host: the chat page opened by its route name, an answer
// streamed from the loopback fake. Run it under a display (Xvfb) as well as offscreen.
#include "TutorTestSupport.h"
#include "LayoutCheck.h"

#include "MainWindow.h"
#include "common/navigation/RouteUtils.h"
#include "core/channel/ServiceRegistry.h"
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"
#include "page/spoken_ai/chat_details/ChatDetailsView.h"
#include "page/spoken_ai/sentence_practice/SentencePracticePage.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexView.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"
#include "widget/dialog/PlatformDialog.h"

#include <QLabel>
#include <QPushButton>

#include <QApplication>
#include <QTest>

using namespace tutortest;

// Each slot starts the complete program against its own Environment. The Environment is declared
// before the MainWindow, so C++ destroys the window first, while the fake server, the preferences
// and the timer source that its pages may use still exist. Keep that order when adding a slot.
class TutorAppTest : public QObject {
    Q_OBJECT
private slots:
    void opensTheChatByNameAndStreams();
    void spokenTabOpensChatAndPractice();
};

void TutorAppTest::opensTheChatByNameAndStreams()
{
    // The registry is a process-wide instance, and both slots run in one process, so what one slot
    // leaves in it would otherwise meet the next slot's start-up.
    core::channel::ServiceRegistry::instance().reset();
    Environment env;
    // The Environment's constructor only records whether the server could listen. Checking it here
    // fails at once instead of letting the waits below run out.
    QVERIFY(env.listening);
    // The routes are set before the window exists, so a request finds its reply however early the
    // page sends it.
    env.server->route(QStringLiteral("/scene/aiFreeSystemDetail"), FakeReply::envelope(Json{{"systemInfo", "You are a teacher"}}));
    // The body holds one delta event per piece, then the completed event and [DONE]. The first
    // piece ends in a space, so the two join to exactly the sentence awaited below.
    env.server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("Hello! "), QStringLiteral("Nice to meet you.")}),
                                                   "text/event-stream").chunked(24, 40));
    // The Environment installed its manual timers, which move only through tick(). Nothing here
    // calls tick(), so the reveal would stand still. At one code point per tick, the 24 characters
    // of the answer need about 0.7 s, well inside the 8 s wait.
    spoken::BaseAiBot::setTimerSource(nullptr); // real 30 ms ticks

    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    // The program's own root navigator takes over from the test's once the start-up has run.
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState()
                                 && core::RouteUtils::navigatorKey().currentState() != env.navigator
                                 && core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    // Fetched only after the wait above; earlier, the key could still give the test's own
    // navigator.
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    navigator->pushNamed(QStringLiteral("/page/spoken_ai/chat_details"));
    // A start-up dialog may lie over the pages; the chat page is found by its name.
    auto chatRoute = [navigator]() -> core::Route * {
        for (core::Route *route : navigator->routes())
            if (route->name() == spoken::ChatDetailsRoute::kName)
                return route;
        // Null means not there yet, which keeps the wait below trying.
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(chatRoute(), 5000);
    QStringList names;
    for (core::Route *route : navigator->routes())
        names << route->name();
    qInfo() << "routes:" << names;
    auto *view = dynamic_cast<spoken::ChatDetailsView *>(chatRoute()->widget());
    QVERIFY(view);
    // The message is sent only after the page has loaded.
    QTRY_COMPARE_WITH_TIMEOUT(view->controller()->loadState(), core::LoadState::success, 5000);
    QCOMPARE(view->pageTitle(), QStringLiteral("AI对话"));
    view->controller()->chatController()->inputSendMessage(QStringLiteral("Hi"));
    // displayText is what the reveal has shown so far, not what has arrived, so this holds only
    // once the whole answer is on screen. The last message is looked up anew on each try, because
    // sending changes the list.
    QTRY_VERIFY_WITH_TIMEOUT(tutortest::lastMessage(view->controller()->chatController())->displayText()
                                 == QStringLiteral("Hello! Nice to meet you."),
                             8000);
    // Showing the last letter does not yet end the answer: that also takes the end of the stream
    // and a further tick, hence a wait of its own.
    QTRY_VERIFY(!tutortest::lastMessage(view->controller()->chatController())->isStreaming);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_app_chat")).isEmpty());
}

// "口语" shows the AI home; "开始对话" opens the chat page and a book card the practice page.
void TutorAppTest::spokenTabOpensChatAndPractice()
{
    core::channel::ServiceRegistry::instance().reset();
    Environment env;
    QVERIFY(env.listening);
    // The pictures are routed first because their addresses go into the replies below.
    const std::string sceneIcon = env.servePicture(QStringLiteral("/pictures/scene.png"), {96, 96}, QColor(0xFF, 0xC8, 0x7A), QColor(0xF2, 0x7A, 0x4B));
    const std::string bookPicture = env.servePicture(QStringLiteral("/pictures/book.png"), {120, 120}, QColor(0x7F, 0xD3, 0xFF), QColor(0x3B, 0x7B, 0xF2));
    env.server->route(QStringLiteral("/scene/aiSceneSpoken"),
                      FakeReply::envelope(Json{{"openSentence", "Hi!"},
                                               {"sceneList", Json::array({Json{{"sceneId", "3"}, {"sceneName", "咖啡馆点单"}, {"icon", sceneIcon}}})}}));
    // One kind with a single book: this is the one card awaited on the home page, and its bookName
    // is the title expected on the practice page.
    env.server->route(QStringLiteral("/scene/sceneIndexListV2"),
                      FakeReply::envelope(Json{{"sceneKindV2PojoList",
                                                Json::array({Json{{"kindName", "日常生活"},
                                                                  {"sceneBookInfoList",
                                                                   Json::array({Json{{"autoId", 41}, {"bookName", "Ordering Coffee"}, {"sceneId", 3},
                                                                                     {"bookIndexImg", bookPicture}}})}}})}}));
    // The sentence's bookId 41 matches the autoId of the book above.
    env.server->route(QStringLiteral("/scene/sceneBookSentenceList"),
                      FakeReply::envelope(Json{{"sceneBookSentenceList",
                                                Json::array({Json{{"autoId", 1}, {"bookId", 41}, {"sentenceEn", "A latte, please."}}})}}));
    // Needed because the start button opens the chat page, whose load has to reach success here
    // too.
    env.server->route(QStringLiteral("/scene/aiFreeSystemDetail"), FakeReply::envelope(Json{{"systemInfo", "You are a teacher"}}));

    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState()
                                 && core::RouteUtils::navigatorKey().currentState() != env.navigator
                                 && core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    // Answers the login question with yes before the first tap below.
    core::PlatformDialog::setLoginProbe([]() { return true; });
    core::TabPage *tabs = nullptr;
    // The macro evaluates its condition again on each try, so the assignment inside it repeats the
    // lookup and leaves the found page in the variable.
    QTRY_VERIFY_WITH_TIMEOUT((tabs = window.findChild<core::TabPage *>()) != nullptr, 5000);
    // Finding the tab by its label keeps the test independent of the tab order; a missing label
    // gives -1, which the next line catches.
    const int spokenTab = tabs->tabLabels().indexOf(QStringLiteral("口语"));
    QVERIFY(spokenTab >= 0);
    tabs->navigationBar()->tap(spokenTab);
    spoken::SpokenAiIndexView *home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = dynamic_cast<spoken::SpokenAiIndexView *>(tabs->navigationBar()->page(spokenTab)))
                                 && home->isVisible(),
                             5000);
    // Waits for the card as well as the button, since first() is called on the cards later.
    QTRY_VERIFY_WITH_TIMEOUT(home->startButton() && home->bookCards().size() == 1, 8000);
    // One main page with one AI home, and a lookup by type finds only that (not another tab's
    // view of the same base).
    QCOMPARE(window.findChildren<core::TabPage *>().size(), 1);
    // findChildren matches through the type's meta-object, so the count would rise if the class
    // lacked its own and matched as its base.
    QCOMPARE(window.findChildren<spoken::SpokenAiIndexView *>().size(), 1);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_app_spoken_tab")).isEmpty());

    QTest::mouseClick(home->startButton()->findChild<QPushButton *>(), Qt::LeftButton);
    auto topName = []() {
        // Reads the navigator anew on each call and gives an empty name when there is no route, so
        // a wait goes on instead of following a null pointer.
        core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
        return navigator && navigator->topRoute() ? navigator->topRoute()->name() : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(topName(), spoken::ChatDetailsRoute::kName, 5000);
    auto *chat = dynamic_cast<spoken::ChatDetailsView *>(core::RouteUtils::navigatorKey().currentState()->topRoute()->widget());
    QVERIFY(chat);
    QTRY_COMPARE_WITH_TIMEOUT(chat->controller()->loadState(), core::LoadState::success, 5000);
    QCOMPARE(chat->pageTitle(), QStringLiteral("AI对话"));
    // Goes back to the home page, whose card is clicked next; the wait after it makes sure that
    // the chat is no longer on top.
    core::RouteUtils::navigatorKey().currentState()->pop();
    QTRY_VERIFY_WITH_TIMEOUT(topName() != spoken::ChatDetailsRoute::kName, 5000);

    QTest::mouseClick(home->bookCards().first(), Qt::LeftButton);
    spoken::SentencePracticePage *practice = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((practice = window.findChild<spoken::SentencePracticePage *>()) != nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(practice->controller()->firstLoadDone(), 5000);
    QCOMPARE(practice->titleLabel()->text(), QStringLiteral("Ordering Coffee"));
    QTest::qWait(100);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_app_practice")).isEmpty());
    // The practice page's requests must not outlive the test's server and window.
    QVERIFY(nettest::waitForRequestsToEnd(15000));
}

// Runs the slots in the order of their declaration under one application object.
QTEST_MAIN(TutorAppTest)
#include "tst_tutor_app.moc"
