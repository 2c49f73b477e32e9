// The unit reading page opened by its route: the tab titles and the login rule, pausing
// before a switch, the unit drawer, the error report, the hand-over to the next unit and the
// screenshots of every tab, the drawer, the sheets and the report dialog in both layouts.

#include "TextbookReadingTestSupport.h"

#include "FakeAudioHost.h"
#include "ShotStill.h"
#include "FakeClock.h"
#include "LayoutCheck.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageView.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookReadingSheets.h"
#include "widget/InputDialogWidget.h"
#include "widget/PositionedList.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace textbooktest;
using namespace textbook;
namespace pp = media::protocol::player;
namespace p = media::protocol;

// Each test opens the real page on a fresh fixture, with a fake server, audio host and recorder
// around it. Tests drive it through the page's own methods and then wait for the visible result,
// because loading, routing and audio calls finish asynchronously.
class TextbookReadingPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loggedOutTabsPromptLoginAndListeningGoesOn();
    void audioPausesBeforeTheSwitch();
    void drawerOpensAtTheCurrentUnit();
    void drawerChoiceLoadsThatUnit();
    void unitChoiceSettlesAfterResumeWhileLoading_data();
    void unitChoiceSettlesAfterResumeWhileLoading();
    void errorReport();
    void handOverStartsTheNextUnit();
    void sleepTimerPausesEveryTab();
    void screenshots_data();
    void screenshots();

private:
    TextbookReadingPageView *openPage(int unit = 2, QSize size = kLandscape);
    TextbookReadingPageView *openPage(const TextbookBookUnitItem &unit, QSize size);
    TextbookReadingContent *content(TextbookReadingPageView *view) const { return view->content(); }
    QWidget *topRouteWidget() const { return m_fx.topWidget(); }
    // Searches below the widget of the topmost route only. A sheet covered by another route is
    // therefore not found, and a null result also covers the case of no route at all.
    template <typename T>
    T *onTop() const
    {
        QWidget *top = m_fx.topWidget();
        return top ? top->findChild<T *>() : nullptr;
    }
    QString snap(const QString &name, QSize size);

    Fixture m_fx;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_audio;
    std::unique_ptr<testsupport::FakeRecorderHost> m_recorder;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects the toast messages of the current test. The list outlives single tests, so init
    // empties it.
    QStringList m_toasts;
};

void TextbookReadingPageTest::initTestCase()
{
    QVERIFY(m_fx.initTestCase());
    // Connected once for the whole class. Doing it in init would add a connection per test and
    // record later toasts several times.
    connect(&core::Toast::instance(), &core::Toast::shown, this, [this](const QString &m) { m_toasts << m; });
}

// Runs before every test. The fake hosts, directories and server answers must all be in place
// before a test opens the page, since the page begins loading and playing by itself.
void TextbookReadingPageTest::init()
{
    QVERIFY(m_fx.init());
    m_audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
    m_recorder = std::make_unique<testsupport::FakeRecorderHost>();
    m_dir = std::make_unique<QTemporaryDir>();
    // Media files go to a temporary directory that is new for each test, so one test cannot find
    // audio or takes left by another.
    media::MediaDirectories::overrideForTesting(m_dir->filePath(QStringLiteral("docs")), m_dir->filePath(QStringLiteral("cache")));
    // Permission requests are answered with yes at once, so recording does not wait for a system
    // dialog.
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
    // The default answers for a whole test, chosen by path. Paths not named here get a plain
    // success, and a reply queued with enqueue serves tests that need another one or want it held
    // back.
    m_fx.server.setHandler([](const testsupport::RecordedRequest &request) {
        if (request.path == kUnitsPath)
            return FakeReply::envelope(unitList(12));
        if (request.path == kPagesPath) {
            // The unit id from the query goes into the generated audio names, such as
            // /audio/15-0.mp3, which is how later checks tell whose sentences are loaded. The
            // pages hold three sentences each, nine in all.
            const int unitId = request.queryValue(QStringLiteral("unitId")).toInt();
            return FakeReply::envelope(pagesJson(unitId, 3, 3, true));
        }
        if (request.path == kWordsPath)
            return FakeReply::envelope(wordsPage(request.json()["startWordsId"].get<int>(), 8, 8));
        return FakeReply::envelope(Json(true));
    });
    m_toasts.clear();
}

