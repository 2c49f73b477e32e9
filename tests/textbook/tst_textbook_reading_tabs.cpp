// The three tabs of the unit reading page on their own: the listen tab driven by a fake
// audio host, the follow-read tab with a fake recorder and scorer, the words tab against the
// loopback fake server.

#include "TextbookReadingTestSupport.h"

#include "FakeAudioHost.h"
#include "FakeAnimationClock.h"
#include "LayoutCheck.h"
#include "ListPull.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/audio/DefaultVoiceUtils.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/PermissionManager.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookListenTab.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookPracticeTab.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookReadingSheets.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookWordsTab.h"
#include "page/word/word_detail/bean/WordDetailParam.h"
#include "widget/PositionedList.h"
#include "widget/list_row/MeasuredRowList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

using namespace textbooktest;
using namespace textbook;
using media::PlayMode;
namespace pp = media::protocol::player;
namespace p = media::protocol;

// QVariant has to know PlayMode before the data tables can hold it: addColumn, newRow and QFETCH
// all pass the value through QVariant. The macro belongs at global scope, ahead of the first such
// use.
Q_DECLARE_METATYPE(PlayMode)

namespace {

// The rows named `name` that `root` shows, top to bottom (rows on their way out are hidden).
using testsupport::shownRows;

// The ground a row is painted on, inside its border and beside its contents.
QColor groundOf(QWidget *row)
{
    // The sample point is four pixels in from the left, halfway down. grab() paints the row into a
    // pixmap, so the colour does not depend on what else is on the screen.
    return row->grab().toImage().pixelColor(4, row->height() / 2);
}

// How many dark pixels the row paints where its part `name` lies (a covered text paints none).
int darkPixelsOf(QWidget *row, const QString &name)
{
    auto *part = row->findChild<QWidget *>(name);
    // A missing part gives -1 and not 0, so a test that expects a covered text to paint nothing
    // still fails when the part is not there at all.
    if (!part)
        return -1;
    // The part may lie several levels below the row, so its corner is mapped to the row's
    // coordinates. Grabbing the row rather than the part also takes in whatever the row paints
    // around or over it.
    const QImage image = row->grab(QRect(part->mapTo(row, QPoint()), part->size())).toImage();
    int dark = 0;
    // Lightness runs from 0 to 255 and counts as dark below 130. The selected ground #E5F2FF has
    // (255 + 229) / 2 = 242, so a blue row adds nothing to the count, just as a white one does.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).lightness() < 130 ? 1 : 0;
    return dark;
}

bool showsPlayingMarker(QWidget *row)
{
    // isVisibleTo asks whether the marker would show if the row did, so a marker that exists but
    // is hidden counts as absent, whatever the state of the window around the row.
    auto *marker = row->findChild<QWidget *>(QStringLiteral("playingPicture"));
    return marker && marker->isVisibleTo(row);
}

// A click on the row's right end, where none of its parts lies.
void clickRow(QWidget *row)
{
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 3, row->height() / 3));
}

std::vector<TextbookLessonSection> sectionsOf(const Json &pages)
{
    // The JSON passes through the model's own parser and then lessonSections, so the tabs get
    // sections made from parsed data, not ones put together by hand.
    return lessonSections(model::textbook_unit_data::TextbookUnitPageData::listFromJson(pages));
}

// Sentences "x" with audio, "-" without, one page.
Json patternPages(const QString &pattern)
{
    // Id and audio path both follow the position: "x-x" gives 900 with /audio/s0.mp3, 901 with an
    // empty path and 902 with /audio/s2.mp3. The tests rely on this to tell from a URL which
    // sentence was loaded.
    Json sentences = Json::array();
    for (int i = 0; i < pattern.size(); ++i)
        sentences.push_back(sentenceJson(900 + i, "Sentence number " + std::to_string(i), "第" + std::to_string(i) + "句",
                                         pattern[i] == QLatin1Char('x') ? "/audio/s" + std::to_string(i) + ".mp3" : ""));
    return Json::array({Json{{"pageName", "Part A"}, {"sentenceList", sentences}}});
}

} // namespace

// Qt Test runs the private slots as tests: initTestCase once, init and cleanup around each test
// and each data row. A slot ending in _data fills the table for the test of the same name. Tests
// act on a tab directly, play the part of the player, recorder or server through the fakes, and
// then poll, because most results arrive through the event loop.
class TextbookReadingTabsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void endOfSentence_data();
    void endOfSentence();
    void randomInOneUnitBookNeverRepeats();
    void resumeNearTheEndRestarts_data();
    void resumeNearTheEndRestarts();
    void silentSentence();
    void pauseBeforePlayerReadyCancelsFirstStart();
    void draggingStopsFollowingUntilNextSentence();
    void speedAndModeFromThePage();

    void settingsSheet();
    void playModeDragReportsEachModeOnce();
    void speedPicker();
    void sheetsTurnedWhileOpenKeepTheirChoices_data();
    void sheetsTurnedWhileOpenKeepTheirChoices();

    void recordStates();
    void pausesInEachRecordState();
    void autoReplay_data();
    void autoReplay();
    void takesAreNamedPerLearnerUnitAndSentence();
    void failedScoreShowsNoBadge();
    void microphoneRefused();
    void practiceCardsStayUnlessTheChangeTouchesThem();

    void cursorPaging_data();
    void cursorPaging();
    void failedPageIsAskedAgainWithSameCursor();
    void loadMoreDuringHeldPageSendsNothing();
    void marksChangeOnlyAfterSuccess();
    void playingMarkerMovesWhileTheWordPlays();
    void studyStartsAtTappedOrFirstWord();
    void rowsStayThroughTapsModesPlaybackAndPages();
    void aLongListBuildsOnlyTheRowsNearTheView();

private:
    // The three builders show their tab through the fixture and return nullptr if that fails, so
    // callers check the pointer before using it. An active listen tab starts playing by itself;
    // without a handOver the unit's end is answered with a refusal.
    TextbookListenTab *listenTab(const Json &pages, bool active = false,
                                 std::function<core::Future<bool>(PlayMode)> handOver = {});
    TextbookPracticeTab *practiceTab(const Json &pages, bool autoReplay = true, qint64 unitId = 12);
    TextbookWordsTab *wordsTab();
    // Returns the id of the player that was given this source last, or an empty string while no
    // player has it, which lets callers poll for a load.
    QString playerWithSource(const QString &source) const;

    Fixture m_fx;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_audio;
    std::unique_ptr<testsupport::FakeRecorderHost> m_recorder;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects the text of each toast, oldest first. init empties it, so a test sees only its own,
    // but calling last() is valid only once a toast has come.
    QStringList m_toasts;
    int m_handOvers = 0;
};

void TextbookReadingTabsTest::initTestCase()
{
    QVERIFY(m_fx.initTestCase());
    // Connected here and not in init, because the connection lasts as long as the test object;
    // connecting before each test would record every toast several times.
    connect(&core::Toast::instance(), &core::Toast::shown, this, [this](const QString &m) { m_toasts << m; });
}

