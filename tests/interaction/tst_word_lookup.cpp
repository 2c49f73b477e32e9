/*
 * Takes a tapped word through look-up, word dialog and notebook sheet in a test window, with a
 * fake HTTP server, a fake audio host and hand-driven timers in place of the real ones. The
 * process-wide singletons are wired once for the whole run, while the window, audio host, answer
 * and toast list are renewed around the test functions. Many tests share one path: a helper serves
 * the current answer, taps the word and waits until the dialog is on the top route, so a different
 * answer has to be set before that helper runs. The end of a look-up is seen through the future
 * the tap returns and through the recorded show and close events.
 */
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"
#include "FakeService.h"
#include "FakeHttpServer.h"
#include "ManualTimerSource.h"
#include "LayoutCheck.h"
#include "../net/NetTestSupport.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/audio/TxVoiceUtils.h"
#include "common/http/DioInstance.h"
#include "common/interaction/AddWordToNoteController.h"
#include "common/interaction/WordClick.h"
#include "core/channel/ChannelNames.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/dialog/word/AddWordToNoteDialog.h"
#include "widget/dialog/word/WordDialogParts.h"
#include "widget/dialog/word/WordDialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using interaction::WordClick;
using interaction::WordDialogDirection;
using interaction::WordDialogType;
using model::Json;
using testsupport::FakeReply;

// Lets a Json value travel in a QVariant, which the "body" column of the notebook table needs. The
// macro has to stand outside the unnamed namespace and before that column is used.
Q_DECLARE_METATYPE(model::Json)

namespace {

const QString kLookupPath = QStringLiteral("/word-info/findWordsMeaning");
// The two voice addresses are also part of the served answer, so a test can tell which voice was
// played by finding its address among the audio host's sources.
const QString kUkVoice = QStringLiteral("https://voice.test/word-uk.mp3");
const QString kSentenceVoice = QStringLiteral("https://voice.test/sentence.mp3");

// With the defaults this is a found word that is in no notebook. An existStatus of 0 leads to the
// "no meaning" toast, and a newWordStatus of 1 makes the notebook button offer removal.
Json wordAnswer(int existStatus = 1, int newWordStatus = 0)
{
    // The first meaning carries square brackets because the two dialog types differ there: the
    // normal one keeps them, the article one drops them.
    return Json{{"existStatus", existStatus},
                {"newWordStatus", newWordStatus},
                {"wordName", "borrow"},
                {"wordSymbolEn", "/ˈbɒrəʊ/"},
                {"wordSymbolUs", "/ˈbɑːroʊ/"},
                {"wordVoiceEn", kUkVoice.toStdString()},
                {"wordVoiceUs", "https://voice.test/word-us.mp3"},
                {"wordsBasicId", 77},
                {"wordMeaningsList", Json::array({Json{{"wordPos", "v."}, {"wordMeaning", "[借] 借入；借用"}},
                                                  Json{{"wordPos", "n."}, {"wordMeaning", "借款"}}})},
                {"sentencesData", Json{{"wordSentence", "Can I borrow your pen?"},
                                       {"sentenceMeaning", "我可以借你的笔吗？"},
                                       {"sentencesVoiceEn", kSentenceVoice.toStdString()}}}};
}

// Every text on labels and buttons under `root`.
QStringList textsUnder(const QWidget *root)
{
    // Labels come first, then buttons, whatever their order on screen, so callers should test for
    // a text being contained and not for its position.
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : root->findChildren<QAbstractButton *>())
        texts << button->text();
    return texts;
}

