// The practice pages on screen: the exercise shell (titles, keyboard room, bars and toolbars,
// settings sheet, dark mode), the cards, the read-after list and follow-and-read, with
// screenshots of both layouts.

#include "ColourCheck.h"
#include "WholeProgramSupport.h"
#include "FollowReadTestSupport.h"
#include "PagerDrag.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "PaintedContrast.h"

#include "common/interaction/WordClick.h"
#include "common/keyboard/CustomKeyboardManager.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/read/book/exercise_page/ExercisePage.h"
#include "page/read/book/exercise_page/helpers/SelectedWordsToSpaceHelper.h"
#include "page/read/book/exercise_page/helpers/TypingWordsHelper.h"
#include "page/read/book/exercise_page/widgets/ExerciseCells.h"
#include "page/read/book/exercise_page/widgets/KeyboardQuickKeyTips.h"
#include "page/read/book/exercise_page/widgets/ReadingSettingsBottomSheet.h"
#include "page/read/book/exercise_page/widgets/VoicePlayerControlWidget.h"
#include "page/read/book/follow_read/FollowAndReadPage.h"
#include "widget/HorizontalPager.h"
#include "page/read/book/follow_read/FollowReadController.h"
#include "page/read/book/follow_read/FollowReadPage.h"
#include "page/read/book/widget/BookSheet.h"
#include "widget/custom_key_board/CustomKeyboardTextField.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/popup/PopupMenu.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace practicetest;
using namespace reader;
using core::SizeExtension;

namespace {

// Gives sentence i its words, repeating after three. Words marked 1 become the blanks of the
// exercises: sentence 0 marks "little" and "prince", which is why its choose-words card shows two
// tiles. The closing mark is an entry of its own without a number.
Json sentenceWords(int i)
{
    switch (i % 3) {
    case 0: return Json::array({word("The", 0), word("little", 1), word("prince", 1), word("smiled", 0), word(".")});
    case 1: return Json::array({word("Where", 0), word("are", 1), word("you", 0), word("going", 1), word("?")});
    default: return Json::array({word("I", 0), word("see", 1), word("the", 0), word("stars", 1), word("!")});
    }
}

// Builds a chapter whose sentences start 2500 ms apart, so index 1 starts at 2500 and index 2 at
// 5000. Tests that look for "seek:2500" in the player's calls rely on this spacing.
model::catalogue_detail_data::CatalogueDetailData storyChapter(int count = 3)
{
    std::vector<qint64> starts;
    std::vector<Json> words;
    for (int i = 0; i < count; ++i) {
        starts.push_back(i * 2500);
        words.push_back(sentenceWords(i));
    }
    auto data = chapter(starts, words);
    // Texts that read like the words.
    for (int i = 0; i < count; ++i) {
        auto &s = (*data.sentenceDtoList)[i];
        QStringList parts;
        for (const auto &w : *s.textList)
            parts << *w.words;
        // The words are joined with single spaces, so the closing mark stands apart, as in "The
        // little prince smiled .". The scored words of later tests carry the mark on the last
        // word, which makes it visible which of the two texts a card shows.
        s.sentenceEn = parts.join(QLatin1Char(' '));
        s.sentenceCn = i % 3 == 0 ? QStringLiteral("小王子笑了。") : i % 3 == 1 ? QStringLiteral("你要去哪里？")
                                                                           : QStringLiteral("我看见了星星！");
    }
    return data;
}

// The story chapter led by a long sentence (a 20-letter word, a phrase, a long translation)
// under a 40-character title: what the screenshots show.
model::catalogue_detail_data::CatalogueDetailData longChapter()
{
    // Sentences 1 and 2 stay as in the story chapter, so tests can step from the long sentence to
    // a short one and back.
    auto data = storyChapter();
    auto &first = (*data.sentenceDtoList)[0];
    // The words go through fromJson, so they are parsed in the same way as a chapter from the
    // server; the list is then taken out of the temporary chapter. The neighbours "look",
    // "forward" and "to" are marked together and form the phrase.
    first.textList = model::catalogue_detail_data::CatalogueDetailData::fromJson(
                         {{"sentenceDtoList",
                           Json::array({{{"textList", Json::array({word("The", 0), word("internationalization", 1), word("of", 0),
                                                                   word("English", 1), word("is", 0), word("something", 0),
                                                                   word("we", 0), word("look", 1), word("forward", 1),
                                                                   word("to", 1), word(".")})}}})}})
                         .sentenceDtoList->front()
                         .textList;
    // Written out by hand to match the words above joined with spaces; a change to one of them
    // needs the same change in the other.
    first.sentenceEn = QStringLiteral("The internationalization of English is something we look forward to .");
    first.sentenceCn = QStringLiteral("英语的国际化是我们期待已久的事情，它让来自不同国家的人们可以更方便地交流和分享彼此的故事。");
    data.catalogueName = QStringLiteral("小王子和他的玫瑰花在遥远的小行星上度过了许多个安静而美丽的日落黄昏时光的故事");
    return data;
}

} // namespace

// Drives real page widgets in a window of its own. init() and cleanup() run around each test and
// each data row, so a page, its navigator and the fixture do not pass from one to the next. Pages
// are shown with push() and taken away with popAll().
class PracticePagesTest : public QObject {
    Q_OBJECT
private:
    // Holds the player, the recorder and the scoring requests that the pages work with, so it is
    // made before the window and released after it.
    std::unique_ptr<FollowReadFixture> m_f;
    std::unique_ptr<QWidget> m_window;
    // Not owned here: the navigator sits in the window's layout and is destroyed along with the
    // window.
    core::Navigator *m_navigator = nullptr;
    // The login probe reads this at the moment it is asked, so a test can log the learner in or
    // out while a page is open.
    bool m_loggedIn = true;

    // The sentence text of `index` on a follow-and-read page, when it is built.
    static QLabel *sentenceText(FollowAndReadPage *page, int index)
    {
        // The texts of several sentences can exist at once, since the pager builds neighbouring
        // pages, so the right one is picked by its index property. Callers must expect null for a
        // page that has not been built.
        for (auto *label : page->findChildren<QLabel *>(QStringLiteral("sentenceText")))
            if (label->property("sentenceIndex").toInt() == index)
                return label;
        return nullptr;
    }
    static std::vector<model::catalogue_detail_data::SentenceDtoList> sentencesOf(
        const model::catalogue_detail_data::CatalogueDetailData &data)
    {
        return {data.sentenceDtoList->begin(), data.sentenceDtoList->end()};
    }
    // The settings object is found by the engine's name and outlives the page, so a page opened
    // later with the same engine sees the value. Tests that switch it on before opening a page
    // switch it off again when they are done.
    static void setDarkMode(const QString &engine, bool dark)
    {
        BookPracticeSettingsController::of(BookPracticeSettingsController::kKeyPrefix + engine)->isDarkMode = dark;
    }
    // Landscape is the tablet layout of 834 by 556, portrait the phone layout of 375 by 812.
    void setLayout(bool landscape) { setWindow(landscape ? QSize(834, 556) : QSize(375, 812)); }
    // The window and the scaling must change together. The same size is given as the window and as
    // the design, so sizes are not scaled here, in contrast to the turn() helper of the last test.
    void setWindow(QSize size)
    {
        m_window->resize(size);
        core::ScreenAdaptation::instance().configure(QSizeF(size), QSizeF(size));
    }
    // The page is made by the caller and the route's builder merely hands it over, which lets the
    // test keep a typed pointer to it. That pointer is no longer valid after popAll().
    template <typename Page>
    Page *push(Page *page)
    {
        m_navigator->push(new core::Route(core::RouteType::materialPage, core::RouteSettings{},
                                          [page](core::Route *) -> QWidget * { return page; }));
        m_window->show();
        QTest::qWait(20);
        return page;
    }
    void popAll()
    {
        // Depth 1 is the blank route that init() puts at the bottom. With an open sheet there can
        // be more than one route above it, hence the loop.
        while (m_navigator->depth() > 1)
            m_navigator->pop();
        // Let the leaving pages finish their transition.
        QTest::qWait(400);
        QTRY_VERIFY(m_window->findChildren<ExercisePage *>().isEmpty());
    }
    // Takes a named picture and checks the layout at the same time. The popup layers are marked on
    // each call, because a sheet may have opened since the last one, and the mark must be there
    // before the check runs.
    void snap(const QString &name)
    {
        QTest::qWait(120);
        for (auto *layer : m_window->findChildren<interaction::PopupLayer *>())
            layer->setProperty("layoutOverlay", true);
        QVERIFY(!testsupport::snapshotAndCheck(m_window.get(), name).isEmpty());
    }

private slots:
    // The order matters: the fixture and the login probe must be in place before a page asks for
    // them, and the scale left by the test before is reset before the new window is set up.
    void init()
    {
        m_f = std::make_unique<FollowReadFixture>();
        m_loggedIn = true;
        core::PlatformDialog::setLoginProbe([this]() { return m_loggedIn; });
        core::ScreenAdaptation::instance().reset();
        m_window = std::make_unique<QWidget>();
        m_navigator = core::RouteUtils::createRootNavigator(m_window.get());
        auto *frame = new QVBoxLayout(m_window.get());
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(m_navigator);
        // A blank route at the bottom, so the pages under test always have something to be popped
        // back to.
        m_navigator->push(new core::Route(core::RouteType::materialPage, core::RouteSettings{},
                                          [](core::Route *) -> QWidget * { return new QWidget; }));
        setLayout(true);
    }
    // Takes things down in the reverse order: the window with its pages first, then a turn of the
    // event loop for deletions that were put off, and the fixture they used last.
    void cleanup()
    {
        m_window.reset();
        QTest::qWait(1);
        m_f.reset();
        // The probe captured this object, so it is replaced by an empty one and cannot be called
        // between tests.
        core::PlatformDialog::setLoginProbe({});
    }