void TextbookReadingTabsTest::init()
{
    QVERIFY(m_fx.init());
    // The tests start logged in: the names of the takes depend on the learner, and adding a word
    // while logged out leads to the login instead of a request.
    QVERIFY(m_fx.logIn());
    // New fakes for each test, so that recorded calls, held answers and counts from one test do
    // not reach the next.
    m_audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
    m_recorder = std::make_unique<testsupport::FakeRecorderHost>();
    m_dir = std::make_unique<QTemporaryDir>();
    // Points the media folders into a temporary directory, so files written there disappear with
    // m_dir and one run cannot find the takes of another.
    media::MediaDirectories::overrideForTesting(m_dir->filePath(QStringLiteral("docs")), m_dir->filePath(QStringLiteral("cache")));
    // The microphone is granted at once. microphoneRefused replaces this probe with one that says
    // no.
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
    // Stands in for the scoring: it writes a few bytes to the take's path, so that a file is there
    // afterwards, and answers with an already resolved score of 85 whatever was recorded. Tests of
    // failing scores set their own scorer.
    TextbookPracticeTab::setScorer([](const QString &file, const QString &, const QString &) {
        QFile take(file);
        take.open(QIODevice::WriteOnly);
        take.write("RIFF");
        VoiceDto score;
        score.score = QStringLiteral("85");
        score.pronAccuracy = QStringLiteral("90");
        score.pronCompletion = QStringLiteral("88");
        score.pronFluency = QStringLiteral("76");
        // The three pieces are the words of "Sentence number 0", the first text patternPages
        // makes. They come back unchanged for the other sentences too.
        score.textScoreList = {{QStringLiteral("Sentence"), 1, 0}, {QStringLiteral("number"), 2, 0}, {QStringLiteral("0"), 3, 0}};
        return core::Future<VoiceDto>::resolved(score);
    });
    // Emptied after the login and the rest of the set-up, so that a toast raised on the way is not
    // counted as the test's.
    m_toasts.clear();
    m_handOvers = 0;
}

void TextbookReadingTabsTest::cleanup()
{
    // The fixture is cleaned up first, while the fake hosts, the scorer and the probe still exist,
    // so whatever it takes down can still call them. The fakes go after it.
    m_fx.cleanup();
    // Scorer, study opener and probe are static and would outlive the test; an empty function
    // takes out what a test put in.
    TextbookPracticeTab::setScorer({});
    TextbookWordsTab::setStudyOpener({});
    core::PermissionManager::setProbe({});
    m_recorder.reset();
    m_audio.reset();
    m_dir.reset();
}

// Reports failure through the returned pointer because QVERIFY leaves the function with a bare
// return, which does not compile in a function that has a result.
TextbookListenTab *TextbookReadingTabsTest::listenTab(const Json &pages, bool active,
                                                      std::function<core::Future<bool>(PlayMode)> handOver)
{
    TextbookListenConfig config;
    config.title = QStringLiteral("Unit 2 Hello");
    config.sections = sectionsOf(pages);
    config.isActiveTab = active;
    config.onUnitPlaybackCompleted = handOver ? handOver : [this](PlayMode) {
        ++m_handOvers;
        return core::Future<bool>::resolved(false);
    };
    auto *tab = new TextbookListenTab(std::move(config));
    if (!m_fx.show(tab))
        return nullptr;
    return tab;
}

TextbookPracticeTab *TextbookReadingTabsTest::practiceTab(const Json &pages, bool autoReplay, qint64 unitId)
{
    auto *tab = new TextbookPracticeTab({sectionsOf(pages), autoReplay, 1.0, unitId});
    if (!m_fx.show(tab))
        return nullptr;
    return tab;
}

TextbookWordsTab *TextbookReadingTabsTest::wordsTab()
{
    // 42 is the book and 102 the course; the study test finds both again in the parameters the tab
    // hands over.
    auto *tab = new TextbookWordsTab(42, 102, QStringLiteral("Unit 2 Hello"));
    if (!m_fx.show(tab))
        return nullptr;
    return tab;
}

QString TextbookReadingTabsTest::playerWithSource(const QString &source) const
{
    // Searches from the newest call back, because the same audio may have been set more than once,
    // by different players, and only the latest one is the player a test wants to drive.
    for (auto it = m_audio->calls().crbegin(); it != m_audio->calls().crend(); ++it)
        if (it->method == pp::kSetSource && it->arg(pp::kSource).toString() == source)
            return it->arg(p::kPlayerId).toString();
    return {};
}

// --- listen ------------------------------------------------------------------------------------

void TextbookReadingTabsTest::endOfSentence_data()
{
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("handOverAnswer"); // -1: not asked
    // The last two columns are the expected result: the sentence selected after the sound has
    // ended, and whether playback is still active then.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("active");
    // From 0 in "x-x" the next sentence has no audio, so the selection goes on to 2.
    QTest::newRow("single cycle skips the silent one") << PlayMode::SingleCycle << "x-x" << 0 << -1 << 2 << true;
    // From 2, the last of "-xx", the search starts again at the front, passes over the silent 0
    // and stops at 1.
    QTest::newRow("single cycle wraps") << PlayMode::SingleCycle << "-xx" << 2 << -1 << 1 << true;
    QTest::newRow("sequence goes on") << PlayMode::Sequence << "xx" << 0 << -1 << 1 << true;
    // An accepted hand-over leaves the selection on the last sentence and playback active, since
    // the receiver has taken over what comes next.
    QTest::newRow("sequence hand-over taken") << PlayMode::Sequence << "xx" << 1 << 1 << 1 << true;
    // A refusal in sequence mode ends playback on the last sentence. Random mode, two rows below,
    // goes on inside the unit after the same refusal.
    QTest::newRow("sequence hand-over refused stops") << PlayMode::Sequence << "xx" << 1 << 0 << 1 << false;
    QTest::newRow("random hand-over taken") << PlayMode::Random << "xx" << 1 << 1 << 1 << true;
    QTest::newRow("random hand-over refused picks another") << PlayMode::Random << "xx" << 1 << 0 << 0 << true;
    QTest::newRow("sentence cycle repeats") << PlayMode::SentenceCycle << "xx" << 0 << -1 << 0 << true;
}

void TextbookReadingTabsTest::endOfSentence()
{
    QFETCH(PlayMode, mode);
    QFETCH(QString, pattern);
    QFETCH(int, start);
    QFETCH(int, handOverAnswer);
    QFETCH(int, selected);
    QFETCH(bool, active);
    QList<PlayMode> asked;
    auto *tab = listenTab(patternPages(pattern), false, [&](PlayMode m) {
        asked << m;
        return core::Future<bool>::resolved(handOverAnswer == 1);
    });
    QVERIFY(tab);
    // This config carries no sections, while the checks below still select the sentences the tab
    // was built with, so setConfig is expected to leave those in place.
    TextbookListenConfig config;
    config.title = QStringLiteral("Unit 2 Hello");
    config.playMode = mode;
    config.onUnitPlaybackCompleted = [&](PlayMode m) {
        asked << m;
        return core::Future<bool>::resolved(handOverAnswer == 1);
    };
    tab->setConfig(config);
    QCOMPARE(tab->playMode(), mode);
    // The random pick becomes the highest index allowed, which makes the random rows repeatable.
    tab->setRandomIndex([](int bound) { return bound - 1; });
    tab->selectSentence(start);
    const QString url = QStringLiteral("/audio/s%1.mp3").arg(start);
    // Loading runs through the event loop, so the end of the sound may only be sent once a player
    // has received this sentence's source; before that there is no id to send it for.
    QTRY_VERIFY(!playerWithSource(url).isEmpty());
    const int seeksBefore = m_audio->count(pp::kSeek);
    m_audio->sendCompleted(playerWithSource(url));
    QTRY_COMPARE(tab->selectedIndex(), selected);
    // In rows that expect the selection to stay, such as the hand-over taken at 1, the check above
    // passes at once. The pause gives a late, wrong change time to appear before the selection is
    // compared again.
    QTest::qWait(20);
    QCOMPARE(tab->selectedIndex(), selected);
    QCOMPARE(tab->playbackActive(), active);
    // -1 means the unit's end must not be asked about at all; 0 and 1 are both answers to exactly
    // one question.
    QCOMPARE(asked.size(), handOverAnswer < 0 ? 0 : 1);
    if (!asked.isEmpty())
        QCOMPARE(asked.first(), mode);
    if (mode == PlayMode::SentenceCycle) // the same audio again: from its start
        QTRY_VERIFY(m_audio->count(pp::kSeek) > seeksBefore);
}

