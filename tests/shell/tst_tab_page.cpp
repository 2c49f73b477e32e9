// The main tab page: its tabs per channel, the bar's switching, and the mini player's
// visibility, drag bounds and controls; screenshots of both layouts.

#include "AsyncTestSupport.h"
#include "core/base_theme/AssetPath.h"
#include "FakeService.h"
#include "common/local/PreferenceStore.h"
#include "core/channel/ChannelNames.h"
#include "PreferenceFixture.h"
#include "LayoutCheck.h"
#include "app/GetControllerUtils.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/controller/UserInfoController.h"
#include "common/local/CredentialStore.h"
#include "common/service/DesktopWindowService.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/AppLayoutAdapter.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/tab_page/DraggableFloatingActionButton.h"
#include "page/tab_page/MiniPlayer.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace core;
using namespace std::chrono_literals;
using media::MediaPlayerState;
using media::TxVodPlayerGetController;
namespace names = core::channel::names;

// Runs the tab page against the program's own controllers, with preferences and credentials
// replaced afresh for each test. init() rebuilds the process-wide singletons; a test then shows a
// page, logs a learner in and feeds playback values into the player controller. The page reacts to
// those values later, through the event loop, so the appearance of the mini player is awaited, not
// read at once. Its floating slot is null while hidden and needs both a user and a chapter.
// Positions depend on the window size and on what ScreenAdaptation was last configured with, so
// both have to be set before positions are compared.
class TabPageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Has to stay the first test. Qt Test runs slots in declaration order, and the decoding test
    // below opens pictures without naming a format, which can load image plugins for the rest of
    // the process and would turn this test into a skip.
    void firstScreenAsksNoImagePlugin();
    void bundledBitmapsDecodeToTheGuessingReadersPixels_data();
    void bundledBitmapsDecodeToTheGuessingReadersPixels();
    void tabsPerChannel_data();
    void tabsPerChannel();
    void barListsOfDifferentLengthsAreRefused();
    void tappingSwitchesTabsAndKeepsTheirPages();
    void miniPlayerShowsOnlyForALoggedInLearnerWithAChapter();
    void miniPlayerStaysWithinItsDragBounds();
    void resizingReturnsTheMiniPlayerToItsRestingPlace();
    void miniPlayerProgressAndClock_data();
    void miniPlayerProgressAndClock();
    void closingHidesPausesAndForgetsTheChapter();
    void screenshotsInBothLayouts_data();
    void screenshotsInBothLayouts();

private:
    std::unique_ptr<TabPage> showTabPage(QSize window);
    void playChapter(std::chrono::milliseconds duration);
    void logIn();

    std::unique_ptr<testsupport::PreferenceFixture> m_prefs;
    // Holds a window that must be destroyed in cleanup(), before the controllers are reset, even
    // when a failed check leaves the test early.
    std::unique_ptr<QWidget> m_host;
};

void TabPageTest::init()
{
    // Both stores are replaced before the controllers are created at the end, so nothing a
    // controller reads comes from the previous test. If the last check fails, Qt Test does not run
    // the test itself.
    m_prefs = std::make_unique<testsupport::PreferenceFixture>();
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    ControllerRegistry::instance().reset();
    DesktopWindowService::instance().reset();
    ScreenAdaptation::instance().reset();
    QVERIFY(testsupport::waitForSettled(GetControllerUtils::instance().lazyInitAllController()));
}

void TabPageTest::cleanup()
{
    // The window goes first, while the controllers it was built on still exist, and the
    // preferences go last, after everything that could use them.
    m_host.reset();
    DesktopWindowService::instance().reset();
    ControllerRegistry::instance().reset();
    m_prefs.reset();
}

std::unique_ptr<TabPage> TabPageTest::showTabPage(QSize window)
{
    auto page = std::make_unique<TabPage>();
    page->resize(window);
    // 1251 by 834 is 1.5 times an 834 by 556 design in both directions, so that window keeps the
    // design's proportions.
    ScreenAdaptation::instance().configure(QSizeF(window), AppLayoutAdapter::instance().designSize());
    page->show();
    return page;
}