    void titlesAndEngines_data();
    void titlesAndEngines();
    void sentencesTurnOnlyByThePage();
    void keyboardRoomHidesTheBar();
    void barsDimAtTheEndsAndPlayNeedsLogin();
    void quickKeyUReachesEveryToolbarAndClosingLeavesNoListener();
    void settingsSheetRowsAndDarkMode();
    void penAndPaperPicturesFollowTheSetting();
    void chooseWordsCardTiles();
    void chooseWordsCardReadsInBothLooks_data();
    void chooseWordsCardReadsInBothLooks();
    void typingCardsCountTakesItsLooksColour_data();
    void typingCardsCountTakesItsLooksColour();
    void readAfterListShowsKeptScores();
    void followAndReadSwipesFromTheSentenceText();
    void followAndReadTurnsByKeysAndSaysWhyItWaits();
    void tapOnTheCurrentCardReplaysTheModelVoice();
    void controlsStandOutFromWhatIsBehindThem_data();
    void controlsStandOutFromWhatIsBehindThem();
    void followAndReadStepsWithItsControls();
    void followAndReadDrawerIsTwoThirdsWide();
    void modelVoiceButtonPulsesWhilePlaying();
    void followAndReadWordTapFollowsTheCoverMode_data();
    void followAndReadWordTapFollowsTheCoverMode();
    void screenshots_data();
    void screenshots();
    void longContentAtPhoneAndTabletSizes_data();
    void longContentAtPhoneAndTabletSizes();
    void turnedWhileShownKeepsTheLearnersPlace_data();
    void turnedWhileShownKeepsTheLearnersPlace();
};

// The numbers are the values of ExercisePageType. Go by the number and not by the words: type 0 is
// onlineDictation and carries the title "键盘填词", while the title "在线听写" belongs to type 3,
// inputWordsToSpace.
void PracticePagesTest::titlesAndEngines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("engine");
    QTest::newRow("0") << 0 << "键盘填词" << "WordsOnlineDictationHelper";
    QTest::newRow("1") << 1 << "选词填空" << "SelectedWordsToSpaceHelper";
    QTest::newRow("2") << 2 << "纸笔听写" << "OfflineDictationHelper";
    QTest::newRow("3") << 3 << "在线听写" << "KeyboardInputWordsHelper";
}

void PracticePagesTest::titlesAndEngines()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(QString, engine);
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType(type), 1));
    // The controller and its engine come into being after the page is shown, and the pager later
    // still, so both are waited for before they are used.
    QTRY_VERIFY(page->controller() && page->controller()->helper());
    QCOMPARE(page->pageTitle(), title);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(), title);
    QCOMPARE(page->controller()->helper()->engineName(), engine);
    QTRY_VERIFY(page->pager() != nullptr);
    // The page was asked to open at sentence 1, and the pager must start there instead of sliding
    // over from sentence 0.
    QCOMPARE(page->pager()->currentPage(), 1);
}

// In an exercise a sideways drag on the card must not lose the learner's place; the sentence
// changes through the engine's command.
void PracticePagesTest::sentencesTurnOnlyByThePage()
{
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType::offlineDictation, 1));
    QTRY_VERIFY(page->pager() != nullptr && page->controller()->helper());
    ExercisePager *pager = page->pager();
    // The drag below is half the pager's width long, so without a laid-out width it would be a
    // drag of nothing and the check would prove nothing.
    QTRY_VERIFY(pager->width() > 0);
    // A swipe on the sentence card leaves it where it is.
    testsupport::dragHorizontally(testsupport::pressPointIn(pager->page(1)), -pager->width() / 2);
    QVERIFY(!pager->isAnimating());
    QCOMPARE(pager->currentPage(), 1);
    // An x of 0 means the page rests exactly at the pager's left edge, without having been dragged
    // a little to one side.
    QCOMPARE(pager->page(1)->x(), 0);
    // The next-sentence command slides it on, and the engine follows once it has settled.
    page->controller()->helper()->toNextSentence();
    QTRY_COMPARE(pager->currentPage(), 2);
    // The pager and the engine each keep an index. Both have to arrive at 2, or the voice and the
    // card would belong to different sentences.
    QTRY_COMPARE(page->controller()->helper()->currentIndex(), 2);
    QCOMPARE(pager->page(2)->x(), 0);
}

void PracticePagesTest::keyboardRoomHidesTheBar()
{
    // A page without answer boxes, so that only the events below move the room.
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType::offlineDictation, 0));
    QTRY_VERIFY(page->playerBar() != nullptr);
    QVERIFY(page->playerBar()->isVisible());
    // Sends the event through the same channel the keyboards use and then lets the page react, so
    // each check sees the finished state.
    auto fire = [](core::KeyboardEventType type, core::KeyboardType keyboard) {
        interaction::fireKeyboardEvent(type, keyboard);
        settle();
    };
    fire(core::KeyboardEventType::open, core::KeyboardType::system);
    // In the 834 by 556 window an open keyboard takes 50 of room, and the player bar is hidden for
    // as long as that room is taken.
    QCOMPARE(page->keyboardInset(), 50.0);
    QVERIFY(!page->playerBar()->isVisible());
    // Events other than open and close must leave the room alone; a deletion happens while the
    // keyboard stays where it is.
    fire(core::KeyboardEventType::deleteWords, core::KeyboardType::system);
    QCOMPARE(page->keyboardInset(), 50.0);
    // The room was opened by the system keyboard and is given back by the custom keyboard's close,
    // so the page does not insist that both events name the same keyboard.
    fire(core::KeyboardEventType::close, core::KeyboardType::custom);
    QCOMPARE(page->keyboardInset(), 0.0);
    QTRY_VERIFY(page->playerBar()->isVisible());
    // A pad-sized window keeps 80.
    m_window->resize(1024, 768);
    QTest::qWait(20);
    // The size is looked at when the keyboard opens, so the wider window takes effect with this
    // event and without reopening the page.
    fire(core::KeyboardEventType::open, core::KeyboardType::system);
    QCOMPARE(page->keyboardInset(), 80.0);
}