void TextbookReadingPageTest::cleanup()
{
    // The fixture is cleaned up first, while the fake hosts and the directory still exist for
    // whatever it tears down.
    m_fx.cleanup();
    // The scorer and the permission probe are static hooks that outlive a test. Without this
    // reset, the scorer set for the screenshots would stay in force for the tests after it.
    TextbookPracticeTab::setScorer({});
    core::PermissionManager::setProbe({});
    m_recorder.reset();
    m_audio.reset();
    m_dir.reset();
}

TextbookReadingPageView *TextbookReadingPageTest::openPage(int unit, QSize size)
{
    return openPage(unitItem(unit), size);
}

TextbookReadingPageView *TextbookReadingPageTest::openPage(const TextbookBookUnitItem &unit, QSize size)
{
    // An empty widget is shown first, so that the page is pushed on top by its route just as in
    // the app. Null is returned when this fails.
    if (!m_fx.show(new QWidget, size))
        return nullptr;
    TextbookReadingPageRoute::toPage(42, unit);
    TextbookReadingPageView *view = nullptr;
    // The condition also stores what it finds, so the pointer is set once the wait ends. It stays
    // null if another kind of widget is still on top after five seconds.
    QTest::qWaitFor([&]() { return (view = qobject_cast<TextbookReadingPageView *>(m_fx.topWidget())) != nullptr; }, 5000);
    // The page exists before its content does. The checks run from left to right because the
    // controller, the content and the listen tab may each still be null while the unit loads.
    if (view)
        QTest::qWaitFor([view]() { return view->controller() && view->controller()->loadState() == core::LoadState::success
                                          && view->content() && view->content()->listenTab(); },
                        5000);
    return view;
}

QString TextbookReadingPageTest::snap(const QString &name, QSize size)
{
    // The layout goes into the file name so that the two data rows do not overwrite each other's
    // pictures.
    const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
    return testsupport::snapshotAndCheck(m_fx.window.get(), QStringLiteral("textbook_reading_") + name + "_" + layout);
}

void TextbookReadingPageTest::loggedOutTabsPromptLoginAndListeningGoesOn()
{
    auto *view = openPage();
    QVERIFY(view);
    auto *listen = content(view)->listenTab();
    QTRY_VERIFY(listen->playbackActive()); // the unit starts by itself
    // Counted only once playback has started. The same count at the end shows that neither refused
    // switch sent a pause to the host, not even one followed by a resume.
    const int pauses = m_audio->count(pp::kPause);
    for (int index : {1, 2}) {
        // Read again in each round, so the checks are relative: one route more after the refused
        // switch, and the old depth after the prompt is popped.
        const int depth = m_fx.navigator->depth();
        view->switchTopTab(index);
        QTRY_COMPARE(m_fx.navigator->depth(), depth + 1); // the login prompt
        QCOMPARE(view->controller()->tabIndex(), 0);
        QVERIFY(listen->playbackActive());
        m_fx.navigator->pop();
        QTRY_COMPARE(m_fx.navigator->depth(), depth);
    }
    QCOMPARE(m_audio->count(pp::kPause), pauses);
}

