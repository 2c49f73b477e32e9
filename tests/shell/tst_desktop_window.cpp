// The desktop window's sizes and limits per layout and display, the layout switch, the
// expanded states, and the design sizes the layout announces, against fake window and
// screen channels.

#include "AsyncTestSupport.h"
#include "FakeService.h"
#include "PreferenceFixture.h"
#include "common/local/PreferenceStore.h"
#include "common/service/DesktopWindowService.h"
#include "core/channel/ChannelNames.h"
#include "core/device/AppLayoutAdapter.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace core;
namespace names = core::channel::names;
using testsupport::FakeService;
using testsupport::waitForSettled;

namespace {

// Runs DesktopWindowService against scripted window and screen channels and checks the calls it
// sends and the layout it reports. A test scripts the displays, starts the service, then switches
// the layout or sends a window event and reads the recorded calls back. The service and
// ScreenAdaptation are singletons that outlive a test, so init() resets both around fresh fakes.
// The later tests follow the announced layout on into the scale that widgets and SizeExtension
// use. Sizes cross the channels as width and height maps, which sizeMap() writes and sizeArg()
// reads.
QVariantMap sizeMap(double width, double height)
{
    return {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
}

// Builds one display entry for the screen channel. x places it on the desktop, so a screen to the
// right of a 1920 wide one starts at 1920. A negative visibleHeight means the whole height is
// visible; display(1440, 900, 0, 875) leaves 875 of 900.
QVariantMap display(double width, double height, double x = 0, double visibleHeight = -1)
{
    return {{QStringLiteral("size"), sizeMap(width, height)},
            {QStringLiteral("visiblePosition"), QVariantMap{{QStringLiteral("x"), x}, {QStringLiteral("y"), 0}}},
            {QStringLiteral("visibleSize"), sizeMap(width, visibleHeight < 0 ? height : visibleHeight)}};
}

QSizeF sizeArg(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    return {map.value(QStringLiteral("width")).toDouble(), map.value(QStringLiteral("height")).toDouble()};
}

// Allows 0.001 of difference because the portrait sizes have endless decimals, such as 866.1333. A
// failed QVERIFY2 returns from this helper only, so the calling test is marked failed but runs on.
void compareSize(const QSizeF &actual, const QSizeF &expected)
{
    QVERIFY2(qAbs(actual.width() - expected.width()) < 1e-3 && qAbs(actual.height() - expected.height()) < 1e-3,
             qPrintable(QStringLiteral("%1x%2 != %3x%4")
                            .arg(actual.width())
                            .arg(actual.height())
                            .arg(expected.width())
                            .arg(expected.height())));
}

// Waits and demands success; a test that expects a failure calls waitForSettled() itself.
void settle(const Future<void> &future)
{
    QVERIFY(waitForSettled(future));
    QVERIFY2(!future.isFailed(), qPrintable(future.isFailed() ? future.failure()->message : QString()));
}

} // namespace

// isLandscape() is checked apart from orientation(): the first is the choice that setLandscape()
// makes, the second the layout in use, which turns to landscape when a portrait window is
// maximised.
class DesktopWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartSizesTheLandscapeWindowForThePrimaryDisplay();
    void portraitWindowFitsAShortDisplay();
    void switchingToTheCurrentChoiceChangesNothing();
    void secondSwitchWhileOneRunsIsIgnored();
    void failedSwitchStillEndsAndAnnouncesTheLayout();
    void maximisedPortraitWindowUsesTheLandscapeLayout();
    void movingToAnotherDisplayRecomputesTheLimits();
    void aRefreshOvertakenByASwitchSendsNoOldLimits();
    void failingScreenQueriesFallBackToFullHd();
    void choiceSurvivesARestart();
    void designSizeFollowsTheAnnouncedLayout();
    void scaleFollowsTheWindowUnderAPageAboveTheApplication();
    void orientationDependentSizesFollowTheWindowShape_data();
    void orientationDependentSizesFollowTheWindowShape();

private:
    void startWith(const QVariantMap &primary);
    QSizeF option(const QString &name) const
    {
        return sizeArg(m_window->last(QStringLiteral("waitUntilReadyToShow")).arg(name));
    }