void TextbookReadingTabsTest::randomInOneUnitBookNeverRepeats()
{
    auto *tab = listenTab(patternPages(QStringLiteral("x-x")));
    QVERIFY(tab);
    TextbookListenConfig config;
    config.title = QStringLiteral("Unit 2 Hello");
    config.playMode = PlayMode::Random;
    config.onUnitPlaybackCompleted = [](PlayMode) { return core::Future<bool>::resolved(false); };
    tab->setConfig(config);
    // In "x-x" only 0 and 2 can play, so from 2 the one other choice is 0. The rounds feed
    // different random numbers: if the current sentence were among the candidates, the bound would
    // be 2, the pick would alternate, and one of the rounds would land on 2 again.
    for (int round = 0; round < 4; ++round) {
        tab->setRandomIndex([round](int bound) { return round % bound; });
        tab->selectSentence(2);
        // Waits until sentence 2 is really loaded, so that the completion sent next belongs to it
        // and not to sentence 0 from the round before.
        QTRY_COMPARE(tab->loadedUrl(), std::optional(QStringLiteral("/audio/s2.mp3")));
        m_audio->sendCompleted(m_audio->lastPlayerId());
        QTRY_COMPARE(tab->selectedIndex(), 0);
        QVERIFY(tab->playbackActive());
    }
}

void TextbookReadingTabsTest::resumeNearTheEndRestarts_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("seeks");
    // The limit is inclusive: at 2900 of 3000 exactly 100 ms are left and playing starts over,
    // while at 2899 there are 101 ms left and it goes on from where it was.
    QTest::newRow("within 100 ms") << 3000 << 2900 << true;
    QTest::newRow("past the end") << 3000 << 3200 << true;
    QTest::newRow("earlier") << 3000 << 2899 << false;
    // Without a duration there is no telling how near the end is, so 2950 resumes as it stands.
    QTest::newRow("duration unknown") << 0 << 2950 << false;
}

void TextbookReadingTabsTest::resumeNearTheEndRestarts()
{
    QFETCH(int, duration);
    QFETCH(int, position);
    QFETCH(bool, seeks);
    auto *tab = listenTab(patternPages(QStringLiteral("xx")));
    QVERIFY(tab);
    tab->selectSentence(0);
    QTRY_VERIFY(!playerWithSource(QStringLiteral("/audio/s0.mp3")).isEmpty());
    const QString id = m_audio->lastPlayerId();
    // A duration of 0 stands for a player that has not reported one, so nothing is sent.
    if (duration > 0)
        m_audio->sendDuration(id, duration);
    m_audio->sendPosition(id, position);
    QTest::qWait(20);
    tab->togglePlayback(); // pause
    QVERIFY(!tab->playbackActive());
    // Counted after the pause, so that only calls made by the second toggle make a difference.
    const int seeksBefore = m_audio->count(pp::kSeek, id);
    const int playsBefore = m_audio->count(pp::kPlay, id);
    tab->togglePlayback();
    QVERIFY(tab->playbackActive());
    // The play call is awaited before the seeks are compared. In the rows that expect no seek,
    // comparing at once would pass before the player had been asked anything.
    QTRY_VERIFY(m_audio->count(pp::kPlay, id) > playsBefore);
    QCOMPARE(m_audio->count(pp::kSeek, id) > seeksBefore, seeks);
    if (seeks)
        QCOMPARE(m_audio->last(pp::kSeek).arg(pp::kPositionMs).toInt(), 0);
}

void TextbookReadingTabsTest::silentSentence()
{
    auto *tab = listenTab(patternPages(QStringLiteral("x-")));
    QVERIFY(tab);
    // A sentence with sound is playing first, so the checks below also show that choosing a silent
    // one ends the playback and does not leave the old sound running.
    tab->selectSentence(0);
    QTRY_VERIFY(tab->loadedUrl());
    tab->selectSentence(1);
    QCOMPARE(tab->selectedIndex(), 1);
    QVERIFY(!tab->playbackActive());
    QCOMPARE(m_toasts.last(), kNoAudioText);
    // Cleared so that the comparison below proves exactly one new toast from the toggle.
    m_toasts.clear();
    tab->togglePlayback();
    QVERIFY(!tab->playbackActive());
    QCOMPARE(m_toasts, QStringList{kNoAudioText});
}

void TextbookReadingTabsTest::pauseBeforePlayerReadyCancelsFirstStart()
{
    // Must come before the tab is built: an active tab asks for its player by itself, and the held
    // answer keeps that start waiting.
    m_audio->hold(pp::kCreate);
    auto *tab = listenTab(patternPages(QStringLiteral("xx")), true);
    QVERIFY(tab);
    QTest::qWait(20); // the first frame has passed: the start waits for the player
    auto paused = tab->pausePlayback();
    QVERIFY(m_audio->release(pp::kCreate));
    m_audio->answer(pp::kCreate, QVariant());
    QVERIFY(waitForSettled(paused));
    // Time for a start that had wrongly survived the pause to show itself; an empty source list
    // then means that no sentence was loaded.
    QTest::qWait(50);
    QVERIFY(!tab->playbackActive());
    QVERIFY(m_audio->sources().isEmpty());
    // Without the pause, a new instance starts its first playable sentence by itself.
    auto *fresh = listenTab(patternPages(QStringLiteral("-x")), true);
    QVERIFY(fresh);
    QTRY_COMPARE(fresh->loadedUrl(), std::optional(QStringLiteral("/audio/s1.mp3")));
    // In "-x" the first sentence is silent, so the automatic start picks index 1.
    QCOMPARE(fresh->selectedIndex(), 1);
}

void TextbookReadingTabsTest::draggingStopsFollowingUntilNextSentence()
{
    // The unit has to be long enough to scroll and to hold sentence 15, which must lie outside the
    // first view for the last check to mean anything.
    auto *tab = listenTab(pagesJson(12, 3, 6));
    QVERIFY(tab);
    tab->selectSentence(0);
    QTRY_VERIFY(tab->loadedUrl());
    QWidget *viewport = tab->list()->viewport();
    // An angle delta of -120 is one notch of a common mouse wheel, turned towards the user. The
    // event goes to the viewport, which is where a scroll area receives its wheel events.
    QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    QVERIFY(tab->draggedWhilePlaying());
    // Following stays off: selecting the far sentence again by position reports does nothing...
    const int scroll = tab->list()->verticalScrollBar()->value();
    // A position report is what would normally accompany playing; the scroll value noted before it
    // must still be the same afterwards.
    m_audio->sendPosition(m_audio->lastPlayerId(), 100);
    QTest::qWait(50);
    QCOMPARE(tab->list()->verticalScrollBar()->value(), scroll);
    // ... until the next sentence begins.
    tab->selectSentence(15);
    QVERIFY(!tab->draggedWhilePlaying());
    // The list counts its own items, which need not match the sentence numbers, hence the mapping
    // from sentence to item. The scrolling may take a moment, so the check polls.
    QTRY_VERIFY(tab->list()->isFullyVisible(tab->itemIndexForSentence(15)));
}

void TextbookReadingTabsTest::speedAndModeFromThePage()
{
    auto *tab = listenTab(patternPages(QStringLiteral("xx")));
    QVERIFY(tab);
    // The speed is chosen while the sentence is still loading (the player has not answered
    // "stop" yet): the load's own starting rate must not win.
    m_audio->hold(pp::kStop);
    tab->selectSentence(0);
    QTRY_VERIFY(tab->loadedUrl());
    TextbookListenConfig config;
    config.speed = 1.5;
    config.playMode = PlayMode::Sequence;
    tab->setConfig(config);
    QCOMPARE(tab->speed(), 1.5);
    QCOMPARE(tab->playMode(), PlayMode::Sequence);
    // Waits until "stop" has been asked, because only then is there a held answer to release.
    QTRY_VERIFY(m_audio->count(pp::kStop) > 0);
    QVERIFY(m_audio->release(pp::kStop));
    // The play call shows that the load is through. Looking at the last rate only after it would
    // catch a load that had set its own rate over the chosen 1.5.
    QTRY_VERIFY(m_audio->count(pp::kPlay) > 0);
    QTRY_COMPARE(m_audio->last(pp::kSetRate).arg(pp::kRate).toDouble(), 1.5);
}