void TextbookReadingPageTest::audioPausesBeforeTheSwitch()
{
    QVERIFY(m_fx.logIn());
    auto *view = openPage();
    QVERIFY(view);
    auto *listen = content(view)->listenTab();
    // Waits for an active playback and a loaded address, so that the switch really has something
    // to pause.
    QTRY_VERIFY(listen->playbackActive());
    QTRY_VERIFY(listen->loadedUrl());
    // The pause is held: the tab may change only once every tab has paused.
    m_audio->hold(pp::kPause);
    // The tab must still be 0 after the short wait, because the host has not yet answered the
    // pause. The wait gives a premature switch time to show.
    view->switchTopTab(1);
    QTest::qWait(30);
    QCOMPARE(view->controller()->tabIndex(), 0);
    // The listen tab already counts as stopped while the host's answer is outstanding: its own
    // state changes with the request, not with the reply.
    QVERIFY(!listen->playbackActive());
    m_audio->answer(pp::kPause, QVariant());
    // Several pauses may be held, so they are released one by one until release reports that none
    // is left. The switch can complete only after that.
    while (m_audio->release(pp::kPause)) {
    }
    QTRY_COMPARE(view->controller()->tabIndex(), 1);
    QVERIFY(content(view)->practiceTab()->isVisible());
    QVERIFY(!listen->isVisible());
    // The settings button keeps its place on "单词" but is hidden there.
    const QRect place = view->settingsButton()->geometry();
    view->switchTopTab(2);
    QTRY_COMPARE(view->controller()->tabIndex(), 2);
    QVERIFY(!view->settingsButton()->isVisible());
    view->switchTopTab(0);
    QTRY_COMPARE(view->controller()->tabIndex(), 0);
    QCOMPARE(view->settingsButton()->geometry(), place);
    // The listen tab was paused by the page: it does not start again by itself.
    QVERIFY(!listen->playbackActive());
}

void TextbookReadingPageTest::drawerOpensAtTheCurrentUnit()
{
    auto *view = openPage(11);
    QVERIFY(view);
    content(view)->showUnitDrawer();
    TextbookUnitDrawer *drawer = nullptr;
    QTRY_VERIFY((drawer = onTop<TextbookUnitDrawer>()) != nullptr);
    // Unit 11 has index 10. The drawer must open with that row first and flush with the top,
    // without a scroll by the learner.
    QTRY_VERIFY(!drawer->list()->itemPositions().isEmpty() && drawer->list()->itemPositions().first().index == 10);
    QCOMPARE(drawer->list()->itemPositions().first().itemLeadingEdge, 0.0);
    auto *current = drawer->list()->itemWidget(10);
    QCOMPARE(current->objectName(), QStringLiteral("currentUnitRow"));
    // The number comes from the row's place plus one, padded to two digits, so index 0 reads "01"
    // and index 10 reads "11".
    QCOMPARE(TextbookUnitDrawer::rowText(10, unitItem(11)), QStringLiteral("11. Unit 11 Hello"));
    QCOMPARE(TextbookUnitDrawer::rowText(0, unitItem(1)), QStringLiteral("01. Unit 1 Hello"));
    // Choosing the current unit closes the drawer and asks for nothing.
    const int requests = m_fx.server.count(kPagesPath);
    // Choosing the unit already open must not reload it. The short wait after closing gives a late
    // request time to arrive before the counts are compared.
    drawer->choose(10);
    QTRY_VERIFY(!onTop<TextbookUnitDrawer>());
    QTest::qWait(30);
    QCOMPARE(m_fx.server.count(kPagesPath), requests);
}

void TextbookReadingPageTest::drawerChoiceLoadsThatUnit()
{
    auto *view = openPage(2);
    QVERIFY(view);
    QTRY_VERIFY(content(view)->listenTab()->playbackActive());
    // A guarded pointer, which turns null when the tab is deleted. The tab is rebuilt for the new
    // unit, so raw pointers taken before the choice must not be used after it.
    QPointer<TextbookListenTab> oldListen = content(view)->listenTab();
    content(view)->showUnitDrawer();
    TextbookUnitDrawer *drawer = nullptr;
    QTRY_VERIFY((drawer = onTop<TextbookUnitDrawer>()) != nullptr);
    drawer->choose(4);
    // Index 4 is the fifth unit. The test data numbers unit n with id 10 + n and course 100 + n,
    // hence 15 here and 105 in the words request below.
    QTRY_COMPARE(view->controller()->currentBookUnitItem.unitId.value_or(0), qint64(15));
    QTRY_VERIFY(!oldListen);
    QTRY_VERIFY(content(view)->listenTab() && content(view)->listenTab()->loadedUrl());
    QCOMPARE(*content(view)->listenTab()->loadedUrl(), QStringLiteral("/audio/15-0.mp3"));
    QTRY_COMPARE(m_fx.server.last(kWordsPath).json()["courseId"].get<int>(), 105);
}