// What a look-up's callbacks saw, in order.
struct Trace {
    QStringList events;
    // The callbacks hold a pointer to this Trace, so it has to stay alive and in place for as long
    // as the look-up or its dialog can still call them.
    interaction::WordTapOptions options(WordDialogType type = WordDialogType::normal,
                                        WordDialogDirection direction = WordDialogDirection::center)
    {
        return {type, direction, [this]() { events << "show"; }, [this]() { events << "close"; }};
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each row of a data-driven test, so rows don't share a
// window, and a slot ending in _data fills the table of the slot it is named after.
class WordLookupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cleanWord_data();
    void cleanWord();
    void markOnlyTextDoesNothing();
    void loggedOutOffersLogin();
    void foundWordOpensDialogUntilClosed();
    void failedLookUpShowsNoDialog_data();
    void failedLookUpShowsNoDialog();
    void answerWhileDialogOpenIsDropped();
    void barrierTapClosesDialog();
    void articleSheetSaysWordAndHidesExample();
    void articleCentreDialogLooks();
    void articlePillsWrapWhenNarrow();
    void portraitCentrePillsShowTheirWholeLabelOrElideIt_data();
    void portraitCentrePillsShowTheirWholeLabelOrElideIt();
    void exampleWaveFollowsPlayer();
    void notebookResultSetsButtonText_data();
    void notebookResultSetsButtonText();
    void notebookSheetAddsAndRemoves_data();
    void notebookSheetAddsAndRemoves();
    void videoDialogClosesOnTap();

private:
    interaction::WordDialogBase *openDialog(WordDialogType type = WordDialogType::normal,
                                            WordDialogDirection direction = WordDialogDirection::center,
                                            Trace *trace = nullptr, core::Future<void> *ended = nullptr);
    interaction::WordDialogBase *topDialog() const;

    // Kept for the whole run, because the HTTP client is given this server's address once in
    // initTestCase().
    std::unique_ptr<testsupport::FakeHttpServer> m_server;
    std::unique_ptr<WidgetTestWindow> m_window;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_audio;
    // WordClick holds a pointer to this source, and its look-up timeout moves on when a test calls
    // advance().
    testsupport::ManualTimerSource m_timers;
    QStringList m_toasts;
    // Read by the login probe at the time of the call, so a test can change it right before the
    // tap.
    bool m_loggedIn = true;
    // What openDialog() serves for the look-up; init() puts the default back.
    Json m_answer;
};

void WordLookupTest::initTestCase()
{
    m_server = std::make_unique<testsupport::FakeHttpServer>();
    // The server has to be listening before its url() is handed to the client on the next line.
    QVERIFY(m_server->listen());
    nettest::configure(m_server->url().toString());
    // The first function answers with an already resolved user, so requests don't wait for any
    // storage; the others do nothing or return fixed texts.
    net::DioInstance::instance().setServices({
        []() { return core::Future<std::optional<net::StoredUser>>::resolved(net::StoredUser{"tk", "u1"}); },
        []() {},
        [](const QString &) {},
        []() {},
        []() { return QStringLiteral("1.0.0"); },
        []() { return QStringLiteral("ios"); },
    });
    core::PlatformDialog::setLoginProbe([this]() { return m_loggedIn; });
    connect(&core::Toast::instance(), &core::Toast::shown, this, [this](const QString &text) { m_toasts << text; });
    WordClick::setTimerSource(&m_timers);
    interaction::installWordDialogs();
    core::PlatformDialog::installPresenter();
}

void WordLookupTest::init()
{
    m_loggedIn = true;
    m_answer = wordAnswer();
    m_toasts.clear();
    m_server->clearRequests();
    m_audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
    // An answer that arrives while isDialogOpen() is true opens nothing, so a flag still set from
    // the previous test would make the next openDialog() run into its timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!WordClick::instance().isDialogOpen(), 2000); // the last test's dialog went with its window
    m_window = std::make_unique<WidgetTestWindow>();
}

void WordLookupTest::cleanup()
{
    // The order matters: the window goes first and takes its dialogs along, pending events then
    // run, and the shared voice drops its sources while the fake audio host still exists to
    // receive its calls.
    m_window.reset();
    QCoreApplication::processEvents();
    media::TxVoiceUtils::instance().disposeAllSources();
    m_audio.reset();
}

// Looks at the top route only. The result is null when there is no route, when the route has no
// widget, or when something other than a word dialog, such as the notebook sheet, lies on top.
interaction::WordDialogBase *WordLookupTest::topDialog() const
{
    core::Route *top = m_window->navigator->topRoute();
    return top && top->widget() ? top->widget()->findChild<interaction::WordDialogBase *>() : nullptr;
}

// Returns null if no dialog appears within five seconds, so callers check the result before using
// it. The look-up's future is stored in `ended` before the wait and is therefore set even then.
interaction::WordDialogBase *WordLookupTest::openDialog(WordDialogType type, WordDialogDirection direction, Trace *trace,
                                                        core::Future<void> *ended)
{
    // The answer is read here; a change to m_answer after this call no longer affects the look-up.
    m_server->route(kLookupPath, FakeReply::envelope(m_answer));
    const interaction::WordTapOptions options =
        trace ? trace->options(type, direction) : interaction::WordTapOptions{type, direction, {}, {}};
    // The trailing comma is deliberate input: the request must carry "borrow", which
    // foundWordOpensDialogUntilClosed() checks.
    auto future = WordClick::instance().handleWordTap(m_window->page, QStringLiteral("borrow,"), options);
    if (ended)
        *ended = future;
    if (!QTest::qWaitFor([this]() { return topDialog() != nullptr; }, 5000))
        return nullptr;
    // Lets pending layout and paint events run, so that callers read final positions, then looks
    // the dialog up afresh.
    QCoreApplication::processEvents();
    return topDialog();
}

// Taken together the rows say that a trailing run of characters goes if they are neither ASCII
// letters, digits, underscores nor spaces. In "word ." the dot is cut and the cut stops at the
// space, which stays. A leading quote is not touched, and the é of "café" falls like a mark.
void WordLookupTest::cleanWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("full stop") << "word." << "word";
    QTest::newRow("run of marks") << "word!?" << "word";
    QTest::newRow("apostrophe inside") << "don't" << "don't";
    QTest::newRow("hyphen inside") << "co-op" << "co-op";
    QTest::newRow("only the trailing quote goes") << "“word”" << "“word";
    QTest::newRow("space before the mark stays") << "word ." << "word ";
    QTest::newRow("letter outside ASCII is cut") << "café" << "caf";
    QTest::newRow("only marks") << "..." << "";
    QTest::newRow("case kept") << "Hello" << "Hello";
    QTest::newRow("digits and underscore kept") << "a_1" << "a_1";
}

