/*
 * Tests the learn step of the word page: the tables from phonetic symbols to sounds and videos,
 * the word card, the phonics panel, the phonetic row, the example sentences with their evaluation
 * sheet, and the notebook button. The card's sequence is driven from outside: a command in the
 * learn controller starts it, and each reported end of a sound makes it play the next one, so the
 * tests advance it with endSound or runSequence. What was played is read back from the recording
 * audio backend by short name. Scores, permissions, login and the notebook sheet are replaced by
 * fakes or probes, which have to be in place before the action that uses them.
 */
#include "WordStepsTestSupport.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/config/AppSettings.h"
#include "common/utils/PermissionManager.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/WordDetailLearnTopWordController.h"
#include "page/word/word_detail/WriteController.h"
#include "page/word/word_detail/widget/an_other/PhoneticView.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/learn/LearnPhoneticView.h"
#include "page/word/word_detail/widget/learn/LearnSenView.h"
#include "page/word/word_detail/widget/learn/LearnTopWordView.h"
#include "page/word/word_detail/widget/learn/LearnUtil.h"
#include "page/word/word_detail/widget/learn/LearnView.h"
#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"
#include "page/word/word_detail/widget/read/ReadButtons.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "widget/AssetIconView.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>

using namespace wordstudy;
using namespace wordsteps;

namespace {

// The short name of a played source: "cat" for https://voice.test/cat.mp3, "23" for the
// phoneme sound 23.
QString shortName(const QString &source)
{
    // An asset path and a full address both pass through QUrl; where that yields no path, the text
    // itself is taken. Only the last suffix is cut off.
    return QFileInfo(QUrl(source).path().isEmpty() ? source : QUrl(source).path()).completeBaseName();
}

// Sends a command the way the page does. 1 starts the card's sequence, and 0 is what the panel
// sends to stop it.
void learnCommand(int command)
{
    WordDetailLeanController::to()->refreshLearnVoiceState(command);
}

} // namespace

// Views are made within each test and placed in the shared window, which lives from init to
// cleanup. The environment is started once and reset before each row or test.
class WordStepsLearnTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileNumberTable();
    void videoTable();
    void configWordVoiceMapCases_data();
    void configWordVoiceMapCases();
    void phonemeAssetAcceptsOnlyBuiltNumbers_data();
    void phonemeAssetAcceptsOnlyBuiltNumbers();
    void badColourTextDrawsDefaultColour();

    void cardSequenceByKind_data();
    void cardSequenceByKind();
    void splitAndBackButtons();
    void phonicsBoxTapEndsSequence();
    void wordChangeShowsNewWordWhole();

    void panelPiecesAndSelection();
    void panelSilentPieceAndVideoButton();

    void phoneticRowForms_data();
    void phoneticRowForms();
    void phoneticRowIgnoresTapWhileReadStepRecords();

    void sentenceColoursAndPager();
    void sentenceSegmentGreyUntilLookupEnds();
    void sentenceButtons();
    void sentenceSheetScoresAndNamesItsTake();
    void sentenceSheetFailureShowsNoScore();

    void notebookButtonFollowsSheetResult();
    void learnStepOpensNoWindowOfItsOwn();

private:
    QStringList played() const;
    // Starts the card's sequence and answers every sound's end; the sources heard, in order.
    QStringList runSequence(int command = 1);
    void endSound();

    Environment m_env;
    std::unique_ptr<testsupport::FakeRecorderHost> m_recorder;
    // Owns the page that the views and recordings are placed on, so resetting it is what ends
    // them.
    std::unique_ptr<WidgetTestWindow> m_window;
    FakeScorer m_scorer;
};

void WordStepsLearnTest::initTestCase()
{
    QVERIFY(m_env.start());
}

void WordStepsLearnTest::init()
{
    m_env.reset();
    // The recorder and the scorer are in place before the window, so that a view finds the fakes
    // from its first moment.
    m_recorder = std::make_unique<testsupport::FakeRecorderHost>();
    m_scorer = FakeScorer();
    WordScorer::setInstance(&m_scorer);
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
    m_window = std::make_unique<WidgetTestWindow>();
    // The card reads the autoRead setting and plays voices, so both the settings and the voice
    // set-up have to be complete first.
    QVERIFY(testsupport::waitForSettled(WordDetailUtils::getConfig()));
    QVERIFY(testsupport::waitForSettled(TxVoiceUtils::instance().initVoice()));
    logIn();
}

void WordStepsLearnTest::cleanup()
{
    // The opener set by the notebook test captures that test's local variables by reference. It
    // has to go before anything else can call it.
    LearnView::setNotebookSheetOpener({});
    core::PermissionManager::setProbe({});
    // Views are destroyed before the scorer and the recorder they may still refer to; the pending
    // work runs in between.
    m_window.reset();
    settleAll();
    WordScorer::setInstance(nullptr);
    m_recorder.reset();
    m_env.finish();
}

QStringList WordStepsLearnTest::played() const
{
    QStringList names;
    for (const QString &source : m_env.audio->sources())
        names << shortName(source);
    return names;
}

void WordStepsLearnTest::endSound()
{
    // Addresses the player used last, which is the one whose end the running sequence is waiting
    // for.
    m_env.audio->sendCompleted(m_env.audio->lastPlayerId());
    settleAll();
}