    std::unique_ptr<testsupport::PreferenceFixture> m_prefs;
    std::unique_ptr<FakeService> m_window;
    std::unique_ptr<FakeService> m_screen;
    DesktopWindowService &m_service = DesktopWindowService::instance();
};

// The fakes must be in place before a test calls initialize(). The screen channel gets no answers
// here, because the displays differ from test to test.
void DesktopWindowTest::init()
{
    m_prefs = std::make_unique<testsupport::PreferenceFixture>();
    m_window = std::make_unique<FakeService>(names::methods(names::kWindowManager));
    m_screen = std::make_unique<FakeService>(names::methods(names::kScreenGeometry));
    m_window->answer(QStringLiteral("isFullScreen"), false);
    m_window->answer(QStringLiteral("isMaximized"), false);
    m_window->answer(QStringLiteral("getBounds"),
                     QVariantMap{{QStringLiteral("x"), 100}, {QStringLiteral("y"), 100},
                                 {QStringLiteral("width"), 1251}, {QStringLiteral("height"), 834}});
    m_service.reset();
    ScreenAdaptation::instance().reset();
}

// The service is reset while its fake channels still exist.
void DesktopWindowTest::cleanup()
{
    m_service.reset();
    m_window.reset();
    m_screen.reset();
    m_prefs.reset();
}

// The answers are scripted before initialize(), which sizes the window from them. A stored choice
// must be written earlier still, as the portrait test does.
void DesktopWindowTest::startWith(const QVariantMap &primary)
{
    m_screen->answer(QStringLiteral("getPrimaryDisplay"), primary);
    m_screen->answer(QStringLiteral("getAllDisplays"), QVariantList{primary});
    settle(m_service.initialize());
}

void DesktopWindowTest::firstStartSizesTheLandscapeWindowForThePrimaryDisplay()
{
    startWith(display(1920, 1080));
    QVERIFY(m_service.isLandscape());
    QVERIFY(m_service.orientation());
    // Size and minimum share one shape, 1251 / 834 = 900 / 600 = 1.5, the ratio checked below. The
    // maximum is the display's visible size and does not keep that shape.
    compareSize(option(QStringLiteral("size")), {1251, 834});
    compareSize(option(QStringLiteral("minimumSize")), {900, 600});
    compareSize(option(QStringLiteral("maximumSize")), {1920, 1080});
    QVERIFY(m_window->last(QStringLiteral("waitUntilReadyToShow")).arg(QStringLiteral("center")).toBool());
    // Compares the call list from waitUntilReadyToShow on: the ratio is set before the window
    // shows, and nothing may follow focus.
    const QStringList methods = m_window->methods();
    QCOMPARE(methods.mid(methods.indexOf(QStringLiteral("waitUntilReadyToShow"))),
             QStringList({"waitUntilReadyToShow", "setAspectRatio", "show", "focus"}));
    QCOMPARE(m_window->last(QStringLiteral("setAspectRatio")).arg(QStringLiteral("ratio")).toDouble(), 1.5);
}

void DesktopWindowTest::portraitWindowFitsAShortDisplay()
{
    settle(PreferenceStore::instance().setValue(kDesktopWindowLandscapeKey, false));
    startWith(display(1440, 900, 0, 875));
    QVERIFY(!m_service.orientation());
    // The usual portrait window, 460 by 996.05, is higher than the 875 visible. The height is cut
    // to 875 and the width follows the shape: 875 * 400 / 866.1333 = 404.09, still above the
    // minimum of 400.
    compareSize(option(QStringLiteral("size")), {404.0948275862069, 875});
    compareSize(option(QStringLiteral("minimumSize")), {400, 866.1333333333333});
    compareSize(option(QStringLiteral("maximumSize")), {1440, 875});
}

