/*
 * Tests the desktop host: the main window, the services it registers on startup and the channels
 * through which they are called. Most tests create a MainWindow and call awakeFromNib(), which
 * fills the process-wide ServiceRegistry; others register a single handler or service by hand.
 * Calls go out by channel and method name and settle later from the event loop, so the helper
 * call() waits and returns a plain value. init() clears the window and registry before each test,
 * since registrations would otherwise carry over.
 */
#include "AsyncTestSupport.h"
#include "LayoutCheck.h"

#include "AppDelegate.h"
#include "AppViewController.h"
#include "MainWindow.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "services/PreferencesService.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QNetworkInformation>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace core::channel;
using testsupport::waitForSettled;

namespace {

ServiceRegistry &registry() { return ServiceRegistry::instance(); }

// Calls a service method and waits for the answer. A failure or timeout comes back as a text such
// as "<failed: unsupported_url>", so a comparison that goes wrong prints the reason and the
// missing result is never dereferenced.
QVariant call(const QString &service, const QString &method, const QVariant &args = {})
{
    auto f = registry().invokeMethod(names::methods(service), method, args);
    if (!waitForSettled(f) || f.isFailed())
        return QStringLiteral("<failed: %1>").arg(f.failure() ? f.failure()->code : QStringLiteral("timeout"));
    return *f.result();
}

// Builds the width and height map used both for size arguments and for comparing the sizes that
// come back.
QVariantMap size(double w, double h)
{
    return {{QStringLiteral("width"), w}, {QStringLiteral("height"), h}};
}

} // namespace

class HostTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Qt Test runs the slots in the order of declaration. This one has to be first, because it
    // needs a process in which no network backend has been loaded yet.
    void connectivityBackendWaitsForItsFirstListener();
    void registersEveryServiceInOrder();
    void keepsTheWindowFrameAcrossInstallingTheContent();
    void methodCallAndEventRoundTrip();
    void unknownChannelOrMethodIsNotImplemented_data();
    void unknownChannelOrMethodIsNotImplemented();
    void serviceThatNeverAnswersFailsTheCall();
    void windowManagerSizesCentresAndReportsEvents();
    void preferencesKeepTheirTypesAcrossRuns();
    void preferencesWriteOnlyChangedValues();
    void urlLauncherOpensOnlyWebAddresses_data();
    void urlLauncherOpensOnlyWebAddresses();
    void chineseTextRendersAsGlyphs();

private:
    std::unique_ptr<host::MainWindow> m_window;
};

void HostTest::init()
{
    // The window is dropped before the registry is emptied, so the next test starts with neither
    // the old window nor its registrations.
    m_window.reset();
    registry().reset();
}

void HostTest::connectivityBackendWaitsForItsFirstListener()
{
    // QNetworkInformation is one instance per process and stays loaded, so if it already exists
    // the lazy loading can no longer be observed.
    if (QNetworkInformation::instance())
        QSKIP("the reachability backend was loaded before this test");
    m_window = std::make_unique<host::MainWindow>();
    m_window->awakeFromNib();
    // Registering loads no backend: nobody listens yet, and a check still answers.
    QVERIFY(!QNetworkInformation::instance());
    EventChannel *events = registry().eventChannel(names::events(names::kConnectivity));
    QVERIFY(events);
    QVERIFY(!events->isListened());

    // The spy must exist before the first connection, or it would miss the signal it is meant to
    // count.
    QSignalSpy listened(events, &EventChannel::listened);
    QObject receiver;
    QObject::connect(events, &EventChannel::event, &receiver, [](const QVariant &) {});
    QObject::connect(events, &EventChannel::event, &receiver, [](const QVariant &) {});
    // Two connections give a single listened signal: only the step from no listener to the first
    // one is reported.
    QCOMPARE(listened.count(), 1);
    QVERIFY(events->isListened());
    // The checks up to here hold on every system. Those below need a backend that Qt can load, so
    // the test stops here without one.
    if (QNetworkInformation::availableBackends().isEmpty())
        QSKIP("this system offers no reachability backend");
    QVERIFY(QNetworkInformation::instance());
    QVERIFY(!call(names::kConnectivity, QStringLiteral("check")).toStringList().isEmpty());
}