void PracticePagesTest::barsDimAtTheEndsAndPlayNeedsLogin()
{
    // With a single sentence the page is at the first and the last at once, so both ends are
    // covered by one page.
    auto *page = push(new ExercisePage(storyChapter(1), ExercisePageType::offlineDictation, 0));
    QTRY_VERIFY(page->playerBar() != nullptr);
    auto *bar = static_cast<VoicePlayerControlWidget *>(page->playerBar());
    // One sentence: both dimmed; the bar's cannot be pressed.
    QVERIFY(bar->previousButton()->property("dimmed").toBool());
    QVERIFY(bar->nextButton()->property("dimmed").toBool());
    QVERIFY(!bar->previousButton()->property("pressable").toBool());
    // Not logged in: play offers the login and does not start.
    settle();
    // The page may have begun to play by itself. It is stopped and the list of calls is emptied,
    // so that whatever is recorded next comes from the button.
    page->controller()->helper()->stopPlay();
    settle();
    m_f->player->calls.clear();
    m_loggedIn = false;
    bar->playButton()->press();
    settle();
    // Not one call may reach the player while nobody is logged in; the login is asked for before
    // playing starts.
    QVERIFY(m_f->player->calls.isEmpty());
    m_loggedIn = true;
    bar->playButton()->press();
    settle();
    QCOMPARE(m_f->player->calls.last(), QStringLiteral("play"));
    // The button turns to pause once the player reports that it is playing, which can come after
    // the press has returned.
    QTRY_VERIFY(bar->playButton()->showsPause());

    // The toolbar's previous at the first sentence: pressable, closes the menu, does nothing.
    int previous = 0;
    PlayerControlOptions options;
    // The toolbar stands alone here, without a page, and takes its state from the options. In
    // contrast to the bar it stays pressable when dimmed, because the press still has to close its
    // menu.
    options.isFirstSentence = true;
    options.onPrevious = [&previous]() { ++previous; };
    ToolbarPlayerControlWidget toolbar(options);
    QVERIFY(toolbar.previousButton()->property("pressable").toBool());
    QVERIFY(toolbar.previousButton()->property("dimmed").toBool());
    toolbar.pressPrevious();
    // The press was accepted but the callback was not called, since there is no sentence before
    // the first.
    QCOMPARE(previous, 0);
    QVERIFY(toolbar.switchIcon().startsWith(QStringLiteral("assets/svg/")));
}

void PracticePagesTest::quickKeyUReachesEveryToolbarAndClosingLeavesNoListener()
{
    auto &keys = interaction::CustomKeyboardManager::instance();
    // Counted before anything is opened, since other parts of the program may be listening
    // already; the later checks compare with this number and not with zero.
    const int before = keys.listenerCount();
    int tips = 0;
    {
        PlayerControlOptions options;
        options.onShowTip = [&tips]() { ++tips; };
        // Two toolbars at once, as can happen with several typing cards: the key must reach both,
        // so a handler that stopped at the first would give one tip and not two.
        ToolbarPlayerControlWidget first(options);
        ToolbarPlayerControlWidget second(options);
        using Phase = interaction::HardwareKeyEvent::Phase;
        const interaction::LogicalKey control{interaction::controlKeyCode(), false, 37};
        const interaction::LogicalKey u{Qt::Key_U, false, 0};
        // Control goes down before U and up after it, as a hand would press them. The releases
        // matter as well: without them the keyboard manager would still count the keys as held in
        // later tests.
        keys.hardwareKeyboardHandler({control, Phase::down});
        keys.hardwareKeyboardHandler({u, Phase::down});
        keys.hardwareKeyboardHandler({u, Phase::up});
        keys.hardwareKeyboardHandler({control, Phase::up});
        QCOMPARE(tips, 2);
    }
    // Both toolbars were destroyed at the end of the block and must have taken their listeners
    // with them.
    QCOMPARE(keys.listenerCount(), before);

    // A typing page with its toolbar: closing it leaves nothing behind.
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType::onlineDictation, 0));
    QTRY_VERIFY(page->pager() != nullptr);
    auto *cell = qobject_cast<TypingCellWidget *>(page->pager()->page(0));
    QVERIFY(cell);
    QVERIFY(!cell->boxes().isEmpty());
    // The box wraps a field and the field wraps the line edit that takes the focus, so the focus
    // has to be set on the innermost of them to bring up the toolbar.
    auto *input = static_cast<interaction::CustomKeyboardTextField *>(cell->boxes().first()->field())->input();
    input->setFocus();
    QTRY_VERIFY(m_window->findChild<ToolbarPlayerControlWidget *>() != nullptr);
    QVERIFY(keys.listenerCount() >= before + 2); // engine and toolbar
    popAll();
    // The page is deleted after the pop and not during it, so the count is waited for.
    QTRY_COMPARE(keys.listenerCount(), before);
}

void PracticePagesTest::settingsSheetRowsAndDarkMode()
{
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType::wordToSpace, 0));
    QTRY_VERIFY(page->pager() != nullptr);
    QVERIFY(!page->isDarkMode());
    auto *sheet = page->openSettings();
    QTest::qWait(50);
    // Rows are found by "row_" and their label. The choose-words exercise has a dark mode but no
    // pause between sentences, so the one row must exist and the other must not.
    QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("row_深色模式")));
    QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("row_间隔时间")));
    sheet->setDarkMode(true);
    QTRY_VERIFY(page->isDarkMode());
    // The title has to follow the change at once, while the sheet is still open above the page.
    QCOMPARE(page->titleColor(), QColor(Qt::white));
    popAll();

    // The stored dark mode opens the next page dark.
    auto *again = push(new ExercisePage(storyChapter(), ExercisePageType::wordToSpace, 0));
    QTRY_VERIFY(again->controller() && again->controller()->helper());
    // Nothing on this page switched the mode: it was read from the settings stored for the engine.
    QTRY_VERIFY(again->isDarkMode());
    popAll();

    auto *paper = push(new ExercisePage(storyChapter(), ExercisePageType::offlineDictation, 0));
    QTRY_VERIFY(paper->pager() != nullptr);
    // Pen-and-paper has the opposite set: the four rows for playing and pictures, and no dark
    // mode.
    auto *paperSheet = paper->openSettings();
    QTest::qWait(50);
    for (const QString &row : {QStringLiteral("间隔时间"), QStringLiteral("原文循环次数"), QStringLiteral("自动播放下一句"),
                               QStringLiteral("图片展示")})
        QVERIFY2(paperSheet->findChild<QWidget *>(QStringLiteral("row_") + row), qPrintable(row));
    QVERIFY(!paperSheet->findChild<QWidget *>(QStringLiteral("row_深色模式")));
    // The same instance for the same key.
    QCOMPARE(paperSheet->settings(), paper->controller()->helper()->settingsController());
}

void PracticePagesTest::penAndPaperPicturesFollowTheSetting()
{
    // The picture's address points at the machine itself, so the test needs no outside server. It
    // checks whether the card shows its picture and not whether the picture could be loaded.
    auto data = storyChapter();
    (*data.sentenceDtoList)[0].imgUrl = QStringLiteral("http://127.0.0.1:9/img/one.png");
    auto *page = push(new ExercisePage(data, ExercisePageType::offlineDictation, 0));
    QTRY_VERIFY(page->pager() != nullptr);
    auto *cell = qobject_cast<OfflineDictationCellWidget *>(page->pager()->page(0));
    QVERIFY(cell);
    QTRY_VERIFY(cell->pictureShown());
    // The value is set on the engine's own settings, without the sheet, and the open card must
    // follow without being built again.
    page->controller()->helper()->settingsController()->showImages = false;
    QTRY_VERIFY(!cell->pictureShown());
}

void PracticePagesTest::chooseWordsCardTiles()
{
    // The tiles are shuffled, so a fixed seed gives the same order in every run. It is taken back
    // at the end, so later tests shuffle in the usual way.
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(1);
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType::wordToSpace, 0));
    QTRY_VERIFY(page->pager() != nullptr);
    auto *cell = qobject_cast<OnlineSelectWordCellWidget *>(page->pager()->page(0));
    QVERIFY(cell);
    // One tile for each marked word of sentence 0: "little" and "prince".
    QTRY_COMPARE(cell->tiles().size(), 2);
    auto *helper = static_cast<SelectedWordsToSpaceHelper *>(page->controller()->helper());
    for (auto *tile : helper->shuffledWords())
        if (tile->answer() == QStringLiteral("little")) {
            helper->tapTile(tile);
            break;
        }
    QTRY_COMPARE(cell->tiles().size(), 1);
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(std::nullopt);
}