void TextbookReadingPageTest::unitChoiceSettlesAfterResumeWhileLoading_data()
{
    // Both ways into a new unit go through the same interrupted load: a tap in the drawer, and
    // playback reaching the end of the unit.
    QTest::addColumn<bool>("fromDrawer");
    QTest::newRow("drawer choice") << true;
    QTest::newRow("automatic hand-over") << false;
}

// The learner leaves the window while a unit loads and comes back after the reload-on-resume
// delay: the unit's pages arrive, the loading layer goes and the list takes taps again.
void TextbookReadingPageTest::unitChoiceSettlesAfterResumeWhileLoading()
{
    QFETCH(bool, fromDrawer);
    // Installed before the page opens, so that the load times it notes and the delay checked on
    // resume come from the same clock.
    testsupport::FakeClock clock;
    auto *view = openPage(2);
    QVERIFY(view);
    auto *controller = view->controller();
    // Queued ahead of the choice, so the next request for pages receives this reply and stays open
    // until it is released.
    m_fx.server.enqueue(kPagesPath, FakeReply::envelope(pagesJson(15, 3, 3, true)).held());
    // Makes the first load look old before the new one begins. The clock is moved again during the
    // held load, so age alone would justify a reload on resume.
    clock.advanceMs(core::BaseController::kStaleLoadMs * 3);
    if (fromDrawer)
        controller->selectUnit(unitItem(5));
    else
        controller->moveToNextUnit(false);
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    QVERIFY(controller->isSwitchingUnit());
    // This count already includes the held request. Finding it unchanged at the end proves that
    // the resume did not send a second one while the first was still running.
    const int pageRequests = m_fx.server.count(kPagesPath);
    clock.advanceMs(core::BaseController::kStaleLoadMs * 3);
    core::AppLifecycle::instance().notify(core::AppLifecycleState::paused);
    core::AppLifecycle::instance().notify(core::AppLifecycleState::resumed);
    // The reply arrives only after the app has come back, so the load that began before the
    // interruption is the one that has to finish the switch.
    QVERIFY(m_fx.server.release());

    QTRY_VERIFY(!controller->isSwitchingUnit());
    QCOMPARE(controller->loadState(), core::LoadState::success);
    QVERIFY(!controller->preserveContent());
    QCOMPARE(m_fx.server.count(kPagesPath), pageRequests);
    // Nine sentences, three pages of three, show that the list was filled from the released reply.
    QTRY_VERIFY(content(view) && content(view)->listenTab() && content(view)->listenTab()->sentenceCount() == 9);
    TextbookListenTab *listen = content(view)->listenTab();
    QVERIFY(!content(view)->switchingCover()->isVisible());
    // A tap lands where the learner sees the row, through whatever lies on top of it.
    QWidget *row = nullptr;
    // List items and sentences are numbered separately, so the index is converted first. The row's
    // widget exists only once the list has laid it out, hence the wait.
    QTRY_VERIFY((row = listen->list()->itemWidget(listen->itemIndexForSentence(1))) != nullptr && row->isVisible());
    const QPoint at = row->mapTo(m_fx.window.get(), row->rect().center());
    QWidget *hit = m_fx.window->childAt(at);
    // childAt gives the topmost widget at that point. If a loading layer still covered the list,
    // it would be hit instead of the row or one of its children.
    QVERIFY(hit && (hit == row || row->isAncestorOf(hit)));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(m_fx.window.get(), at));
    QTRY_COMPARE(listen->selectedIndex(), 1);
}