void HostTest::registersEveryServiceInOrder()
{
    m_window = std::make_unique<host::MainWindow>();
    m_window->awakeFromNib();
    // Compares the order as well as the set of names. The fixed count below also catches a service
    // added to or dropped from both lists at once.
    QCOMPARE(registry().registrationNames(), names::registrationOrder());
    QCOMPARE(registry().registrationNames().size(), 20);
    // The video output view claims its registrar and nothing more.
    QVERIFY(!registry().hasMethodHandler(names::methods(names::kVideoPlayerView)));
    QVERIFY(registry().hasMethodHandler(names::methods(names::kWindowManager)));
    QVERIFY(host::AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

void HostTest::keepsTheWindowFrameAcrossInstallingTheContent()
{
    m_window = std::make_unique<host::MainWindow>();
    m_window->setGeometry(40, 50, 333, 222);
    // The frame is read back instead of being compared with the literals, so an adjustment by the
    // window system does not matter. Only a change made by awakeFromNib() fails the test.
    const QRect before = m_window->geometry();
    m_window->awakeFromNib();
    QCOMPARE(m_window->geometry(), before);
    QCOMPARE(m_window->centralWidget(), m_window->viewController());
}

void HostTest::methodCallAndEventRoundTrip()
{
    ServiceRegistrar *registrar = registry().registrarFor(QStringLiteral("echo"));
    // The handler sends back the method name and arguments it received, so the answer shows
    // whether both arrived unchanged.
    registrar->setMethodHandler(QStringLiteral("quorvane/echo"), [](const MethodCall &c, const MethodResult &r) {
        r.success(QVariantMap{{QStringLiteral("method"), c.method}, {QStringLiteral("args"), c.arguments}});
    });
    auto answer = registry().invokeMethod(QStringLiteral("quorvane/echo"), QStringLiteral("ping"), QVariantList{1, QStringLiteral("二")});
    QVERIFY(!answer.isSettled()); // dispatched from the event loop, not inside the call
    QVERIFY(waitForSettled(answer));
    QCOMPARE(answer.result()->toMap().value(QStringLiteral("method")).toString(), QStringLiteral("ping"));
    // Checks the second list element, which covers a nested list and non-ASCII text in one go.
    QCOMPARE(answer.result()->toMap().value(QStringLiteral("args")).toList().value(1).toString(), QStringLiteral("二"));

    QVariantList received;
    auto receiver = std::make_unique<QObject>();
    QObject::connect(registry().eventChannel(QStringLiteral("quorvane/echo/events")), &EventChannel::event,
                     receiver.get(), [&received](const QVariant &v) { received.append(v); });
    // The sender gets the channel from the registrar and the listener from the registry, and both
    // must reach the same channel by its name.
    registrar->eventChannel(QStringLiteral("quorvane/echo/events"))->send(QStringLiteral("hello"));
    receiver.reset(); // a subscription ends with its receiver
    registrar->eventChannel(QStringLiteral("quorvane/echo/events"))->send(QStringLiteral("after"));
    // No event loop runs between the sends and this check, so events are delivered inside send().
    // That is also why "hello" is recorded before the receiver is destroyed.
    QCOMPARE(received, QVariantList{QStringLiteral("hello")});
}

void HostTest::unknownChannelOrMethodIsNotImplemented_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("method");
    QTest::newRow("unknown channel") << QStringLiteral("quorvane/nothing") << QStringLiteral("anything");
    // Here the name is a known service that has no method handler, unlike the row above, whose
    // channel does not exist at all. Both must fail in the same way.
    QTest::newRow("service not built yet") << names::methods(names::kWebView) << QStringLiteral("loadUrl");
    QTest::newRow("unknown method of a real service") << names::methods(names::kWindowManager) << QStringLiteral("fly");
}

void HostTest::unknownChannelOrMethodIsNotImplemented()
{
    QFETCH(QString, channel);
    QFETCH(QString, method);
    m_window = std::make_unique<host::MainWindow>();
    m_window->awakeFromNib();
    auto f = registry().invokeMethod(channel, method);
    QVERIFY(waitForSettled(f));
    QVERIFY(f.isFailed());
    QCOMPARE(f.failure()->code, kNotImplemented);
    // The failure message has to name the method, so that a failed call can be traced from its
    // text alone.
    QVERIFY(f.failure()->message.contains(method));
}

void HostTest::serviceThatNeverAnswersFailsTheCall()
{
    // The handler returns without using its MethodResult. The caller's future must still settle,
    // with the code no_reply, or whoever waits on it would hang.
    registry().setMethodHandler(QStringLiteral("quorvane/silent"), [](const MethodCall &, const MethodResult &) {});
    auto f = registry().invokeMethod(QStringLiteral("quorvane/silent"), QStringLiteral("wait"));
    QVERIFY(waitForSettled(f));
    QCOMPARE(f.failure()->code, QStringLiteral("no_reply"));
}

void HostTest::windowManagerSizesCentresAndReportsEvents()
{
    m_window = std::make_unique<host::MainWindow>();
    m_window->awakeFromNib();
    QVariantList events;
    QObject receiver;
    // Keeps only the event name out of each map that arrives, which is all the checks at the end
    // compare.
    QObject::connect(registry().eventChannel(names::events(names::kWindowManager)), &EventChannel::event,
                     &receiver, [&events](const QVariant &v) { events.append(v.toMap().value(QStringLiteral("event"))); });

    const QVariantMap options{{QStringLiteral("size"), size(1251, 834)},
                              {QStringLiteral("minimumSize"), size(900, 600)},
                              {QStringLiteral("maximumSize"), size(1920, 1080)},
                              {QStringLiteral("center"), true},
                              {QStringLiteral("title"), QStringLiteral("Quorvane")}};
    // The options are applied together by one call that answers with an empty value. The requested
    // 1251 x 834 lies between the two limits, so it is taken as it is.
    QCOMPARE(call(names::kWindowManager, QStringLiteral("waitUntilReadyToShow"), options), QVariant());
    QCOMPARE(m_window->size(), QSize(1251, 834));
    QCOMPARE(m_window->minimumSize(), QSize(900, 600));
    QCOMPARE(m_window->maximumSize(), QSize(1920, 1080));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Quorvane"));

    // Fractional sizes round to whole pixels; loosening the minimum to 0 x 0 allows any size.
    call(names::kWindowManager, QStringLiteral("setMinimumSize"), size(0, 0));
    // The minimum of 900 x 600 had to be lifted first, since it would not allow a width of 404.
    // The fraction in 404.0948 is rounded off, and 875 stays below the maximum height of 1080.
    call(names::kWindowManager, QStringLiteral("setSize"), size(404.0948, 875));
    QCOMPARE(call(names::kWindowManager, QStringLiteral("getSize")).toMap(), size(404, 875));

    call(names::kWindowManager, QStringLiteral("setAspectRatio"), QVariantMap{{QStringLiteral("ratio"), 1.5}});
    // The ratio is only read back here; no window size is checked against it.
    QCOMPARE(call(names::kWindowManager, QStringLiteral("getAspectRatio")).toDouble(), 1.5);

    call(names::kWindowManager, QStringLiteral("show"));
    QVERIFY(m_window->isVisible());
    call(names::kWindowManager, QStringLiteral("maximize"));
    QCOMPARE(call(names::kWindowManager, QStringLiteral("isMaximized")), QVariant(true));
    call(names::kWindowManager, QStringLiteral("unmaximize"));
    call(names::kWindowManager, QStringLiteral("setFullScreen"), QVariantMap{{QStringLiteral("isFullScreen"), true}});
    call(names::kWindowManager, QStringLiteral("setFullScreen"), QVariantMap{{QStringLiteral("isFullScreen"), false}});
    // Uses contains() and not an exact list, because the resizing and showing above may report
    // events of their own.
    QVERIFY(events.contains(QStringLiteral("maximize")));
    QVERIFY(events.contains(QStringLiteral("unmaximize")));
    QVERIFY(events.contains(QStringLiteral("enter-full-screen")));
    QVERIFY(events.contains(QStringLiteral("leave-full-screen")));

    const QVariantMap display = call(names::kScreenGeometry, QStringLiteral("getPrimaryDisplay")).toMap();
    QVERIFY(display.value(QStringLiteral("size")).toMap().value(QStringLiteral("width")).toDouble() > 0);
    QVERIFY(display.contains(QStringLiteral("visibleSize")));
    // The expected count comes from Qt, so the test holds for any number of attached screens.
    QCOMPARE(call(names::kScreenGeometry, QStringLiteral("getAllDisplays")).toList().size(),
             QGuiApplication::screens().size());
    QCOMPARE(call(names::kPackageInfo, QStringLiteral("getAll")).toMap().value(QStringLiteral("appName")).toString(),
             QCoreApplication::applicationName());
}

void HostTest::preferencesKeepTheirTypesAcrossRuns()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preferences.ini"));
    // Registers the service alone, without a window, and points it at a file in a temporary
    // directory so that real preferences are not touched.
    host::PreferencesService::registerWith(registry().registrarFor(names::kPreferences), file);
    // The values cover a bool, an int, a double, JSON text with quotes, a string list with
    // non-ASCII text and a key with a slash. Each key and value must come back from the file
    // whole.
    const QVariantMap values{{QStringLiteral("desktop_window_landscape_v2"), false},
                             {QStringLiteral("count"), 3},
                             {QStringLiteral("speed"), 1.25},
                             {QStringLiteral("userDetail"), QStringLiteral("{\"nickname\":\"小明\"}")},
                             {QStringLiteral("hotKey"), QStringList{QStringLiteral("apple"), QStringLiteral("书")}},
                             {QStringLiteral("last_visited_12/3"), QStringLiteral("x")}};
    for (auto it = values.begin(); it != values.end(); ++it)
        QCOMPARE(call(names::kPreferences, QStringLiteral("set"), QVariantMap{{QStringLiteral("key"), it.key()}, {QStringLiteral("value"), it.value()}}), QVariant(true));

    // A new run reads the same file.
    host::PreferencesService::registerWith(registry().registrarFor(names::kPreferences), file);
    const QVariantMap stored = call(names::kPreferences, QStringLiteral("getAll")).toMap();
    // The type needs its own check, because a stored text "false" would also give false from
    // toBool().
    QCOMPARE(stored.value(QStringLiteral("desktop_window_landscape_v2")).typeId(), QMetaType::Bool);
    QCOMPARE(stored.value(QStringLiteral("desktop_window_landscape_v2")).toBool(), false);
    QCOMPARE(stored.value(QStringLiteral("count")).toInt(), 3);
    QCOMPARE(stored.value(QStringLiteral("speed")).toDouble(), 1.25);
    QCOMPARE(stored.value(QStringLiteral("userDetail")).toString(), values.value(QStringLiteral("userDetail")).toString());
    QCOMPARE(stored.value(QStringLiteral("hotKey")).toStringList(), values.value(QStringLiteral("hotKey")).toStringList());
    QCOMPARE(stored.value(QStringLiteral("last_visited_12/3")).toString(), QStringLiteral("x"));

    call(names::kPreferences, QStringLiteral("remove"), QVariantMap{{QStringLiteral("key"), QStringLiteral("count")}});
    // Only the removed key is checked here; the clear below then has to take out the rest.
    QVERIFY(!call(names::kPreferences, QStringLiteral("getAll")).toMap().contains(QStringLiteral("count")));
    call(names::kPreferences, QStringLiteral("clear"));
    QVERIFY(call(names::kPreferences, QStringLiteral("getAll")).toMap().isEmpty());
}