void PracticePagesTest::chooseWordsCardReadsInBothLooks_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The card's texts and its translation toggle stay readable in either look, a wrong tile's
// word on its red included.
void PracticePagesTest::chooseWordsCardReadsInBothLooks()
{
    QFETCH(bool, dark);
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(1);
    // The mode is set before the page is opened, so the card is painted in this look from the
    // start.
    setDarkMode(QStringLiteral("SelectedWordsToSpaceHelper"), dark);
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType::wordToSpace, 0));
    QTRY_VERIFY(page->pager() != nullptr);
    QTRY_COMPARE(page->isDarkMode(), dark);
    auto *cell = qobject_cast<OnlineSelectWordCellWidget *>(page->pager()->page(0));
    QVERIFY(cell);
    QTRY_COMPARE(cell->tiles().size(), 2);
    // "little" fills the first blank; the other tile is wrong there and stays, marked.
    QWidget *wrong = nullptr;
    // Looks for the tile that does not fit the first blank. With "little" and "prince" on the card
    // this finds "prince", wherever the shuffle has put it.
    for (QWidget *tile : cell->tiles())
        if (static_cast<QLabel *>(tile)->text() != QStringLiteral("little"))
            wrong = tile;
    QVERIFY(wrong);
    // The word is copied before the click, because the card may build its tiles again afterwards;
    // from here on the tile is fetched from the card and the old pointer is left alone.
    const QString wrongWord = static_cast<QLabel *>(wrong)->text();
    QTest::mouseClick(wrong, Qt::LeftButton, {}, wrong->rect().center());
    // A wrong choice keeps its tile on the card and marks it as selected, which is the state whose
    // colours are to be judged.
    QTRY_VERIFY(!cell->tiles().isEmpty() && cell->tiles().first()->property("selected").toBool());
    settle();
    QCOMPARE(static_cast<QLabel *>(cell->tiles().first())->text(), wrongWord);
    // Looks through the whole window and lists what is hard to read, so a failure names all the
    // texts at once instead of stopping at the first.
    const QStringList faults = testsupport::colourProblems(m_window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    auto *toggle = cell->findChild<QWidget *>(QStringLiteral("textCover"));
    QVERIFY(toggle && toggle->isVisible());
    // The toggle is measured on its own, from what is really painted.
    const double toggleContrast = testsupport::paintedContrast(toggle);
    QVERIFY2(toggleContrast >= testsupport::kReadableContrast, qPrintable(QString::number(toggleContrast)));
    setDarkMode(QStringLiteral("SelectedWordsToSpaceHelper"), false);
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(std::nullopt);
}

// Each engine keeps its own dark mode, so a row names the card type and the engine that belongs to
// it. The two typing cards agree in the light look and differ in the dark one.
void PracticePagesTest::typingCardsCountTakesItsLooksColour_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("colour");
    const int dictation = int(ExercisePageType::onlineDictation);
    const int input = int(ExercisePageType::inputWordsToSpace);
    QTest::newRow("dictation light") << dictation << QStringLiteral("WordsOnlineDictationHelper") << false << QColor(0x33, 0x33, 0x33);
    QTest::newRow("dictation dark") << dictation << QStringLiteral("WordsOnlineDictationHelper") << true << QColor(Qt::white);
    QTest::newRow("input light") << input << QStringLiteral("KeyboardInputWordsHelper") << false << QColor(0x33, 0x33, 0x33);
    // The input card's count is #333333 in both looks; on the dark card (#1C1C1D) that cannot
    // be read (1.35), so it takes the nearest readable grey (2.51), not white.
    QTest::newRow("input dark") << input << QStringLiteral("KeyboardInputWordsHelper") << true << QColor(0x5B, 0x5B, 0x5B);
}

// The "/N" beside a typing card's sentence number is painted in its look's colour.
void PracticePagesTest::typingCardsCountTakesItsLooksColour()
{
    QFETCH(int, type);
    QFETCH(QString, engine);
    QFETCH(bool, dark);
    QFETCH(QColor, colour);
    setDarkMode(engine, dark);
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType(type), 0));
    QTRY_VERIFY(page->pager() != nullptr);
    QTRY_COMPARE(page->isDarkMode(), dark);
    settle();
    QWidget *count = nullptr;
    // The label is searched for again at each try, so a card that is rebuilt in the meantime does
    // no harm. The additional brackets keep the assignment and the test together as one condition.
    QTRY_VERIFY((count = page->pager()->page(0)->findChild<QWidget *>(QStringLiteral("sentenceCount"))) && count->isVisible());
    // Compares the colour found in the painted pixels with the expected one. The names hold red,
    // green and blue and leave out transparency.
    QCOMPARE(testsupport::paintedTextColour(count).name(), colour.name());
    setDarkMode(engine, false);
}