// Answers one sound after another until an end brings no new sound, which means the sequence is
// over. Only what was heard since the call is returned, so a test can run several sequences.
QStringList WordStepsLearnTest::runSequence(int command)
{
    const int before = int(played().size());
    learnCommand(command);
    settleAll();
    // The limit keeps a sequence that never ends from hanging the test. The longest one expected
    // here has five sounds.
    for (int i = 0; i < 12; ++i) {
        const int heard = int(played().size());
        endSound();
        if (played().size() == heard)
            break;
    }
    return played().mid(before);
}

// ---- tables

void WordStepsLearnTest::fileNumberTable()
{
    const auto &map = LearnUtil::ipaToFileNameMap();
    // 150 symbols share 145 numbers, so some spellings lead to the same sound. The count fits
    // numbers from 1 to 147 with 143 and 145 left out.
    QCOMPARE(map.size(), 150);
    const QList<QString> values = map.values();
    const QSet<QString> numbers(values.cbegin(), values.cend());
    QCOMPARE(numbers.size(), 145);
    QVERIFY(!numbers.contains("143"));
    QVERIFY(!numbers.contains("145"));
    // The Latin "g" and the phonetic "ɡ" are different characters that look alike. Both have to be
    // in the table, alone and inside clusters such as "ɪgz".
    QCOMPARE(map.value("g"), QString("26"));
    QCOMPARE(map.value(QString::fromUtf8("ɡ")), QString("26"));
    QCOMPARE(map.value(QString::fromUtf8("ɪgz")), QString("140"));
    QCOMPARE(map.value(QString::fromUtf8("ɪɡz")), QString("140"));
    QCOMPARE(map.value("empty"), QString("144"));
    QCOMPARE(map.value(QString::fromUtf8("ʃnt")), QString("147"));
    // Every number is a sound the application carries.
    for (const QString &number : numbers)
        QVERIFY2(LearnUtil::phonemeAsset(number).has_value(), qPrintable(number));
}

void WordStepsLearnTest::videoTable()
{
    // Without a host the table keeps its 44 entries, but no address can be built from it.
    core::AppSettings::instance().setOverride(kContentCdnHostKey, {});
    auto map = LearnUtil::ipaToVideoMap();
    QCOMPARE(map.size(), 44);
    QVERIFY(!LearnUtil::videoUrl(QString::fromUtf8("ʃ"))); // no host, no video

    core::AppSettings::instance().setOverride(kContentCdnHostKey, "cdn.test");
    // Fetched again because the addresses contain the host that has just been set.
    map = LearnUtil::ipaToVideoMap();
    QCOMPARE(map.size(), 44);
    QVERIFY(map.contains(QString::fromUtf8("ɡ")));
    // Unlike the sound table, the video table knows only the phonetic form of the letter.
    QVERIFY(!map.contains("g"));
    const QString dj = map.value(QString::fromUtf8("dʒ")).value("video");
    // Videos are numbered separately from sounds: "dʒ" is video 38 but sound 40, so neither number
    // may be used for the other.
    QVERIFY2(dj.startsWith("https://cdn.test/app/course/commonbbc/video/38."), qPrintable(dj));
    QCOMPARE(LearnUtil::ipaToFileNameMap().value(QString::fromUtf8("dʒ")), QString("40"));
    QVERIFY(map.value(QString::fromUtf8("æ")).value("video").endsWith(QString::fromUtf8("12.æ.mp4")));
    // A cluster has a sound at most, no video.
    QVERIFY(!LearnUtil::videoUrl("str"));
    // The setting outlives the test, so it is put back to no host.
    core::AppSettings::instance().setOverride(kContentCdnHostKey, {});
}

void WordStepsLearnTest::configWordVoiceMapCases_data()
{
    // The column "stored" separates two results that look the same through getVoiceList: an empty
    // list that was stored and no entry at all.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("stored");
    QTest::newRow("kind 2 parts") << QByteArray(catWord().dump().c_str()) << 2 << QStringList{"23", "12", "22"} << true;
    // Kind 1 has two forms. With one syllable the list holds phoneme numbers of the parts; with
    // several syllables it holds the addresses of their recordings.
    QTest::newRow("kind 1 one syllable, parts") << QByteArray(shipWord().dump().c_str()) << 1
                                                << QStringList{"30", "9", "21"} << true;
    // A single part gives nothing to step through, so the list is empty, but the kind still has
    // its entry.
    QTest::newRow("kind 1 one part: empty list") << QByteArray(aWord().dump().c_str()) << 1 << QStringList{} << true;
    QTest::newRow("kind 1 syllables: recordings")
        << QByteArray(pencilWord().dump().c_str()) << 1
        << QStringList{"https://voice.test/pen.mp3", "https://voice.test/cil.mp3"} << true;
    QTest::newRow("kind 3 syllables") << QByteArray(appleWord().dump().c_str()) << 3
                                      << QStringList{"https://voice.test/ap.mp3", "https://voice.test/ple.mp3"} << true;
    Json emptyThree = baseWord(30, "x", 3);
    emptyThree["enSyllableSplitData"] = Json{{"letterSplitDataList", Json::array()}};
    // In contrast to the single part above, an empty syllable list leaves no entry for kind 3.
    QTest::newRow("kind 3 empty: nothing stored") << QByteArray(emptyThree.dump().c_str()) << 3 << QStringList{} << false;
    QTest::newRow("kind 4: nothing") << QByteArray(theWord().dump().c_str()) << 4 << QStringList{} << false;
}