// A domain id without a token is enough for the page to count the learner as logged in. A failed
// check in here returns only from this helper: the test is marked as failed but runs on.
void TabPageTest::logIn()
{
    net::user_detail::UserDetail user;
    user.domainId = QStringLiteral("d-1");
    QVERIFY(testsupport::waitForSettled(UserInfoController::to()->saveUserInfo(user)));
}

// Plays no media; the values a running chapter would report go straight into the controller. The
// position of 3725 s is 1 h 2 min 5 s, beyond the end of a 600 s chapter but inside the 2 h one.
void TabPageTest::playChapter(std::chrono::milliseconds duration)
{
    auto *player = TxVodPlayerGetController::to();
    player->title = QStringLiteral("Chapter 3: The Secret Garden Opens Its Door");
    player->videoDurationStream().add(duration);
    player->positionStream().add(3725s);
    player->stateStream().add(MediaPlayerState::playing);
    player->showFloatingButton = true;
}

namespace {

bool imagePluginsLoaded()
{
    // Lists the files mapped into this process, so a loaded plugin shows by its directory. A map
    // that cannot be opened gives false, just as no plugin does, which is why the test first
    // checks that the file exists.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

// Guessing a picture's format loads every image plugin with its libraries; the bitmaps the
// first screen shows all say their format.
void TabPageTest::firstScreenAsksNoImagePlugin()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("needs the process's memory map");
    if (imagePluginsLoaded())
        QSKIP("the image plugins were loaded before this test");
    m_host = showTabPage(QSize(1251, 834));
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    // Painting into a pixmap makes the page load even the pictures it fetches only when drawn,
    // before the map is read again.
    m_host->grab();
    QVERIFY(!imagePluginsLoaded());
}

void TabPageTest::bundledBitmapsDecodeToTheGuessingReadersPixels_data()
{
    QTest::addColumn<QString>("asset");
    QTest::newRow("background") << QStringLiteral("assets/images/userBg.png");
    QTest::newRow("tab icon") << QStringLiteral("assets/images/tab/read-sel.png");
    QTest::newRow("animation") << QStringLiteral("assets/gif/speak_girl.webp");
}

void TabPageTest::bundledBitmapsDecodeToTheGuessingReadersPixels()
{
    QFETCH(QString, asset);
    const QString resource = assetResourcePath(asset);
    const QImage decoded = readAssetImage(resource);
    QVERIFY(!decoded.isNull());
    // A QImage given just a path works out the format for itself, which makes it the reference for
    // the reader that is told the format.
    QCOMPARE(decoded, QImage(resource));
    // Compared once more as pixmaps, because the conversion may change the pixel format.
    QCOMPARE(QPixmap::fromImage(decoded).toImage(), QPixmap(resource).toImage());
}

void TabPageTest::tabsPerChannel_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QStringList>("labels");
    const QStringList all{"阅读", "时文", "口语", "书架", "我的"};
    // Without 口语 the bar has four items and the later tabs move up, so 书架 goes from index 3 to 2.
    const QStringList withoutSpoken{"阅读", "时文", "书架", "我的"};
    QTest::newRow("this build") << 0 << all;
    QTest::newRow("channel 8") << 8 << withoutSpoken;
    QTest::newRow("channel 11") << 11 << withoutSpoken;
    QTest::newRow("channel 15") << 15 << all;
}

void TabPageTest::tabsPerChannel()
{
    QFETCH(int, channel);
    QFETCH(QStringList, labels);
    TabPage page(channel);
    QCOMPARE(page.tabLabels(), labels);
    // Labels and icons belong together by index, so leaving out a tab has to shorten all the lists
    // alike.
    QCOMPARE(page.tabIcons().size(), labels.size());
    QCOMPARE(page.tabActiveIcons().size(), labels.size());
    QCOMPARE(page.navigationBar()->count(), labels.size());
    const bool spoken = labels.contains(QStringLiteral("口语"));
    QCOMPARE(page.tabIcons().contains(QStringLiteral("assets/images/tab/spoken_ai-no.png")), spoken);
    QCOMPARE(page.tabActiveIcons().contains(QStringLiteral("assets/images/tab/spoken_ai.png")), spoken);
    // A null pixmap means that the path is not in the compiled-in resources or cannot be decoded;
    // the message names the icon.
    for (const QString &icon : page.tabIcons() + page.tabActiveIcons())
        QVERIFY2(!QPixmap(QStringLiteral(":/") + icon).isNull(), qPrintable(icon));
}