void PracticePagesTest::readAfterListShowsKeptScores()
{
    auto data = storyChapter();
    auto *page = push(new FollowReadPage(7, QStringLiteral("The Little Prince"), data, 100, 1));
    QTRY_VERIFY(page->list() != nullptr);
    QTRY_VERIFY(page->cell(1) != nullptr);

    // The chapter's name stands centred over the list.
    auto *name = page->findChild<QWidget *>(QStringLiteral("chapterName"));
    QVERIFY(name);
    // The name must have been laid out before it can be painted into an image; a width of 0 would
    // give nothing to measure.
    QTRY_VERIFY(name->width() > 0);
    // Each painted line (rows of ink with blank rows between lines) is centred: its ink leaves as
    // much room on the left as on the right.
    const QImage shot = name->grab().toImage();
    int lines = 0;
    // left starts at the far edge and right at -1, so the first dark pixel moves both. A right
    // edge of -1 therefore means that no ink has been seen since the last line.
    int left = shot.width();
    int right = -1;
    int blankRows = 0;
    const auto checkLine = [&]() {
        if (right < 0)
            return true;
        ++lines;
        // Compares the room on both sides, with 3 pixels of tolerance for the shapes of the
        // letters. In an image 200 wide, ink from 50 to 148 leaves 50 on the left and 51 on the
        // right and passes.
        const bool centred = std::abs(left - (shot.width() - 1 - right)) <= 3;
        if (!centred)
            qWarning("line %d: ink from %d to %d in %d px", lines, left, right, int(shot.width()));
        // The bounds are reset so the next line is measured alone; a short second line would
        // otherwise be hidden behind a long first one.
        left = shot.width();
        right = -1;
        return centred;
    };
    for (int y = 0; y < shot.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < shot.width(); ++x) {
            // Counts a pixel as ink when it is darker than the middle of the grey scale, so the
            // pale edges of the letters are left out.
            if (qGray(shot.pixel(x, y)) < 128) {
                inked = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // Three blank rows in a row end a line. A smaller gap, such as the one inside a character,
        // does not split it, and testing for exactly 3 ends a line once however tall the gap is.
        blankRows = inked ? 0 : blankRows + 1;
        if (blankRows == 3)
            QVERIFY(checkLine());
    }
    // The last line may reach down to the lower edge without three blank rows after it, so it is
    // checked here. If it has been checked already there is no ink left over and the call passes.
    QVERIFY(checkLine());
    // An empty image would pass the centring checks without a single line, so at least one line is
    // required.
    QVERIFY2(lines > 0, "the chapter's name paints nothing");
    auto *c = page->controller();
    // Two presses make a take of sentence 1, the current one; the answer that follows has to turn
    // up on its card.
    c->handlePermissionToRecord();
    settle();
    c->handlePermissionToRecord();
    settle();
    m_f->answer(scoreOf(QStringLiteral("86"), {{QStringLiteral("Where"), 1}, {QStringLiteral("are"), 2},
                                               {QStringLiteral("you"), 3}, {QStringLiteral("going?"), 1}}));
    QTRY_VERIFY(page->cell(1)->hasScoreCorner());
    QVERIFY(page->cell(1)->hasDeleteCorner());
    // The sentence itself reads "Where are you going ?" with a gap before the mark. The card now
    // shows the scored words, where the mark belongs to the last word.
    QCOMPARE(page->cell(1)->shownText(), QStringLiteral("Where are you going?"));
    // A score of 86 is in the top colour band, which begins at 67. Only red, green and blue are
    // compared, so a see-through corner does not matter.
    QCOMPARE(page->cell(1)->scoreCornerColour().rgb(), QColor(0x22, 0xCC, 0x77).rgb());
    page->cell(1)->tapDelete();
    QTRY_VERIFY(!page->cell(1)->hasScoreCorner());

    // Without sentences: "暂无数据".
    popAll();
    // This page has neither a title nor sentences. It must open all the same and report that it is
    // empty.
    auto *empty = push(new FollowReadPage(7, std::nullopt,
                                          model::catalogue_detail_data::CatalogueDetailData::fromJson({{"catalogueId", 1}}),
                                          1, 0));
    QTRY_VERIFY(empty->controller() && empty->controller()->loadState() == core::LoadState::empty);
}

void PracticePagesTest::followAndReadSwipesFromTheSentenceText()
{
    const auto data = storyChapter();
    std::vector<model::catalogue_detail_data::SentenceDtoList> sentences(data.sentenceDtoList->begin(),
                                                                         data.sentenceDtoList->end());
    auto *page = push(new FollowAndReadPage(data, sentences, 1));
    auto *pager = page->pager();
    QVERIFY(pager);
    QTRY_COMPARE(pager->currentIndex(), 1);
    // Asks the pager for the page each time, as a page may be built anew while the pager moves.
    auto textOf = [pager](int index) { return pager->page(index)->findChild<QLabel *>(QStringLiteral("sentenceText")); };
    QVERIFY(textOf(1));

    // The press lands on the sentence's text inside its scroll area, and the drag still swipes.
    testsupport::dragHorizontally(textOf(1), -pager->width() / 2);
    // Dragging left by half the width goes on to the next sentence. The controller's index is
    // waited for first and then the end of the slide, because a new drag during the slide would
    // meet a moving page.
    QTRY_COMPARE(page->controller()->currentIndex(), 2);
    QTRY_VERIFY(!pager->isMoving());
    QCOMPARE(pager->currentIndex(), 2);
    testsupport::dragHorizontally(textOf(2), pager->width() / 2);
    QTRY_COMPARE(page->controller()->currentIndex(), 1);
    QTRY_VERIFY(!pager->isMoving());

    // While recording the controller refuses the move and the pager goes back.
    page->controller()->recordButton();
    settle();
    QVERIFY(page->controller()->isRecording());
    testsupport::dragHorizontally(textOf(1), -pager->width() / 2);
    // The drag is followed by the page under the finger, and it is the controller that refuses.
    // The pager then has to slide back, so that its index and the page's position agree with the
    // controller's 1 again.
    QTRY_VERIFY(!pager->isMoving());
    QCOMPARE(page->controller()->currentIndex(), 1);
    QTRY_COMPARE(pager->currentIndex(), 1);
    QTRY_VERIFY(!pager->isMoving());
    QCOMPARE(pager->page(1)->x(), 0);
    // The take is ended and answered before the page goes, so no recording and no request is left
    // open for cleanup().
    page->controller()->recordButton();
    settle();
    m_f->answer(scoreOf(QStringLiteral("64"), {{QStringLiteral("Where"), 1}, {QStringLiteral("are"), 2},
                                               {QStringLiteral("you"), 3}, {QStringLiteral("going?"), 2}}));
    settle();
    popAll();
}

// Left and Right turn the sentences from the moment the page opens; while the learner records,
// next, previous, the keys and the drawer's rows say why nothing moves.
void PracticePagesTest::followAndReadTurnsByKeysAndSaysWhyItWaits()
{
    const auto data = storyChapter();
    std::vector<model::catalogue_detail_data::SentenceDtoList> sentences(data.sentenceDtoList->begin(),
                                                                         data.sentenceDtoList->end());
    auto *page = push(new FollowAndReadPage(data, sentences, 1));
    auto *pager = page->pager();
    QTRY_COMPARE(pager->currentIndex(), 1);
    // Sends the key to whatever has the focus, as a real keyboard would, or to the window if
    // nothing has it. The test clicks nowhere first, so this shows that the keys work from the
    // moment the page opens.
    const auto key = [page](Qt::Key which) {
        QWidget *focus = page->window()->focusWidget();
        QTest::keyClick(focus ? focus : page->window(), which);
    };
    key(Qt::Key_Right);
    QTRY_COMPARE(page->controller()->currentIndex(), 2);
    // Waits for the slide to end, so that the second key is not swallowed by a pager in motion.
    QTRY_VERIFY(!pager->isMoving());
    key(Qt::Key_Left);
    QTRY_COMPARE(page->controller()->currentIndex(), 1);
    QTRY_VERIFY(!pager->isMoving());

    QStringList toasts;
    // Collects the messages in the order they are shown. The connection is cut further down, as it
    // writes to a list that belongs to this function.
    auto watch = connect(&core::Toast::instance(), &core::Toast::shown, this, [&toasts](const QString &text) { toasts << text; });
    page->controller()->recordButton();
    settle();
    QVERIFY(page->controller()->isRecording());
    // The button can still be pressed while recording. It has to explain itself with a message
    // instead of doing nothing.
    QTest::mouseClick(page->nextButton(), Qt::LeftButton, {}, page->nextButton()->rect().center());
    settle();
    QCOMPARE(page->controller()->currentIndex(), 1);
    // Exactly one message for one press; the refusal must not be reported by both the button and
    // the pager.
    QCOMPARE(toasts, QStringList{FollowReadController::kRecordingBusy});
    QTest::mouseClick(page->previousButton(), Qt::LeftButton, {}, page->previousButton()->rect().center());
    QTest::keyClick(pager, Qt::Key_Right);
    settle();
    QTRY_VERIFY(!pager->isMoving());
    QCOMPARE(page->controller()->currentIndex(), 1);
    QCOMPARE(pager->currentIndex(), 1);
    // One message each from next, previous and the Right key: three attempts, three explanations,
    // and the sentence is still the same.
    QCOMPARE(toasts.size(), 3);
    disconnect(watch);
    page->controller()->recordButton();
    settle();
    m_f->answer(scoreOf(QStringLiteral("64"), {{QStringLiteral("Where"), 1}, {QStringLiteral("are"), 2},
                                               {QStringLiteral("you"), 3}, {QStringLiteral("going?"), 2}}));
    settle();
    popAll();
}

// A tap on the current card does not select anything new, so it is used for hearing the sentence
// again. recordTake in the read-after test avoids the tap for this reason.
void PracticePagesTest::tapOnTheCurrentCardReplaysTheModelVoice()
{
    auto *page = push(new FollowReadPage(7, QStringLiteral("The Little Prince"), storyChapter(), 100, 1));
    QTRY_VERIFY(page->cell(1) != nullptr);
    settle();
    // The model voice has played its stretch and stopped.
    page->controller()->stopStandardIfNeeded();
    settle();
    QVERIFY(!page->controller()->isStandardPlaying());
    // Opening the page has already played this sentence once, so the calls are cleared and those
    // found below belong to the tap.
    m_f->player->calls.clear();
    // On the sentence's own text, above the control row.
    QTest::mouseClick(page->cell(1), Qt::LeftButton, {}, QPoint(page->cell(1)->width() / 2, int(SizeExtension::r(22))));
    settle();
    QVERIFY(page->controller()->isStandardPlaying());
    // Sentence 1 starts at 1 x 2500 ms. The player has to be sent there before it plays, or the
    // voice would go on from where it stopped.
    QVERIFY2(m_f->player->calls.contains(QStringLiteral("seek:2500")), qPrintable(m_f->player->calls.join(',')));
    QCOMPARE(m_f->player->calls.last(), QStringLiteral("play"));
}

void PracticePagesTest::controlsStandOutFromWhatIsBehindThem_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void PracticePagesTest::controlsStandOutFromWhatIsBehindThem()
{
    QFETCH(bool, dark);
    // Measures the contrast between a control and its background from the painted pixels, so a
    // colour that is right in the settings but painted over is still noticed. A missing or hidden
    // control fails with its name.
    auto legible = [](QWidget *glyph, const char *what) {
        QVERIFY2(glyph && glyph->isVisible(), what);
        const double ratio = testsupport::paintedContrast(glyph);
        QVERIFY2(ratio >= testsupport::kLegibleContrast, qPrintable(QStringLiteral("%1: %2").arg(what).arg(ratio)));
    };
    // The player bar, on a page without answer fields (an answer field's keyboard hides the bar);
    // the middle sentence, so previous and next are both live.
    setDarkMode(QStringLiteral("SelectedWordsToSpaceHelper"), dark);
    // Index 1 of three has a neighbour on both sides. At either end a button would be dimmed, and
    // its faint colour would be measured instead of the usual one.
    auto *page = push(new ExercisePage(storyChapter(), ExercisePageType::wordToSpace, 1));
    QTRY_VERIFY(page->pager() != nullptr && page->playerBar() != nullptr && page->playerBar()->isVisible());
    QTRY_COMPARE(page->isDarkMode(), dark);
    settle();
    auto *bar = static_cast<VoicePlayerControlWidget *>(page->playerBar());
    legible(bar->playButton()->glyph(), "player bar play glyph");
    legible(bar->previousButton(), "player bar previous");
    legible(bar->findChild<QWidget *>(QStringLiteral("seekBack")), "player bar seek back");
    legible(page->findChild<QWidget *>(QStringLiteral("appBarBack")), "back arrow");
    legible(page->findChild<QWidget *>(QStringLiteral("settingsIcon")), "settings icon");
    // The setting is put back and the page closed before the second half, which uses another
    // engine with a dark mode of its own.
    setDarkMode(QStringLiteral("SelectedWordsToSpaceHelper"), false);
    popAll();

    // The toolbar over the keyboard's strip, with an answer field focused.
    setDarkMode(QStringLiteral("WordsOnlineDictationHelper"), dark);
    auto *typing = push(new ExercisePage(storyChapter(), ExercisePageType::onlineDictation, 1));
    QTRY_VERIFY(typing->pager() != nullptr);
    QTRY_COMPARE(typing->isDarkMode(), dark);
    auto *cell = qobject_cast<TypingCellWidget *>(typing->pager()->page(1));
    QVERIFY(cell && !cell->boxes().isEmpty());
    // The toolbar appears when an answer field has the focus, so the focus is set on the first box
    // of the visible card.
    static_cast<interaction::CustomKeyboardTextField *>(cell->boxes().first()->field())->input()->setFocus();
    QTRY_VERIFY(m_window->findChild<ToolbarPlayerControlWidget *>() != nullptr);
    settle();
    // Looked up from the window and not from the page, and only after the event loop has run, so
    // the widget that is measured is the one that stayed.
    auto *toolbar = m_window->findChild<ToolbarPlayerControlWidget *>();
    legible(toolbar->findChild<QWidget *>(QStringLiteral("seekBack")), "toolbar seek back");
    legible(toolbar->previousButton(), "toolbar previous");
    legible(toolbar->nextButton(), "toolbar next");
    legible(toolbar->findChild<PlayerControlButton *>()->glyph(), "toolbar play glyph");
    legible(toolbar->findChild<QWidget *>(QStringLiteral("speedNumber")), "toolbar speed");
    legible(toolbar->findChild<QWidget *>(QStringLiteral("keyboardSwitch")), "toolbar keyboard switch");
    setDarkMode(QStringLiteral("WordsOnlineDictationHelper"), false);
}

// Steps through the three sentences with the buttons, from 0 to 2 and back to 1, and checks that
// the ends cannot be passed.
void PracticePagesTest::followAndReadStepsWithItsControls()
{
    const auto data = storyChapter();
    auto *page = push(new FollowAndReadPage(data, sentencesOf(data), 0));
    settle();
    QVERIFY(!page->previousButton()->isEnabled());
    // The first sentence has started to play by now; its calls are removed, so the seek found
    // below comes from the step.
    m_f->player->calls.clear();
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    QCOMPARE(page->controller()->currentIndex(), 1);
    QTRY_VERIFY(sentenceText(page, 1) && sentenceText(page, 1)->isVisible());
    // The page that was left may have been destroyed or just hidden; both are fine, as long as two
    // sentences are not seen together.
    QTRY_VERIFY(!sentenceText(page, 0) || !sentenceText(page, 0)->isVisible());
    // The new sentence's model voice starts from its own start.
    QVERIFY(m_f->player->calls.contains(QStringLiteral("seek:2500")));
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    QCOMPARE(page->controller()->currentIndex(), 2);
    QVERIFY(!page->nextButton()->isEnabled());
    // A click on the disabled button at the last sentence must not move the index beyond 2.
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    QCOMPARE(page->controller()->currentIndex(), 2);
    QTest::mouseClick(page->previousButton(), Qt::LeftButton);
    QCOMPARE(page->controller()->currentIndex(), 1);
    QTRY_VERIFY(sentenceText(page, 1) && sentenceText(page, 1)->isVisible());
}

void PracticePagesTest::followAndReadDrawerIsTwoThirdsWide()
{
    const auto data = storyChapter();
    auto *page = push(new FollowAndReadPage(data, sentencesOf(data), 0));
    page->openDrawer();
    QWidget *drawer = nullptr;
    QTRY_VERIFY((drawer = m_window->findChild<QWidget *>(QStringLiteral("sentenceDrawer"))) != nullptr);
    // The drawer's parent is the dimmed layer behind it. That layer spans the room the drawer is
    // measured against and also knows whether it is still sliding.
    auto *barrier = qobject_cast<SheetBarrier *>(drawer->parentWidget());
    QVERIFY(barrier);
    // Whole-number arithmetic, multiplied before it is divided: a layer 834 wide gives a drawer of
    // 556.
    QCOMPARE(drawer->width(), barrier->width() * 2 / 3);
    // It slides in from the right edge and comes to rest against it.
    QTRY_VERIFY(!barrier->isSliding());
    // In Qt the right edge of a rectangle is its last pixel, x + width - 1. At rest, a drawer 556
    // wide in a layer of 834 starts at 278 and ends at 833.
    QCOMPARE(drawer->geometry().right(), barrier->width() - 1);
}

void PracticePagesTest::modelVoiceButtonPulsesWhilePlaying()
{
    const auto data = storyChapter();
    auto *page = push(new FollowAndReadPage(data, sentencesOf(data), 0));
    settle();
    // Nobody has pressed the button: the page plays the model voice of its first sentence as soon
    // as it opens.
    QVERIFY(page->controller()->isStandardPlaying());
    // Returns -1 when the button or its effect is missing. The checks below therefore also ask for
    // a value of at least 0, so that a missing effect is not taken for a faded button.
    const auto opacity = [page]() {
        auto *button = page->findChild<QWidget *>(QStringLiteral("standardButton"));
        auto *effect = button ? qobject_cast<QGraphicsOpacityEffect *>(button->graphicsEffect()) : nullptr;
        return effect ? effect->opacity() : -1.0;
    };
    // It fades towards half and comes back while the model voice plays.
    QTRY_VERIFY(opacity() >= 0 && opacity() < 0.75);
    // Low, high and low again shows that the fading repeats; a single fade would pass the first
    // two checks.
    QTRY_VERIFY(opacity() > 0.9);
    QTRY_VERIFY(opacity() >= 0 && opacity() < 0.75);
    page->controller()->toggleStandard();
    settle();
    QVERIFY(!page->controller()->isStandardPlaying());
    // Stopping in the middle of a fade must bring the button back to full strength and not leave
    // it pale.
    QCOMPARE(opacity(), 1.0);
}

// Of the four cover modes, 1 alone switches the look-up off. Mode 3 covers the English as well and
// still allows it, so the rule cannot be written as "English is covered".
void PracticePagesTest::followAndReadWordTapFollowsTheCoverMode_data()
{
    QTest::addColumn<int>("cover");
    QTest::addColumn<bool>("looksUp");
    QTest::newRow("nothing covered") << 0 << true;
    QTest::newRow("English covered: no look-up") << 1 << false;
    QTest::newRow("Chinese covered") << 2 << true;
    QTest::newRow("both covered: words still look up") << 3 << true;
}

void PracticePagesTest::followAndReadWordTapFollowsTheCoverMode()
{
    QFETCH(int, cover);
    QFETCH(bool, looksUp);
    const auto data = storyChapter();
    auto *page = push(new FollowAndReadPage(data, sentencesOf(data), 0));
    settle();
    // Set on the controller directly, without the page's own button, so one row tests one mode.
    page->controller()->coverMode = cover;
    QLabel *text = sentenceText(page, 0);
    QVERIFY(text);
    // The word's link, as a click on it in the sentence reports it.
    emit text->linkActivated(QStringLiteral("w:prince"));
    // The mark must be there as soon as the link is reported, before the look-up has had time to
    // end. In mode 1 the word stays unmarked.
    QCOMPARE(page->highlightedWord(), looksUp ? QStringLiteral("prince") : QString());
    // Once the look-up has ended (here it fails: there is no server) the mark goes; the look-up
    // gives up after its own time-out at the latest.
    QTRY_COMPARE_WITH_TIMEOUT(page->highlightedWord(), QString(), 2 * interaction::WordClick::kLookupTimeoutMs);
}

// One run covers one layout and takes 15 pictures: seven exercise pages, two toolbars, two sheets,
// one read-after list and three of follow-and-read.
void PracticePagesTest::screenshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

void PracticePagesTest::screenshots()
{
    QFETCH(bool, landscape);
    const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    setLayout(landscape);
    // A fixed seed keeps the tiles in the same order, so pictures from two runs can be compared.
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(2);
    auto data = storyChapter();
    // The order follows the type numbers 0 to 3, like the engine names in the loop. A new name has
    // to go into the same place in both lists.
    const QStringList kinds{QStringLiteral("keyboard_fill"), QStringLiteral("choose_words"), QStringLiteral("pen_paper"),
                            QStringLiteral("marked_dictation")};
    for (int type = 0; type < 4; ++type) {
        for (bool dark : {false, true}) {
            if (type == 2 && dark)
                continue; // pen-and-paper has no dark mode
            // The mode is written before the page is made. For type 2 the loop gets here with
            // false alone, as its dark round has been skipped.
            BookPracticeSettingsController::of(BookPracticeSettingsController::kKeyPrefix +
                                               QStringList{"WordsOnlineDictationHelper", "SelectedWordsToSpaceHelper",
                                                           "OfflineDictationHelper", "KeyboardInputWordsHelper"}[type])
                ->isDarkMode = dark;
            auto *page = push(new ExercisePage(data, ExercisePageType(type), 0));
            QTRY_VERIFY(page->pager() != nullptr);
            // The name is put together from kind, look and layout: type 1 in the dark phone layout
            // gives "practice_choose_words_dark_portrait".
            snap(QStringLiteral("practice_%1_%2_%3").arg(kinds[type], dark ? "dark" : "light", layout));
            if (type == 0) {
                // The toolbar over the strip, with the answer field focused.
                auto *cell = qobject_cast<TypingCellWidget *>(page->pager()->page(0));
                auto *input =
                    static_cast<interaction::CustomKeyboardTextField *>(cell->boxes().first()->field())->input();
                input->setFocus();
                QTRY_VERIFY(m_window->findChild<ToolbarPlayerControlWidget *>() != nullptr);
                snap(QStringLiteral("practice_toolbar_%1_%2").arg(dark ? "dark" : "light", layout));
                // The toolbar belongs to the focused field, so the focus is given up before the
                // settings sheet is opened for its own picture.
                input->clearFocus();
                if (!dark) {
                    page->openSettings();
                    snap(QStringLiteral("practice_sheet_dark_only_%1").arg(layout));
                }
            }
            // The sheet of pen-and-paper has rows of its own and gets its own picture; the sheet
            // of the other types is shown once, with type 0.
            if (type == 2 && !dark) {
                page->openSettings();
                snap(QStringLiteral("practice_sheet_pen_paper_%1").arg(layout));
            }
            popAll();
        }
    }
    // The last round of the loop left these three engines dark, and the settings outlive the
    // pages, so they are set back before anything else is shown.
    for (const QString &kind : {QStringLiteral("WordsOnlineDictationHelper"), QStringLiteral("SelectedWordsToSpaceHelper"),
                                QStringLiteral("KeyboardInputWordsHelper")})
        BookPracticeSettingsController::of(BookPracticeSettingsController::kKeyPrefix + kind)->isDarkMode = false;

    // The reading-aloud pages with long content.
    data = longChapter();
    // The read-after list with a kept score.
    auto *list = push(new FollowReadPage(7, QStringLiteral("The Little Prince"), data, 100, 0));
    QTRY_VERIFY(list->cell(0) != nullptr);
    // Start, stop and an answer, so the list is shown with a score. The scored words leave out the
    // loose full stop and carry it on the last word.
    list->controller()->handlePermissionToRecord();
    settle();
    list->controller()->handlePermissionToRecord();
    settle();
    m_f->answer(scoreOf(QStringLiteral("72"), {{QStringLiteral("The"), 1}, {QStringLiteral("internationalization"), 2},
                                               {QStringLiteral("of"), 3}, {QStringLiteral("English"), 1},
                                               {QStringLiteral("is"), 1}, {QStringLiteral("something"), 2},
                                               {QStringLiteral("we"), 1}, {QStringLiteral("look"), 1},
                                               {QStringLiteral("forward"), 3}, {QStringLiteral("to."), 1}}));
    snap(QStringLiteral("practice_read_after_%1").arg(layout));
    popAll();

    // Follow-and-read: unscored, recording, scored.
    std::vector<model::catalogue_detail_data::SentenceDtoList> sentences(data.sentenceDtoList->begin(),
                                                                         data.sentenceDtoList->end());
    auto *follow = push(new FollowAndReadPage(data, sentences, 0));
    snap(QStringLiteral("practice_follow_unscored_%1").arg(layout));
    // The pictures follow one take through its states. The recording picture is taken between the
    // two presses, while no score has been asked for yet.
    follow->controller()->recordButton();
    settle();
    snap(QStringLiteral("practice_follow_recording_%1").arg(layout));
    follow->controller()->recordButton();
    settle();
    // The words get different classes, so the picture shows the word colours side by side on a
    // long sentence.
    m_f->answer(scoreOf(QStringLiteral("64"), {{QStringLiteral("The"), 1}, {QStringLiteral("internationalization"), 3},
                                               {QStringLiteral("of"), 1}, {QStringLiteral("English"), 2},
                                               {QStringLiteral("is"), 1}, {QStringLiteral("something"), 1},
                                               {QStringLiteral("we"), 2}, {QStringLiteral("look"), 1},
                                               {QStringLiteral("forward"), 1}, {QStringLiteral("to."), 2}}));
    snap(QStringLiteral("practice_follow_scored_%1").arg(layout));
    popAll();
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(std::nullopt);
}

void PracticePagesTest::longContentAtPhoneAndTabletSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("tablet") << QSize(1280, 800);
}