void WordStepsLearnTest::configWordVoiceMapCases()
{
    QFETCH(QByteArray, json);
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    QFETCH(bool, stored);
    // An earlier word's lists go.
    LearnUtil::configWordVoiceMap(WordDetailBean::fromJson(Json::parse(catWord().dump())));
    // The map is shared and static. Filling it with "cat" first makes sure that there is something
    // of kind 2 to be removed.
    LearnUtil::configWordVoiceMap(WordDetailBean::fromJson(Json::parse(json.toStdString())));
    QCOMPARE(LearnUtil::getVoiceList(kind), expected);
    // getVoiceList answers an unknown kind with an empty list, so the presence of the key has to
    // be asked separately.
    QCOMPARE(LearnUtil::wordVoiceMap().contains(kind), stored);
    if (kind != 2)
        QVERIFY(LearnUtil::getVoiceList(2).isEmpty());
}

void WordStepsLearnTest::phonemeAssetAcceptsOnlyBuiltNumbers_data()
{
    // Accepted is a number that occurs in the sound table, written exactly as there. The number
    // becomes part of a path, which is why text such as "../26" must yield nothing.
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("built") << "26" << true;
    QTest::newRow("highest") << "147" << true;
    // Well formed and within the range, yet refused because no symbol leads to it.
    QTest::newRow("unused number") << "143" << false;
    QTest::newRow("letters") << "2a" << false;
    QTest::newRow("path") << "../26" << false;
    QTest::newRow("empty") << "" << false;
    // A number parser would read this as 26; it is refused because the text itself has to match.
    QTest::newRow("sign") << "+26" << false;
}

void WordStepsLearnTest::phonemeAssetAcceptsOnlyBuiltNumbers()
{
    QFETCH(QString, number);
    QFETCH(bool, accepted);
    const auto asset = LearnUtil::phonemeAsset(number);
    QCOMPARE(asset.has_value(), accepted);
    // A refused number gives an empty optional, which must not be dereferenced.
    if (accepted)
        QCOMPARE(*asset, "assets/mp3/phonetic/man/" + number + ".mp3");
}

void WordStepsLearnTest::badColourTextDrawsDefaultColour()
{
    // The three outcomes of colorOf: unreadable text and a missing value both give the passed
    // default, a valid value gives its own colour.
    QCOMPARE(LearnUtil::colorOf(QString("#zz12ab"), Qt::gray), QColor(Qt::gray));
    QCOMPARE(LearnUtil::colorOf(std::nullopt, Qt::gray), QColor(Qt::gray));
    QCOMPARE(LearnUtil::colorOf(QString("#1B88EE"), Qt::gray), QColor(0x1B, 0x88, 0xEE));
    Json word = catWord();
    word["phonicsSplitData"]["letterSplitDataList"][0]["wordsTopShowColor"] = "not a colour";
    const auto spans = PhoneticView::spansOf(WordDetailBean::fromJson(word));
    // Span 0 comes before the first part, because the row begins with its opening slash; the "k"
    // of the damaged part is therefore span 1.
    QCOMPARE(spans.at(1).text, QString("k"));
    QCOMPARE(spans.at(1).colour, QColor(0x1D, 0x1D, 0x1F));
    // Building the card and the panel for it does not throw either.
    showWord(word);
    // The same damaged bean goes through the card and the panel. There is nothing to compare: the
    // test fails if building either of them throws.
    auto *card = m_window->place(new LearnTopWordView, {0, 0}, {800, 80});
    card->setBean(WordDetailBean::fromJson(word));
    auto *panel = m_window->place(new LearnPhoneticView, {0, 100}, {800, 150});
    panel->setBean(WordDetailBean::fromJson(word));
}

// ---- word card

void WordStepsLearnTest::cardSequenceByKind_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("autoRead");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<bool>("buttons");
    QTest::addColumn<int>("presentation"); // after the sequence: 0 whole, 1 phonics box, 2 syllables
    // Shortens the rows below. The heard list gives the sounds in order, so a missing, extra or
    // swapped sound fails the row.
    const auto row = [](const char *name, const Json &json, bool autoRead, QStringList heard, bool buttons, int shown) {
        QTest::newRow(name) << QByteArray(json.dump().c_str()) << autoRead << heard << buttons << shown;
    };
    // The full pattern with automatic reading: the word, each part, the word again. With manual
    // reading the word alone is heard and the card stays whole.
    row("kind 2, auto", catWord(), true, {"cat", "23", "12", "22", "cat"}, true, 1);
    row("kind 2, manual", catWord(), false, {"cat"}, true, 0);
    row("kind 1 parts, auto", shipWord(), true, {"ship", "30", "9", "21", "ship"}, true, 1);
    row("kind 1 parts, manual", shipWord(), false, {"ship"}, true, 0);
    row("kind 1 syllables, auto", pencilWord(), true, {"pencil", "pen", "cil", "pencil"}, true, 2);
    // One part is the word itself, so the sequence ends after the word and there is no button for
    // splitting.
    row("kind 1 one part, auto", aWord(), true, {"a"}, false, 0);
    row("kind 3, auto", appleWord(), true, {"apple", "ap", "ple", "apple"}, true, 2);
    row("kind 3, manual", appleWord(), false, {"apple"}, true, 0);
    // With a single syllable its recording follows the word but the word is not repeated. The card
    // still changes to the syllable form, though it has no buttons.
    row("kind 3 one syllable, auto", dogWord(), true, {"dog", "dog-1"}, false, 2);
    // Kind 4 plays the word alone in both modes and yet shows the split button, which does nothing
    // there.
    row("kind 4, auto", theWord(), true, {"the"}, true, 0);
    row("kind 4, manual", theWord(), false, {"the"}, true, 0);
}