void TabPageTest::barListsOfDifferentLengthsAreRefused()
{
    try {
        // Two pages, two labels and two active icons stand against a single icon. One list out of
        // step is enough for the constructor to throw.
        NavigationBarWidget bar({[] { return new QWidget; }, [] { return new QWidget; }}, {"a", "b"}, {"x"}, {"y", "z"}, Qt::gray, 20, 20);
        QFAIL("no error raised");
    } catch (const std::invalid_argument &error) {
        // The whole message is compared, including its full-width marks and the trailing space.
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("tabItems、tabLabels、tabIcons、tabActiveIcon length must same！ "));
    }
}

void TabPageTest::tappingSwitchesTabsAndKeepsTheirPages()
{
    auto page = showTabPage({1251, 834});
    NavigationBarWidget *bar = page->navigationBar();
    QWidget *reading = bar->page(0);
    QCOMPARE(bar->currentIndex(), 0);
    // Start-up builds only the first tab's page; the others come when first opened.
    for (int tab = 1; tab < bar->count(); ++tab)
        QVERIFY(!bar->page(tab));
    bar->tap(3);
    QCOMPARE(bar->currentIndex(), 3);
    QVERIFY(bar->page(3)->isVisible());
    QVERIFY(!reading->isVisible());
    bar->tap(0);
    // The same pointer as before the switch proves that the page was hidden and kept, not built
    // again, so its state survives.
    QCOMPARE(bar->page(0), reading);
    QVERIFY(reading->isVisible());
}

void TabPageTest::miniPlayerShowsOnlyForALoggedInLearnerWithAChapter()
{
    auto page = showTabPage({1251, 834});
    playChapter(600s);
    // A check for absence needs a fixed wait: a QTRY check would pass at once, before the page had
    // a chance to react to the chapter.
    QTest::qWait(20);
    QVERIFY(!page->floatingSlot());

    logIn();
    // The chapter is not played again, so the login alone has to bring up the mini player.
    QTRY_VERIFY(page->floatingSlot());

    UserInfoController::to()->deleteUserInfo();
    QTRY_VERIFY(!page->floatingSlot());
}

void TabPageTest::miniPlayerStaysWithinItsDragBounds()
{
    logIn();
    auto page = showTabPage({1251, 834});
    playChapter(600s);
    QTRY_VERIFY(page->floatingSlot());
    DraggableFloatingActionButton *slot = page->floatingSlot();
    const QSize child = slot->size();

    slot->dragBy({-5000, -5000});
    // Far too long a drag stops at the bounds. The upper one is a plain 56, while the lower one
    // below is scaled through SizeExtension.
    QCOMPARE(slot->position(), QPointF(0, 56));
    slot->dragBy({5000, 5000});
    // The position is the top left corner, so the child's own size comes off the right and lower
    // bounds.
    QCOMPARE(slot->position(), QPointF(1251 - child.width(), 834 - SizeExtension::h(56) - child.height()));
    // The exact position is kept in floating point, and the widget sits at its rounded value.
    QCOMPARE(slot->pos(), slot->position().toPoint());
}

void TabPageTest::resizingReturnsTheMiniPlayerToItsRestingPlace()
{
    logIn();
    auto page = showTabPage({1251, 834});
    playChapter(600s);
    QTRY_VERIFY(page->floatingSlot());
    DraggableFloatingActionButton *slot = page->floatingSlot();
    const QPointF resting = slot->position();
    QCOMPARE(resting, QPointF(SizeExtension::w(20), 834 - SizeExtension::h(56) - SizeExtension::h(46)));

    slot->dragBy({20, -200});
    // Configuring again with an unchanged window size must not undo the learner's drag.
    ScreenAdaptation::instance().configure({1251, 834}, {834, 556});
    QCOMPARE(slot->position(), resting + QPointF(20, -200));

    page->resize(1300, 867);
    ScreenAdaptation::instance().configure({1300, 867}, {834, 556});
    // A real change of size drops the drag and works out the resting place anew from the new
    // height of 867.
    QCOMPARE(slot->position(), QPointF(SizeExtension::w(20), 867 - SizeExtension::h(56) - SizeExtension::h(46)));
}