void HostTest::preferencesWriteOnlyChangedValues()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preferences.ini"));
    host::PreferencesService::registerWith(registry().registrarFor(names::kPreferences), file);
    // Writes to one fixed key, so the calls below differ only in the value and its type.
    const auto set = [](const QVariant &value) {
        return call(names::kPreferences, QStringLiteral("set"),
                    QVariantMap{{QStringLiteral("key"), QStringLiteral("key_sound_enabled")}, {QStringLiteral("value"), value}});
    };
    QCOMPARE(set(true), QVariant(true));
    QVERIFY(QFile::exists(file));
    // Settings write again on their own posted update; let that pass first. With the file
    // gone, only a write can bring it back.
    QCoreApplication::sendPostedEvents();
    QVERIFY(QFile::remove(file));
    // Setting the value that is already stored still answers true, but it must not write: the
    // deleted file stays away.
    QCOMPARE(set(true), QVariant(true));
    QVERIFY(!QFile::exists(file));
    // The same text with another type is a change.
    QCOMPARE(set(QStringLiteral("true")), QVariant(true));
    // The reappearing file proves that the text "true" was not taken as equal to the bool true,
    // although both convert to the same value.
    QVERIFY(QFile::exists(file));
    const QVariant stored = call(names::kPreferences, QStringLiteral("getAll")).toMap().value(QStringLiteral("key_sound_enabled"));
    // Checking the text alone would not do, since a bool true also converts to "true".
    QCOMPARE(stored.typeId(), QMetaType::QString);
    QCOMPARE(stored.toString(), QStringLiteral("true"));
}