void WordStepsLearnTest::cardSequenceByKind()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, autoRead);
    QFETCH(QStringList, heard);
    QFETCH(bool, buttons);
    QFETCH(int, presentation);
    WordDetailSetting setting = WordDetailSetting::defaults();
    setting.autoRead = autoRead;
    // Saved and settled before the card exists, so the sequence finds the row's autoRead value.
    QVERIFY(testsupport::waitForSettled(WordDetailUtils::saveConfig(setting)));
    const WordDetailBean bean = showWord(Json::parse(json.toStdString()));
    auto *card = m_window->place(new LearnTopWordView, {0, 0}, {900, 90});
    card->setBean(bean);
    QCOMPARE(card->presentation(), LearnTopWordView::Presentation::whole); // a new word is shown whole
    // A missing button is a null pointer and not a hidden widget.
    QCOMPARE(card->splitButton() != nullptr, buttons);

    QCOMPARE(runSequence(), heard);
    QCOMPARE(int(card->presentation()), presentation);
    // -1 means that no part or syllable is marked; both marks have to be gone once the sequence
    // has run out.
    QCOMPARE(card->phonicsIndex(), -1);
    QCOMPARE(card->syllableIndex(), -1);
    // Once the card is split, the back button follows the same rule as the split button did
    // before.
    if (presentation != 0)
        QCOMPARE(card->backButton() != nullptr, buttons);
}

void WordStepsLearnTest::splitAndBackButtons()
{
    WordDetailSetting setting = WordDetailSetting::defaults();
    // Manual reading leaves the card whole after the word, so the split below can only come from
    // the button.
    setting.autoRead = false;
    QVERIFY(testsupport::waitForSettled(WordDetailUtils::saveConfig(setting)));
    const WordDetailBean bean = showWord(catWord());
    auto *card = m_window->place(new LearnTopWordView, {0, 0}, {900, 90});
    card->setBean(bean);
    QCOMPARE(runSequence(), QStringList{"cat"});
    QVERIFY(card->splitButton());

    // Split: the parts one by one, without the word first, then the word.
    const int before = int(played().size());
    QTest::mouseClick(card->splitButton(), Qt::LeftButton);
    settleAll();
    QCOMPARE(card->presentation(), LearnTopWordView::Presentation::phonicsBox);
    // The index marks the part whose phoneme is playing, and it starts with the click without
    // waiting for a sound to end.
    QCOMPARE(card->phonicsIndex(), 0);
    QVERIFY(card->partOpacityTarget(0) < 0.5); // the blinking part fades while its phoneme plays
    QCOMPARE(card->partOpacityTarget(1), 1.0);
    // Three ends lead from "23" through "12" and "22" to the closing word; the fourth ends the
    // word itself.
    for (int i = 0; i < 4; ++i)
        endSound();
    QCOMPARE(played().mid(before), (QStringList{"23", "12", "22", "cat"}));

    // Back to the word: whole again, and silenced.
    const int stops = m_env.audio->count("stop", m_env.audio->lastPlayerId());
    // The stop count was taken just before this click, so the increase below belongs to the button
    // and not to an earlier sound.
    QTest::mouseClick(card->backButton(), Qt::LeftButton);
    settleAll();
    QCOMPARE(card->presentation(), LearnTopWordView::Presentation::whole);
    QVERIFY(m_env.audio->count("stop", m_env.audio->lastPlayerId()) > stops);

    // Kind 4 has no split: the button is inert.
    const WordDetailBean the = showWord(theWord());
    // The card takes the new word without a sequence, so the number of sounds counted next is not
    // moved by it.
    card->setBean(the);
    const int heard = int(played().size());
    card->tapSplit();
    settleAll();
    QCOMPARE(played().size(), heard);
    QCOMPARE(card->presentation(), LearnTopWordView::Presentation::whole);
}

void WordStepsLearnTest::phonicsBoxTapEndsSequence()
{
    const WordDetailBean bean = showWord(catWord());
    auto *card = m_window->place(new LearnTopWordView, {0, 0}, {900, 90});
    card->setBean(bean);
    learnCommand(1);
    settleAll();
    endSound(); // the word ends, the first part plays
    QCOMPARE(played().last(), QString("23"));
    QCOMPARE(card->presentation(), LearnTopWordView::Presentation::phonicsBox);

    // The tap falls in the middle of the sequence, while the first part is still playing.
    card->tapPhonicsBox();
    settleAll();
    QCOMPARE(played().last(), QString("cat"));
    QVERIFY(card->phonicsBoxHighlighted());
    // -2 stands for the box as a whole, as opposed to -1 for no mark and 0 upwards for a single
    // part.
    QCOMPARE(card->phonicsIndex(), -2);
    const int heard = int(played().size());
    endSound();
    QVERIFY(!card->phonicsBoxHighlighted()); // the highlight lasts as long as the word
    QCOMPARE(played().size(), heard);        // and the sequence does not go on
}

