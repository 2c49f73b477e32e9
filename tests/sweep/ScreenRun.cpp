// One catalogue entry in a process of its own, as a learner's run of the program: start the
// application in one layout, open the screen, check it, turn the window to the other layout and
// back, checking each time, double-click its buttons and press Escape as a pupil at a desktop
// does, then close the window while the screen's work is in flight and quit.
// A crash, a Qt warning or a request left running shows in what this process reports.

#include "ScreenCatalogue.h"

#include "FailureLooks.h"

#include "ColourCheck.h"
#include "DesktopChecks.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "PreferenceFixture.h"
#include "WholeProgramSupport.h"
#include "WidgetSnapshot.h"
#include "../net/NetTestSupport.h"

#include "MainWindow.h"
#include "common/audio/VideoChannelProtocol.h"
#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "common/service/DesktopWindowService.h"
#include "common/config/AppSettings.h"
#include "common/service/OtherHttp.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/SqlUtils.h"
#include "ShotStill.h"
#include "page/tab_page/TabPage.h"
#include "widget/dialog/PlatformDialog.h"

#include <QApplication>
#include <QHash>
#include <QMetaObject>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace sweep {

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
// Warnings a run expects (the failure table's: a failed load is logged), by their beginning.
QStringList g_expectedWarnings;

void report(const QString &kind, const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stdout, "%s\t%s\n", qPrintable(kind), qPrintable(line));
    std::fflush(stdout);
}

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform says what a desktop window system would do that it cannot.
    const bool platform = message.startsWith(QLatin1String("This plugin does not support"));
    const bool expected = std::any_of(g_expectedWarnings.cbegin(), g_expectedWarnings.cend(),
                                      [&message](const QString &start) { return message.startsWith(start); });
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !platform && !expected)
        report(QStringLiteral("warning"), QStringLiteral("%1: %2").arg(QString::fromLatin1(context.category ? context.category : ""), message));
    if (g_previous)
        g_previous(type, context, message);
}

// Every class name of `object`'s meta-objects, without namespaces.
QStringList classNames(const QObject *object)
{
    QStringList names;
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QString name = QString::fromLatin1(meta->className());
        names << name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    }
    return names;
}

// A shown widget of class `name`, or named after it (a class that makes its widgets itself
// names them so: "originalTextSheet").
bool showsClass(QWidget *window, const QString &name)
{
    const QString objectName = name.left(1).toLower() + name.mid(1);
    const auto has = [&](QWidget *widget) {
        return widget->isVisible() && (classNames(widget).contains(name) || widget->objectName() == objectName);
    };
    if (has(window))
        return true;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (has(widget))
            return true;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && (has(top) || [&]() {
                for (QWidget *widget : top->findChildren<QWidget *>())
                    if (has(widget))
                        return true;
                return false;
            }()))
            return true;
    return false;
}

// Lets what the screen asked for arrive and its pictures show.
void settle(QWidget *window)
{
    // An answer may ask for the next thing (a page that loads its index once its card has
    // arrived): the screen has settled when no request is left once the answers are handed on.
    for (int round = 0; round < 10 && nettest::waitForRequestsToEnd(3000); ++round)
        if (net::DioInstance::instance().findChildren<QNetworkReply *>().isEmpty())
            break;
    testsupport::waitForPictures(window, 5000);
    QTest::qWait(50);
}

// The layout problems of the window and every other shown window (a popup, a dialog).
QStringList problemsOf(QWidget *window)
{
    QStringList problems = testsupport::layoutProblems(window);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->isWindow() && !top->inherits("QMenu"))
            problems += testsupport::layoutProblems(top);
    return problems;
}

// Checks the shown screen; with a name, keeps its picture too.
void check(QWidget *window, const QString &name, const QString &stage)
{
    if (!name.isEmpty()) {
        const QString shot = testsupport::saveSnapshot(window, name);
        if (!shot.isEmpty())
            report(QStringLiteral("shot"), stage + QLatin1Char('\t') + shot);
    } else {
        testsupport::holdStill(window);
    }
    for (const QString &problem : problemsOf(window))
        report(QStringLiteral("problem"), stage + QLatin1Char('\t') + problem);
}

// The colours the shown screen paints: as its code names them, and readable.
void checkColours(QWidget *window, const QString &stage)
{
    for (const QString &problem : testsupport::colourProblems(window))
        report(QStringLiteral("colour"), stage + QLatin1Char('\t') + problem);
}

