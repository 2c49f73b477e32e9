/*
 * Drives the accumulation tab of the article page, with its key words, phrases and sentence
 * patterns, against a fake server and a fake audio channel, and checks what the learner would see.
 * Most tests build JSON content, open the page through openAccumulation, then call the page's tap
 * handlers or send mouse clicks and compare indexes, card properties, audio calls and server
 * requests. The card tests build a single phrase or pattern card on a bare host widget instead.
 * Playback advances when a test reports a player state or completion, so a test must first wait
 * until the player has its source. Openers for the word study page and the notebook sheet are
 * static hooks that tests replace and cleanup() resets.
 */
#include "LayoutCheck.h"
#include "ListenTestSupport.h"
#include "ShotStill.h"
#include "LongContentServer.h"
#include "PagerDrag.h"

#include "common/audio/AudioChannelProtocol.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationCards.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationTabPage.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationWordPage.h"
#include "widget/AssetIconView.h"
#include "widget/HorizontalPager.h"
#include "widget/MovingPicture.h"

#include <QVariantAnimation>

using articletest::ArticleEnv;
using articletest::Json;
using article::AccumulationTabPage;
using article::AccumulationWordPage;
using testsupport::FakeReply;
namespace pp = media::protocol::player;

namespace {

// Opens the article page on the accumulation tab with `other` as its content. The result is null
// if the view does not open or the tab does not appear within 3 seconds, so callers check the
// pointer before using it.
AccumulationTabPage *openAccumulation(ArticleEnv &env, const Json &other, QSize size = QSize(834, 556))
{
    // The reply is set up before the page opens, so the content is there when the page asks for
    // it.
    env.server.route(articletest::kOtherPath, FakeReply::envelope(other));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 3}}, size);
    if (!view)
        return nullptr;
    (void)QTest::qWaitFor([&]() { return env.window->findChild<AccumulationTabPage *>() != nullptr; }, 3000);
    // The result of the wait above is dropped on purpose: this second lookup gives null after a
    // timeout, which tells the caller the same thing.
    return env.window->findChild<AccumulationTabPage *>(); // the caller checks it is there
}

// The rows named `name` that `root` shows, top to bottom (rows on their way out are hidden).
using testsupport::shownRows;

// The ground a row is painted on, inside its border and beside its contents.
QColor groundOf(QWidget *row)
{
    // The row is rendered afresh by grab(), so the colour shows its present state even if no paint
    // event has run since the last change. The sample point lies 5 pixels from the left edge at
    // half height; content placed there would break the colour checks.
    return row->grab().toImage().pixelColor(5, row->height() / 2);
}

// Visibility is judged relative to the row, so a picture counts as shown even if something above
// the row is hidden. A row with no moving picture at all gives false, just like one whose picture
// is hidden.
bool showsPlayingPicture(QWidget *row)
{
    auto *moving = row->findChild<core::MovingPicture *>();
    return moving && moving->isVisibleTo(row);
}

QStringList labelsOf(QWidget *root)
{
    return articletest::visibleTexts(root);
}

} // namespace