void DesktopWindowTest::switchingToTheCurrentChoiceChangesNothing()
{
    startWith(display(1920, 1080));
    // Counted after the start, so that only calls caused by the repeated choice would show; the
    // short wait gives a late one time to arrive.
    const int callsBefore = m_window->calls().size();
    settle(m_service.setLandscape(true));
    QTest::qWait(20);
    QCOMPARE(m_window->calls().size(), callsBefore);
    QVERIFY(!m_prefs->fileText().contains(kDesktopWindowLandscapeKey));
}

void DesktopWindowTest::secondSwitchWhileOneRunsIsIgnored()
{
    startWith(display(1920, 1080));
    QSignalSpy flips(&m_service, &DesktopWindowService::orientationChanged);
    const auto first = m_service.setLandscape(false);
    // The first switch is still under way here, so the second call must settle at once and send
    // nothing.
    const auto second = m_service.setLandscape(false);
    QVERIFY(second.isSettled());
    settle(first);
    QCOMPARE(m_window->count(QStringLiteral("setSize")), 1);
    compareSize(sizeArg(m_window->last(QStringLiteral("setSize")).arguments), {460, 996.0533333333333});
    QCOMPARE(flips.size(), 1);
    QCOMPARE(flips.first().first().toBool(), false);
    // The layout flips only after the window already has its new size.
    QCOMPARE(m_window->methods().last(), QStringLiteral("center"));
}

void DesktopWindowTest::failedSwitchStillEndsAndAnnouncesTheLayout()
{
    startWith(display(1920, 1080));
    m_window->fail(QStringLiteral("setSize"), QStringLiteral("no_window"), QStringLiteral("gone"));
    const auto failing = m_service.setLandscape(false);
    QVERIFY(waitForSettled(failing));
    // The caller learns of the failure through the future, yet the layout turns to portrait all
    // the same.
    QVERIFY(failing.isFailed());
    QVERIFY(!m_service.orientation());

    // The answer replaces the scripted failure. Turning back works only if the failed switch has
    // ended, since a call made while a switch runs is ignored.
    m_window->answer(QStringLiteral("setSize"), {});
    settle(m_service.setLandscape(true));
    QVERIFY(m_service.orientation());
}

void DesktopWindowTest::maximisedPortraitWindowUsesTheLandscapeLayout()
{
    startWith(display(1920, 1080));
    settle(m_service.setLandscape(false));
    QCOMPARE(AppLayoutAdapter::instance().designSize(), QSizeF(375, 812));

    m_window->answer(QStringLiteral("getSize"), sizeMap(1920, 1080));
    m_window->sendEvent(QVariantMap{{QStringLiteral("event"), QStringLiteral("maximize")}});
    QTRY_VERIFY(m_service.orientation());
    QCOMPARE(AppLayoutAdapter::instance().designSize(), QSizeF(834, 556));
    // A 1920 by 1080 window cannot keep the portrait shape, so the ratio sent while maximised is
    // 0.
    QTRY_COMPARE(m_window->last(QStringLiteral("setAspectRatio")).arg(QStringLiteral("ratio")).toDouble(), 0.0);

    // The portrait choice outlives the maximised state: layout, ratio and smallest size come back
    // without another setLandscape().
    m_window->sendEvent(QVariantMap{{QStringLiteral("event"), QStringLiteral("unmaximize")}});
    QTRY_VERIFY(!m_service.orientation());
    QTRY_COMPARE(m_window->last(QStringLiteral("setAspectRatio")).arg(QStringLiteral("ratio")).toDouble(),
                 kPortraitLayout.aspectRatio);
    compareSize(sizeArg(m_window->last(QStringLiteral("setMinimumSize")).arguments), {400, 866.1333333333333});
}