void WordLookupTest::cleanWord()
{
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(WordClick::cleanWord(text), sent);
}

void WordLookupTest::markOnlyTextDoesNothing()
{
    Trace trace;
    // "..." cleans to an empty word, so the returned future is settled already and no waiting is
    // needed before checking it.
    auto ended = WordClick::instance().handleWordTap(m_window->page, QStringLiteral("..."), trace.options());
    QVERIFY(ended.isSettled());
    QVERIFY(!core::LoadingManager::isShowing());
    // A request sent by mistake would reach the server a little later, so the count is read after
    // a short pause.
    QTest::qWait(50);
    QCOMPARE(m_server->count(), 0);
    QVERIFY(m_toasts.isEmpty());
    QVERIFY(trace.events.isEmpty());
}

void WordLookupTest::loggedOutOffersLogin()
{
    m_loggedIn = false;
    auto ended = WordClick::instance().handleWordTap(m_window->page, QStringLiteral("borrow"));
    // The look-up ends at once; its future does not wait for the user to deal with the login
    // dialog.
    QVERIFY(ended.isSettled());
    QCoreApplication::processEvents();
    core::Route *top = m_window->navigator->topRoute();
    QVERIFY(top && top->type() == core::RouteType::dialog);
    const QStringList texts = textsUnder(top->widget());
    QVERIFY2(texts.contains(interaction::kLoginTitle), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(interaction::kLoginConfirmText), qPrintable(texts.join('|')));
    QTest::qWait(50);
    QCOMPARE(m_server->count(), 0);
}