// --- sheets ------------------------------------------------------------------------------------

void TextbookReadingTabsTest::settingsSheet()
{
    QList<TextbookReadingSettings> changes;
    int reports = 0;
    auto *sheet = new TextbookSettingsSheet(TextbookReadingSettings(), [&](const TextbookReadingSettings &s) { changes << s; },
                                            [&]() { ++reports; });
    QVERIFY(m_fx.show(sheet));
    // The default settings mark the standard text size and no shutdown time, so a single option is
    // expected.
    QCOMPARE(sheet->markedOptions(), QStringList{QStringLiteral("标准")});
    sheet->chooseShutdown(0.5);
    QCOMPARE(sheet->markedOptions(), (QStringList{QStringLiteral("标准"), QStringLiteral("0.5h")}));
    sheet->chooseShutdown(1.0);
    sheet->chooseTextScale(1.0); // already marked: still reported
    sheet->toggleAutoReplay();
    // Four calls, four reports, each with the full settings and not just the changed value. The
    // third equals the second, as it chooses the size already in use.
    QCOMPARE(changes.size(), 4);
    QCOMPARE(changes[0].shutdownHours, 0.5);
    QCOMPARE(changes[1].shutdownHours, 1.0);
    QCOMPARE(changes[2], changes[1]);
    // All earlier choices are still in the last report: auto replay off, size 1.0 and one hour.
    QCOMPARE(changes[3], (TextbookReadingSettings{false, 1.0, 1.0}));
    // The shutdown times exclude each other: 1h has taken the mark from 0.5h.
    QCOMPARE(sheet->markedOptions(), (QStringList{QStringLiteral("标准"), QStringLiteral("1h")}));
    sheet->reportError();
    QCOMPARE(reports, 1);
    // A stored size no option has marks nothing.
    auto *odd = new TextbookSettingsSheet(TextbookReadingSettings{true, 3.0, 0.0}, {}, {});
    QVERIFY(m_fx.show(odd));
    QVERIFY(odd->markedOptions().isEmpty());
}

void TextbookReadingTabsTest::playModeDragReportsEachModeOnce()
{
    QList<PlayMode> reported;
    auto *strip = new TextbookPlayModeStrip(PlayMode::SingleCycle, [&](PlayMode m) { reported << m; });
    auto *holder = new QWidget;
    // Inside a holder the strip keeps its size of 400 by 80, so the pointer positions below have a
    // known place on it.
    strip->setParent(holder);
    strip->setGeometry(0, 0, 400, 80);
    QVERIFY(m_fx.show(holder));
    // The press lands on the mode already chosen, SingleCycle, which is therefore missing from the
    // expected reports.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(1, 40));
    // Steps of 7 from 1 to 400 make 58 moves over four modes, so many in a row fall on the same
    // one and must not be reported again. The last, at 400, lies just past the right edge and must
    // not add a report either.
    for (int x = 1; x <= 400; x += 7) {
        // In a move no button changes, hence NoButton first; the LeftButton after it says the
        // button is still held, which is what makes the move a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 40), strip->mapToGlobal(QPointF(x, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &move);
    }
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(399, 40));
    QCOMPARE(reported, (QList<PlayMode>{PlayMode::Sequence, PlayMode::Random, PlayMode::SentenceCycle}));
    reported.clear();
    // The drag ended on SentenceCycle, so a click at the left edge is a real change and is
    // reported.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(0, 40));
    QCOMPARE(reported, QList<PlayMode>{PlayMode::SingleCycle});
}

void TextbookReadingTabsTest::speedPicker()
{
    QList<double> chosen;
    auto *picker = new TextbookSpeedPicker(1.0, [&](double rate) { chosen << rate; });
    QVERIFY(m_fx.show(picker));
    QCOMPARE(picker->selectedIndex(), 2);
    // Index 2 is the rate already set, 1.0, and choosing it again reports nothing. The settings
    // sheet differs here: it reports repeated choices too.
    picker->choose(2);
    QVERIFY(chosen.isEmpty());
    // Noted before the change, so that the later check proves the track was painted again for it.
    // Painting happens through the event loop, hence the polling.
    const int paints = picker->trackPaintCount();
    picker->pointAt(0);
    QCOMPARE(chosen, QList<double>{0.5});
    QTRY_VERIFY(picker->trackPaintCount() > paints);
    picker->choose(4);
    QCOMPARE(chosen, (QList<double>{0.5, 1.5}));
    // 0.65 is no rate on the track, yet an index is still selected: 0, the place of 0.5. The
    // picker is not shown, so the selection has to be ready after construction.
    const TextbookSpeedPicker between(0.65, {});
    QCOMPARE(between.selectedIndex(), 0);
}

void TextbookReadingTabsTest::sheetsTurnedWhileOpenKeepTheirChoices_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("settings") << "settings";
    QTest::newRow("speed") << "speed";
    QTest::newRow("play mode") << "play mode";
}