void DesktopWindowTest::movingToAnotherDisplayRecomputesTheLimits()
{
    startWith(display(1920, 1080));
    m_screen->answer(QStringLiteral("getAllDisplays"),
                     QVariantList{display(1920, 1080), display(2560, 1440, 1920, 1400)});
    // x 2000 lies in the second display, which spans 1920 to 4480.
    m_window->answer(QStringLiteral("getBounds"),
                     QVariantMap{{QStringLiteral("x"), 2000}, {QStringLiteral("y"), 100},
                                 {QStringLiteral("width"), 1251}, {QStringLiteral("height"), 834}});
    const int maxCalls = m_window->count(QStringLiteral("setMaximumSize"));
    m_window->sendEvent(QVariantMap{{QStringLiteral("event"), QStringLiteral("moved")}});
    // The start sends one ratio, so a second one shows how far the refresh has got; the new
    // maximum must have gone out by then.
    QTRY_VERIFY(m_window->count(QStringLiteral("setAspectRatio")) > 1);
    QVERIFY(m_window->count(QStringLiteral("setMaximumSize")) > maxCalls);
    compareSize(sizeArg(m_window->last(QStringLiteral("setMaximumSize")).arguments), {2560, 1400});
    compareSize(m_service.visibleScreenSize(), {2560, 1400});
}

// A move refreshes the landscape limits; while that refresh waits on the window, the learner
// turns to portrait. The refresh must not go on to send the landscape window's smallest size
// and shape into the switch, where they would squash the portrait window (390 wide, 260 high).
void DesktopWindowTest::aRefreshOvertakenByASwitchSendsNoOldLimits()
{
    startWith(display(1920, 1080));
    m_window->hold(QStringLiteral("setMaximumSize"));
    m_window->sendEvent(QVariantMap{{QStringLiteral("event"), QStringLiteral("moved")}});
    // Read after the event is sent, so the refresh is expected to reach setMaximumSize later, from
    // the event loop, and not inside sendEvent().
    const int refreshMaximum = m_window->count(QStringLiteral("setMaximumSize"));
    QTRY_COMPARE(m_window->count(QStringLiteral("setMaximumSize")), refreshMaximum + 1);

    // Calls before this mark may rightly carry landscape limits; only later ones are judged.
    const int switchStart = m_window->calls().size();
    const auto turned = m_service.setLandscape(false);
    // The switch now waits at the same held call as the refresh, which is why release() is needed
    // twice.
    QTRY_COMPARE(m_window->count(QStringLiteral("setMaximumSize")), refreshMaximum + 2);
    QVERIFY(m_window->release(QStringLiteral("setMaximumSize")));
    QVERIFY(m_window->release(QStringLiteral("setMaximumSize")));
    settle(turned);
    // Lets a leftover step of the refresh run, so that a late landscape call is in the list before
    // it is examined.
    QCoreApplication::processEvents();

    const auto calls = m_window->calls().mid(switchStart);
    for (const auto &call : calls) {
        if (call.method == QLatin1String("setAspectRatio"))
            QVERIFY2(call.arg(QStringLiteral("ratio")).toDouble() != kLandscapeLayout.aspectRatio,
                     "the landscape shape was sent after the switch to portrait began");
        if (call.method == QLatin1String("setMinimumSize"))
            QVERIFY2(sizeArg(call.arguments).width() < 900, "the landscape smallest size was sent into the switch");
    }
    // Catches a loop that found nothing to check: had the switch sent no ratio, the last one would
    // still be the 1.5 from the start.
    QCOMPARE(m_window->last(QStringLiteral("setAspectRatio")).arg(QStringLiteral("ratio")).toDouble(),
             kPortraitLayout.aspectRatio);
}

void DesktopWindowTest::failingScreenQueriesFallBackToFullHd()
{
    // startWith() would script a good answer, so it is not used. initialize() must succeed even
    // so, with the sizes of a 1920 by 1080 display.
    m_screen->fail(QStringLiteral("getPrimaryDisplay"), QStringLiteral("no_display"));
    settle(m_service.initialize());
    compareSize(option(QStringLiteral("size")), {1251, 834});
    compareSize(option(QStringLiteral("maximumSize")), {1920, 1080});
}