void TabPageTest::miniPlayerProgressAndClock_data()
{
    QTest::addColumn<qint64>("positionMs");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<double>("progress");
    // Both times are cut to whole seconds first: 30900 ms counts as 30 of 60 s, giving 0.5 and not
    // 0.515.
    QTest::newRow("half way, whole seconds") << qint64(30900) << qint64(60000) << 0.5;
    // 900 ms is cut to 0 s, so the division by zero has to be avoided and the ring stays empty.
    QTest::newRow("shorter than a second: empty ring") << qint64(500) << qint64(900) << 0.0;
    // 70 of 60 s would be about 1.17 and is limited to 1.
    QTest::newRow("past the end is full") << qint64(70000) << qint64(60000) << 1.0;
}

void TabPageTest::miniPlayerProgressAndClock()
{
    QFETCH(qint64, positionMs);
    QFETCH(qint64, durationMs);
    QFETCH(double, progress);
    QCOMPARE(miniPlayerProgress(std::chrono::milliseconds(positionMs), std::chrono::milliseconds(durationMs)), progress);
    // At the very end the button no longer shows playing, even if the player still reports that
    // state.
    QVERIFY(!miniPlayerShowsPlaying(MediaPlayerState::playing, std::chrono::milliseconds(durationMs),
                                    std::chrono::milliseconds(durationMs)));
    QVERIFY(!miniPlayerShowsPlaying(MediaPlayerState::paused, 0ms, std::chrono::milliseconds(durationMs)));
}

void TabPageTest::closingHidesPausesAndForgetsTheChapter()
{
    logIn();
    auto page = showTabPage({1251, 834});
    playChapter(2h);
    QTRY_VERIFY(page->floatingSlot());
    MiniPlayer *mini = page->miniPlayer();
    // 3725 s is 1 h 2 min 5 s, and the clock leaves out the hour. The 2 h chapter keeps this
    // position short of its end.
    QTRY_COMPARE(mini->positionText(), QStringLiteral("02:05"));

    mini->findChild<QToolButton *>(QStringLiteral("miniPlayerClose"))->click();
    auto *player = TxVodPlayerGetController::to();
    // Book and title must be gone as soon as the click returns, while the pause and the hiding may
    // follow through the event loop.
    QVERIFY(!player->bookId());
    QCOMPARE(player->title(), QString());
    QTRY_VERIFY(player->state() == MediaPlayerState::paused);
    QTRY_VERIFY(!page->floatingSlot());
}

void TabPageTest::screenshotsInBothLayouts_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSize>("window");
    QTest::newRow("landscape") << true << QSize(1251, 834);
    // 460 by 996 is about 1.23 times the 375 by 812 portrait design in both directions.
    QTest::newRow("portrait") << false << QSize(460, 996);
}

void TabPageTest::screenshotsInBothLayouts()
{
    QFETCH(bool, landscape);
    QFETCH(QSize, window);
    // The window service restores the stored layout; its window and screen answer nothing.
    testsupport::FakeService windowManager(names::methods(names::kWindowManager));
    testsupport::FakeService screens(names::methods(names::kScreenGeometry));
    QVERIFY(testsupport::waitForSettled(PreferenceStore::instance().setValue(kDesktopWindowLandscapeKey, landscape)));
    // The layout is stored before the service is reset and initialized, because initialize() is
    // what reads it and sets the design size checked next.
    DesktopWindowService::instance().reset();
    QVERIFY(testsupport::waitForSettled(DesktopWindowService::instance().initialize()));
    QCOMPARE(AppLayoutAdapter::instance().designSize(), landscape ? QSizeF(834, 556) : QSizeF(375, 812));
    logIn();
    auto *page = new TabPage;
    // The fixture owns the adaptive wrapper; the plain page pointer is kept only to ask for the
    // floating slot.
    m_host.reset(AppLayoutAdapter::instance().buildAdaptiveApp(page));
    m_host->resize(window);
    m_host->show();
    playChapter(600s);
    QTRY_VERIFY(page->floatingSlot());
    QTest::qWait(50);
    const QString file = testsupport::snapshotAndCheck(m_host.get(), landscape ? "tab_page_landscape" : "tab_page_portrait");
    qInfo() << "screenshot" << file;
}

QTEST_MAIN(TabPageTest)
#include "tst_tab_page.moc"