void WordStepsLearnTest::wordChangeShowsNewWordWhole()
{
    const WordDetailBean cat = showWord(catWord());
    auto *card = m_window->place(new LearnTopWordView, {0, 0}, {900, 90});
    card->setBean(cat);
    learnCommand(1);
    settleAll();
    // Moves the card into its split form, so that the return to the whole word below is a real
    // change.
    endSound();
    QCOMPARE(card->presentation(), LearnTopWordView::Presentation::phonicsBox);

    const WordDetailBean apple = showWord(appleWord());
    card->setBean(apple);
    // Checked without settling: setBean itself has to restore the whole word, or the old parts
    // would be visible for a moment.
    QCOMPARE(card->presentation(), LearnTopWordView::Presentation::whole);
    // The voice lists change with the word. The two syllables of "apple" replace the phonemes of
    // "cat", so a sequence cannot play parts of the earlier word.
    QVERIFY(LearnUtil::getVoiceList(2).isEmpty());
    QCOMPARE(LearnUtil::getVoiceList(3).size(), 2);
    // The page's next command restarts the sequence for the new word.
    QCOMPARE(runSequence(), (QStringList{"apple", "ap", "ple", "apple"}));
}

// ---- phonics and IPA panel

void WordStepsLearnTest::panelPiecesAndSelection()
{
    const WordDetailBean bean = showWord(pencilWord());
    auto *panel = m_window->place(new LearnPhoneticView, {0, 0}, {900, 200});
    panel->setBean(bean);
    // For this word the syllables are keyed from 0 and the letter pieces from 100, so both groups
    // fit into one selection: two syllables and three pieces give 0, 1, 100, 101, 102.
    QCOMPARE(panel->pieceKeys(), (QList<int>{0, 1, 100, 101, 102}));

    // A tap during the card's sequence stops it and plays only the piece's phoneme.
    int commands = 0;
    // Counts the commands sent from here on, so that one tap can be shown to send a single
    // command.
    WordDetailLeanController::to()->learnVoiceState.watch(this, [&commands]() { ++commands; });
    panel->tapPiece(101);
    settleAll();
    QCOMPARE(commands, 1);
    // The panel does not stop the card directly. It sends command 0 through the controller, the
    // same channel that starts the sequence.
    QCOMPARE(WordDetailLeanController::to()->learnVoiceState.value().command, 0);
    QCOMPARE(played().last(), QString("9"));
    QCOMPARE(panel->selectedPiece(), 101);

    // The same word keeps the selection; the next word clears it.
    panel->setBean(bean);
    QCOMPARE(panel->selectedPiece(), 101);
    // A different word with fewer pieces: a kept selection of 101 would point to a piece that does
    // not exist there.
    panel->setBean(showWord(catWord()));
    QCOMPARE(panel->selectedPiece(), -1);
    // A word of kind 2 has one group of pieces, which is keyed from 0.
    QCOMPARE(panel->pieceKeys(), (QList<int>{0, 1, 2}));
}

void WordStepsLearnTest::panelSilentPieceAndVideoButton()
{
    // Without a host no address can be built, and the video button would be missing for that
    // reason alone.
    core::AppSettings::instance().setOverride(kContentCdnHostKey, "cdn.test");
    const WordDetailBean pencil = showWord(pencilWord());
    const QList<PhoneticPiece> pieces = LearnPhoneticView::piecesOf(pencil);
    // List positions are not keys: position 4 comes after two syllables and two letter pieces and
    // so is key 102. It has no symbol between its slashes, and its letters are grey.
    QCOMPARE(pieces.at(4).symbolText, QString("//"));
    QCOMPARE(pieces.at(4).lettersColour, QColor(0x99, 0x99, 0x99));
    QCOMPARE(pieces.at(0).symbolText, QString("/pe/"));

    auto *panel = m_window->place(new LearnPhoneticView, {0, 0}, {900, 200});
    panel->setBean(pencil);
    // A silent piece can be selected like the others; only the button is missing.
    panel->tapPiece(102); // silent: played (144), no video
    QCOMPARE(panel->selectedPiece(), 102);
    QVERIFY(!panel->videoButton());
    panel->tapPiece(100); // "s" is one of the 44
    QVERIFY(panel->videoButton());
    // The file name joins the video's own number and the symbol, here 28 and "s".
    QVERIFY(panel->videoUrl().contains("/28.s.mp4"));

    const WordDetailBean the = showWord(theWord());
    panel->setBean(the);
    panel->tapPiece(0); // ð
    QVERIFY(panel->videoButton());
    // This piece is selected and has a sound, but the video table holds no entry for it.
    panel->tapPiece(2); // a cluster
    QCOMPARE(panel->selectedPiece(), 2);
    QVERIFY(!panel->videoButton());

    // Syllables never offer a video.
    const WordDetailBean apple = showWord(appleWord());
    // Key 0 is now a syllable of "apple". It plays a recording instead of a phoneme, and the
    // button is absent although a host is set.
    panel->setBean(apple);
    panel->tapPiece(0);
    settleAll();
    QCOMPARE(played().last(), QString("ap"));
    QVERIFY(!panel->videoButton());
    core::AppSettings::instance().setOverride(kContentCdnHostKey, {});
}

// ---- phonetic row

void WordStepsLearnTest::phoneticRowForms_data()
{
    // The row builds its text from the split data where there is some and falls back to the word's
    // transcription otherwise, as for kind 4 and for a word without split data.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("text");
    QTest::newRow("kind 1 syllables") << QByteArray(pencilWord().dump().c_str()) << QString("/pen s\u026a /");
    QTest::newRow("kind 2") << QByteArray(catWord().dump().c_str()) << QString::fromUtf8("/kæt/");
    // The symbols of the two syllables are put together as they stand, which is why the "p"
    // appears twice.
    QTest::newRow("kind 3") << QByteArray(appleWord().dump().c_str()) << QString::fromUtf8("/æppl/");
    QTest::newRow("kind 4: transcription") << QByteArray(theWord().dump().c_str()) << QString::fromUtf8("/ðə/");
    Json noSplit = baseWord(31, "tree", 1);
    QTest::newRow("kind 1 without split") << QByteArray(noSplit.dump().c_str()) << QString::fromUtf8("/triː/");
}