// A sheet opened on a tablet, used, then turned to a phone as the settings turn the window:
// it lays itself out at the phone's sizes in place and shows the choice just made.
void TextbookReadingTabsTest::sheetsTurnedWhileOpenKeepTheirChoices()
{
    QFETCH(QString, sheet);
    auto *page = new QWidget;
    QVERIFY(m_fx.show(page, QSize(1280, 800)));
    TextbookReadingSettings settings;
    QList<double> rates;
    if (sheet == QStringLiteral("settings"))
        TextbookReadingSheets::showSettings(page, settings, [&](const TextbookReadingSettings &next) { settings = next; }, {});
    else if (sheet == QStringLiteral("speed"))
        TextbookReadingSheets::showSpeed(page, [&](double rate) { rates << rate; }, 1.0);
    else
        TextbookReadingSheets::showPlayMode(page, PlayMode::Sequence, {});
    QWidget *panel = nullptr;
    // The search starts at the window because the sheet need not be a child of the page that
    // opened it. It polls until the panel exists and is visible.
    QTRY_VERIFY((panel = m_fx.window->findChild<QWidget *>(QStringLiteral("textbookFixedSheetPanel"))) && panel->isVisible());
    // Gives the sheet time to come to rest, so the tap and the layout check meet it in its final
    // place.
    QTest::qWait(400);
    if (sheet == QStringLiteral("settings")) {
        tap(panel->findChild<QWidget *>(QStringLiteral("option_1h")));
        QCOMPARE(settings.shutdownHours, 1.0);
    } else if (sheet == QStringLiteral("speed")) {
        tap(panel->findChildren<QLabel *>(QStringLiteral("rateLabel")).first());
        QCOMPARE(rates, QList<double>{0.5});
    }
    {
        // Checks the layout of the whole window, with the sheet open, at the tablet's size; the
        // same check follows at the phone's. The problems found become the failure message, one to
        // a line.
        const QStringList faults = testsupport::layoutProblems(m_fx.window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    const QSize phone(390, 844);
    // The new measures are set before the window is resized, so that the layout the resize
    // triggers already works with the phone's values.
    core::ScreenAdaptation::instance().configure(QSizeF(phone), QSizeF(375, 812));
    m_fx.window->resize(phone);
    m_fx.navigator->resize(phone);
    QTest::qWait(60);
    // The panel found on the tablet is still the one in use, so the turn must not close the sheet
    // or replace its panel.
    QVERIFY(panel->isVisible());
    if (sheet == QStringLiteral("settings"))
        QCOMPARE(panel->findChild<TextbookSettingsSheet *>()->markedOptions(), (QStringList{QStringLiteral("标准"), QStringLiteral("1h")}));
    else if (sheet == QStringLiteral("speed"))
        QCOMPARE(panel->findChild<TextbookSpeedPicker *>()->selectedIndex(), 0);
    {
        const QStringList faults = testsupport::layoutProblems(m_fx.window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

// --- follow-read -------------------------------------------------------------------------------

void TextbookReadingTabsTest::recordStates()
{
    // Auto replay is off, so the player takes no part in the states checked here.
    auto *tab = practiceTab(patternPages(QStringLiteral("xxx")), false);
    QVERIFY(tab);
    using State = TextbookPracticeTab::RecordState;
    QCOMPARE(tab->recordState(), State::idle);
    // With the answer to "start" held back, the short starting state lasts long enough to be
    // looked at.
    m_recorder->hold(QStringLiteral("start"));
    auto started = tab->tapRecord(1);
    QCOMPARE(tab->selectedIndex(), 1);
    QTRY_COMPARE(m_recorder->count(QStringLiteral("start")), 1);
    QCOMPARE(tab->recordState(), State::starting);
    // While a take starts or runs, the card taps, the standard voice and the own take do nothing.
    tab->tapRecord(1);
    tab->playStandard(2);
    QCOMPARE(tab->selectedIndex(), 1);
    m_recorder->release(QStringLiteral("start"));
    QVERIFY(waitForSettled(started));
    QCOMPARE(tab->recordState(), State::recording);
    // The second tap on the same sentence ends the take. The take is there as soon as this
    // settles; the score is polled for, since it comes by a separate step.
    QVERIFY(waitForSettled(tab->tapRecord(1)));
    QCOMPARE(tab->recordState(), State::idle);
    QVERIFY(tab->recordingOf(1));
    QTRY_VERIFY(tab->scoreOf(1));
    QCOMPARE(tab->scoreOf(1)->score, QStringLiteral("85"));
    // The delete corner lies in the scored card's own bottom right corner, not in its padding.
    QWidget *corner = nullptr;
    QTRY_VERIFY(tab->card(1) && (corner = tab->card(1)->findChild<QWidget *>(QStringLiteral("deleteCorner"))) != nullptr
                && corner->isVisible());
    // geometry() is relative to the parent, so the comparison holds only if the corner is a direct
    // child of the card and reaches its last pixel. It polls until the card has been laid out.
    QTRY_COMPARE(corner->geometry().bottomRight(), tab->card(1)->rect().bottomRight());

    // A recorder that cannot start: the half-made take goes, "录音失败!", Idle.
    m_recorder->permission = false;
    // Here the fake recorder itself refuses, while the permission probe still says yes; the case
    // where the probe refuses is tested in microphoneRefused.
    QVERIFY(waitForSettled(tab->tapRecord(2)));
    QCOMPARE(tab->recordState(), State::idle);
    QCOMPARE(m_toasts.last(), kRecordFailedText);
    QVERIFY(!tab->recordingOf(2));

    // Deleting the score removes the take; "我的发音" then has nothing.
    tab->deleteScore(1);
    QVERIFY(!tab->scoreOf(1));
    QVERIFY(!tab->recordingOf(1));
    tab->playOwn(1);
    QCOMPARE(m_toasts.last(), kNoOwnRecordingText);
}

void TextbookReadingTabsTest::pausesInEachRecordState()
{
    using State = TextbookPracticeTab::RecordState;
    // Auto replay is on, so a replay missing at the end of the test is due to the pause and not to
    // the setting.
    auto *tab = practiceTab(patternPages(QStringLiteral("xx")), true);
    QVERIFY(tab);
    // Idle: only the players pause.
    QVERIFY(waitForSettled(tab->pausePlayback()));
    QCOMPARE(tab->recordState(), State::idle);

    // Starting: the recorder is cancelled once its start has ended; the take never runs.
    m_recorder->hold(QStringLiteral("start"));
    auto started = tab->tapRecord(0);
    QTRY_COMPARE(m_recorder->count(QStringLiteral("start")), 1);
    auto paused = tab->pausePlayback();
    // The tab is idle as soon as the pause is asked, even though the recorder has not answered its
    // start yet.
    QCOMPARE(tab->recordState(), State::idle);
    m_recorder->release(QStringLiteral("start"));
    QVERIFY(waitForSettled(paused));
    QVERIFY(waitForSettled(started));
    QCOMPARE(tab->recordState(), State::idle);
    QTRY_COMPARE(m_recorder->count(QStringLiteral("cancel")), 1);

    // Recording: stopped, kept and scored in the background, never replayed.
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QCOMPARE(tab->recordState(), State::recording);
    QVERIFY(waitForSettled(tab->pausePlayback()));
    QTRY_COMPARE(tab->recordState(), State::idle);
    QTRY_VERIFY(tab->scoreOf(0));
    // The score is already in, so a replay would follow about now; the short wait gives it the
    // chance to appear.
    QTest::qWait(30);
    QVERIFY(!m_audio->sources().contains(*tab->recordingOf(0)));
}

void TextbookReadingTabsTest::autoReplay_data()
{
    QTest::addColumn<bool>("autoReplay");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TextbookReadingTabsTest::autoReplay()
{
    QFETCH(bool, autoReplay);
    auto *tab = practiceTab(patternPages(QStringLiteral("xx")), autoReplay);
    QVERIFY(tab);
    // The first tap starts the take, the second ends it and has it scored.
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QVERIFY(tab->scoreOf(0));
    const QString take = *tab->recordingOf(0);
    if (autoReplay) {
        QTRY_VERIFY(m_audio->sources().contains(take));
    } else {
        // That something does not happen cannot be polled for, so this branch waits a fixed time
        // first.
        QTest::qWait(100);
        QVERIFY(!m_audio->sources().contains(take));
    }
}

void TextbookReadingTabsTest::takesAreNamedPerLearnerUnitAndSentence()
{
    Json pages = patternPages(QStringLiteral("xx"));
    pages[0]["sentenceList"][1].erase("sentenceId"); // keyed by its index
    // Each call builds a new tab and records one whole take, so the name can come only from the
    // learner, the unit and the sentence, not from anything an earlier tab remembers.
    auto takeOf = [&](qint64 unitId, int sentence) {
        auto *tab = practiceTab(pages, false, unitId);
        waitForSettled(tab->tapRecord(sentence));
        waitForSettled(tab->tapRecord(sentence));
        return tab->recordingOf(sentence).value_or(QString());
    };
    const QString first = takeOf(12, 1);
    const QString otherUnit = takeOf(13, 1);
    const QString withId = takeOf(12, 0);
    // Another learner with the same unit and sentence as the first take, so only the learner can
    // make the names differ.
    QVERIFY(m_fx.logIn("d-2"));
    const QString otherLearner = takeOf(12, 1);
    const QStringList takes{first, otherUnit, withId, otherLearner};
    for (const QString &take : takes) {
        QVERIFY2(take.startsWith(textbookRecordingFolder() + QLatin1Char('/')), qPrintable(take));
        // The name may depend on the learner but must not contain the learner's id as plain text.
        QVERIFY(!take.contains(QStringLiteral("d-1")) && !take.contains(QStringLiteral("d-2")));
    }
    // A set drops equal names, so a size of 4 means that no two of the takes share a file.
    QCOMPARE(QSet<QString>(takes.begin(), takes.end()).size(), 4);
    // Sentence 1 has no id and is named by its index, "i1"; sentence 0 is named by its id, 900.
    // The "i" keeps index 1 apart from a sentence whose id is 1.
    QVERIFY(first.endsWith(QStringLiteral("_12_i1.wav")));
    QVERIFY(withId.endsWith(QStringLiteral("_12_900.wav")));
    // Recording the same sentence again replaces the same file.
    QCOMPARE(takeOf(12, 1), otherLearner);
}

void TextbookReadingTabsTest::failedScoreShowsNoBadge()
{
    // Scoring can fail in two ways: here the answer arrives and says failure, further down the
    // future itself fails. Neither may leave a score; only the second is checked for a toast.
    TextbookPracticeTab::setScorer([](const QString &, const QString &, const QString &) {
        return core::Future<VoiceDto>::resolved(VoiceDto::failure());
    });
    auto *tab = practiceTab(patternPages(QStringLiteral("x")), false);
    QVERIFY(tab);
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QTest::qWait(20);
    QVERIFY(!tab->scoreOf(0));
    // The take stays although it has no score, so the learner can still play it.
    QVERIFY(tab->recordingOf(0));
    QVERIFY(!tab->findChild<QWidget *>(QStringLiteral("scoreBadge")));

    TextbookPracticeTab::setScorer([](const QString &, const QString &, const QString &) {
        return core::Future<VoiceDto>::failed(core::Failure::of(QStringLiteral("unreadable")));
    });
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QTRY_COMPARE(m_toasts.last(), kScoreFailedText);
    QVERIFY(!tab->scoreOf(0));
}

void TextbookReadingTabsTest::microphoneRefused()
{
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(false); });
    auto *tab = practiceTab(patternPages(QStringLiteral("x")), false);
    QVERIFY(tab);
    QVERIFY(waitForSettled(tab->tapRecord(0)));
    QCOMPARE(tab->recordState(), TextbookPracticeTab::RecordState::idle);
    QCOMPARE(m_toasts.last(), core::kMicrophoneRefusedText);
    // The permission is asked before the recorder, so after a refusal the recorder is not even
    // started.
    QCOMPARE(m_recorder->count(QStringLiteral("start")), 0);
}

// A tap on a card and the standard voice's start and end build again only the cards whose look
// they change (the one that opens, the one that closes); every other card stays the same object.
void TextbookReadingTabsTest::practiceCardsStayUnlessTheChangeTouchesThem()
{
    auto *tab = practiceTab(patternPages(QStringLiteral("xxxxxx")), false);
    QVERIFY(tab);
    QTest::qWait(20);
    // A QPointer turns null when its card is deleted. A plain pointer could look unchanged if a
    // new card happened to be placed at the old address.
    QList<QPointer<QWidget>> kept;
    for (int i = 0; i < tab->sentenceCount(); ++i)
        kept << tab->card(i);
    const auto untouchedStay = [&](QList<int> touched) {
        // Cards dropped with deleteLater would otherwise still exist here; delivering the pending
        // deletions first makes the pointers tell the truth.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < kept.size(); ++i)
            if (!touched.contains(i) && (!kept[i] || tab->card(i) != kept[i]))
                return false;
        return true;
    };
    QCOMPARE(tab->selectedIndex(), 0);
    QWidget *third = tab->card(2);
    // The click lands in the top right corner of the card, so that it opens the card itself and
    // does not press one of its controls.
    QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(third->width() - 4, 4));
    QCOMPARE(tab->selectedIndex(), 2);
    // Card 0 closes and card 2 opens; the other four must be the same objects as before.
    QVERIFY(untouchedStay({0, 2}));
    QVERIFY(tab->card(2)->findChild<QWidget *>(QStringLiteral("practiceChinese")));
    QVERIFY(!tab->card(0)->findChild<QWidget *>(QStringLiteral("practiceChinese")));
    // The standard voice plays and ends: only the open card shows it.
    QString player;
    QTRY_VERIFY(!(player = playerWithSource(QStringLiteral("/audio/s2.mp3"))).isEmpty());
    kept.clear();
    for (int i = 0; i < tab->sentenceCount(); ++i)
        kept << tab->card(i);
    m_audio->sendState(player, pp::kStatePlaying);
    QTRY_VERIFY(tab->card(2) != kept[2]);
    QVERIFY(untouchedStay({2}));
    // The rebuilt card becomes the new reference. Without this the next comparison would be true
    // at once and would not prove a second rebuild.
    kept[2] = tab->card(2);
    m_audio->sendCompleted(player);
    QTRY_VERIFY(tab->card(2) != kept[2]);
    QVERIFY(untouchedStay({2}));
}

// --- words -------------------------------------------------------------------------------------

void TextbookReadingTabsTest::cursorPaging_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("pages");
    // A page of 16 is full and does not show that it was the last, even though the total is known,
    // so one more request follows and comes back empty.
    QTest::newRow("16 then empty") << 16 << QList<int>{16, 0};
    // The third page has 8 words, fewer than the 16 asked for, and so ends the list without
    // another request.
    QTest::newRow("40 as 16/16/8") << 40 << QList<int>{16, 16, 8};
}

void TextbookReadingTabsTest::cursorPaging()
{
    QFETCH(int, total);
    QFETCH(QList<int>, pages);
    // Counts the words handed out so far: the 40 are queued as words after 0, after 16 and after
    // 32.
    int after = 0;
    for (int size : pages) {
        m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(after, size, total)));
        after += size;
    }
    // The pager alone: the list's footer would ask for pages by itself as rows arrive.
    TextbookWordsPager pager(42, 102);
    QVERIFY(waitForSettled(pager.loadFirst()));
    QCOMPARE(int(pager.words().size()), pages[0]);
    for (int i = 1; i < pages.size(); ++i) {
        QVERIFY(!pager.loader()->noMoreData());
        QVERIFY(waitForSettled(pager.loadMore()));
    }
    QCOMPARE(int(pager.words().size()), total);
    QVERIFY(pager.loader()->noMoreData());
    QCOMPARE(pager.wordsTotal(), qint64(total));
    QCOMPARE(m_fx.server.count(kWordsPath), pages.size());
    QList<int> cursors;
    // The server records the requests of the set-up as well, so the list is narrowed to the path
    // of the words.
    for (const auto &request : m_fx.server.requests())
        if (request.path == kWordsPath) {
            const Json body = request.json();
            cursors << body["startWordsId"].get<int>();
            QCOMPARE(body["pageSize"].get<int>(), 16);
            QCOMPARE(body["bookId"].get<int>(), 42);
            QCOMPARE(body["courseId"].get<int>(), 102);
            QCOMPARE(body["wordsType"].get<int>(), 0);
        }
    // A request's cursor is the sum of the pages before it: 16/16/8 asks from 0, 16 and 32, and
    // 16/0 from 0 and 16.
    QList<int> expected;
    int cursor = 0;
    for (int size : pages) {
        expected << cursor;
        cursor += size;
    }
    QCOMPARE(cursors, expected);
    // After an empty last page the cursor stays at the last word.
    QCOMPARE(pager.startWordId(), qint64(pages.last() == 0 ? 16 : 32));
}