void WordLookupTest::foundWordOpensDialogUntilClosed()
{
    Trace trace;
    core::Future<void> ended;
    auto *dialog = openDialog(WordDialogType::normal, WordDialogDirection::center, &trace, &ended);
    QVERIFY(dialog);
    // The comma tapped in openDialog() is gone from the word that was sent.
    QCOMPARE(m_server->last(kLookupPath).json().dump(), Json({{"wordsName", "borrow"}}).dump());
    QCOMPARE(m_server->last(kLookupPath).queryValue("login"), QStringLiteral("true"));
    QVERIFY(!core::LoadingManager::isShowing());
    QVERIFY(WordClick::instance().isDialogOpen());
    QCOMPARE(trace.events, QStringList{"show"});
    // The part of speech and the meaning are joined without a space: "v." and "[借] 借入；借用" give
    // "v.[借] 借入；借用".
    QCOMPARE(dialog->meaningLines(), (QStringList{"v.[借] 借入；借用", "n.借款"}));
    // The trailing space is part of the label, so the expected text has to keep it.
    QCOMPARE(dialog->ukPill()->label(), QStringLiteral("英 /ˈbɒrəʊ/ "));
    QCOMPARE(dialog->usPill()->label(), QStringLiteral("美 /ˈbɑːroʊ/ "));
    QCOMPARE(dialog->notebookButton()->text(), interaction::kAddToNotebookText);
    QVERIFY(dialog->exampleRow());
    testsupport::snapshotAndCheck(&m_window->window, "interaction_word_dialog_normal");

    // The UK pill shrinks on a tap and plays the UK voice.
    QTest::mouseClick(dialog->ukPill(), Qt::LeftButton);
    QVERIFY(dialog->ukPill()->scale() < 1.0);
    QVERIFY(QTest::qWaitFor([this]() { return m_audio->sources().contains(kUkVoice); }, 2000));
    // Playing a voice does not end the look-up; its future stays open as long as the dialog does.
    QVERIFY(!ended.isSettled());

    QTest::mouseClick(dialog->closeIcon(), Qt::LeftButton);
    // Once the future has settled the dialog is off the top route, so `dialog` is not used below
    // this line.
    testsupport::waitForSettled(ended);
    QCOMPARE(trace.events, (QStringList{"show", "close"}));
    QVERIFY(!WordClick::instance().isDialogOpen());
    QVERIFY(!topDialog());
}

void WordLookupTest::failedLookUpShowsNoDialog_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<QString>("toast");
    // The expected toast is the fixed look-up text, not the message the server sent along.
    QTest::newRow("server error") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("错误")) << false
                                  << interaction::kLookupFailedText;
    QTest::newRow("dropped connection") << FakeReply::dropConnection() << false << interaction::kLookupFailedText;
    // held() keeps the reply back until release(). It holds a found word on purpose, since that
    // answer would open a dialog if a late arrival still counted.
    QTest::newRow("no answer in 10 s") << FakeReply::envelope(wordAnswer()).held() << true << interaction::kLookupFailedText;
    // Here the request itself succeeds and existStatus 0 says that the word is unknown, hence the
    // other toast.
    QTest::newRow("no meaning") << FakeReply::envelope(wordAnswer(0)) << false << interaction::kNoMeaningText;
    // The client turns an answer without data into a failed request.
    QTest::newRow("no data") << FakeReply::envelope(Json(nullptr)) << false << interaction::kLookupFailedText;
}

void WordLookupTest::failedLookUpShowsNoDialog()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, timeOut);
    QFETCH(QString, toast);
    m_server->route(kLookupPath, reply);
    Trace trace;
    auto ended = WordClick::instance().handleWordTap(m_window->page, QStringLiteral("borrow"), trace.options());
    // The loading indicator is up as soon as the tap returns, before any answer can have been
    // handled.
    QVERIFY(core::LoadingManager::isShowing());
    if (timeOut) {
        // The clock moves only after the request has reached the server, so the timeout strikes a
        // look-up that is really under way.
        QVERIFY(m_server->waitForRequests(1));
        // Stops one millisecond short of the limit, where the look-up must still be open; the
        // single millisecond added below reaches the limit exactly.
        m_timers.advance(std::chrono::milliseconds(WordClick::kLookupTimeoutMs - 1));
        QCoreApplication::processEvents();
        QVERIFY(!ended.isSettled());
        m_timers.advance(std::chrono::milliseconds(1));
    }
    testsupport::waitForSettled(ended);
    QVERIFY(!core::LoadingManager::isShowing());
    QVERIFY(m_toasts.contains(toast));
    QVERIFY(trace.events.isEmpty());
    QVERIFY(!topDialog());
    if (timeOut) { // the late answer touches nothing
        // Now the held answer goes out, and the pause gives it time to arrive at a look-up that
        // has already ended.
        m_server->release();
        QTest::qWait(100);
        QVERIFY(!topDialog());
    }
}

void WordLookupTest::answerWhileDialogOpenIsDropped()
{
    auto *first = openDialog();
    QVERIFY(first);
    Trace trace;
    auto second = WordClick::instance().handleWordTap(m_window->page, QStringLiteral("borrow"), trace.options());
    testsupport::waitForSettled(second);
    // The second tap does send its request; it is the answer that is dropped. Its future still
    // settles, without a show or close event and without a toast about a missing meaning.
    QCOMPARE(m_server->count(kLookupPath), 2);
    QVERIFY(trace.events.isEmpty());
    QCOMPARE(topDialog(), first);
    QVERIFY(!m_toasts.contains(interaction::kNoMeaningText));
}