void DesktopWindowTest::choiceSurvivesARestart()
{
    startWith(display(1920, 1080));
    settle(m_service.setLandscape(false));
    QVERIFY(m_prefs->fileText().contains(kDesktopWindowLandscapeKey));

    // Preferences and service both start over, so the choice has to come from what was saved.
    // option() then reads the second start, as it takes the last call.
    m_prefs->restart();
    m_service.reset();
    settle(m_service.initialize());
    QVERIFY(!m_service.isLandscape());
    QVERIFY(!m_service.orientation());
    compareSize(option(QStringLiteral("size")), {460, 996.0533333333333});
}

void DesktopWindowTest::designSizeFollowsTheAnnouncedLayout()
{
    startWith(display(1920, 1080));
    QCOMPARE(AppLayoutAdapter::instance().designSize(), QSizeF(834, 556));

    auto *app = new QWidget;
    std::unique_ptr<QWidget> host(AppLayoutAdapter::instance().buildAdaptiveApp(app));
    host->resize(1251, 834);
    host->show();
    QCOMPARE(ScreenAdaptation::instance().designSize(), QSizeF(834, 556));
    QCOMPARE(ScreenAdaptation::instance().windowSize(), QSizeF(1251, 834));

    // Nothing resizes the host here, because the window channel is a fake; the design size changes
    // through the layout announcement alone.
    settle(m_service.setLandscape(false));
    QCOMPARE(ScreenAdaptation::instance().designSize(), QSizeF(375, 812));
}

// A page pushed above the whole application hides the application's host; turning the window
// then must still give the page the new scale, though Qt resizes the hidden host only later.
void DesktopWindowTest::scaleFollowsTheWindowUnderAPageAboveTheApplication()
{
    startWith(display(1920, 1080));
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *host = AppLayoutAdapter::instance().buildAdaptiveApp(new QWidget, &window);
    column->addWidget(host);
    window.resize(1251, 834);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(ScreenAdaptation::instance().windowSize(), QSizeF(1251, 834));

    host->hide(); // the page above covers it
    window.resize(390, 844);
    // The scale must take the new size while the host is still hidden; showing the host afterwards
    // must end at the same size.
    QTRY_COMPARE(ScreenAdaptation::instance().windowSize(), QSizeF(390, 844));
    host->show();
    QTRY_COMPARE(host->size(), QSize(390, 844));
    QCOMPARE(ScreenAdaptation::instance().windowSize(), QSizeF(390, 844));
}

void DesktopWindowTest::orientationDependentSizesFollowTheWindowShape_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<double>("chosen");
    // QSizeF() is invalid and so counts as empty. Landscape needs a width strictly above the
    // height, which is why the square gets the portrait value.
    QTest::newRow("no window yet: portrait value") << QSizeF() << 16.0;
    QTest::newRow("square 1000x1000: portrait value") << QSizeF(1000, 1000) << 16.0;
    QTest::newRow("1001x1000: landscape value") << QSizeF(1001, 1000) << 12.0;
}

void DesktopWindowTest::orientationDependentSizesFollowTheWindowShape()
{
    QFETCH(QSizeF, window);
    QFETCH(double, chosen);
    const QSizeF design(834, 556);
    // init() runs before each data row and resets the scale, so the row without a window expects
    // factors of 1 and an unscaled 16.
    if (!window.isEmpty())
        ScreenAdaptation::instance().configure(window, design);
    const double byWidth = window.isEmpty() ? 1.0 : window.width() / design.width();
    const double byHeight = window.isEmpty() ? 1.0 : window.height() / design.height();
    // dw scales by width, dh by height and dr by the smaller factor. For 1001 by 1000 the factors
    // are 1.2002 and 1.7986, so 12 becomes 14.40, 21.58 and 14.40.
    QCOMPARE(SizeExtension::dw(12, 16), chosen * byWidth);
    QCOMPARE(SizeExtension::dh(12, 16), chosen * byHeight);
    QCOMPARE(SizeExtension::dr(12, 16), chosen * std::min(byWidth, byHeight));
    QCOMPARE(SizeExtension::fs(14), SizeExtension::dr(14, 14));
}

QTEST_MAIN(DesktopWindowTest)
#include "tst_desktop_window.moc"