void WordStepsLearnTest::phoneticRowForms()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, text);
    showWord(Json::parse(json.toStdString()));
    auto *row = m_window->place(new PhoneticView(1, StepType::learn));
    QCOMPARE(row->text(), text);
}

void WordStepsLearnTest::phoneticRowIgnoresTapWhileReadStepRecords()
{
    showWord(catWord());
    // Two rows for the same word that differ in their step alone, so a difference in behaviour can
    // only come from the step.
    auto *readRow = m_window->place(new PhoneticView(1, StepType::read), {0, 0});
    auto *learnRow = m_window->place(new PhoneticView(1, StepType::learn), {0, 60});
    // A recording without its read view is enough, because the row looks at the static recording
    // flag. The page becomes its parent and deletes it.
    auto *recording = new ReadRecording("word", true, m_window->page, m_window->page);
    recording->start(21);
    settleAll();
    QVERIFY(ReadRecording::readRecordingActive());
    // The ignored tap is proved by an unchanged number of sounds, since the last sound's name
    // alone would not show it.
    const int heard = int(played().size());
    readRow->tap();
    settleAll();
    QCOMPARE(played().size(), heard);
    QVERIFY(!readRow->isAnimating());
    learnRow->tap(); // every other step plays
    settleAll();
    QCOMPARE(played().last(), QString("cat"));
    QVERIFY(learnRow->isAnimating());
    // The row's animation is bound to its sound and ends when the sound is reported as complete.
    endSound();
    QVERIFY(!learnRow->isAnimating());
    // The flag is shared by the whole program, so the take has to be ended before the test leaves.
    recording->reset();
    QVERIFY(!ReadRecording::readRecordingActive());
}

// ---- example sentences and the evaluation sheet

void WordStepsLearnTest::sentenceColoursAndPager()
{
    Json word = baseWord(40, "apples", 2);
    word["senWordColor"] = "#FF704F";
    // Builds a sentence of three segments, given both as a whole and word by word; the colours are
    // decided for each segment.
    const auto sentence = [](const std::string &a, const std::string &b, const std::string &c) {
        return Json{{"name", a + " " + b + " " + c},
                    {"textList", Json::array({Json{{"words", a}}, Json{{"words", b}}, Json{{"words", c}}})},
                    {"textVoiceEn", "https://voice.test/sen.mp3"},
                    {"textCh", "中文"}};
    };
    word["bookWordsSentencesDataList"] = Json::array({sentence("I", "like", "APPLES"), sentence("apples,", "are", "red"),
                                                      sentence("We", "eat", "apples")});
    const WordDetailBean bean = showWord(word);
    const auto &sentences = *bean.bookWordsSentencesDataList;
    auto segments = LearnSenView::segmentsOf(bean, sentences.at(0), {});
    // "APPLES" counts as the word "apples", so case is ignored, and the colour comes from the
    // word's own data.
    QCOMPARE(segments.at(2).colour, QColor(0xFF, 0x70, 0x4F));
    QCOMPARE(segments.at(0).colour, QColor(0x1D, 0x1D, 0x1F));
    // A segment with a mark after the word is not the word.
    QCOMPARE(LearnSenView::segmentsOf(bean, sentences.at(1), {}).at(0).colour, QColor(0x1D, 0x1D, 0x1F));
    WordDetailBean noColour = bean;
    noColour.senWordColor = QString();
    // Without a colour in the data the word is still set apart, by a fixed blue in place of the
    // normal text colour.
    QCOMPARE(LearnSenView::segmentsOf(noColour, sentences.at(0), {}).at(2).colour, QColor(0x21, 0x96, 0xF3));

    auto *view = m_window->place(new LearnSenView, {0, 0}, {700, 220});
    view->setBean(bean);
    QCOMPARE(view->pageCount(), 3);
    view->showPage(2);
    settleAll();
    // Changing the page may take longer than one settling, so the check is repeated until it
    // holds.
    QTRY_COMPARE(view->currentPage(), 2);
    Json next = catWord();
    // The next word gets the same sentences on purpose: the return to the first page then depends
    // on the change of word and not on different content.
    next["bookWordsSentencesDataList"] = word["bookWordsSentencesDataList"];
    view->setBean(showWord(next));
    QCOMPARE(view->currentPage(), 0); // a new word starts at its first sentence
}

void WordStepsLearnTest::sentenceSegmentGreyUntilLookupEnds()
{
    Json word = baseWord(41, "like", 2);
    word["bookWordsSentencesDataList"] = Json::array({Json{{"name", "I like it"},
                                                           {"textList", Json::array({Json{{"words", "I"}}, Json{{"words", "like"}}})},
                                                           {"textVoiceEn", "https://voice.test/sen.mp3"},
                                                           {"textCh", "我喜欢"}}});
    const WordDetailBean bean = showWord(word);
    auto *view = m_window->place(new LearnSenView, {0, 0}, {700, 220});
    view->setBean(bean);
    core::PlatformDialog::setLoginProbe([]() { return false; }); // no learner: no dialog shows
    // The arguments are the sentence and the segment, so (0, 1) is "like" in the first sentence.
    view->tapSegment(0, 1);
    // Read at once, without settling: the look-up could already be over by then and the mark gone.
    QCOMPARE(view->highlightWord(), QString("like"));
    QVERIFY(LearnSenView::segmentsOf(bean, bean.bookWordsSentencesDataList->at(0), view->highlightWord()).at(1).highlighted);
    QTRY_COMPARE(view->highlightWord(), QString()); // the look-up ended, dialog or not
}