// A 40-character title, a 20-letter word and long translations on every reading-aloud and
// exercise page: titles cut with "…", wrapped texts running their column's width.
void PracticePagesTest::longContentAtPhoneAndTabletSizes()
{
    QFETCH(QSize, window);
    setWindow(window);
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    auto data = longChapter();
    // Replaces the chapter's title with the shared long one, so the pages that take the title from
    // the chapter and the list, which is given its title separately, are tested with the same
    // text.
    data.catalogueName = testsupport::kLongChineseTitle;

    auto *follow = push(new FollowAndReadPage(data, sentencesOf(data), 0));
    snap(QStringLiteral("practice_long_follow_%1").arg(size));
    follow->openDrawer();
    QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("sentenceDrawer")) != nullptr);
    // Gives the drawer time to slide in; a picture taken on the way would show it out of place and
    // fail the layout check.
    QTest::qWait(400);
    snap(QStringLiteral("practice_long_follow_drawer_%1").arg(size));
    popAll();

    auto *list = push(new FollowReadPage(7, testsupport::kLongChineseTitle, data, 100, 0));
    QTRY_VERIFY(list->cell(0) != nullptr);
    snap(QStringLiteral("practice_long_read_after_%1").arg(size));
    popAll();

    // The four exercise types are opened one after another with the same long chapter; each one is
    // closed before the next, so there is one page in the window at a time.
    for (int type = 0; type < 4; ++type) {
        auto *page = push(new ExercisePage(data, ExercisePageType(type), 0));
        QTRY_VERIFY(page->pager() != nullptr);
        snap(QStringLiteral("practice_long_exercise_%1_%2").arg(type).arg(size));
        popAll();
    }
}