// A pupil's hands at a desktop: every button double-clicked while the server holds its answers
// (one action per tap), then Escape, which closes the screen's top layer or leaves the page.
// Each button's answers are given before the next button, and a question to the tutor counts
// as one action whatever the conversation it carries.
void checkDesktopHands(QWidget *window, testsupport::LongContentServer &server)
{
    testsupport::DoubleClickOptions options;
    options.onePerAction = {testsupport::kReasoningStreamPath};
    options.settle = [&server, window]() {
        server.setHolding(false);
        // An answer may ask further (a question's credential, then its stream): rounds until
        // one asks nothing new, so no request of this button is counted with the next one.
        for (int round = 0; round < 10; ++round) {
            const qsizetype asked = server.http().requests().size();
            while (server.http().release()) {
            }
            settle(window);
            if (server.http().requests().size() == asked)
                break;
        }
        server.setHolding(true);
    };
    server.setHolding(true);
    const QStringList twice = testsupport::doubleClickEveryButton(window, server.http(), options);
    server.setHolding(false);
    while (server.http().release()) {
    }
    settle(window);
    for (const QString &fault : twice)
        report(QStringLiteral("tap"), fault);
    const QString escape = testsupport::pressEscapeClosesTop(window);
    if (!escape.isEmpty())
        report(QStringLiteral("escape"), escape);
    settle(window);
}

// Turns the window to the layout of `size` as the learner does in the settings, then gives it
// exactly `size`: the window's own limits for that layout (its smallest size, its shape) are
// lifted, so every run of the sweep sees the same sizes.
bool turnTo(QWidget *window, QSize size)
{
    const bool landscape = size.width() > size.height();
    auto &service = core::DesktopWindowService::instance();
    QElapsedTimer switching;
    switching.start();
    if (service.isLandscape() != landscape && !testsupport::waitForSettled(service.setLandscape(landscape), 10000)) {
        report(QStringLiteral("failed"), QStringLiteral("the layout switch did not end in %1 ms").arg(switching.elapsed()));
        return false;
    }
    auto &registry = core::channel::ServiceRegistry::instance();
    const QString windowManager = core::channel::names::methods(core::channel::names::kWindowManager);
    testsupport::waitForSettled(registry.invokeMethod(windowManager, QStringLiteral("setAspectRatio"),
                                                      QVariantMap{{QStringLiteral("ratio"), 0.0}}));
    testsupport::waitForSettled(registry.invokeMethod(
        windowManager, QStringLiteral("setMinimumSize"), QVariantMap{{QStringLiteral("width"), 0}, {QStringLiteral("height"), 0}}));
    testsupport::waitForSettled(registry.invokeMethod(windowManager, QStringLiteral("setMaximumSize"),
                                                      QVariantMap{{QStringLiteral("width"), QWIDGETSIZE_MAX},
                                                                  {QStringLiteral("height"), QWIDGETSIZE_MAX}}));
    window->resize(size);
    const bool sized = QTest::qWaitFor([window, size]() { return window->size() == size; }, 3000);
    QApplication::processEvents();
    settle(window);
    if (!sized || window->size() != size)
        report(QStringLiteral("failed"), QStringLiteral("the window is %1x%2").arg(window->width()).arg(window->height()));
    return sized && window->size() == size;
}

} // namespace

// What the machine provides the program: a database password, folders for recordings, the
// scoring service (the same server) and the microphone allowed; no host service yet.
void provideTheMachine(testsupport::LongContentServer &server, const QTemporaryDir &folder)
{
    media::MediaDirectories::overrideForTesting(folder.filePath(QStringLiteral("documents")),
                                                folder.filePath(QStringLiteral("cache")));
    auto &settings = core::AppSettings::instance();
    settings.setOverride(media::SqlInfo::kPasswordKey, QStringLiteral("pw"));
    settings.setOverride(media::SqlInfo::kStIdKey, QStringLiteral("app-id-1"));
    settings.setOverride(media::SqlInfo::kStKeyKey, QStringLiteral("app-key-1"));
    media::OtherHttp::instance().setBaseUrl(server.http().url(QStringLiteral("/")));
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
    core::channel::ServiceRegistry::instance().reset();
}

namespace {

// The program as a learner starts it, in one layout, against the long-content server; with
// `failing`, every API request fails with that kind from the start.
// Every run starts as on a new machine: what the program keeps between runs (preferences,
// databases, caches) goes to this run's own folders, never to the user's. A chat's history
// kept there came back in the next run's screenshots, one more question each run.
bool keepStateIn(const QTemporaryDir &folder)
{
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, folder.filePath(QString::fromLatin1(variable).toLower()).toLocal8Bit());
    return true;
}