void TextbookReadingPageTest::errorReport()
{
    auto *view = openPage();
    QVERIFY(view);
    // Logged out: the report offers the login instead.
    const int depth = m_fx.navigator->depth();
    view->showErrorReport();
    QTRY_COMPARE(m_fx.navigator->depth(), depth + 1);
    // The extra route must not be the report dialog, since the depth alone cannot tell it from the
    // login prompt.
    QVERIFY(!onTop<core::InputDialogWidget>());
    m_fx.navigator->pop();
    QTRY_COMPARE(m_fx.navigator->depth(), depth);

    QVERIFY(m_fx.logIn());
    view->showSettings();
    TextbookSettingsSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = onTop<TextbookSettingsSheet>()) != nullptr);
    // Reporting from the settings sheet has to close the sheet and put the dialog in its place,
    // not stack one on the other. The check that no sheet is on top follows once the dialog is
    // there.
    sheet->reportError();
    core::InputDialogWidget *dialog = nullptr;
    QTRY_VERIFY((dialog = onTop<core::InputDialogWidget>()) != nullptr);
    QVERIFY(!onTop<TextbookSettingsSheet>());

    // An empty field is refused on the spot: a message appears and no request goes out.
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTRY_COMPARE(m_toasts.last(), core::InputDialogWidget::kEmptyMessage);
    QCOMPARE(m_fx.server.count(kWrongPath), 0);

    // The answer is held so that the state between sending and success can be checked: no success
    // message may appear before the server has replied.
    m_fx.server.enqueue(kWrongPath, FakeReply::envelope(Json(true)).held());
    // Three spaces are not treated as empty. They are sent exactly as typed, which the request
    // body below confirms.
    dialog->textField()->setPlainText(QStringLiteral("   "));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    QVERIFY(!m_toasts.contains(core::InputDialogWidget::kSuccessMessage));
    const auto request = m_fx.server.last(kWrongPath);
    QCOMPARE(request.json()["wrongInfo"].get<std::string>(), std::string("   "));
    QCOMPARE(request.json()["bookId"].get<int>(), 42);
    // The catalogue id is the unit's id, 12 for unit 2, and the book id is the 42 that openPage
    // passes to the route.
    QCOMPARE(request.json()["catalogueId"].get<int>(), 12);
    QVERIFY(!request.hasHeader("sign"));
    QVERIFY(m_fx.server.release());
    QTRY_VERIFY(m_toasts.contains(core::InputDialogWidget::kSuccessMessage));
    QTRY_VERIFY(!onTop<core::InputDialogWidget>());
}

void TextbookReadingPageTest::handOverStartsTheNextUnit()
{
    auto *view = openPage(2);
    QVERIFY(view);
    auto *listen = content(view)->listenTab();
    const QPointer<TextbookListenTab> oldListen(listen);
    QTRY_VERIFY(listen->loadedUrl());
    view->controller()->setPlayMode(media::PlayMode::Sequence);
    QTRY_COMPARE(listen->playMode(), media::PlayMode::Sequence);
    // Selecting the last sentence leaves nothing after it, so in sequence mode its completion must
    // lead out of the unit. With nine sentences its address is /audio/12-8.mp3.
    listen->selectSentence(listen->sentenceCount() - 1);
    const QString last = QStringLiteral("/audio/12-%1.mp3").arg(listen->sentenceCount() - 1);
    QTRY_COMPARE(listen->loadedUrl(), std::optional(last));
    QString player;
    // A completion event needs the player id, which is known only from the call that set the
    // source. The loop runs on after a match, so the latest call for this address counts.
    auto findPlayer = [&]() {
        for (const auto &call : m_audio->calls())
            if (call.method == pp::kSetSource && call.arg(pp::kSource).toString() == last)
                player = call.arg(p::kPlayerId).toString();
        return !player.isEmpty();
    };
    QTRY_VERIFY(findPlayer());
    // Stands for the audio playing to its end. The unit then changes from 12 to 13 without any
    // tap, and the first sentence of 13 is loaded.
    m_audio->sendCompleted(player);
    QTRY_COMPARE(view->controller()->currentBookUnitItem.unitId.value_or(0), qint64(13));
    // The old tab is deleted; the new one may well be built at the same address, so ask whether the
    // old one is gone rather than whether the pointers differ.
    QTRY_VERIFY(!oldListen && content(view)->listenTab()
                && content(view)->listenTab()->loadedUrl() == std::optional(QStringLiteral("/audio/13-0.mp3")));
    QCOMPARE(view->controller()->loadState(), core::LoadState::success);
}