// The names choose the branch in the test below and must match the texts compared there. The third
// has no comparison of its own: it is what the final else runs.
void PracticePagesTest::turnedWhileShownKeepsTheLearnersPlace_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("settings sheet") << "settings sheet";
    QTest::newRow("choose-words card") << "choose-words card";
    QTest::newRow("follow-and-read") << "follow-and-read";
}

// Each screen is shown in the tablet layout with long content, used, then turned to the phone
// layout as the settings turn the window: it lays itself out at the phone's sizes in place,
// and what the learner chose or reached stays.
void PracticePagesTest::turnedWhileShownKeepsTheLearnersPlace()
{
    QFETCH(QString, screen);
    // Changes the window and the design size separately. At 1280 over a design of 834 things are
    // drawn about one and a half times as large, and at 390 over 375 close to their plain size, so
    // a widget that kept its old sizes stands out after the turn.
    auto turn = [this](QSize window, QSizeF design) {
        // As the window does: the scale first, then the new size.
        core::ScreenAdaptation::instance().configure(QSizeF(window), design);
        m_window->resize(window);
        QTest::qWait(120);
    };
    // The popups are marked afresh before each check, as in snap(), but the problems are returned
    // as a list and no picture is taken.
    auto layoutFaults = [this]() {
        for (auto *layer : m_window->findChildren<interaction::PopupLayer *>())
            layer->setProperty("layoutOverlay", true);
        return testsupport::layoutProblems(m_window.get());
    };
    turn(QSize(1280, 800), QSizeF(834, 556));
    auto data = longChapter();
    // Each branch stores here how to tell that the learner's place was kept. It is asked after the
    // turn, when the branch's own variables are gone, so the lambdas copy the pointers and numbers
    // they need.
    std::function<bool()> keptPlace;
    if (screen == QStringLiteral("settings sheet")) {
        auto *page = push(new ExercisePage(data, ExercisePageType::offlineDictation, 0));
        QTRY_VERIFY(page->pager() != nullptr);
        QWidget *icon = page->findChild<QWidget *>(QStringLiteral("settingsIcon"));
        QVERIFY(icon);
        // Opens the sheet by its icon, the way a learner does, and waits for it to slide in before
        // an option is tapped.
        testsupport::tapCentre(icon);
        ReadingSettingsBottomSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = m_window->findChild<ReadingSettingsBottomSheet *>()) && sheet->isVisible());
        QTest::qWait(400);
        QWidget *three = sheet->findChild<QWidget *>(QStringLiteral("option_3次"));
        QVERIFY(three);
        testsupport::tapCentre(three);
        QTRY_VERIFY(sheet->findChild<QWidget *>(QStringLiteral("option_3次"))->property("selected").toBool());
        // The option is searched for again when the question is asked, because the turn may build
        // the sheet's rows anew; a pointer from before could be out of date.
        keptPlace = [sheet]() {
            auto *chosen = sheet->findChild<QWidget *>(QStringLiteral("option_3次"));
            return sheet->isVisible() && chosen && chosen->property("selected").toBool();
        };
    } else if (screen == QStringLiteral("choose-words card")) {
        SelectedWordsToSpaceHelper::setShuffleSeedForTesting(1);
        auto *page = push(new ExercisePage(data, ExercisePageType::wordToSpace, 0));
        QTRY_VERIFY(page->pager() != nullptr);
        auto *cell = qobject_cast<OnlineSelectWordCellWidget *>(page->pager()->page(0));
        QVERIFY(cell);
        QTRY_VERIFY(cell->tiles().size() > 1);
        // Remembers how many tiles there were before the choice, so that the later checks do not
        // depend on how the words of the long sentence are grouped.
        const int tiles = int(cell->tiles().size());
        // The learner picks the word of the blank marked for filling.
        auto *helper = static_cast<SelectedWordsToSpaceHelper *>(page->controller()->helper());
        // The tiles are shuffled and a wrong one would stay on the card, so the test asks the
        // engine which blank is waiting and takes its answer.
        QString wanted;
        for (auto *word : helper->sentenceList()[0].words) {
            auto *blank = static_cast<SelectSpaceWordsEntity *>(word);
            if (blank->isSpace && blank->spaceStatus() == SpaceStatus::select)
                wanted = blank->answer();
        }
        QWidget *tile = nullptr;
        for (QWidget *candidate : cell->tiles())
            if (static_cast<QLabel *>(candidate)->text() == wanted)
                tile = candidate;
        QVERIFY2(tile, qPrintable(wanted));
        testsupport::tapCentre(tile);
        // The right tile leaves the card when it is used. The count must still be one lower after
        // the turn, or the learner's choice would have been undone by the new layout.
        QTRY_COMPARE(int(cell->tiles().size()), tiles - 1);
        SelectedWordsToSpaceHelper::setShuffleSeedForTesting(std::nullopt);
        keptPlace = [cell, tiles]() { return int(cell->tiles().size()) == tiles - 1; };
    } else {
        // A translation long enough that the sentence page scrolls.
        auto &first = (*data.sentenceDtoList)[0];
        // Four times the translation makes the page taller than the window. A sentence without a
        // translation would count as empty text here.
        first.sentenceCn = first.sentenceCn.value_or(QString()).repeated(4);
        auto *page = push(new FollowAndReadPage(data, sentencesOf(data), 0));
        QTRY_VERIFY(page->pager()->page(0) != nullptr);
        // Goes on to the next sentence and back, so that the place kept is one the learner reached
        // and the pager has moved before the turn.
        testsupport::tapCentre(page->nextButton());
        QTRY_COMPARE(page->controller()->currentIndex(), 1);
        // Back to the long first sentence, which must wrap in the phone's column.
        testsupport::tapCentre(page->previousButton());
        QTRY_COMPARE(page->controller()->currentIndex(), 0);
        QTest::qWait(400);
        // The controller and the pager are asked separately, since a new width could leave the
        // pager between two pages while the controller's index stays right.
        keptPlace = [page]() { return page->controller()->currentIndex() == 0 && page->pager()->currentIndex() == 0; };
    }
    QTest::qWait(120);
    {
        // The tablet layout is checked before the turn, so a problem found afterwards was brought
        // in by the turn.
        const QStringList faults = layoutFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    turn(QSize(390, 844), QSizeF(375, 812));
    // Asked before the layout is judged: a page that jumped to another sentence could be laid out
    // perfectly and still have lost the learner's place.
    QVERIFY(keptPlace());
    // Nothing on these screens scrolls sideways: a text wider than its column is cut off.
    for (auto *area : m_window->findChildren<QAbstractScrollArea *>())
        if (area->isVisible())
            QVERIFY2(area->horizontalScrollBar()->maximum() == 0,
                     qPrintable(testsupport::widgetPath(area, m_window.get())));
    {
        // The same check as before the turn, now at the phone's size, on the same widgets and
        // without the page having been opened again.
        const QStringList faults = layoutFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

// This defines a main() of its own, as the read-after test does, so the two files are built as
// separate programs.
QTEST_MAIN(PracticePagesTest)
#include "tst_practice_pages.moc"