void TextbookReadingTabsTest::failedPageIsAskedAgainWithSameCursor()
{
    m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(0, 16, 20)));
    // The second page fails once with an HTTP error; the reply queued after it is the answer to
    // the second try.
    m_fx.server.enqueue(kWordsPath, FakeReply::withStatus(500));
    m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(16, 4, 20)));
    TextbookWordsPager pager(42, 102);
    QVERIFY(waitForSettled(pager.loadFirst()));
    QCOMPARE(int(pager.words().size()), 16);
    QVERIFY(!pager.loader()->lastLoadFailed());
    QVERIFY(waitForSettled(pager.loadMore()));
    QCOMPARE(int(pager.words().size()), 16);
    // The footer shows the failure and still offers the same page.
    QVERIFY(pager.loader()->lastLoadFailed());
    QVERIFY(!pager.loader()->noMoreData());
    QCOMPARE(pager.loader()->phase(), core::RefreshController::Phase::idle);
    QVERIFY(waitForSettled(pager.loadMore()));
    QCOMPARE(int(pager.words().size()), 20);
    QVERIFY(!pager.loader()->lastLoadFailed());
    const auto &requests = m_fx.server.requests();
    // The last two requests are the failed one and its repeat. Both must start from 16: the
    // failure has neither moved the cursor nor set it back.
    QCOMPARE(requests.at(requests.size() - 2).json()["startWordsId"].get<int>(), 16);
    QCOMPARE(m_fx.server.last(kWordsPath).json()["startWordsId"].get<int>(), 16);
}

