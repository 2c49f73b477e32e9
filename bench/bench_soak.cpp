// Whether memory comes back after pages are left: every screen of the sweep's catalogue opened
// and left (its dialogs closed, every navigator back to its first route, the first tab shown
// again) round after round in one process against the long-content server. Measured after each
// round, once everything it left has been deleted: resident memory (after handing freed heap back
// to the system, so the figure follows what is alive rather than the allocator's high-water mark)
// and the live QObjects (counted through Qt's object hooks). The reference is the first round,
// which builds what the application keeps for good (tab pages, shared players, caches); goals:
// memory after the last round within 5 MB of after the first, and no QObject left behind. The
// screens whose objects outlive them in the later rounds are named with the classes left. Run by
// hand:
//   QT_QPA_PLATFORM=offscreen bench_soak [rounds]

#include "BenchRow.h"
#include "ScreenCatalogue.h"

#include "FakeAudioHost.h"
#include "FakeService.h"
#include "FixtureContent.h"
#include "LongContentServer.h"
#include "PreferenceFixture.h"
#include "WholeProgramSupport.h"
#include "../tests/net/NetTestSupport.h"

#include "MainWindow.h"
#include "common/audio/VideoChannelProtocol.h"
#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "common/service/OtherHttp.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/SqlUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"
#include "widget/dialog/PlatformDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>

// Qt's hook table (QtCore/private/qhooks_p.h, which the distribution does not ship): the entries
// debuggers use to follow every QObject made and destroyed.
extern "C" Q_CORE_EXPORT quintptr qtHookData[];

namespace {

enum HookIndex { kHookDataVersion = 0, kHookDataSize = 1, kQtVersion = 2, kAddQObject = 3, kRemoveQObject = 4 };

constexpr int kDefaultRounds = 20;

// Every QObject alive that was made on the main thread; objects of other threads (the network's,
// the decoders') are only counted, since their classes cannot be read safely from here.
struct LiveObjects {
    std::mutex lock;
    std::unordered_set<QObject *> mainThread;
    std::unordered_set<QObject *> otherThreads;
    std::thread::id main = std::this_thread::get_id();
};

LiveObjects &live()
{
    static LiveObjects *objects = new LiveObjects; // outlives every object destroyed at exit
    return *objects;
}

void objectAdded(QObject *object)
{
    LiveObjects &objects = live();
    std::lock_guard guard(objects.lock);
    (std::this_thread::get_id() == objects.main ? objects.mainThread : objects.otherThreads).insert(object);
}

void objectRemoved(QObject *object)
{
    LiveObjects &objects = live();
    std::lock_guard guard(objects.lock);
    // An object made before the hooks were in place is in neither.
    if (objects.mainThread.erase(object) == 0)
        objects.otherThreads.erase(object);
}

bool installHooks()
{
    if (qtHookData[kHookDataSize] <= kRemoveQObject || qtHookData[kQtVersion] != QT_VERSION)
        return false;
    live();
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&objectRemoved);
    return true;
}

long liveCount()
{
    std::lock_guard guard(live().lock);
    return long(live().mainThread.size() + live().otherThreads.size());
}

std::map<QString, long> liveClasses()
{
    std::vector<QObject *> objects;
    {
        std::lock_guard guard(live().lock);
        objects.assign(live().mainThread.begin(), live().mainThread.end());
    }
    std::map<QString, long> classes;
    for (QObject *object : objects)
        ++classes[QString::fromLatin1(object->metaObject()->className())];
    return classes;
}

double residentMb()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Lets what a screen asked for arrive, its pictures show and what it dropped be deleted.
void settle(QWidget *window)
{
    nettest::waitForRequestsToEnd(3000);
    testsupport::waitForPictures(window, 1000);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Leaves whatever is shown as a learner would: windows of their own closed, every navigator
// popped back to its first route (inner ones first), and the first tab shown again.
void leave(QWidget *window, core::TabPage *tabs)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->isWindow())
            top->close();
    for (int pass = 0; pass < 5; ++pass) {
        QList<QPointer<core::Navigator>> navigators;
        for (core::Navigator *navigator : window->findChildren<core::Navigator *>())
            navigators.prepend(navigator);
        bool popped = false;
        for (const QPointer<core::Navigator> &navigator : navigators) {
            if (navigator && navigator->canPop()) {
                navigator->popUntil([](core::Route *) { return false; });
                popped = true;
            }
        }
        settle(window);
        if (!popped)
            break;
    }
    if (tabs && tabs->navigationBar()->page(0) && !tabs->navigationBar()->page(0)->isVisible())
        tabs->navigationBar()->tap(0);
    settle(window);
}

} // namespace