void WordStepsLearnTest::sentenceButtons()
{
    Json word = catWord();
    // The two sentences have different texts and voices, so the checks can tell which page a
    // button acted on.
    word["bookWordsSentencesDataList"] = Json::array(
        {Json{{"name", "A cat."}, {"textVoiceEn", "https://voice.test/sen-1.mp3"}, {"textCh", "一只猫。"}},
         Json{{"name", "Two cats."}, {"textVoiceEn", "https://voice.test/sen-2.mp3"}, {"textCh", "两只猫。"}}});
    const WordDetailBean bean = showWord(word);
    auto *view = m_window->place(new LearnSenView, {0, 0}, {700, 220});
    view->setBean(bean);
    view->tapNormal();
    settleAll();
    QCOMPARE(played().last(), QString("sen-1"));
    QVERIFY(view->isNormalPlaying());
    // The slow button is pressed while the normal voice is still playing. The two share one turn:
    // starting one ends the playing state of the other.
    view->tapSlow();
    settleAll();
    QVERIFY(!view->isNormalPlaying());
    QVERIFY(view->isSlowPlaying());
    endSound();
    QVERIFY(!view->isSlowPlaying());

    // Keeps only the latest message, which is the one sent by the evaluate button.
    std::optional<AllStudyCallBack> message;
    WordDetailController::to()->detailBackState.watch(
        this, [&message]() { message = WordDetailController::to()->detailBackState.value().callBack; });
    view->showPage(1);
    // The button takes the sentence of the current page, so the page change has to be complete
    // before the tap.
    QTRY_COMPARE(view->currentPage(), 1);
    view->tapEvaluate();
    // The sheet is not opened by the view. It sends a learn message with the sentence, its
    // translation and its voice, and leaves the rest to the receiver.
    QVERIFY(message && message->learnBackBean);
    QCOMPARE(message->stepType, StepType::learn);
    QCOMPARE(message->learnBackBean->sentence, QString("Two cats."));
    QCOMPARE(message->learnBackBean->chinese, QString("两只猫。"));
    QCOMPARE(message->learnBackBean->voiceUrl, QString("https://voice.test/sen-2.mp3"));
}

void WordStepsLearnTest::sentenceSheetScoresAndNamesItsTake()
{
    showWord(catWord());
    auto *sheet = m_window->place(new SenEvaluatingView("I like cats.", "我喜欢猫。", "https://voice.test/sen.mp3"), {0, 0},
                                  {700, 400});
    // Tapped before there is a take: nothing is recorded and the path stays empty.
    sheet->buttons()->tapMyVoice();
    QCOMPARE(sheet->recording()->filePath(), QString());
    sheet->buttons()->tapRecord();
    settleAll();
    QVERIFY(sheet->recording()->isRecording());
    const QString path = sheet->recording()->filePath();
    // The prefix differs from the read step's "word_", so the sentence take and the word take of
    // the same learner and word do not overwrite each other.
    QCOMPARE(QFileInfo(path).fileName(), "wordsentence_" + sha1Hex("u42") + "_21.wav");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    // Closed before the second tap, so the bytes are on disk when the take is handed over.
    file.close();
    sheet->buttons()->tapRecord();
    settleAll();
    QCOMPARE(m_scorer.calls.size(), 1);
    QVERIFY(m_scorer.calls.at(0).sentence);
    QCOMPARE(m_scorer.calls.at(0).text, QString("I like cats."));
    // This sheet passes the user id as the extra argument, where the read step passes an empty
    // text for a phrase.
    QCOMPARE(m_scorer.calls.at(0).extra, QString("u42"));
    // Each word gets a level: 1 for "I", 2 for "like" and 3 for "cats". The colours checked below
    // belong to levels 2 and 3.
    m_scorer.sentencePromise->resolve(sentenceScore("86", {{"I", 1}, {"like", 2}, {"cats", 3}}));
    settleAll();
    QVERIFY(sheet->isScoreShown());
    QCOMPARE(sheet->scorePill()->faceAsset(), QString("assets/svg/wordDetail/other/png/small_5.png"));
    // The same scale as in the read step: 86 / 20 = 4.3 stars, and the top face from 81 upwards.
    QCOMPARE(sheet->scorePill()->stars(), 4.3);
    QCOMPARE(sheet->detailTexts(), (QStringList{"完整度100分", "准确度82分", "流利度91分"}));
    QCOMPARE(sheet->scoredWords().at(1).second, QColor(0xF9, 0x84, 0x3A));
    QCOMPARE(sheet->scoredWords().at(2).second, QColor(0xEF, 0x41, 0x48));
}