void TextbookReadingTabsTest::loadMoreDuringHeldPageSendsNothing()
{
    // A pull-up while the first page is on its way sends nothing then, and is not lost: the
    // first page goes on to the next one, which ends the footer.
    m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(0, 16, 20)).held());
    m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(16, 4, 20)));
    TextbookWordsPager pager(42, 102);
    auto first = pager.loadFirst();
    // Only when the server holds the request is the first page truly on its way; a loadMore before
    // that would test something else.
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    QVERIFY(waitForSettled(pager.loadMore()));
    QTest::qWait(30);
    QCOMPARE(m_fx.server.count(kWordsPath), 1);
    QVERIFY(m_fx.server.release());
    QVERIFY(waitForSettled(first));
    // All 20 words arrive although loadMore is not called again: the early call was remembered and
    // carried out after the first page.
    QTRY_COMPARE(int(pager.words().size()), 20);
    QCOMPARE(m_fx.server.count(kWordsPath), 2);
    QVERIFY(!pager.isLoading());
    QVERIFY(pager.loader()->noMoreData());
}

void TextbookReadingTabsTest::marksChangeOnlyAfterSuccess()
{
    m_fx.server.route(kWordsPath, FakeReply::envelope(wordsPage(0, 4, 4)));
    auto *tab = wordsTab();
    QVERIFY(tab);
    QTRY_COMPARE(int(tab->pager()->words().size()), 4);
    // A reference, not a copy, so the checks below read the pager's current marks after each
    // toggle.
    auto &words = tab->pager()->words();
    QCOMPARE(words[2].newWordStatus.value_or(0), 1); // autoId 3 is in the book

    m_fx.server.enqueue(kAddWordPath, FakeReply::envelope(Json(true)).held());
    auto added = tab->toggleNewWord(0);
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    // The server has the request but has not answered it, and the mark must still be the old one.
    QCOMPARE(words[0].newWordStatus.value_or(0), 0);
    QVERIFY(m_fx.server.release());
    QVERIFY(waitForSettled(added));
    QCOMPARE(words[0].newWordStatus.value_or(0), 1);
    QCOMPARE(m_toasts.last(), kAddNewWordSuccess);
    QCOMPARE(m_fx.server.last(kAddWordPath).json()["wordsBasicId"].get<int>(), 5001);

    // This refusal is an error code inside the answer, not a failed connection. The call settles
    // as usual, and the word must keep its mark.
    m_fx.server.enqueue(kCancelWordPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("失败")));
    QVERIFY(waitForSettled(tab->toggleNewWord(2)));
    QCOMPARE(words[2].newWordStatus.value_or(0), 1);
    m_fx.server.enqueue(kCancelWordPath, FakeReply::envelope(Json(true)));
    QVERIFY(waitForSettled(tab->toggleNewWord(2)));
    QCOMPARE(words[2].newWordStatus.value_or(0), 0);
    QCOMPARE(m_toasts.last(), kCancelNewWordSuccess);

    // Logged out, adding offers the login and sends nothing.
    QVERIFY(m_fx.logOut());
    // Counted after logging out, so that the comparison below shows the toggle itself sent
    // nothing.
    const int adds = m_fx.server.count(kAddWordPath);
    QVERIFY(waitForSettled(tab->toggleNewWord(1)));
    QCOMPARE(m_fx.server.count(kAddWordPath), adds);
}

// The marker of the playing word stands still until the player reports playing, moves through
// its frames while the sound plays and goes with the end of the sound.
void TextbookReadingTabsTest::playingMarkerMovesWhileTheWordPlays()
{
    // Made before the tab, so that the marker's animation runs on this clock and moves only when
    // the test advances it.
    testsupport::FakeAnimationClock clock;
    m_fx.server.route(kWordsPath, FakeReply::envelope(wordsPage(0, 4, 4)));
    auto *tab = wordsTab();
    QVERIFY(tab);
    QTRY_COMPARE(int(tab->pager()->words().size()), 4);
    QCOMPARE(tab->playingMarkerFrame(), -1);
    tab->tapRow(1);
    // Tapping shows the marker at once, at its first frame, although no sound has started yet.
    QCOMPARE(tab->playingMarkerFrame(), 0);
    QString player;
    QTRY_VERIFY(!(player = playerWithSource(QStringLiteral("/voice/2.mp3"))).isEmpty());
    // Time passes while the player is still silent, and the marker must not move.
    clock.advanceBy(200);
    QCOMPARE(tab->playingMarkerFrame(), 0);
    QVERIFY(!tab->playingAnimationRunning());

    m_audio->sendState(player, pp::kStatePlaying);
    QTRY_VERIFY(tab->playingAnimationRunning());
    QSet<int> frames;
    // Twelve steps of 50 ms make 600 ms, one whole period of the marker.
    for (int step = 0; step < 12; ++step) {
        clock.advanceBy(50);
        frames << tab->playingMarkerFrame();
    }
    QVERIFY2(frames.size() > 2, "the marker shows several frames within one 600 ms period");
    QVERIFY(frames.contains(0)); // it loops back to its first frame

    m_audio->sendCompleted(player);
    QTRY_COMPARE(tab->playingIndex(), -1);
    QVERIFY(!tab->playingAnimationRunning());
    QCOMPARE(tab->playingMarkerFrame(), -1);
}

void TextbookReadingTabsTest::studyStartsAtTappedOrFirstWord()
{
    m_fx.server.route(kWordsPath, FakeReply::envelope(wordsPage(0, 5, 5)));
    QList<wordstudy::WordDetailParam> opened;
    TextbookWordsTab::setStudyOpener([&opened](QWidget *, const wordstudy::WordDetailParam &param) { opened << param; });
    auto *tab = wordsTab();
    QVERIFY(tab);
    QTRY_COMPARE(int(tab->pager()->words().size()), 5);
    // Nothing has been tapped yet, so the study opens at the first word, 5001. The second call,
    // after the tap on row 2, opens at 5003.
    tab->startStudy();
    tab->tapRow(2);
    QCOMPARE(tab->selectedIndex(), 2);
    QCOMPARE(tab->playingIndex(), 2);
    // Rows count from 0 and the voice files from 1, so row 2 plays /voice/3.mp3.
    QTRY_VERIFY(m_audio->sources().contains(QStringLiteral("/voice/3.mp3")));
    tab->startStudy();
    QCOMPARE(opened.size(), 2);
    for (const auto &param : opened) {
        QCOMPARE(param.detailType, wordstudy::DetailType::bookCourseWordDetail);
        QCOMPARE(param.title, QStringLiteral("Unit 2 Hello"));
        QCOMPARE(param.bookCourseWordDetailParams->bookId, 42);
        QCOMPARE(param.bookCourseWordDetailParams->courseId, 102);
        QCOMPARE(param.bookCourseWordDetailParams->wordsType, 0);
    }
    QCOMPARE(opened[0].bookCourseWordDetailParams->wordsBasicId, 5001);
    QCOMPARE(opened[1].bookCourseWordDetailParams->wordsBasicId, 5003);
    // Cover modes keep the rows and the voice.
    tab->setCoverMode(2);
    // Tapping the phonetic of row 4 plays that word's voice but leaves the selection, and with it
    // the start of the study, on row 2.
    tab->tapPhonetic(4);
    QCOMPARE(tab->selectedIndex(), 2);
    QTRY_VERIFY(m_audio->sources().contains(QStringLiteral("/voice/5.mp3")));
}