int main(int argc, char **argv)
{
    const bool hooked = installHooks();
    QApplication application(argc, argv);
    const int rounds = std::max(2, argc > 1 ? std::atoi(argv[1]) : kDefaultRounds);
    if (!hooked)
        std::printf("Qt's object hooks are not there: no QObject counts\n");

    testsupport::LongContentServer server;
    if (!server.listen()) {
        std::printf("the server does not listen\n");
        return 2;
    }
    testsupport::PreferenceFixture preferences;
    QTemporaryDir folder;
    sweep::provideTheMachine(server, folder);
    auto *window = new host::MainWindow;
    window->resize(sweep::kPortrait);
    window->awakeFromNib();
    window->show();
    testsupport::FakeAudioPlayerHost audio;
    testsupport::FakeRecorderHost recorder;
    testsupport::FakeService video(core::channel::names::methods(core::channel::names::kVideoPlayer));
    video.hold(media::protocol::video::kInitialize);

    core::TabPage *tabs = nullptr;
    if (!QTest::qWaitFor([&]() { return (tabs = window->findChild<core::TabPage *>()) != nullptr; }, 20000)) {
        std::printf("the tab page never showed\n");
        return 2;
    }
    auto *user = core::UserInfoController::to();
    if (!QTest::qWaitFor([user]() { return user && user->initialized().isSettled(); }, 5000)
        || !testsupport::logInSavedLearner())
        std::printf("the learner could not be logged in: screens that need one show their login\n");
    core::PlatformDialog::setLoginProbe([]() { return true; });
    window->resize(sweep::kPortrait);
    settle(window);

    sweep::SweepApp app{server, *window, core::RouteUtils::navigatorKey().currentState(), tabs, audio, recorder};
    QList<const sweep::ScreenEntry *> screens;
    for (const sweep::ScreenEntry &entry : sweep::screenCatalogue())
        if (entry.onlyLayout.isEmpty() || entry.onlyLayout == QLatin1String("portrait"))
            screens << &entry;

    const long before = liveCount();
    const double residentBefore = residentMb();
    std::printf("before the first round: %.1f MB resident, %ld live QObjects; %lld screens a round\n", residentBefore,
                before, static_cast<long long>(screens.size()));
    double firstResident = -1, lastResident = -1;
    long firstLive = -1, lastLive = -1;
    std::map<QString, long> firstClasses;
    // Objects a screen leaves behind over the rounds after the first, by screen.
    std::map<QString, long> leftByScreen;
    QStringList failedToOpen;
    QElapsedTimer clock;
    for (int round = 1; round <= rounds; ++round) {
        clock.start();
        for (const sweep::ScreenEntry *entry : std::as_const(screens)) {
            const long at = liveCount();
            if (!entry->open(app) && round == 1)
                failedToOpen << entry->name;
            settle(window);
            leave(window, tabs);
            if (round > 1)
                leftByScreen[entry->name] += liveCount() - at;
        }
        const double resident = residentMb();
        const long count = liveCount();
        std::printf("round %d: %.1f MB resident, %ld live QObjects, %.1f s\n", round, resident, count,
                    clock.elapsed() / 1000.0);
        std::fflush(stdout);
        if (round == 1) {
            firstResident = resident;
            firstLive = count;
            firstClasses = liveClasses();
        }
        lastResident = resident;
        lastLive = count;
    }
    if (!failedToOpen.isEmpty())
        std::printf("did not open: %s\n", qPrintable(failedToOpen.join(QStringLiteral(", "))));
    for (const auto &[name, left] : leftByScreen)
        if (left != 0)
            std::printf("screen %s: %+ld objects over rounds 2-%d\n", qPrintable(name), left, rounds);
    for (const auto &[name, count] : liveClasses()) {
        const auto first = firstClasses.find(name);
        const long was = first == firstClasses.end() ? 0 : first->second;
        if (count != was)
            std::printf("class %s: %ld after round 1, %ld after round %d\n", qPrintable(name), was, count, rounds);
    }

    const std::string roundsText = std::to_string(rounds);
    benchrow::print("soak", ("resident memory after " + roundsText + " rounds (ref: after 1)").c_str(), lastResident, "MB",
                    firstResident, benchrow::none());
    // A round that ends lighter than the first has grown by nothing (the exact figures are above).
    benchrow::print("soak", ("resident growth, round 1 to " + roundsText).c_str(),
                    std::max(0.0, lastResident - firstResident), "MB",
                    benchrow::kNoReference, benchrow::atMost(5));
    if (hooked) {
        benchrow::print("soak", ("live QObjects after " + roundsText + " rounds (ref: after 1)").c_str(), double(lastLive),
                        "objects", double(firstLive), benchrow::ratioAtMost(1));
        benchrow::print("soak", "live QObjects before the first round", double(before), "objects", benchrow::kNoReference,
                        benchrow::none());
    }

    leave(window, tabs);
    delete window;
    server.closeAll();
    nettest::waitForRequestsToEnd(5000);
    return 0;
}