void WordLookupTest::barrierTapClosesDialog()
{
    Trace trace;
    core::Future<void> ended;
    QVERIFY(openDialog(WordDialogType::normal, WordDialogDirection::center, &trace, &ended));
    // The top route's widget covers more than the dialog, so a point two pixels from its corner
    // lies outside the centred dialog. The press alone closes it, and the events are the same as
    // with the close icon.
    QWidget *barrier = m_window->navigator->topRoute()->widget();
    QTest::mousePress(barrier, Qt::LeftButton, {}, QPoint(2, 2));
    testsupport::waitForSettled(ended);
    QCOMPARE(trace.events, (QStringList{"show", "close"}));
}

void WordLookupTest::articleSheetSaysWordAndHidesExample()
{
    auto *dialog = openDialog(WordDialogType::article, WordDialogDirection::bottom);
    QVERIFY(dialog);
    QCOMPARE(m_window->navigator->topRoute()->type(), core::RouteType::modalBottomSheet);
    // In the sheet these two accessors return null, so code that works with either direction has
    // to check them.
    QVERIFY(!dialog->closeIcon());
    QVERIFY(!dialog->exampleRow());
    // The article dialog drops the brackets of its meanings.
    QCOMPARE(dialog->meaningLines(), (QStringList{"v.借 借入；借用", "n.借款"}));
    // Nothing was clicked before this: the article sheet plays the UK voice by itself when it
    // opens.
    QVERIFY(QTest::qWaitFor([this]() { return m_audio->sources().contains(kUkVoice); }, 2000));
    // The sheet sits on the window's bottom edge, across its width.
    const QRect box = dialog->geometry();
    // QRect::bottom() is top + height - 1, so a box that touches the lower edge of a parent 600
    // pixels high has its bottom at 599.
    QCOMPARE(box.bottom(), dialog->parentWidget()->height() - 1);
    QCOMPARE(box.width(), m_window->navigator->width());
    testsupport::snapshotAndCheck(&m_window->window, "interaction_word_sheet_article");
}

void WordLookupTest::articleCentreDialogLooks()
{
    auto *dialog = openDialog(WordDialogType::article, WordDialogDirection::center);
    QVERIFY(dialog);
    // It is the direction that takes the close icon and example away, not the article type:
    // centred, the same type has both.
    QVERIFY(dialog->closeIcon());
    QVERIFY(dialog->exampleRow());
    QVERIFY(textsUnder(dialog).contains(QStringLiteral("我可以借你的笔吗？")));
    testsupport::snapshotAndCheck(&m_window->window, "interaction_word_dialog_article");
}

void WordLookupTest::articlePillsWrapWhenNarrow()
{
    // The dialog is built directly from parsed data, without tap, request or window, so that its
    // width can be set freely.
    interaction::ArticleDialogWord dialog(model::click_word_detail::WordClickData::fromJson(wordAnswer()),
                                          WordDialogDirection::center);
    // The width comes from the pill's own size hint, so the test does not depend on the fonts of
    // the machine.
    dialog.resize(dialog.ukPill()->sizeHint().width() * 2, 600); // room for one pill only
    dialog.show();
    QCoreApplication::processEvents();
    // A larger y means the US pill moved to a second row; at a width of 1000 both share one y
    // again.
    QVERIFY(dialog.usPill()->y() > dialog.ukPill()->y());
    dialog.resize(1000, 600);
    QCoreApplication::processEvents();
    QCOMPARE(dialog.usPill()->y(), dialog.ukPill()->y());
}

void WordLookupTest::portraitCentrePillsShowTheirWholeLabelOrElideIt_data()
{
    QTest::addColumn<QString>("uk");
    QTest::addColumn<QString>("us");
    QTest::addColumn<bool>("elided"); // whether the pills cannot be wide enough in the dialog
    QTest::newRow("usual phonetics") << "/ˈbɒrəʊ/" << "/ˈbɑːroʊ/" << false;
    QTest::newRow("long phonetics") << "/ˌɪntəˌnæʃəˈnælɪti ˌɪntəˌnæʃəˈnælɪti/"
                                    << "/ˌɪnt̬ɚˌnæʃəˈnælət̬i ˌɪnt̬ɚˌnæʃəˈnælət̬i/" << true;
}