// A tap, a cover mode, the start and end of a word's sound and a page that arrives change the
// rows they touch: the rows on screen stay the same objects and show the change.
void TextbookReadingTabsTest::rowsStayThroughTapsModesPlaybackAndPages()
{
    m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(0, 16, 20)));
    // The second page is held so that the first half of the test works on a list that does not
    // change, even if the footer asks for the page early.
    m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(16, 4, 20)).held());
    auto *tab = wordsTab();
    QVERIFY(tab);
    QTRY_COMPARE(int(tab->pager()->words().size()), 16);
    QTest::qWait(20);
    const QList<QWidget *> before = shownRows(tab, QStringLiteral("wordRow"));
    // The checks below use the first rows by index, so there must be enough of them in view.
    QVERIFY(before.size() >= 4);
    QList<QPointer<QWidget>> kept;
    for (QWidget *row : before)
        kept << row;
    // True if all the rows noted in kept still exist and are shown. Pending deletions are
    // delivered first, so a row that was replaced cannot pass as alive.
    const auto same = [&]() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &row : kept)
            if (!row || !row->isVisibleTo(tab))
                return false;
        return true;
    };
    const QColor white(Qt::white);
    QCOMPARE(groundOf(before[1]), white);

    clickRow(before[1]);
    QCOMPARE(tab->selectedIndex(), 1);
    QVERIFY(same());
    QCOMPARE(groundOf(before[1]), QColor(0xE5, 0xF2, 0xFF));
    QCOMPARE(groundOf(before[0]), white);
    QVERIFY(showsPlayingMarker(before[1]));
    QVERIFY(!showsPlayingMarker(before[0]));

    clickRow(before[2]);
    QVERIFY(same());
    QCOMPARE(groundOf(before[1]), white);
    QCOMPARE(groundOf(before[2]), QColor(0xE5, 0xF2, 0xFF));
    QVERIFY(!showsPlayingMarker(before[1]));
    QVERIFY(showsPlayingMarker(before[2]));

    // The sound ends: the marker goes, the rows stay.
    QString player;
    QTRY_VERIFY(!(player = playerWithSource(QStringLiteral("/voice/3.mp3"))).isEmpty());
    m_audio->sendState(player, pp::kStatePlaying);
    QTRY_VERIFY(tab->playingAnimationRunning());
    m_audio->sendCompleted(player);
    QTRY_COMPARE(tab->playingIndex(), -1);
    QVERIFY(same());
    QVERIFY(!showsPlayingMarker(before[2]));

    // "遮英文" hides the words, "遮中文" the meanings, on the same rows.
    const auto chips = tab->findChildren<QWidget *>(QStringLiteral("coverChip"));
    // Chip 1 hides the meanings and chip 2 the words; the clicks below depend on this order.
    QCOMPARE(chips.size(), 3);
    QVERIFY(darkPixelsOf(before[0], QStringLiteral("wordName")) > 0);
    QTest::mouseClick(chips[2], Qt::LeftButton);
    QCOMPARE(tab->coverMode(), 2);
    QVERIFY(same());
    for (QWidget *row : before)
        QCOMPARE(darkPixelsOf(row, QStringLiteral("wordName")), 0);
    QVERIFY(darkPixelsOf(before[0], QStringLiteral("wordMeaning")) > 0);
    QTest::mouseClick(chips[1], Qt::LeftButton);
    QVERIFY(same());
    QVERIFY(darkPixelsOf(before[0], QStringLiteral("wordName")) > 0);
    QCOMPARE(darkPixelsOf(before[0], QStringLiteral("wordMeaning")), 0);

    // The next page comes when the list is turned to its end; the rows shown then stay as they
    // are, and the new rows follow the mode.
    for (int turn = 0; turn < 60 && m_fx.server.heldCount() < 1; ++turn)
        testsupport::turnWheelOnce(tab->list(), -120);
    // The wheel loop above gives up after 60 turns, so a page that is not asked for ends in a
    // failure here and not in an endless loop.
    QTRY_COMPARE(m_fx.server.heldCount(), 1);
    QTest::qWait(20);
    // Turning the wheel has changed which rows are in view, so the set is noted afresh; the
    // earlier rows may be gone by now for good reason.
    kept.clear();
    for (QWidget *row : shownRows(tab, QStringLiteral("wordRow")))
        kept << row;
    QVERIFY(!kept.isEmpty());
    QVERIFY(m_fx.server.release());
    QTRY_COMPARE(int(tab->pager()->words().size()), 20);
    QTest::qWait(20);
    QVERIFY(same());
    // Turns on to the very end, to reach rows made from the page that has just arrived.
    for (int turn = 0; turn < 20; ++turn)
        testsupport::turnWheelOnce(tab->list(), -120);
    QTest::qWait(20);
    const QList<QWidget *> end = shownRows(tab, QStringLiteral("wordRow"));
    QVERIFY(!end.isEmpty());
    // The last row was built after the mode had been chosen and has to take it over: meaning
    // hidden, word shown.
    QCOMPARE(darkPixelsOf(end.last(), QStringLiteral("wordMeaning")), 0);
    QVERIFY(darkPixelsOf(end.last(), QStringLiteral("wordName")) > 0);
}

// A unit of many words builds the rows near the view only; turning the wheel builds the rows it
// brings into view and lets the far ones go.
void TextbookReadingTabsTest::aLongListBuildsOnlyTheRowsNearTheView()
{
    // All 300 words come in one page, so the number of rows built depends on the view alone. Later
    // requests get an empty page, which ends the list.
    m_fx.server.enqueue(kWordsPath, FakeReply::envelope(wordsPage(0, 300, 300)));
    m_fx.server.route(kWordsPath, FakeReply::envelope(wordsPage(300, 0, 300)));
    auto *tab = wordsTab();
    QVERIFY(tab);
    QTRY_COMPARE(int(tab->pager()->words().size()), 300);
    QTest::qWait(20);
    // Counts the rows that exist, not just those in view. Rows waiting for deletion are removed
    // first, as they would inflate the number.
    const auto built = [tab]() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(tab->findChildren<QWidget *>(QStringLiteral("wordRow")).size());
    };
    QVERIFY2(built() > 0 && built() < 40, qPrintable(QString::number(built())));
    // Watches the top row; the pointer turns null once the list lets that row go.
    QPointer<QWidget> first = shownRows(tab, QStringLiteral("wordRow")).value(0);
    QVERIFY(first);
    for (int turn = 0; turn < 40; ++turn)
        testsupport::turnWheelOnce(tab->list(), -120);
    QTest::qWait(20);
    // After scrolling, the number is under the same limit: rows that came into view have replaced
    // others and not been added to them.
    QVERIFY2(built() > 0 && built() < 40, qPrintable(QString::number(built())));
    QVERIFY(!first);
    // What lies in the middle of the view is a row further down.
    QWidget *middle = testsupport::widgetAtListMiddle(tab->list());
    // The widget found may be a label deep inside a row, so the search climbs through the parents.
    // It ends with null, and the check fails, if the middle of the view shows no word row.
    while (middle && middle->objectName() != QStringLiteral("wordRow"))
        middle = middle->parentWidget();
    QVERIFY(middle);
}

// Provides main with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TextbookReadingTabsTest)
#include "tst_textbook_reading_tabs.moc"