void TextbookReadingPageTest::sleepTimerPausesEveryTab()
{
    QVERIFY(m_fx.logIn());
    auto *view = openPage();
    QVERIFY(view);
    auto *listen = content(view)->listenTab();
    QTRY_VERIFY(listen->playbackActive());
    // Calls the pausing hook directly instead of letting a timer run out. It returns a future,
    // which must settle before the listen tab is checked.
    QVERIFY(waitForSettled(view->controller()->pauseAllTabAudioHook()));
    QVERIFY(!listen->playbackActive());
}

void TextbookReadingPageTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void TextbookReadingPageTest::screenshots()
{
    QFETCH(QSize, size);
    // The practice tab, the words tab and the error report all ask a logged-out learner to log in,
    // so without this their pictures would show the prompt.
    QVERIFY(m_fx.logIn());
    // Replaces the scoring service with a fixed result that is ready at once, so the pictures stay
    // the same from run to run. It also writes a few bytes to the take's path, so that a file is
    // there afterwards.
    TextbookPracticeTab::setScorer([](const QString &file, const QString &, const QString &) {
        QFile take(file);
        take.open(QIODevice::WriteOnly);
        take.write("RIFF");
        VoiceDto score;
        score.score = QStringLiteral("86");
        score.pronAccuracy = QStringLiteral("90");
        score.pronCompletion = QStringLiteral("88");
        score.pronFluency = QStringLiteral("76");
        score.textScoreList = {{QStringLiteral("Good"), 1, 0}, {QStringLiteral("morning,"), 2, 0},
                               {QStringLiteral("Miss"), 1, 0}, {QStringLiteral("White."), 3, 0}};
        return core::Future<VoiceDto>::resolved(score);
    });
    // Long content: a 40-character unit name, a long first sentence, a 20-letter word.
    const QString longUnitName = QStringLiteral("第二单元：我们的学校生活与快乐的校园时光以及老师和同学们之间的难忘友谊故事");
    // Replaces the answers set in init and must come before the page opens. The name is captured
    // by value because the server keeps the handler after this function has returned.
    m_fx.server.setHandler([longUnitName](const testsupport::RecordedRequest &request) {
        if (request.path == kUnitsPath) {
            Json units = unitList(12);
            // Index 1 is unit 2, the one opened below. The route gets the same long name through
            // the unit item, so the header and the drawer agree.
            units["unitList"][1]["unitName"] = longUnitName.toStdString();
            return FakeReply::envelope(units);
        }
        if (request.path == kPagesPath) {
            const int unitId = request.queryValue(QStringLiteral("unitId")).toInt();
            Json pages = pagesJson(unitId, 3, 3, true);
            // A section name longer than a portrait line.
            pages[0]["pageName"] = "Let's talk about internationalization in our school's reading corner";
            // Put in front of the generated sentences, so it is the one that starts by itself. Its
            // id ends in 99 to stay apart from theirs.
            pages[0]["sentenceList"].insert(pages[0]["sentenceList"].begin(),
                                            sentenceJson(unitId * 100 + 99,
                                                         "Internationalization makes our school's reading corner a "
                                                         "wonderful place for everyone who visits it.",
                                                         "国际化让我们学校的阅读角成为每一位来访者都喜爱的好地方。",
                                                         "/audio/long.mp3", true));
            return FakeReply::envelope(pages);
        }
        if (request.path == kWordsPath) {
            Json words = wordsPage(request.json()["startWordsId"].get<int>(), 8, 8);
            words["bookCourseWordsListDtoList"][0]["wordName"] = "internationalization";
            words["bookCourseWordsListDtoList"][0]["wordTranslateList"] =
                Json::array({"n. 国际化；国际化进程", "使国际化的各种标准与本地化适配"});
            return FakeReply::envelope(words);
        }
        return FakeReply::envelope(Json(true));
    });
    auto unit = unitItem(2);
    unit.unitName = longUnitName;
    auto *view = openPage(unit, size);
    QVERIFY(view);
    auto *listen = content(view)->listenTab();
    QTRY_VERIFY(listen->loadedUrl());
    // Listening to the first sentence, its first word being spoken: the host has been given the
    // audio (the player it reports for is known only then) and the tab has heard it playing.
    const auto longAudioPlayer = [this]() {
        for (const auto &call : m_audio->calls())
            if (call.method == pp::kSetSource && call.arg(pp::kSource).toString() == QStringLiteral("/audio/long.mp3"))
                return call.arg(p::kPlayerId).toString();
        return QString();
    };
    QTRY_VERIFY(!longAudioPlayer().isEmpty());
    // The fake host does not report playing by itself, so the state is sent by hand for the player
    // found above.
    m_audio->sendState(longAudioPlayer(), QStringLiteral("playing"));
    QVERIFY(testsupport::waitUntilSteady([listen]() { return listen->playerPlaying(); }));
    QVERIFY(!snap(QStringLiteral("listen"), size).isEmpty());
    // Paused so that no spoken word is boxed in the legend picture.
    listen->pausePlayback();
    listen->toggleSyntax();
    QTRY_VERIFY(listen->syntaxDisplay());
    QTest::qWait(30);
    QVERIFY(!snap(QStringLiteral("listen_legend"), size).isEmpty());

    view->switchTopTab(1);
    QTRY_COMPARE(view->controller()->tabIndex(), 1);
    auto *practice = content(view)->practiceTab();
    // Both taps on the same row are awaited one after the other, and the score is expected only
    // after the second.
    QVERIFY(waitForSettled(practice->tapRecord(0)));
    QVERIFY(waitForSettled(practice->tapRecord(0)));
    QTRY_VERIFY(practice->scoreOf(0));
    QTest::qWait(30);
    QVERIFY(!snap(QStringLiteral("follow"), size).isEmpty());

    view->switchTopTab(2);
    QTRY_COMPARE(view->controller()->tabIndex(), 2);
    // The words come from a request of their own, so all eight must have arrived before a row is
    // tapped.
    QTRY_COMPARE(int(content(view)->wordsTab()->pager()->words().size()), 8);
    content(view)->wordsTab()->tapRow(1);
    QTest::qWait(30);
    QVERIFY(!snap(QStringLiteral("words"), size).isEmpty());

    view->switchTopTab(0);
    QTRY_COMPARE(view->controller()->tabIndex(), 0);
    content(view)->showUnitDrawer();
    QTRY_VERIFY(onTop<TextbookUnitDrawer>());
    QTest::qWait(50);
    QVERIFY(!snap(QStringLiteral("drawer"), size).isEmpty());
    // The drawer must be gone before the next sheet opens, because the search looks only at the
    // topmost route.
    m_fx.navigator->pop();
    QTRY_VERIFY(!onTop<TextbookUnitDrawer>());

    view->showSettings();
    QTRY_VERIFY(onTop<TextbookSettingsSheet>());
    QTest::qWait(30);
    QVERIFY(!snap(QStringLiteral("settings_sheet"), size).isEmpty());
    // No wait is needed here: the next one looks for a different widget type, which the closing
    // sheet cannot satisfy.
    m_fx.navigator->pop();
    listen->openPlayModeSheet();
    QTRY_VERIFY(onTop<TextbookPlayModeStrip>());
    QTest::qWait(30);
    QVERIFY(!snap(QStringLiteral("play_mode_sheet"), size).isEmpty());
    m_fx.navigator->pop();
    listen->openSpeedSheet();
    QTRY_VERIFY(onTop<TextbookSpeedPicker>());
    QTest::qWait(30);
    QVERIFY(!snap(QStringLiteral("speed_sheet"), size).isEmpty());
    m_fx.navigator->pop();

    view->showErrorReport();
    QTRY_VERIFY(onTop<core::InputDialogWidget>());
    QTest::qWait(30);
    QVERIFY(!snap(QStringLiteral("error_report"), size).isEmpty());
}

QTEST_MAIN(TextbookReadingPageTest)
#include "tst_textbook_reading_page.moc"