void WordLookupTest::portraitCentrePillsShowTheirWholeLabelOrElideIt()
{
    QFETCH(QString, uk);
    QFETCH(QString, us);
    QFETCH(bool, elided);
    // The old window is destroyed first; assigning the new one directly would have both alive for
    // a moment.
    m_window.reset();
    m_window = std::make_unique<WidgetTestWindow>(WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign);
    // The phonetics are replaced before openDialog(), which serves m_answer as it is at that
    // point.
    m_answer["wordSymbolEn"] = uk.toStdString();
    m_answer["wordSymbolUs"] = us.toStdString();
    auto *dialog = openDialog(WordDialogType::normal, WordDialogDirection::center);
    QVERIFY(dialog);
    for (const interaction::PhoneticPill *pill : {dialog->ukPill(), dialog->usPill()}) {
        const QString shown = pill->shownLabel();
        // mapTo() turns the pill's corner into dialog coordinates, so nested layouts don't matter.
        // The check holds for both rows: even an elided pill may not stick out.
        QVERIFY2(dialog->rect().contains(QRect(pill->mapTo(dialog, QPoint(0, 0)), pill->size())),
                 qPrintable(pill->label()));
        if (elided) {
            // 0x2026 is the single ellipsis character, and the text must be shorter than the full
            // label as well.
            QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < pill->label().size(), qPrintable(shown));
        } else {
            QCOMPARE(shown, pill->label());
            QVERIFY2(pill->width() >= pill->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2").arg(pill->width()).arg(pill->sizeHint().width())));
        }
    }
}

void WordLookupTest::exampleWaveFollowsPlayer()
{
    auto *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(!dialog->playingAnimation()->isLooping());
    QTest::mouseClick(dialog->exampleRow(), Qt::LeftButton);
    // The wave starts with the click itself; it does not wait for the audio host to get the
    // source.
    QVERIFY(dialog->playingAnimation()->isLooping());
    QCOMPARE(dialog->playTag(), interaction::kSentencePlayTag);
    QVERIFY(QTest::qWaitFor([this]() { return m_audio->sources().contains(kSentenceVoice); }, 2000));
    // Leaves the playback some time to get going, so that the completion sent next ends a voice
    // under way.
    QTest::qWait(200);
    m_audio->sendCompleted(m_audio->lastPlayerId());
    QVERIFY(QTest::qWaitFor([dialog]() { return !dialog->playingAnimation()->isLooping(); }, 2000));
    QCOMPARE(dialog->playingAnimation()->currentFrame(), 0);
    QCOMPARE(dialog->playTag(), QString());

    // Closing the dialog stops the voice and lets the shared player go.
    const QString player = m_audio->lastPlayerId();
    QTest::mouseClick(dialog->closeIcon(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([]() { return !WordClick::instance().isDialogOpen(); }, 2000));
    QVERIFY(QTest::qWaitFor([&]() { return m_audio->count(QStringLiteral("release"), player) > 0; }, 2000));
    QVERIFY(!media::TxVoiceUtils::instance().hasVoice());
}

void WordLookupTest::notebookResultSetsButtonText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("stillCollected");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("added") << 0 << true << interaction::kAddToNotebookText << interaction::kRemoveFromNotebookText;
    QTest::newRow("removed from the only notebook") << 1 << false << interaction::kRemoveFromNotebookText
                                                    << interaction::kAddToNotebookText;
    // Removing the word from one notebook while another still holds it leaves it collected, so the
    // text stays the same.
    QTest::newRow("removed, still in another") << 1 << true << interaction::kRemoveFromNotebookText
                                               << interaction::kRemoveFromNotebookText;
}

void WordLookupTest::notebookResultSetsButtonText()
{
    QFETCH(int, status);
    QFETCH(bool, stillCollected);
    QFETCH(QString, before);
    QFETCH(QString, after);
    interaction::CustomDialogWord dialog(model::click_word_detail::WordClickData::fromJson(wordAnswer(1, status)));
    QCOMPARE(dialog.notebookButton()->text(), before);
    dialog.applyNotebookResult(stillCollected);
    QCOMPARE(dialog.notebookButton()->text(), after);
    // The result is written back into the dialog's data too, as 1 or 0, so button and status
    // agree.
    QCOMPARE(dialog.data().newWordStatus->toInt(), stillCollected ? 1 : 0);
}

