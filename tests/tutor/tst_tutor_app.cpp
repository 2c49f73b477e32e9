// The whole program with its real host: the chat page opened by its route name, an answer
// streamed from the loopback fake. Run it under a display (Xvfb) as well as offscreen.
#include "TutorTestSupport.h"
#include "LayoutCheck.h"

#include "MainWindow.h"
#include "common/navigation/RouteUtils.h"
#include "core/channel/ServiceRegistry.h"
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"
#include "page/spoken_ai/chat_details/ChatDetailsView.h"

#include <QApplication>
#include <QTest>

using namespace tutortest;

class TutorAppTest : public QObject {
    Q_OBJECT
private slots:
    void opensTheChatByNameAndStreams();
};

void TutorAppTest::opensTheChatByNameAndStreams()
{
    core::channel::ServiceRegistry::instance().reset();
    Environment env;
    QVERIFY(env.listening);
    env.server->route(QStringLiteral("/scene/aiFreeSystemDetail"), FakeReply::envelope(Json{{"systemInfo", "You are a teacher"}}));
    env.server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("Hello! "), QStringLiteral("Nice to meet you.")}),
                                                   "text/event-stream").chunked(24, 40));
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
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    navigator->pushNamed(QStringLiteral("/page/spoken_ai/chat_details"));
    // A start-up dialog may lie over the pages; the chat page is found by its name.
    auto chatRoute = [navigator]() -> core::Route * {
        for (core::Route *route : navigator->routes())
            if (route->name() == spoken::ChatDetailsRoute::kName)
                return route;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(chatRoute(), 5000);
    QStringList names;
    for (core::Route *route : navigator->routes())
        names << route->name();
    qInfo() << "routes:" << names;
    auto *view = dynamic_cast<spoken::ChatDetailsView *>(chatRoute()->widget());
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->controller()->loadState(), core::LoadState::success, 5000);
    QCOMPARE(view->pageTitle(), QStringLiteral("AI对话"));
    view->controller()->chatController()->inputSendMessage(QStringLiteral("Hi"));
    QTRY_VERIFY_WITH_TIMEOUT(view->controller()->chatController()->messages().last()->displayText()
                                 == QStringLiteral("Hello! Nice to meet you."),
                             8000);
    QTRY_VERIFY(!view->controller()->chatController()->messages().last()->isStreaming);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_app_chat")).isEmpty());
}

QTEST_MAIN(TutorAppTest)
#include "tst_tutor_app.moc"