struct Program {
    QTemporaryDir folder;
    bool ownFolders = keepStateIn(folder);
    testsupport::LongContentServer server;
    testsupport::PreferenceFixture preferences;
    host::MainWindow *window = nullptr;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> audio;
    std::unique_ptr<testsupport::FakeRecorderHost> recorder;
    std::unique_ptr<testsupport::FakeService> video;
    core::TabPage *tabs = nullptr;

    bool start(QSize size, std::optional<testsupport::FailureKind> failing = std::nullopt);
    SweepApp app()
    {
        return SweepApp{server, *window, core::RouteUtils::navigatorKey().currentState(), tabs, *audio, *recorder};
    }
};

bool Program::start(QSize size, std::optional<testsupport::FailureKind> failing)
{
    if (!server.listen()) {
        report(QStringLiteral("failed"), QStringLiteral("the server does not listen"));
        return false;
    }
    server.setFailing(failing);
    provideTheMachine(server, folder);
    window = new host::MainWindow;
    window->resize(size);
    window->awakeFromNib();
    window->show();
    // The host's media services stand in for the machine's: players, the recorder and the
    // video player (which holds every load, so no video address is looked up outside).
    audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
    recorder = std::make_unique<testsupport::FakeRecorderHost>();
    video = std::make_unique<testsupport::FakeService>(core::channel::names::methods(core::channel::names::kVideoPlayer));
    video->hold(media::protocol::video::kInitialize);

    if (!QTest::qWaitFor([&]() { return (tabs = window->findChild<core::TabPage *>()) != nullptr; }, 20000)) {
        report(QStringLiteral("failed"), QStringLiteral("the tab page never showed"));
        return false;
    }
    auto *user = core::UserInfoController::to();
    QTest::qWaitFor([user]() { return user && user->initialized().isSettled(); }, 5000);
    testsupport::logInSavedLearner();
    core::PlatformDialog::setLoginProbe([]() { return true; });
    settle(window);
    if (!turnTo(window, size)) {
        report(QStringLiteral("failed"), QStringLiteral("the window did not take the size %1x%2").arg(size.width()).arg(size.height()));
        return false;
    }
    return true;
}

// Closing the window quits the program, as closing the last window does; false when it did not.
int closeProgram(Program &program)
{
    QWidget *window = program.window;
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, window, [window]() { window->close(); });
    QTimer::singleShot(10000, qApp, []() {
        report(QStringLiteral("failed"), QStringLiteral("the application did not quit after its window closed"));
        QApplication::exit(3);
    });
    const int code = QApplication::exec();
    delete window;
    program.window = nullptr;
    QApplication::processEvents();
    program.server.setHolding(false);
    program.server.closeAll();
    if (!nettest::waitForRequestsToEnd(5000))
        report(QStringLiteral("failed"), QStringLiteral("requests still running after the window closed"));
    return code;
}

} // namespace

int runScreenInThisProcess(const QString &name, const QString &layout, bool closeOnly)
{
    const ScreenEntry *entry = findScreen(name);
    if (!entry) {
        report(QStringLiteral("failed"), QStringLiteral("no catalogue entry named ") + name);
        return 2;
    }
    const bool portrait = layout == QLatin1String("portrait");
    const QSize size = portrait ? kPortrait : kLandscape;
    const QSize other = portrait ? kLandscape : kPortrait;
    g_previous = qInstallMessageHandler(collectWarnings);

    Program program;
    // A window that did not take its size is reported, and the screen still checked.
    if (!program.start(size) && !program.tabs)
        return 2;
    host::MainWindow *window = program.window;
    testsupport::LongContentServer &server = program.server;
    testsupport::FakeAudioPlayerHost &audio = *program.audio;
    testsupport::FakeRecorderHost &recorder = *program.recorder;

    SweepApp app = program.app();
    if (!entry->open(app)) {
        report(QStringLiteral("failed"), QStringLiteral("the screen did not open"));
    } else {
        settle(window);
        for (const QString &cls : closeOnly ? QStringList() : entry->covers)
            if (!showsClass(window, cls))
                report(QStringLiteral("absent"), cls);
        const QString shotName = QStringLiteral("sweep_%1_%2").arg(name, layout);
        if (!closeOnly) {
            check(window, shotName, QStringLiteral("shown"));
            checkColours(window, QStringLiteral("shown"));
        }
        // A screen of one layout closes itself when turned: it is not turned.
        if (!closeOnly && entry->onlyLayout.isEmpty()) {
            if (!turnTo(window, other))
                report(QStringLiteral("failed"), QStringLiteral("the window did not turn"));
            check(window, shotName + QStringLiteral("_turned"), QStringLiteral("turned"));
            if (!turnTo(window, size))
                report(QStringLiteral("failed"), QStringLiteral("the window did not turn back"));
            check(window, QString(), QStringLiteral("back"));
        }
        if (!closeOnly) {
            checkDesktopHands(window, server);
            // The screen again for its work in flight, where Escape closed it.
            entry->open(app);
            settle(window);
        }

        // Its work in flight: every later request held, and what the screen itself runs.
        server.setHolding(true);
        if (entry->startWork && !entry->startWork(app))
            report(QStringLiteral("failed"), QStringLiteral("could not start ") + entry->work);
        // A second copy of the screen loads while held.
        entry->open(app);
        QTest::qWait(100);
    }

    const int code = closeProgram(program);
    // Nothing of the screen keeps running in the host: no player left playing, no recorder
    // left recording.
    QHash<QString, QString> lastCommand;
    for (const auto &call : audio.calls())
        if (QStringList{QStringLiteral("play"), QStringLiteral("pause"), QStringLiteral("stop"), QStringLiteral("release")}
                .contains(call.method))
            lastCommand[call.arg(QStringLiteral("playerId")).toString()] = call.method;
    for (auto it = lastCommand.cbegin(); it != lastCommand.cend(); ++it)
        if (it.value() == QLatin1String("play"))
            report(QStringLiteral("failed"), QStringLiteral("a player still plays after the window closed"));
    for (const QString &id : recorder.recorderIds())
        if (recorder.isRecording(id))
            report(QStringLiteral("failed"), QStringLiteral("a recorder still records after the window closed"));
    QApplication::processEvents();
    qInstallMessageHandler(g_previous);
    return code;
}