void WordLookupTest::notebookSheetAddsAndRemoves_data()
{
    // The index of the row to tap, counted from 0: row 1 is notebook 2, which lacks the word and
    // so adds it, and row 0 is notebook 1, which has it and so removes it. Adding names the word
    // by its text, removing by its id 77.
    QTest::addColumn<int>("tapped");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Json>("body");
    QTest::addColumn<bool>("stillCollected");
    QTest::addColumn<QString>("toast");
    // Notebook 1 holds the word, notebook 2 does not; books 1 and 3 hold it in the second table.
    QTest::newRow("add") << 1 << "/userSelfBook/addSelfBookWords" << Json{{"bookId", 2}, {"wordsName", "borrow"}}
                         << true << interaction::kAddedToNoteText;
    QTest::newRow("remove from the only one") << 0 << "/userSelfBook/removeSelfBookWords"
                                              << Json{{"bookId", 1}, {"wordsBasicId", 77}} << false
                                              << interaction::kRemovedFromNoteText;
}

void WordLookupTest::notebookSheetAddsAndRemoves()
{
    QFETCH(int, tapped);
    QFETCH(QString, path);
    QFETCH(Json, body);
    QFETCH(bool, stillCollected);
    QFETCH(QString, toast);
    m_server->route(QStringLiteral("/userSelfBook/getUserWordsBookList"),
                    FakeReply::envelope(Json::array({Json{{"bookId", 1}, {"bookName", "生词本"}, {"hasWord", true}},
                                                     Json{{"bookId", 2}, {"bookName", "我的单词"}, {"hasWord", false}}})));
    m_server->route(QStringLiteral("/userSelfBook/addSelfBookWords"), FakeReply::envelope(Json::object()));
    m_server->route(QStringLiteral("/userSelfBook/removeSelfBookWords"), FakeReply::envelope(Json("ok")));

    auto *dialog = openDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->notebookButton(), Qt::LeftButton);
    // The sheet is there right after the click, but its rows come with the notebook list, hence
    // the wait below.
    auto *sheet = m_window->navigator->topRoute()->widget()->findChild<interaction::AddWordToNoteDialog *>();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitFor([sheet]() { return sheet->rows().size() == 2; }, 5000));
    QCOMPARE(m_server->last(QStringLiteral("/userSelfBook/getUserWordsBookList")).queryValue("wordId"), QStringLiteral("77"));
    QCoreApplication::processEvents();
    testsupport::snapshotAndCheck(&m_window->window, "interaction_add_word_sheet");

    QTest::mouseClick(sheet->rows().at(tapped), Qt::LeftButton);
    // Waits for both: the word dialog is on the top route again, and the sheet's widget is gone
    // from the window.
    QVERIFY(QTest::qWaitFor([this]() { return topDialog() && !topDialog()->window()->findChild<interaction::AddWordToNoteDialog *>(); }, 5000));
    // Both bodies are turned into QString so that a mismatch is printed readably.
    QCOMPARE(QString::fromStdString(m_server->last(path).json().dump()), QString::fromStdString(body.dump()));
    QVERIFY(m_toasts.contains(toast));
    QCOMPARE(topDialog(), dialog); // the word dialog stays open
    QCOMPARE(dialog->notebookButton()->text(),
             stillCollected ? interaction::kRemoveFromNotebookText : interaction::kAddToNotebookText);
}

void WordLookupTest::videoDialogClosesOnTap()
{
    // Answers for the video player's channel, so it has to exist before the dialog is shown and
    // until it has closed.
    testsupport::FakeService video(core::channel::names::methods(core::channel::names::kVideoPlayer));
    auto closed = interaction::CustomDialogVideo::show(m_window->page, QStringLiteral("https://video.test/a.mp4"));
    QCoreApplication::processEvents();
    auto *dialog = m_window->navigator->topRoute()->widget()->findChild<interaction::CustomDialogVideo *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->width(), m_window->navigator->width());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    testsupport::waitForSettled(closed);
}

// The test class is declared in a .cpp file, so its generated .moc has to be included after it, or
// the meta-object code would be missing at link time.
QTEST_MAIN(WordLookupTest)
#include "tst_word_lookup.moc"