void WordStepsLearnTest::sentenceSheetFailureShowsNoScore()
{
    showWord(catWord());
    auto *sheet = m_window->place(new SenEvaluatingView("I like cats.", "我喜欢猫。", "https://voice.test/sen.mp3"), {0, 0},
                                  {700, 400});
    sheet->buttons()->tapRecord();
    settleAll();
    QFile file(sheet->recording()->filePath());
    // Opening the file creates it; its content does not matter because the answer is a failure
    // anyway.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    sheet->buttons()->tapRecord();
    settleAll();
    // The call itself succeeds and carries a failure as its answer, so the sheet has to look at
    // the result and not only at a rejected promise.
    m_scorer.sentencePromise->resolve(VoiceDto::failure());
    settleAll();
    QCOMPARE(sheet->recording()->result().type, std::optional<int>(0));
    QVERIFY(!sheet->isScoreShown());
}

// ---- notebook button

void WordStepsLearnTest::notebookButtonFollowsSheetResult()
{
    // The learn view is tested in portrait here, so the scaling is set to match before the view is
    // built.
    core::ScreenAdaptation::instance().configure(WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign);
    std::function<void(bool)> report;
    std::function<void()> closed;
    int opened = 0;
    // Replaces the real sheet. The two callbacks are kept so that the test can play the sheet's
    // part: report a change, then close. The captured locals are valid only within this test.
    LearnView::setNotebookSheetOpener([&](QWidget *, qint64 id, const QString &name, std::function<void(bool)> onResult,
                                          std::function<void()> onClosed) {
        ++opened;
        QCOMPARE(id, qint64(21));
        QCOMPARE(name, QString("cat"));
        report = std::move(onResult);
        closed = std::move(onClosed);
    });
    QList<core::ChangeNewWordStatusEvent> events;
    // The change is also announced on the event bus, so that other views showing the word can
    // follow it.
    core::EventBusHelper::eventBus().on<core::ChangeNewWordStatusEvent>(
        this, [&events](const core::ChangeNewWordStatusEvent &event) { events << event; });
    showWord(catWord());
    auto *view = m_window->place(new LearnView(21, WordDetailParam::bookPageOneWord("单词详情", 21, "cat")), {0, 0},
                                 {460, 900});
    QVERIFY(view->notebookButton());
    QCOMPARE(view->notebookIcon(), QString("assets/svg/article/add_new_word_icon.svg"));
    // Set to false first, so the true found after the tap comes from opening the sheet.
    WriteController::to()->writeFocusSuppressed.set(false);
    view->tapNotebook();
    QCOMPARE(opened, 1);
    QVERIFY(WriteController::to()->writeFocusSuppressed.value());

    // The sheet reports whether the word is now in a notebook. The icon and the event follow the
    // report, with status 1 for true and 0 for false.
    report(true);
    settleAll();
    QCOMPARE(view->notebookIcon(), QString("assets/svg/article/cancel_new_word_icon.svg"));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).wordsBasicId, 21);
    QCOMPARE(events.at(0).newWordStatus, 1);
    report(false);
    settleAll();
    QCOMPARE(view->notebookIcon(), QString("assets/svg/article/add_new_word_icon.svg"));
    QCOMPARE(events.last().newWordStatus, 0);
    // Lowered by hand so that the effect of closing shows: it raises the suppression again, and
    // the focus does not jump into the write field.
    WriteController::to()->writeFocusSuppressed.set(false);
    closed();
    QVERIFY(WriteController::to()->writeFocusSuppressed.value());

    // Without a learner nothing opens.
    core::PlatformDialog::setLoginProbe([]() { return false; });
    view->tapNotebook();
    QCOMPARE(opened, 1);
}

// Counts windows that show while it lives (a widget shown before it has a parent flashes up as
// a window of its own and takes the focus window away from the page).
class WindowShowCounter : public QObject {
public:
    // A filter on the application object sees the events of the widgets in its thread, including
    // those created later. The destructor removes it, so it counts for one scope only.
    WindowShowCounter() { qApp->installEventFilter(this); }
    ~WindowShowCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The order of the conditions matters: the cast is valid only for widgets, and isWindow
        // sorts out children that show inside their parent.
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            ++shown;
        // The events are only observed; returning true would swallow them and keep widgets from
        // showing.
        return false;
    }
};

void WordStepsLearnTest::learnStepOpensNoWindowOfItsOwn()
{
    Json withSentence = catWord();
    withSentence["bookWordsSentencesDataList"] = Json::array(
        {Json{{"name", "I have a cat."}, {"textCh", "我有一只猫。"}, {"textVoiceEn", "https://voice.test/s1.mp3"}}});
    showWord(withSentence);
    // Created after the test window is up and before the view, so the test window itself is not
    // counted.
    WindowShowCounter windows;
    auto *view = m_window->place(new LearnView(21, WordDetailParam::bookPageOneWord("单词详情", 21, "cat")), {0, 0},
                                 {1200, 700});
    settleAll();
    QCOMPARE(view->sentences()->pageCount(), 1);
    QVERIFY(view->sentences()->isVisible());
    // A word without sentences and back again.
    showWord(catWord());
    // The sentence area disappears for a word without sentences and comes back with the next one.
    // Showing it again is another moment at which a widget without a parent would open a window.
    settleAll();
    QVERIFY(!view->sentences()->isVisible());
    showWord(withSentence);
    settleAll();
    QVERIFY(view->sentences()->isVisible());
    // Checked last, so the count covers building the view and both changes of word.
    QCOMPARE(windows.shown, 0);
}

// Expands to a main function, so these tests form a program of their own, apart from the exercise
// tests.
QTEST_MAIN(WordStepsLearnTest)
#include "tst_word_steps_learn.moc"