int runFailuresInThisProcess(const QString &name)
{
    const ScreenEntry *entry = findScreen(name);
    if (!entry) {
        report(QStringLiteral("failed"), QStringLiteral("no catalogue entry named ") + name);
        return 2;
    }
    g_previous = qInstallMessageHandler(collectWarnings);
    // Every failed load is logged as such.
    g_expectedWarnings = {QStringLiteral("API Error:")};
    // A screen that waits for its content to open only waits so long: the content does not come.
    setOpenTimeout(3000);

    Program program;
    // A tab loads when the program starts or when first tapped, once in a run: the server
    // fails from the start, and the later kinds meet the tab through its retry.
    const auto first = entry->loadsAtStart ? std::optional(testsupport::FailureKind::http500) : std::nullopt;
    if (!program.start(kPortrait, first) && !program.tabs)
        return 2;
    QWidget *window = program.window;
    SweepApp app = program.app();
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    // The start-up's requests, some asked only once others have answered, are over before the
    // screen opens: what comes later is the screen's.
    for (int asked = -1; asked != program.server.apiRequestCount();) {
        asked = program.server.apiRequestCount();
        nettest::waitForRequestsToEnd(20000);
        QTest::qWait(300);
    }

    FailureScreen screen;
    screen.failWith = [&program](std::optional<testsupport::FailureKind> kind) { program.server.setFailing(kind); };
    // What the program asked while starting (and may ask again later, on a timer of its own)
    // is not the screen's: a screen's requests are those of other paths. A tab's are all.
    const QSet<QString> startPaths = entry->loadsAtStart ? QSet<QString>() : program.server.apiPaths();
    screen.apiRequests = [&program, startPaths]() { return program.server.apiRequestCount(startPaths); };

    screen.open = [entry, &app]() { entry->open(app); };
    screen.settle = [window]() { settle(window); };
    if (entry->loadsAtStart) {
        screen.requestsAtStart = 0;
    } else {
        // Every route above the tabs closed, and every window over the program's (a dialog).
        screen.close = [navigator, window]() {
            while (navigator && navigator->canPop())
                navigator->pop();
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top != window)
                    top->close();
        };
    }
    const FailureReport result = checkFailureKinds(screen);
    if (result.quiet)
        report(QStringLiteral("quiet"), QStringLiteral("the screen sends no request when opened"));
    for (const QString &look : result.looks)
        report(QStringLiteral("look"), look);
    for (const QString &fault : result.faults)
        report(QStringLiteral("failure"), fault);
    if (!result.quiet) {
        const QString shot = testsupport::saveSnapshot(window, QStringLiteral("failures_%1").arg(name));
        if (!shot.isEmpty())
            report(QStringLiteral("shot"), QStringLiteral("retried\t") + shot);
    }
    const int code = closeProgram(program);
    QApplication::processEvents();
    qInstallMessageHandler(g_previous);
    return code;
}

} // namespace sweep