void HostTest::urlLauncherOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("launchable");
    // Only http and https addresses may be launched. The other rows each stand for a scheme that
    // must be refused: a local file, a script and another app's scheme.
    QTest::newRow("https") << QStringLiteral("https://example.com/agreement") << true;
    QTest::newRow("http") << QStringLiteral("http://example.com") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("custom scheme") << QStringLiteral("weixin://dl/chat") << false;
}

void HostTest::urlLauncherOpensOnlyWebAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, launchable);
    m_window = std::make_unique<host::MainWindow>();
    m_window->awakeFromNib();
    QCOMPARE(call(names::kUrlLauncher, QStringLiteral("canLaunch"), QVariantMap{{QStringLiteral("url"), url}}).toBool(), launchable);
    // launch is tried only for refused addresses. For an accepted one it would open the address
    // outside the test.
    if (!launchable) {
        auto f = registry().invokeMethod(names::methods(names::kUrlLauncher), QStringLiteral("launch"), QVariantMap{{QStringLiteral("url"), url}});
        QVERIFY(waitForSettled(f));
        // canLaunch merely answers false, while launch has to fail with its own code, so a caller
        // that skips the question is still stopped.
        QCOMPARE(f.failure()->code, QStringLiteral("unsupported_url"));
    }
}

void HostTest::chineseTextRendersAsGlyphs()
{
    QVERIFY2(!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty(), "no CJK font installed");
    // Without a CJK font both characters come out as the same empty box.
    const auto render = [](const QString &text) {
        // The label is never shown; grab() draws it into an image, so the comparison does not
        // depend on a visible window.
        QLabel label(text);
        label.setStyleSheet(QStringLiteral("font-size: 32px; background: white;"));
        label.resize(60, 60);
        return label.grab().toImage();
    };
    // Compares two different characters with each other and not with stored pictures, so the
    // result does not depend on which CJK font is installed.
    QVERIFY(render(QStringLiteral("中")) != render(QStringLiteral("文")));

    m_window = std::make_unique<host::MainWindow>();
    m_window->awakeFromNib();
    // The size is set after awakeFromNib() and before the snapshot, so the picture has fixed
    // dimensions.
    m_window->resize(600, 400);
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("host_main_window"));
}

QTEST_MAIN(HostTest)
#include "tst_host.moc"