// Qt Test calls the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Tests make their own environment or host widget, so they share no page,
// server or audio state; the static openers are the exception.
class ArticleAccumulationTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and after every data row. The openers set by tests capture local
    // variables by reference, so one left in place would point at a dead stack frame when the next
    // test taps a word.
    void cleanup()
    {
        AccumulationWordPage::setWordStudyOpener({});
        AccumulationWordPage::setNoteSheetOpener({});
    }

    // A `patterns` value of 0 leaves an empty list, while -1 is a marker telling the test to
    // remove the list from the JSON altogether. Both must give the same two tabs.
    void innerTabs_data()
    {
        QTest::addColumn<int>("patterns");
        QTest::addColumn<QStringList>("labels");
        const QStringList two{QStringLiteral("重点单词"), QStringLiteral("重点短语")};
        QTest::newRow("with patterns") << 2 << (two + QStringList{QStringLiteral("重点句型")});
        QTest::newRow("empty patterns") << 0 << two;
        QTest::newRow("no pattern list") << -1 << two;
    }

    // The number of pages has to follow the number of labels: with two tabs pageAt(2) is null,
    // with three it is a page.
    void innerTabs()
    {
        QFETCH(int, patterns);
        QFETCH(QStringList, labels);
        ArticleEnv env;
        Json other = articletest::accumulationOther(3, 3, patterns);
        if (patterns < 0)
            other.erase("sentenceList");
        auto *tab = openAccumulation(env, other);
        QVERIFY(tab);
        QCOMPARE(tab->tabLabels(), labels);
        QCOMPARE(tab->pageAt(2) != nullptr, labels.size() == 3);
    }

    // Counts pauses through a handler registered on the page's controller. A change to the current
    // tab must cost none and a real change exactly one. The second half checks that swiping leaves
    // the pages in place and that leaving the phrases ends their playback.
    void innerTabSwitchingPausesFirst()
    {
        ArticleEnv env;
        auto *tab = openAccumulation(env, articletest::accumulationOther());
        QVERIFY(tab);
        auto *view = qobject_cast<article::ArticleReadTabView *>(env.navigator->topRoute()->widget());
        int pauses = 0;
        QObject probe;
        // The handler answers with an already resolved future, so a tab change that waits for the
        // pause can go on without any real audio. `probe` is the object the handler is registered
        // under.
        view->controller()->registerAudioPauseHandler(&probe, [&pauses]() {
            ++pauses;
            return core::Future<void>::resolved();
        });
        // The current tab: nothing, not even a pause.
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(0)));
        QCOMPARE(pauses, 0);
        // The change ends once the pages have slid across: the phrases fill the view.
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(1)));
        QCOMPARE(pauses, 1);
        QCOMPARE(tab->currentTabIndex(), 1);
        QCOMPARE(tab->pageAt(1)->x(), 0);
        QVERIFY(tab->pageAt(0)->isHidden());
        // The pages do not follow a swipe: only the tabs move them.
        QLabel *phrase = nullptr;
        // A visible label is used as the start of the drag so that the press lands on real page
        // content, as a finger would, and not on the bare page widget.
        for (QLabel *label : tab->pageAt(1)->findChildren<QLabel *>())
            if (!phrase && label->isVisible())
                phrase = label;
        QVERIFY(phrase);
        // The negative distance drags half a page to the left, the direction that would bring in
        // the next page if swiping were enabled.
        testsupport::dragHorizontally(phrase, -tab->pageAt(1)->width() / 2);
        QCOMPARE(tab->pageAt(1)->x(), 0);
        QCOMPARE(tab->currentTabIndex(), 1);
        // A phrase plays; "重点句型" stops it and clears its playing state.
        tab->handlePhraseTap(2);
        QCOMPARE(tab->playingPhraseIndex(), 2);
        QCOMPARE(tab->selectedPhraseIndex(), 2);
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(2)));
        QCOMPARE(tab->playingPhraseIndex(), -1);
        QCOMPARE(tab->currentTabIndex(), 2);
    }

    // Follows selection and playback as separate states through four taps. The phrases with audio
    // share one address, so the number of times it was set as a source counts the plays: 1 after
    // the first tap, 2 after the tap on index 2, still 2 after the silent phrase, 3 after the tap
    // on index 3.
    void phraseTaps()
    {
        ArticleEnv env;
        Json other = articletest::accumulationOther(1, 5, 0);
        // Replaces the second phrase with one that has no audio; index 1 is tapped later to cover
        // that case.
        other["phraseList"][1] = articletest::phrase(2, "");
        auto *tab = openAccumulation(env, other);
        QVERIFY(tab);
        tab->handlePhraseTap(0);
        QTRY_VERIFY(env.audio.sources().contains(QStringLiteral("https://cdn.test/p.mp3")));
        QCOMPARE(tab->phraseCards().at(0)->property("selected").toBool(), true);
        // Taken before the next tap, so that the later check proves this tap caused a stop and
        // does not count earlier ones.
        const int stops = env.audio.count(pp::kStop);
        tab->handlePhraseTap(2);
        QCOMPARE(tab->playingPhraseIndex(), 2);
        QTRY_VERIFY(env.audio.count(pp::kStop) > stops);
        QTRY_COMPARE(tab->phraseCards().size(), 5);
        QVERIFY(tab->phraseCards().at(2)->property("selected").toBool());
        QVERIFY(tab->phraseCards().at(2)->findChild<article::PhraseVoiceWidget *>()->isPlaying());
        // Without audio: it opens at once and shows no playing state.
        QTRY_COMPARE(env.audio.sources().count(QStringLiteral("https://cdn.test/p.mp3")), 2);
        // Lets late audio calls from the previous tap arrive before the total is taken. Otherwise
        // one of them could be blamed on the silent phrase.
        QTest::qWait(30);
        const int sources = env.audio.sources().size();
        tab->handlePhraseTap(1);
        QCOMPARE(tab->selectedPhraseIndex(), 1);
        QCOMPARE(tab->playingPhraseIndex(), -1);
        QVERIFY(tab->phraseCards().at(1)->property("selected").toBool());
        // Proving that nothing happened needs a fixed wait: a source set a moment after the tap
        // would be missed by an immediate comparison.
        QTest::qWait(30);
        QCOMPARE(env.audio.sources().size(), sources);
        // The end of a phrase's audio clears its playing state.
        tab->handlePhraseTap(3);
        QCOMPARE(tab->playingPhraseIndex(), 3);
        QTRY_COMPARE(env.audio.sources().count(QStringLiteral("https://cdn.test/p.mp3")), 3);
        // The player can be looked up by address here because the line above has waited for the
        // third play to set its source.
        const QString player = articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/p.mp3"));
        env.audio.sendCompleted(player);
        QTRY_COMPARE(tab->playingPhraseIndex(), -1);
    }

    // A phrase tap and the end of its audio change the cards they touch (the one that opens, the
    // one that closes); every other card stays the same object.
    void phraseTapsKeepTheCardsTheyDoNotTouch()
    {
        ArticleEnv env;
        auto *tab = openAccumulation(env, articletest::accumulationOther(1, 6, 0));
        QVERIFY(tab);
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(1)));
        QTest::qWait(30);
        // A plain copy of the card pointers, good for clicking while the cards live. The QPointer
        // list below is what detects destruction, since its entries turn null when a card is
        // deleted.
        const QList<QWidget *> before = tab->phraseCards();
        QCOMPARE(before.size(), 6);
        QList<QPointer<QWidget>> kept;
        for (QWidget *card : before)
            kept << card;
        // True when each card outside `touched` is still alive and still at its old index. Cards
        // replaced through deleteLater() would linger and look kept, so pending deletions are
        // carried out first. An index past the end of the new list gives null from value() and
        // fails the comparison too. Touched cards are not compared at all; they may be rebuilt.
        const auto untouchedStay = [&](QList<int> touched) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (int i = 0; i < kept.size(); ++i)
                if (!touched.contains(i) && (!kept[i] || tab->phraseCards().value(i) != kept[i]))
                    return false;
            return true;
        };
        // The first phrase is open from the start, so the tap on index 2 closes 0 and opens 2.
        // That is why exactly these two are exempt below.
        QCOMPARE(tab->selectedPhraseIndex(), 0);
        QWidget *third = before[2];
        QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, QPoint(third->width() / 2, 4));
        QCOMPARE(tab->selectedPhraseIndex(), 2);
        QVERIFY(untouchedStay({0, 2}));
        QVERIFY(tab->phraseCards().at(2)->property("selected").toBool());
        QVERIFY(!tab->phraseCards().at(0)->property("selected").toBool());
        QVERIFY(tab->phraseCards().at(2)->findChild<article::PhraseVoiceWidget *>()->isPlaying());
        // The audio ends: only the playing card changes.
        QTRY_VERIFY(!articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/p.mp3")).isEmpty());
        // The tap may have replaced cards 0 and 2, so the list is taken again. The next check then
        // measures the end of the audio alone, against the cards as they stood after the tap.
        kept.clear();
        for (QWidget *card : tab->phraseCards())
            kept << card;
        env.audio.sendCompleted(articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/p.mp3")));
        QTRY_COMPARE(tab->playingPhraseIndex(), -1);
        QVERIFY(untouchedStay({2}));
        QVERIFY(!tab->phraseCards().at(2)->findChild<article::PhraseVoiceWidget *>()->isPlaying());
        QVERIFY(tab->phraseCards().at(2)->property("selected").toBool());
    }

    // Selects the last of eight phrases, index 7, then cuts the list to five. The selection must
    // settle on index 4, the last one left, and that card must be shown open.
    void selectedPhraseIsClamped()
    {
        ArticleEnv env;
        auto *tab = openAccumulation(env, articletest::accumulationOther(1, 8, 0));
        QVERIFY(tab);
        tab->handlePhraseTap(7);
        QCOMPARE(tab->selectedPhraseIndex(), 7);
        // New content with five phrases: the last card is the open one.
        auto *view = qobject_cast<article::ArticleReadTabView *>(env.navigator->topRoute()->widget());
        auto *other = view->controller()->mutableReadOtherDetail();
        // Shortens the list in place behind the page, so the stored index 7 points past the end
        // until the page looks at its content again.
        other->phraseList->resize(5);
        tab->handlePhraseTap(-1); // nothing, but not a crash
        // The tab lives in this thread, so the call runs at once. The checks after it still retry,
        // because the cards may be brought up to date later.
        QMetaObject::invokeMethod(tab, [tab]() { tab->pauseAudio(); });
        QTRY_COMPARE(tab->selectedPhraseIndex(), 4);
        QTRY_COMPARE(tab->phraseCards().size(), 5);
        QVERIFY(tab->phraseCards().at(4)->property("selected").toBool());
    }

    // The switch to the phrases comes first because labelsOf() reads visible texts, and the
    // message for an empty list belongs to that inner tab.
    void noPhrases()
    {
        ArticleEnv env;
        auto *tab = openAccumulation(env, articletest::accumulationOther(1, 0, 0));
        QVERIFY(tab);
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(1)));
        QTest::qWait(30);
        QVERIFY(labelsOf(tab).contains(article::kNoPhrasesText));
    }

    // ---- key words ----

    void keyWordHighlightAndPlaying()
    {
        ArticleEnv env;
        Json other = articletest::accumulationOther(3, 1, 0);
        // The third word has no voice; taps on index 2 use it to show that a highlight does not
        // depend on sound.
        other["wordList"][2] = articletest::keyWord(72, "mountain", "");
        auto *tab = openAccumulation(env, other);
        QVERIFY(tab);
        auto *words = tab->wordPage();
        // A row tap moves both the highlight and the playing index. The pill tap below moves the
        // playing index alone, so after these three taps the highlight is on 1 while word 0 plays.
        words->tapRow(0);
        QCOMPARE(words->selectedIndex(), 0);
        QCOMPARE(words->playingIndex(), 0);
        words->tapRow(1);
        QCOMPARE(words->selectedIndex(), 1);
        QCOMPARE(words->playingIndex(), 1);
        // The pill plays without moving the highlight.
        words->tapPhonetic(0);
        QCOMPARE(words->selectedIndex(), 1);
        QCOMPARE(words->playingIndex(), 0);
        // Two row taps and one pill tap give three plays of the same address. Waiting for all
        // three makes sure the player found next belongs to the last tap.
        QTRY_COMPARE(env.audio.sources().count(QStringLiteral("https://cdn.test/w.mp3")), 3);
        const QString player = articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/w.mp3"));
        // The playing index is set by the tap, but the animation is expected to run once the
        // player reports that it is playing, so the test has to send that state itself.
        env.audio.sendState(player, pp::kStatePlaying);
        QTRY_COMPARE(words->playingAnimation()->state(), QAbstractAnimation::Running);
        env.audio.sendCompleted(player);
        QTRY_COMPARE(words->playingIndex(), -1);
        QCOMPARE(words->selectedIndex(), 1);
        // No voice: highlighted, nothing plays; its pill does nothing.
        const int sources = env.audio.sources().size();
        words->tapRow(2);
        words->tapPhonetic(2);
        QCOMPARE(words->selectedIndex(), 2);
        QCOMPARE(words->playingIndex(), -1);
        // Gives a wrongly started sound time to show up before the source count is compared with
        // the one taken before the taps.
        QTest::qWait(30);
        QCOMPARE(env.audio.sources().size(), sources);
        // Switching to phrases stops the word.
        words->tapRow(0);
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(1)));
        QCOMPARE(words->playingIndex(), -1);
        QCOMPARE(words->selectedIndex(), 0);
    }

    // A row tap, a pill tap, a notebook change and the end of a word's sound change the rows they
    // touch: the rows on screen stay the same objects and show the change.
    void keyWordRowsStayThroughTapsAndPlayback()
    {
        ArticleEnv env;
        auto *tab = openAccumulation(env, articletest::accumulationOther(12, 1, 0));
        QVERIFY(tab);
        auto *words = tab->wordPage();
        // At least three rows are needed, because the test uses index 0 for the pill, 1 for the
        // row tap and 2 for the notebook.
        QTRY_VERIFY(shownRows(words, QStringLiteral("keyWordRow")).size() >= 3);
        const QList<QWidget *> before = shownRows(words, QStringLiteral("keyWordRow"));
        QList<QPointer<QWidget>> kept;
        for (QWidget *row : before)
            kept << row;
        // True when the rows seen at the start are all alive and still visible in the word page.
        // Pending deletions are flushed first; otherwise a row that was replaced and queued for
        // deletion would still pass as the same object.
        const auto same = [&]() {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (const auto &row : kept)
                if (!row || !row->isVisibleTo(words))
                    return false;
            return true;
        };
        // The expected row grounds: the light grey of a row at rest and the light blue of the
        // highlighted one. groundOf() reads them from the rendered row, so the test sees what was
        // painted and not just a property.
        const QColor plain(0xF5, 0xF5, 0xF7);
        const QColor selected(0xE5, 0xF2, 0xFF);
        QCOMPARE(groundOf(before[1]), plain);

        // The click lands near the top edge because the row also holds a phonetic pill and a
        // notebook mark that react to clicks of their own.
        QTest::mouseClick(before[1], Qt::LeftButton, Qt::NoModifier, QPoint(before[1]->width() / 2, 4));
        QCOMPARE(words->selectedIndex(), 1);
        QVERIFY(same());
        QCOMPARE(groundOf(before[1]), selected);
        QCOMPARE(groundOf(before[0]), plain);
        QVERIFY(showsPlayingPicture(before[1]));

        // The pill plays its word and leaves the highlight where it is.
        auto *pill = before[0]->findChild<QWidget *>(QStringLiteral("keyWordPhonetic"));
        QVERIFY(pill);
        QTest::mouseClick(pill, Qt::LeftButton);
        QCOMPARE(words->playingIndex(), 0);
        // The row objects are checked before their contents: the raw pointers in `before` may be
        // used only as long as the rows have not been deleted.
        QVERIFY(same());
        QCOMPARE(groundOf(before[1]), selected);
        QVERIFY(showsPlayingPicture(before[0]));
        QVERIFY(!showsPlayingPicture(before[1]));

        // The sound ends.
        QTRY_VERIFY(!articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/w.mp3")).isEmpty());
        const QString player = articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/w.mp3"));
        env.audio.sendState(player, pp::kStatePlaying);
        // Waits for the playing state to reach the page before ending the sound, so the completion
        // is handled as the end of a running word.
        QTRY_COMPARE(words->playingAnimation()->state(), QAbstractAnimation::Running);
        env.audio.sendCompleted(player);
        QTRY_COMPARE(words->playingIndex(), -1);
        QVERIFY(same());
        QVERIFY(!showsPlayingPicture(before[0]));

        // A word put into the notebook changes its mark.
        std::function<void(bool)> report;
        // Stands in for the notebook sheet. It stores the callback instead of calling it, so the
        // test chooses when the sheet answers and with what result.
        AccumulationWordPage::setNoteSheetOpener(
            [&](QWidget *, qint64, const QString &, std::function<void(bool)> r) { report = std::move(r); });
        // Adding a word needs a logged-in learner; without one the opener would not be called and
        // `report` would stay empty.
        env.loggedIn = true;
        auto *notebook = before[2]->findChild<QWidget *>(QStringLiteral("keyWordNotebook"));
        QVERIFY(notebook);
        QVERIFY(!notebook->property("inNotebook").toBool());
        QTest::mouseClick(notebook, Qt::LeftButton);
        QVERIFY(report);
        report(true);
        QVERIFY(same());
        QVERIFY(notebook->property("inNotebook").toBool());
        // The mark must change in its picture as well as in its property: a word already in the
        // notebook shows the icon for cancelling.
        auto *icon = before[2]->findChild<core::AssetIconView *>(QStringLiteral("keyWordNotebookIcon"));
        QVERIFY(icon);
        QVERIFY(icon->assetPath().contains(QStringLiteral("cancel_new_word_icon")));
    }

    // Many key words build the rows near the view only.
    void manyKeyWordsBuildOnlyTheRowsNearTheView()
    {
        ArticleEnv env;
        auto *tab = openAccumulation(env, articletest::accumulationOther(300, 1, 0));
        QVERIFY(tab);
        auto *words = tab->wordPage();
        QTRY_VERIFY(!shownRows(words, QStringLiteral("keyWordRow")).isEmpty());
        // The count below includes hidden rows, so rows already given up but not yet deleted would
        // inflate it. Carrying out the pending deletions leaves those the page really holds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int built = int(words->findChildren<QWidget *>(QStringLiteral("keyWordRow")).size());
        // The limit is loose on purpose: a screenful plus some rows around it fits under 40, while
        // building a row for each of the 300 words fails clearly. The message gives the actual
        // number.
        QVERIFY2(built < 40, qPrintable(QString::number(built)));
    }

    // Takes the first word through adding and removing. The sheet's answer says whether the word
    // is in a notebook afterwards: true sets the status to 1, true again after a removal leaves it
    // at 1, and false brings it to 0.
    void notebookSheetResults()
    {
        ArticleEnv env;
        auto *tab = openAccumulation(env, articletest::accumulationOther(2, 1, 0));
        QVERIFY(tab);
        auto *words = tab->wordPage();
        std::function<void(bool)> report;
        int opened = 0;
        AccumulationWordPage::setNoteSheetOpener([&](QWidget *, qint64 id, const QString &name, std::function<void(bool)> r) {
            // A failed comparison returns from this lambda, not from the test. `opened` then stays
            // unchanged, so the count check after the tap fails as well.
            QCOMPARE(id, 70);
            QCOMPARE(name, QStringLiteral("canal"));
            ++opened;
            report = std::move(r);
        });
        auto *view = qobject_cast<article::ArticleReadTabView *>(env.navigator->topRoute()->widget());
        // Reads the status from the controller's own data on each call, so it shows what the
        // answer stored and not what the row displays. A missing status counts as 0.
        const auto status = [&]() { return (*view->controller()->readOtherDetail()->wordList)[0].newWordStatus.value_or(0); };
        // Adding needs a learner.
        env.loggedIn = false;
        words->tapNotebook(0);
        QCOMPARE(opened, 0);
        env.loggedIn = true;
        words->tapNotebook(0);
        QCOMPARE(opened, 1);
        report(true);
        QCOMPARE(status(), 1);
        // Looks up the first row anew each time, so it can be retried while the page updates, even
        // if the row were replaced. A missing row or mark counts as not in the notebook.
        const auto firstRowInNotebook = [words]() {
            QWidget *row = shownRows(words, QStringLiteral("keyWordRow")).value(0);
            QWidget *mark = row ? row->findChild<QWidget *>(QStringLiteral("keyWordNotebook")) : nullptr;
            return mark && mark->property("inNotebook").toBool();
        };
        QTRY_VERIFY(firstRowInNotebook());
        // Removing is offered without the login check; still in another notebook keeps the mark.
        env.loggedIn = false;
        words->tapNotebook(0);
        QCOMPARE(opened, 2);
        report(true);
        QCOMPARE(status(), 1);
        words->tapNotebook(0);
        report(false);
        QCOMPARE(status(), 0);
    }

    // Covers two ways a row is reached by its word id: an event that changes the notebook status,
    // and the opening of word study. A word without an id, or a visit without a learner, must open
    // nothing.
    void newWordEventsAndWordStudy()
    {
        ArticleEnv env;
        Json other = articletest::accumulationOther(3, 1, 0);
        // Gives the third word the same id as the first, 70, so one event has to mark both rows.
        // The second word loses its id to cover the row that cannot be studied.
        other["wordList"][2] = articletest::keyWord(70, "canal");
        other["wordList"][1].erase("wordsBasicId");
        auto *tab = openAccumulation(env, other);
        QVERIFY(tab);
        auto *words = tab->wordPage();
        auto *view = qobject_cast<article::ArticleReadTabView *>(env.navigator->topRoute()->widget());
        const auto &list = *view->controller()->readOtherDetail()->wordList;
        core::EventBusHelper::eventBus().fire(core::ChangeNewWordStatusEvent{{}, 70, 1});
        QTRY_COMPARE(list[0].newWordStatus.value_or(0), 1);
        // Checked without waiting: once the first match has changed, the other entry with id 70
        // must have changed in the same step.
        QCOMPARE(list[2].newWordStatus.value_or(0), 1);

        // The opener returns this promise's future, so the study page counts as open until the
        // test resolves it.
        core::Promise<QVariant> closed;
        QList<qint64> opened;
        AccumulationWordPage::setWordStudyOpener([&](QWidget *, qint64 id, const QString &) {
            opened << id;
            return closed.future();
        });
        // A row without an id, or without a learner: nothing opens.
        words->tapGoStudy(1);
        env.loggedIn = false;
        words->tapGoStudy(0);
        QVERIFY(opened.isEmpty());
        env.loggedIn = true;
        words->tapRow(0);
        auto study = words->tapGoStudy(0);
        QCOMPARE(opened, QList<qint64>{70});
        // While word study is open the row stays highlighted. The highlight and the playing state
        // are cleared after the page closes, which is why the future from tapGoStudy() is awaited
        // before the last two checks.
        QCOMPARE(words->selectedIndex(), 0);
        closed.resolve(QVariant());
        QVERIFY(testsupport::waitForSettled(study));
        QCOMPARE(words->selectedIndex(), -1);
        QCOMPARE(words->playingIndex(), -1);
    }

    // ---- cards ----

    void phraseCardSections_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QString usage = QStringLiteral("用法：look forward to doing sth.");
        QTest::newRow("closed") << QString() << false << QStringList{} << QStringList{usage, QStringLiteral("原句："), QStringLiteral("例句：")};
        QTest::newRow("open") << QString() << true << QStringList{usage, QStringLiteral("原句："), QStringLiteral("例句：")} << QStringList{};
        QTest::newRow("only usage") << QStringLiteral(R"({"orgSenEn":null,"orgSenCn":null,"exSenEn":null,"exSenCn":null})") << true
                                    << QStringList{usage} << QStringList{QStringLiteral("原句："), QStringLiteral("例句：")};
        QTest::newRow("blank usage") << QStringLiteral(R"({"usage":"   "})") << true << QStringList{QStringLiteral("原句：")}
                                     << QStringList{QStringLiteral("用法：   ")};
        QTest::newRow("source only chinese") << QStringLiteral(R"({"orgSenEn":null})") << true
                                             << QStringList{QStringLiteral("原句："), QStringLiteral("村民们期待着水。")} << QStringList{};
    }

    void phraseCardSections()
    {
        QFETCH(QString, patch);
        QFETCH(bool, selected);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        Json json = articletest::phrase(1);
        const Json changes = patch.isEmpty() ? Json::object() : Json::parse(patch.toStdString());
        // A null in the patch removes the key, so the model is parsed from JSON where the field is
        // absent; other values replace the field.
        for (const auto &[key, value] : changes.items()) {
                if (value.is_null())
                    json.erase(key);
                else
                    json[key] = value;
            }
        // The card gets a pointer to this object. It is declared before `host`, so the host and
        // its child card are destroyed first and the pointer stays valid for the card's whole
        // life.
        auto bean = model::sw_book_read_other_detail::PhraseList::fromJson(json);
        QWidget host;
        auto *card = new article::PhraseCard(&bean, selected, {}, nullptr, 42, std::nullopt, {}, {}, &host);
        // The host must be shown before the texts are read, since only visible labels are
        // collected.
        host.show();
        const QStringList texts = labelsOf(card);
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(text));
        for (const QString &text : hidden)
            QVERIFY2(!texts.contains(text), qPrintable(text));
        // Holds for the closed card too: collecting does not require opening the phrase.
        QVERIFY(texts.contains(article::kCollectText));
    }

    // The pattern card has its own rules: without the Chinese text the source section disappears,
    // whereas a phrase with Chinese alone keeps it, and an empty enlightenment still leaves its
    // heading in place.
    void sentenceCardSections()
    {
        Json json = articletest::pattern(3);
        json.erase("orgSenCn");
        json["enlightenment"] = "";
        auto bean = model::sw_book_read_other_detail::SentenceList::fromJson(json);
        QWidget host;
        auto *card = new article::SentenceCard(&bean, 42, std::nullopt, {}, {}, Qt::white, true, &host);
        host.show();
        const QStringList texts = labelsOf(card);
        QVERIFY(!texts.contains(QStringLiteral("原句：")));
        QVERIFY(texts.contains(QStringLiteral("例句：")));
        QVERIFY(texts.contains(QStringLiteral("点拨：")));
    }

    // `status` is the mark before the tap: 0 leads to a collect request, 1 to a cancel request.
    // Phrases and patterns use separate paths but share the two toasts.
    void collectRequests_data()
    {
        QTest::addColumn<bool>("isPhrase");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("toast");
        QTest::newRow("collect phrase") << true << 0 << QStringLiteral("/swCollect/phraseCollect") << article::kCollectDoneText;
        QTest::newRow("cancel phrase") << true << 1 << QStringLiteral("/swCollect/cancelPhraseCollect") << article::kCancelDoneText;
        QTest::newRow("collect pattern") << false << 0 << QStringLiteral("/swCollect/sentenceCollect") << article::kCollectDoneText;
        QTest::newRow("cancel pattern") << false << 1 << QStringLiteral("/swCollect/cancelSentenceCollect") << article::kCancelDoneText;
    }

    // Runs one toggle from tap to answer. The mark, the change callback and the toast must wait
    // for the server, and a second tap in between must not send a second request.
    void collectRequests()
    {
        QFETCH(bool, isPhrase);
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(QString, toast);
        ArticleEnv env;
        // The held reply keeps the request open until release(), which leaves room to tap again
        // and look at the card while it is still waiting.
        env.server.route(path, FakeReply::envelope(std::nullopt).held());
        Json json = isPhrase ? articletest::phrase(4) : articletest::pattern(4);
        json["collectStatus"] = status;
        // Both models are parsed from the same JSON although one card is built, so `mark` below
        // can read whichever model belongs to the card under test.
        auto phrase = model::sw_book_read_other_detail::PhraseList::fromJson(json);
        auto pattern = model::sw_book_read_other_detail::SentenceList::fromJson(json);
        QWidget host;
        int changed = 0;
        QList<QVariantMap> cancelled;
        auto onCancel = [&](const QVariantMap &m) { cancelled << m; };
        // The two cards are different types, so the first is cast to their shared base to give the
        // conditional one result type. `toggle` casts back according to `isPhrase`.
        article::TapBox *card = isPhrase
            ? static_cast<article::TapBox *>(new article::PhraseCard(&phrase, false, {}, nullptr, 42, std::nullopt,
                                                                     [&]() { ++changed; }, onCancel, &host))
            : new article::SentenceCard(&pattern, 42, std::nullopt, [&]() { ++changed; }, onCancel, Qt::white, false, &host);
        const auto toggle = [&]() {
            return isPhrase ? static_cast<article::PhraseCard *>(card)->toggleCollect()
                            : static_cast<article::SentenceCard *>(card)->toggleCollect();
        };
        const auto mark = [&]() { return (isPhrase ? phrase.collectStatus : pattern.collectStatus).value_or(0); };
        // Not logged in: nothing is sent.
        env.loggedIn = false;
        toggle();
        QTest::qWait(30);
        QCOMPARE(env.server.count(path), 0);
        env.loggedIn = true;
        auto first = toggle();
        QVERIFY(env.server.waitForRequests(env.server.requests().size() + 1));
        // Taps during the request do nothing; the mark waits for the answer.
        toggle();
        QCOMPARE(mark(), status);
        QCOMPARE(changed, 0);
        // The whole body is compared: 42 is the book given to the card and 4 the phrase's or
        // pattern's own number.
        QCOMPARE(articletest::jsonText(env.server.last(path).json()), articletest::jsonText(Json{{"bookId", 42}, {"orderNum", 4}}));
        QVERIFY(env.server.release());
        QVERIFY(testsupport::waitForSettled(first));
        QCOMPARE(mark(), status == 1 ? 0 : 1);
        QCOMPARE(changed, 1);
        QVERIFY(env.toasts.contains(toast));
        QCOMPARE(env.server.count(path), 1);
        // The cancel callback belongs to cancelling alone. Starting from 1 it fires once with the
        // book and the number; starting from 0 it must stay silent.
        QCOMPARE(cancelled.size(), status == 1 ? 1 : 0);
        if (status == 1)
            QCOMPARE(cancelled.first(), (QVariantMap{{QStringLiteral("bookId"), 42}, {QStringLiteral("orderNum"), 4}}));
    }

    // A refused request must still settle the future, but leave the mark at 0, report no change
    // and show no success toast. The second half then lets the same path succeed to look at the
    // body sent when values are missing.
    void aRefusedCollectKeepsTheMark()
    {
        ArticleEnv env;
        env.server.route(QStringLiteral("/swCollect/phraseCollect"),
                         FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("收藏失败")));
        auto phrase = model::sw_book_read_other_detail::PhraseList::fromJson(articletest::phrase(5));
        QWidget host;
        int changed = 0;
        auto *card = new article::PhraseCard(&phrase, false, {}, nullptr, 42, std::nullopt, [&]() { ++changed; }, {}, &host);
        QVERIFY(testsupport::waitForSettled(card->toggleCollect()));
        QTest::qWait(30);
        QCOMPARE(phrase.collectStatus.value_or(0), 0);
        QCOMPARE(changed, 0);
        QVERIFY(!env.toasts.contains(article::kCollectDoneText));
        // A phrase without its own number uses the card's; an absent book goes as an empty text.
        env.server.route(QStringLiteral("/swCollect/phraseCollect"), FakeReply::envelope(std::nullopt));
        Json json = articletest::phrase(5);
        json.erase("orderNum");
        auto loose = model::sw_book_read_other_detail::PhraseList::fromJson(json);
        // Neither a book nor an own number is given here, so the request must carry the card's 9
        // as orderNum and an empty text as bookId.
        auto *other = new article::PhraseCard(&loose, false, {}, nullptr, std::nullopt, 9, {}, {}, &host);
        QVERIFY(testsupport::waitForSettled(other->toggleCollect()));
        QCOMPARE(articletest::jsonText(env.server.last(QStringLiteral("/swCollect/phraseCollect")).json()), articletest::jsonText(Json{{"bookId", ""}, {"orderNum", 9}}));
    }

    // ---- a turned window ----

    // The window turned while an inner tab is shown, and turned back: the same pages keep the
    // learner's choice and lay the inner tabs, the key words (a 20-letter word with its
    // phonetic) and the cards out as pages built in the turned window do.
    void aTurnedWindowKeepsTheChoiceAndTakesItsSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        // Three inner tabs in two starting sizes make six rows. The test turns each size itself,
        // so the rows need not list the turned sizes.
        for (int tab = 0; tab < 3; ++tab) {
            const char *name = tab == 0 ? "words" : tab == 1 ? "phrases" : "patterns";
            QTest::addRow("landscape %s", name) << QSize(1280, 800) << tab;
            QTest::addRow("portrait %s", name) << QSize(390, 844) << tab;
        }
    }

    void aTurnedWindowKeepsTheChoiceAndTakesItsSizes()
    {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        const QString card = tab == 0 ? QStringLiteral("keyWordRow") : tab == 1 ? QStringLiteral("phraseCard") : QStringLiteral("sentenceCard");
        // The parts whose sizes are compared: the inner tabs and the rows or cards of the tab
        // under test.
        const QStringList parts{QStringLiteral("accumulationInnerTab"), card};
        // Builds the page in a given size and puts it in the state under test: long texts in
        // place, the inner tab chosen, the second row tapped. Reference pages and the page that is
        // turned both go through it, so their sizes can be compared. A null result means some step
        // did not settle.
        const auto open = [tab, &card](ArticleEnv &env, QSize at) -> AccumulationTabPage * {
            Json other = articletest::accumulationOther(4, 3, 2);
            for (int i = 0; i < 4; ++i) {
                other["wordList"][i]["wordName"] = "internationalization" + std::to_string(70 + i);
                other["wordList"][i]["wordSymbolEn"] = testsupport::kLongPhonetic.toStdString();
                other["wordList"][i]["wordTranslate"] = testsupport::kLongMeaning.toStdString();
            }
            other["phraseList"][1]["phrEn"] = "look forward to the internationalization of the village school";
            other["sentenceList"][1]["patternSenEn"] = testsupport::kLongSentence.toStdString();
            auto *page = openAccumulation(env, other, at);
            if (!page)
                return nullptr;
            // The learner taps the inner tab, then its second row.
            QList<QWidget *> tabs = shownRows(page, QStringLiteral("accumulationInnerTab"));
            // shownRows() orders from top to bottom, which says nothing about tabs standing side
            // by side. Sorting by x makes index 0 the leftmost tab.
            std::sort(tabs.begin(), tabs.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
            QTest::mouseClick(tabs.value(tab), Qt::LeftButton, {}, tabs.value(tab)->rect().center());
            // The index alone is not enough, as the pages may still be sliding. The pager has to
            // rest exactly at the chosen page before a row is tapped, or the click could miss it.
            if (!testsupport::waitUntilSteady([page, tab]() { 
                    auto *pages = page->findChild<core::HorizontalPager *>(QStringLiteral("accumulationPages"));
                    return page->currentTabIndex() == tab && pages && pages->position() == tab && !pages->isMoving();
                }))
                return nullptr;
            // Words and phrases have a selection, so their second row is tapped and index 1 is
            // expected to survive the turn. Patterns have none to check.
            if (tab < 2) {
                QWidget *second = shownRows(page->pageAt(tab), card).value(1);
                if (!second)
                    return nullptr;
                QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() / 2, 4));
            }
            return testsupport::waitUntilSteady([page, &card]() { return !shownRows(page, card).isEmpty(); }) ? page : nullptr;
        };
        // The expected part sizes, keyed by window width. The two orientations must differ in
        // width, or the second entry would overwrite the first.
        QHash<int, QStringList> built;
        for (const QSize at : {size, articletest::turnedSize(size)}) {
            ArticleEnv env;
            AccumulationTabPage *page = open(env, at);
            QVERIFY(page);
            built[at.width()] = articletest::partSizes(env.window.get(), parts);
        }

        ArticleEnv env;
        // QPointers let the test tell a page that adapted from one that was thrown away and built
        // again: the latter turns them null.
        QPointer<AccumulationTabPage> page = open(env, size);
        QVERIFY(page);
        QPointer<QWidget> shown = page->pageAt(tab);
        // Turned first, then back to the starting size, so sizes left over from the other
        // orientation are caught on the return as well.
        for (const QSize at : {articletest::turnedSize(size), size}) {
            env.resize(at);
            // Laid out as built there, or the comparison below says how it is not.
            testsupport::waitUntilSteady([&]() { return articletest::partSizes(env.window.get(), parts) == built.value(at.width()); },
                                         3000);
            QVERIFY(page && shown && shown->isVisible());
            QCOMPARE(page->currentTabIndex(), tab);
            if (tab == 0)
                QCOMPARE(page->wordPage()->selectedIndex(), 1);
            if (tab == 1)
                QCOMPARE(page->selectedPhraseIndex(), 1);
            // Checked before the size comparison, so that a layout problem is reported in words
            // and not just as two differing lists.
            const QStringList problems = testsupport::layoutProblems(env.window.get());
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
            QCOMPARE(articletest::partSizes(env.window.get(), parts), built.value(at.width()));
        }
    }

    // ---- screenshots ----

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << QSize(834, 556);
        QTest::newRow("portrait") << QSize(375, 812);
    }

    // Takes one picture of each inner tab per orientation. An empty result from snapshotAndCheck()
    // fails the test.
    void screenshots()
    {
        QFETCH(QSize, size);
        ArticleEnv env;
        Json other = articletest::accumulationOther(4, 3, 2);
        // One word already in the notebook and one phrase already collected put both states of
        // each mark into the pictures.
        other["wordList"][1]["newWordStatus"] = 1;
        other["phraseList"][0]["collectStatus"] = 1;
        auto *tab = openAccumulation(env, other, size);
        QVERIFY(tab);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        tab->wordPage()->tapRow(0);
        // Gives the highlight and the playing picture time to appear before the snapshot.
        QTest::qWait(150);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_accumulation_words_") + layout).isEmpty());
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(1)));
        // The first phrase is tapped so the picture shows its open card together with the playing
        // state.
        tab->handlePhraseTap(0);
        QTest::qWait(150);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_accumulation_phrases_") + layout).isEmpty());
        QVERIFY(testsupport::waitForSettled(tab->handleTabChange(2)));
        QTest::qWait(150);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_accumulation_patterns_") + layout).isEmpty());
    }
};

// The test class carries Q_OBJECT inside a .cpp, so its moc output has to be included here, after
// the class; without it the meta-object would be undefined at link time.
QTEST_MAIN(ArticleAccumulationTest)
#include "tst_article_accumulation.moc"
