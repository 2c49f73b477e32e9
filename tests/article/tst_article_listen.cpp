/*
 * Tests the listening tab of the article screen: its stored settings, shutdown countdown, modes,
 * playback, sentence labels, window turns and pictures. Most screen tests go through openListen(),
 * which serves an article, opens the tab and reports the recording's length, so that seeks can go
 * ahead. From there a test acts as both learner and audio player: it taps or seeks, sends
 * positions, states and completions by hand, and reads back the calls the player received.
 * ListenClock replaces waiting where a rule depends on time, and is created before the screen so
 * that the screen's timers run on it.
 */
#include "ListenTestSupport.h"
#include "ShotStill.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/local/LocalStorage.h"
#include "core/utils/TextUtils.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/WrappedTextLabel.h"
#include "page/article/article_read_tab/article_listen/ArticleListenMode.h"
#include "page/article/article_read_tab/article_listen/ArticleListenPage.h"
#include "page/article/article_read_tab/article_listen/ArticleSettingWidget.h"
#include "page/article/article_read_tab/article_listen/DubbingViews.h"
#include "widget/AssetPainter.h"
#include "widget/PositionedList.h"
#include "widget/media/SeekBar.h"
#include "widget/popup/PopupMenu.h"

#include <QPointer>
#include <QWheelEvent>

using articletest::ArticleEnv;
using articletest::Json;
using articletest::ListenClock;
using article::ArticleListenMode;
using article::ArticleListenPage;
using article::ListenTabHandler;
using testsupport::FakeReply;
namespace pp = media::protocol::player;

namespace {

// The recording loaded at first, for the default voice. openListen() finds the player by this
// source.
const QString kEnMale = QStringLiteral("https://cdn.test/article/en_male.mp3");
// Loaded once a test switches the voice to UsMale.
const QString kUsMale = QStringLiteral("https://cdn.test/article/us_male.mp3");

// Gives an empty string while no player has loaded the source, so callers can poll it.
QString playerWithSource(ArticleEnv &env, const QString &source)
{
    return articletest::playerWithSource(env.audio, source);
}

// Counts one player's pauses, since the title and the recording have players of their own.
int pauseCount(ArticleEnv &env, const QString &player)
{
    return env.audio.count(pp::kPause, player);
}

// Pointers into the open screen, which owns what they point to; they are not valid after the page
// is rebuilt. openListen() fills them in order and stops at the first step that fails, so a
// non-null mode means that view and page were found too.
struct ListenScreen {
    article::ArticleReadTabView *view = nullptr;
    ArticleListenPage *page = nullptr;
    ArticleListenMode *mode = nullptr;
    ListenTabHandler *handler = nullptr;
    // Id of the player that has the recording. It stays the same when the voice changes, but a
    // rebuilt page gets a new one.
    QString player;
};

// The article screen opened on "听说" with its listening mode loaded (duration reported).
ListenScreen openListen(ArticleEnv &env, QSize size = QSize(834, 556), int sentences = 6,
                        std::optional<Json> detail = std::nullopt)
{
    ListenScreen s;
    // The answer has to be in place before the screen opens, because opening it asks for the
    // article. A detail passed in replaces the built one, and the sentence count is then not used.
    env.server.route(articletest::kDetailPath, FakeReply::envelope(detail ? *detail : articletest::listenDetail(sentences)));
    s.view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 1}}, size);
    if (!s.view)
        return s;
    s.page = env.window->findChild<ArticleListenPage *>();
    // The listening mode is built after the page, so it is waited for.
    if (!s.page || !QTest::qWaitFor([&]() { return s.page->listenMode(); }, 3000))
        return s;
    s.mode = s.page->listenMode();
    s.handler = s.view->controller()->listenTabHandler();
    if (!QTest::qWaitFor([&]() { return !playerWithSource(env, kEnMale).isEmpty(); }, 3000))
        return s;
    s.player = playerWithSource(env, kEnMale);
    // A seek waits for the recording's length. 24000 ms fits six sentences of 4000 ms, and the
    // same length is sent whatever the sentence count is.
    env.audio.sendDuration(s.player, 24000);
    QTest::qWait(30);
    return s;
}

void closePopup(ArticleEnv &env, QWidget *context)
{
    interaction::PopupMenu::pop(context);
    // If the popup is still there after 1.5 seconds, the navigator takes it down, so that it
    // cannot cover the next picture.
    if (!QTest::qWaitFor([]() { return !core::RouteUtils::containPopup(); }, 1500))
        env.navigator->pop();
    QTest::qWait(100);
}

} // namespace

// Tests that open the screen make their own ArticleEnv, so no page or player carries over from one
// test to the next.
class ArticleListenTest : public QObject {
    Q_OBJECT

private slots:
    // ---- stored settings ----

    void storedSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("voice");
        // The handler starts from Large, Normal, UsFemale here, to see what is kept.
        QTest::newRow("nothing stored") << QString() << 1 << 400 << 4;
        QTest::newRow("all matched") << QStringLiteral(R"({"fontSize":2,"fontWeight":500,"pronunciation":3})") << 2 << 500 << 3;
        // A number that matches no choice leaves the old value in place: size 7 keeps 1 and voice
        // 9 keeps 4. The absent weight keeps 400.
        QTest::newRow("unmatched size and voice keep") << QStringLiteral(R"({"fontSize":7,"pronunciation":9})") << 1 << 400 << 4;
        // The voice differs from size and weight: when it is absent it becomes 1 instead of
        // keeping the old value.
        QTest::newRow("missing voice is 1") << QStringLiteral(R"({"fontWeight":500})") << 1 << 500 << 1;
        QTest::newRow("voice not a number is 1") << QStringLiteral(R"({"pronunciation":"3"})") << 1 << 400 << 1;
        // Numbers are cut and not rounded: 0.9 becomes size 0, and 2.5 becomes voice 2.
        QTest::newRow("fractions cut") << QStringLiteral(R"({"fontSize":0.9,"pronunciation":2.5})") << 0 << 400 << 2;
        // Valid JSON but no object, so nothing changes, not even the voice that would become 1 in
        // an object without it.
        QTest::newRow("plain number") << QStringLiteral("2") << 1 << 400 << 4;
        QTest::newRow("not json") << QStringLiteral("{oops") << 1 << 400 << 4;
    }

    void storedSettings()
    {
        QFETCH(QString, stored);
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(int, voice);
        article::ArticleReadTabController controller(42, std::nullopt, std::nullopt);
        ListenTabHandler handler(&controller);
        // The starting values 1, 400 and 4 differ from what most rows store, so a kept value can
        // be told from one that was read.
        handler.fontSize = article::FontSizeEnum::Large;
        handler.fontWeight = article::FontWeightEnum::Normal;
        handler.pronunciation = article::PronunciationEnum::UsFemale;
        article::applyListenSettings(stored, handler);
        QCOMPARE(article::fontSizeValue(handler.fontSize), size);
        QCOMPARE(article::fontWeightValue(handler.fontWeight), weight);
        QCOMPARE(reader::pronunciationValue(handler.pronunciation), voice);
    }

    void shutdownHours_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("hours"); // -1: none
        QTest::newRow("empty") << QString() << -1.0;
        QTest::newRow("object") << QStringLiteral(R"({"shutdown":1.5})") << 1.5;
        // Inside an object only a real number counts; "2" in quotes gives no hours.
        QTest::newRow("object without number") << QStringLiteral(R"({"shutdown":"2"})") << -1.0;
        // A bare number is accepted as well as an object, and is read as hours.
        QTest::newRow("bare number 2") << QStringLiteral("2") << 2.0;
        QTest::newRow("older plain 1.5") << QStringLiteral("1.5") << 1.5;
        QTest::newRow("text") << QStringLiteral("soon") << -1.0;
        QTest::newRow("array") << QStringLiteral("[1]") << -1.0;
    }

    void shutdownHours()
    {
        QFETCH(QString, stored);
        QFETCH(double, hours);
        const auto read = article::readShutdownHours(stored);
        // No valid row uses a negative number of hours, so -1 can stand for an empty result in the
        // table.
        QCOMPARE(read.value_or(-1.0), hours);
    }

    void settingValues_data()
    {
        QTest::addColumn<QString>("stored");
        // One index for each group of buttons, in the order shutdown, size, weight, voice. An
        // index is a button's place and not its stored value: voice 4 is button 3, and weight 400
        // is button 1.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("afterChoosingLarge");
        // With nothing stored, choosing one size writes all four values, the other three with
        // their defaults: shutdown 0.0, weight 500 and voice 1.
        QTest::newRow("nothing stored") << QString() << QList<int>{4, 0, 0, 0}
                                        << QStringLiteral(R"({"shutdown":0.0,"fontSize":1,"fontWeight":500,"pronunciation":1})");
        // The bare number is taken as the shutdown time and written back as part of a full object.
        QTest::newRow("plain 1.5") << QStringLiteral("1.5") << QList<int>{1, 0, 0, 0}
                                   << QStringLiteral(R"({"shutdown":1.5,"fontSize":1,"fontWeight":500,"pronunciation":1})");
        // No button offers 3.0, so the last shutdown button shows as selected, yet the stored 3.0
        // is written back unchanged.
        QTest::newRow("unknown 3.0 written back") << QStringLiteral(R"({"shutdown":3.0,"fontSize":2,"fontWeight":400,"pronunciation":4})")
                                                  << QList<int>{4, 2, 1, 3}
                                                  << QStringLiteral(R"({"shutdown":3.0,"fontSize":1,"fontWeight":400,"pronunciation":4})");
        // Unknown size, weight and voice show the first button. Choosing a size replaces only the
        // size; weight 300 and voice 8 are written back as they were.
        QTest::newRow("unmatched kept") << QStringLiteral(R"({"shutdown":0.5,"fontSize":5,"fontWeight":300,"pronunciation":8})")
                                        << QList<int>{3, 0, 0, 0}
                                        << QStringLiteral(R"({"shutdown":0.5,"fontSize":1,"fontWeight":300,"pronunciation":8})");
        // Text that cannot be parsed is treated as if nothing were stored, and the next choice
        // overwrites it.
        QTest::newRow("unreadable") << QStringLiteral("{x") << QList<int>{4, 0, 0, 0}
                                    << QStringLiteral(R"({"shutdown":0.0,"fontSize":1,"fontWeight":500,"pronunciation":1})");
    }

    void settingValues()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, selected);
        QFETCH(QString, afterChoosingLarge);
        ArticleEnv env;
        // The row without stored text leaves the key unwritten, which is a different case from
        // saving an empty string.
        if (!stored.isEmpty())
            testsupport::waitForSettled(core::LocalStorage::save(article::kArticleReadSettingKey, stored));
        article::ArticleSettingWidget sheet;
        // The sheet reads storage in the background; before this settles its selected buttons do
        // not yet show the stored values.
        QVERIFY(testsupport::waitForSettled(sheet.loaded()));
        for (int group = 0; group < 4; ++group)
            QCOMPARE(sheet.selectedIndex(group), selected[group]);
        // Group 1 is the size and its button 1 is Large, stored as 1.
        sheet.choose(1, 1);
        auto written = core::LocalStorage::get(article::kArticleReadSettingKey);
        QVERIFY(testsupport::waitForSettled(written));
        QCOMPARE(*written.result(), afterChoosingLarge);
        // The selected button again: still selected, the same text written.
        sheet.choose(1, 1);
        QCOMPARE(sheet.selectedIndex(1), 1);
    }

    // Resizing the window and then the sheet must lead to a single rebuild, 60 ms after the last
    // change, and the learner's choice has to survive it.
    void sheetRebuildsAfterResizing()
    {
        ArticleEnv env;
        ListenClock time;
        env.resize(QSize(834, 556));
        env.window->show();
        // Qt holds back the resize event of a hidden widget until it is shown, so the window has
        // to be up before the sizes change.
        QVERIFY(QTest::qWaitForWindowExposed(env.window.get()));
        auto *sheet = new article::ArticleSettingWidget(env.window.get());
        sheet->show();
        QTest::qWait(20);
        testsupport::waitForSettled(sheet->loaded());
        sheet->choose(3, 2);
        // Taken as a baseline, because showing the sheet may have rebuilt it already.
        const int before = sheet->rebuildCount();
        env.window->resize(900, 600);
        sheet->resize(900, 300);
        QTest::qWait(10);
        // One millisecond short of the delay, so nothing may have been rebuilt yet.
        time.advance(59);
        QCOMPARE(sheet->rebuildCount(), before);
        time.advance(1);
        QCOMPARE(sheet->rebuildCount(), before + 1);
        QCOMPARE(sheet->selectedIndex(3), 2);
        // The size remembered is the window's 900 by 600 and not the sheet's own 900 by 300.
        QCOMPARE(article::ArticleSettingWidget::stableScreenSize(), QSize(900, 600));
    }

    // ---- the tab's frame ----

    void shutdownCountdown()
    {
        ArticleEnv env;
        ListenClock time;
        auto s = openListen(env);
        QVERIFY(s.mode);
        int pauses = 0;
        QObject probe;
        // Returns a resolved future because the controller may wait for its pause handlers; one
        // that never settled could hold it up.
        s.view->controller()->registerAudioPauseHandler(&probe, [&pauses]() {
            ++pauses;
            return core::Future<void>::resolved();
        });
        // Does what closing the sheet does: the text is stored first, then the page reads and
        // applies it.
        const auto settle = [&](const QString &stored) {
            testsupport::waitForSettled(core::LocalStorage::save(article::kArticleReadSettingKey, stored));
            testsupport::waitForSettled(s.page->applySettingsAfterSheet());
        };
        settle(QStringLiteral(R"({"shutdown":1.5,"fontSize":0,"fontWeight":500,"pronunciation":1})"));
        QVERIFY(s.handler->hasCountdown());
        // 1.5 hours are 5400 seconds. At 5399 nothing has paused yet, and the next second fires
        // the countdown.
        time.advance(5399 * 1000);
        QCOMPARE(pauses, 0);
        time.advance(1000);
        QTRY_COMPARE(pauses, 1);
        // The countdown ends itself after firing, so it cannot pause the audio a second time.
        QVERIFY(!s.handler->hasCountdown());

        // "无" cancels a running countdown and starts none.
        settle(QStringLiteral(R"({"shutdown":0.5,"fontSize":0,"fontWeight":500,"pronunciation":1})"));
        QVERIFY(s.handler->hasCountdown());
        settle(QStringLiteral(R"({"shutdown":0.0,"fontSize":0,"fontWeight":500,"pronunciation":1})"));
        QVERIFY(!s.handler->hasCountdown());
        // The cancelled half hour would have ended after 1800 seconds; a full hour passes without
        // a second pause.
        time.advance(3600 * 1000);
        QCOMPARE(pauses, 1);
        // A stored value no button offers starts nothing; a bare "2" is two hours.
        settle(QStringLiteral(R"({"shutdown":3.0,"fontSize":0,"fontWeight":500,"pronunciation":1})"));
        QVERIFY(!s.handler->hasCountdown());
        settle(QStringLiteral("2"));
        QVERIFY(s.handler->hasCountdown());
        // Two hours are 7200 seconds, so this again stops one second short.
        time.advance(7199 * 1000);
        QCOMPARE(pauses, 1);
        time.advance(1000);
        QTRY_COMPARE(pauses, 2);
    }

    // Walks through the three modes. The settings button and translation menu belong to mode 0
    // alone, and the works tab is active only in mode 2.
    void modesAndHeader()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        QVERIFY(s.page->settingsButton()->isVisible());
        QVERIFY(s.page->translateMenu()->isVisible());
        QVERIFY(!s.page->worksTab()->isActive());
        // Set before mode 2 is opened, because the works tab sends this request as soon as it
        // becomes active.
        env.server.route(QStringLiteral("/shadowing/loadUserShadowingReadBook"),
                         FakeReply::envelope(std::nullopt, 1, std::nullopt, QStringLiteral("未获取到跟读信息")));
        const int before = pauseCount(env, s.player);
        s.page->selectMode(1);
        QTRY_COMPARE(s.page->lastModeIndex(), 1);
        // Leaving the listening mode pauses the recording exactly once, counted from the baseline
        // above.
        QTRY_COMPARE(pauseCount(env, s.player), before + 1);
        QVERIFY(!s.page->settingsButton()->isVisible());
        QVERIFY(!s.page->translateMenu()->isVisible());
        QVERIFY(!s.page->worksTab()->isActive());
        s.page->selectMode(2);
        QTRY_VERIFY(s.page->worksTab()->isActive());
        // Coming into the works mode asks the server once, which also shows that the earlier modes
        // did not ask.
        QTRY_COMPARE(env.server.count(QStringLiteral("/shadowing/loadUserShadowingReadBook")), 1);
        s.page->selectMode(0);
        QTRY_COMPARE(s.page->lastModeIndex(), 0);
        // The works tab is let go once the tab audios have paused, which the page waits for.
        QTRY_VERIFY(!s.page->worksTab()->isActive());
        QTRY_VERIFY(s.page->settingsButton()->isVisible());
    }

    // Logged out, the choice is refused and the mode stays eng. Logged in, the same choice goes
    // through, and none hides the sentence list.
    void translationMenuNeedsALearner()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        env.loggedIn = false;
        s.page->chooseTranslateMode(article::TranslateMode::none);
        QVERIFY(s.handler->translateMode == article::TranslateMode::eng);
        env.loggedIn = true;
        s.page->chooseTranslateMode(article::TranslateMode::none);
        QVERIFY(s.handler->translateMode == article::TranslateMode::none);
        QTRY_VERIFY(!s.mode->list()->isVisible());
    }

    // ---- listening ----

    void positionToSentence_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("sentence");
        // The first start in the test is 500, so position 0 lies before it and still counts as
        // sentence 0.
        QTest::newRow("before the first start") << qint64(0) << 0;
        // A start belongs to its own sentence: 4000 is already sentence 1, while 3999 is still
        // sentence 0.
        QTest::newRow("exactly a start") << qint64(4000) << 1;
        QTest::newRow("just before a start") << qint64(3999) << 0;
        QTest::newRow("inside") << qint64(9000) << 2;
        // There is no upper limit; whatever lies past the last start stays with the last sentence.
        QTest::newRow("after the last start") << qint64(99000) << 3;
    }

    void positionToSentence()
    {
        QFETCH(qint64, position);
        QFETCH(int, sentence);
        const std::vector<std::optional<qint64>> starts{500, 4000, 8000, 12000};
        // The result has three forms: an index, -1 when there are no sentences, and empty when a
        // start that is needed cannot be read.
        QCOMPARE(article::sentenceIndexAt(starts, position), std::optional<int>(sentence));
        QCOMPARE(article::sentenceIndexAt({}, position), std::optional<int>(-1));
        // A start that cannot be read drops the lookup when it is reached.
        QCOMPARE(article::sentenceIndexAt({0, std::nullopt, 8000}, 100), std::nullopt);
    }

    // The bar follows the playback position itself, not only the sentence it falls in.
    void positionsWithinASentenceMoveTheBar()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        // All four positions lie before 4000, the start of sentence 1, so the bar must move while
        // the sentence index stays 0.
        for (qint64 at : {1000, 2000, 3000, 3900}) {
            env.audio.sendPosition(s.player, at);
            QTRY_COMPARE(s.mode->slider()->value(), at);
            QCOMPARE(s.mode->positionText(), core::TextUtils::formatDuration(std::chrono::milliseconds(at)));
            QCOMPARE(s.handler->senIndex, 0);
        }
        // The bar's range comes from the length that openListen() reported.
        QCOMPARE(s.mode->slider()->maximum(), qint64(24000));
    }

    // Following the recording moves the highlight on the rows already built, rebuilding none.
    void theHighlightMovesWithoutRebuildingRows()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        core::PositionedList *list = s.mode->list();
        // List item 1 holds sentence 0 and item 2 holds sentence 1, so rows are one ahead of
        // sentence indexes. Both must be built before their tint can be compared.
        QTRY_VERIFY(list->isBuilt(1) && list->isBuilt(2));
        // A row counts as highlighted when the box around its English text has a fill. A row that
        // is not built counts as not highlighted.
        const auto tinted = [](QWidget *row) {
            auto *box = row ? row->findChild<article::TapBox *>(QStringLiteral("listenEnglishBox")) : nullptr;
            return box && box->boxStyle().fill.has_value();
        };
        env.audio.sendPosition(s.player, 100);
        QTRY_COMPARE(s.handler->senIndex, 0);
        QTRY_VERIFY(tinted(list->itemWidget(1)));
        // QPointer turns null when its widget is deleted, so a rebuilt row cannot pass for the old
        // one at the end.
        QPointer<QWidget> first = list->itemWidget(1);
        QPointer<QWidget> second = list->itemWidget(2);
        QVERIFY(!tinted(second));
        // Their sentences repaint from the lines they keep, not from QLabel's own layout.
        auto *sentence = second->findChild<article::WrappedTextLabel *>(QStringLiteral("listenEnglish"));
        QVERIFY(sentence && sentence->drawsKeptLines());
        env.audio.sendPosition(s.player, 4100);
        QTRY_COMPARE(s.handler->senIndex, 1);
        QTRY_VERIFY(tinted(second));
        QVERIFY(!tinted(first));
        // A row dropped with deleteLater() would live on until its event is handled. Handling
        // these events now makes a replaced row really disappear before the pointers are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(list->itemWidget(1), first.data());
        QCOMPARE(list->itemWidget(2), second.data());
    }

    // Sentences read as text does: no space before the stop.
    void sentencesJoinLikeTheReadTab()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        QTRY_VERIFY(s.page->findChild<QLabel *>(QStringLiteral("listenEnglish")));
        QStringList texts;
        // Finds the labels of the rows that are built at this moment, which need not be the whole
        // article.
        for (QLabel *label : s.page->findChildren<QLabel *>(QStringLiteral("listenEnglish")))
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Sentence 0 of the canal.")));
        for (const QString &text : std::as_const(texts))
            QVERIFY2(!text.contains(QStringLiteral(" .")), qPrintable(text));
    }

    // Size and weight chosen in the sheet show as soon as it closes, before any new sentence.
    void settingsSheetRedrawsTheListAtOnce()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        // Looked up anew each time, because redrawing the list may replace the label and leave an
        // old pointer dangling.
        const auto english = [&s]() { return s.page->findChild<QLabel *>(QStringLiteral("listenEnglish")); };
        QTRY_VERIFY(english());
        // Copied by value, so it stays valid for the comparison after the label has changed or
        // gone.
        const QFont before = english()->font();
        QCOMPARE(before.weight(), QFont::Medium);
        // This future settles when the sheet closes and its settings are applied, so it is kept
        // and waited for further down.
        auto done = s.page->showReadMenuButton();
        QTRY_VERIFY(env.window->findChild<article::ArticleSettingWidget *>());
        auto *sheet = env.window->findChild<article::ArticleSettingWidget *>();
        QVERIFY(testsupport::waitForSettled(sheet->loaded()));
        sheet->choose(1, 2); // "特大"
        sheet->choose(2, 1); // "细"
        testsupport::waitForSettled(core::LocalStorage::get(article::kArticleReadSettingKey));
        const int sentence = s.handler->senIndex;
        core::RouteUtils::pop(sheet);
        QVERIFY(testsupport::waitForSettled(done));
        // Font sizes are compared with each other and not with fixed numbers, since the actual
        // pixels can depend on the window.
        QTRY_VERIFY(english() && english()->font().pixelSize() > before.pixelSize());
        QCOMPARE(english()->font().weight(), QFont::Normal);
        // The sentence has not moved, so the new font came from closing the sheet and not from a
        // change of sentence.
        QCOMPARE(s.handler->senIndex, sentence);
    }

    // A double click on the settings button opens one sheet: the second tap lands while the
    // players pause, before the first sheet shows.
    void aDoubleClickOpensOneSettingsSheet()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        QTRY_VERIFY(s.page->settingsButton()->isVisible());
        core::Navigator *navigator = core::Navigator::rootOf(s.page);
        QVERIFY(navigator);
        // A second sheet would also leave a second route behind, so the route count is compared
        // again after closing.
        const qsizetype routes = navigator->routes().size();
        QTest::mouseClick(s.page->settingsButton(), Qt::LeftButton);
        QTest::mouseClick(s.page->settingsButton(), Qt::LeftButton);
        QTRY_VERIFY(env.window->findChild<article::ArticleSettingWidget *>());
        // Gives a second sheet time to open before the sheets are counted.
        QTest::qWait(200);
        QCOMPARE(env.window->findChildren<article::ArticleSettingWidget *>().size(), 1);
        core::RouteUtils::pop(env.window->findChild<article::ArticleSettingWidget *>());
        QTRY_VERIFY(env.window->findChildren<article::ArticleSettingWidget *>().isEmpty());
        QTRY_COMPARE(navigator->routes().size(), routes);
        // Closed, the button opens it again.
        QTRY_VERIFY(s.page->settingsButton()->isVisible() && !s.page->settingsButton()->size().isEmpty());
        QTest::mouseClick(s.page->settingsButton(), Qt::LeftButton);
        QTRY_COMPARE(env.window->findChildren<article::ArticleSettingWidget *>().size(), 1);
    }

    // Animating from "阅读" past "听说" does not build that tab nor load its recording.
    void animatingPastTheListenTabLeavesItUnbuilt_data()
    {
        QTest::addColumn<int>("target");
        QTest::newRow("practice") << 2;
        QTest::newRow("pdf") << 4;
    }

    void animatingPastTheListenTabLeavesItUnbuilt()
    {
        QFETCH(int, target);
        ArticleEnv env;
        env.server.route(articletest::kDetailPath, FakeReply::envelope(articletest::listenDetail(6)));
        auto *view = env.open();
        QVERIFY(view);
        bool built = false;
        // The flag stays true once the page was seen, even if it is gone by the next position.
        QObject::connect(view->pager(), &article::ArticleTabPager::positionChanged, view, [&built, view](double) {
            built = built || view->findChild<ArticleListenPage *>();
        });
        view->animateToTab(target);
        QTRY_COMPARE(view->controller()->currentIndex(), target);
        QVERIFY(!built);
        QVERIFY(!view->findChild<ArticleListenPage *>());
        // A load of the recording would show up here even without a page; the sources are printed
        // when the check fails.
        QVERIFY2(env.audio.sources().filter(QStringLiteral("cdn.test/article")).isEmpty(),
                 qPrintable(env.audio.sources().join(QLatin1Char(' '))));
        // A neighbour still slides in as it comes into sight.
        view->animateToTab(1);
        QTRY_VERIFY(view->findChild<ArticleListenPage *>());
    }

    // The listening bar is dragged with the mouse on the article's swipeable tabs: the tabs
    // stay where they are, the listening page stays, and the recording follows the drag to
    // where the pupil lets go (not to where the press began) and plays on from there.
    void sliderDragOnTheArticleTabsSeeksWhereReleased()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        QPointer<ArticleListenPage> page = s.page;
        QWidget *slider = s.mode->slider();
        QTRY_VERIFY(slider->isVisible() && slider->width() > 100);
        // Noted before the drag, as a sideways drag could also be taken by the pager as a swipe to
        // another tab.
        const int tab = s.view->controller()->currentIndex();
        const int seeks = env.audio.count(pp::kSeek, s.player);
        const int y = slider->height() / 2;
        const int from = slider->width() / 4;
        const int to = slider->width() * 3 / 4;
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(from, y));
        // Moves in steps of 10 pixels, so the slider and the pager both see a real drag and not a
        // single jump.
        for (int x = from + 10; x <= to; x += 10)
            QTest::mouseMove(slider, QPoint(x, y));
        // Counted just before the release, so the play that follows has to come from letting go.
        const int plays = env.audio.count(pp::kPlay, s.player);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(to, y));
        QTRY_VERIFY(env.audio.count(pp::kPlay, s.player) > plays);
        QVERIFY(env.audio.count(pp::kSeek, s.player) > seeks);
        // The release at three quarters of the width should seek to about 18000 of 24000 ms. The
        // range from 0.65 to 0.85 leaves room for the margins of the bar and still rules out the
        // press at one quarter, near 6000.
        const double fraction = env.audio.last(pp::kSeek).arg(pp::kPositionMs).toLongLong() / 24000.0;
        QVERIFY2(fraction > 0.65 && fraction < 0.85, qPrintable(QString::number(fraction)));
        // Longer than a tab animation, so a change of tab that had begun would be finished and
        // visible in the index.
        QTest::qWait(article::ArticleTabPager::kAnimationMs + 100);
        QCOMPARE(s.view->controller()->currentIndex(), tab);
        QVERIFY(page);
    }

    void sentenceAndArticleCycle()
    {
        ArticleEnv env;
        ListenClock time;
        auto s = openListen(env);
        QVERIFY(s.mode);
        // With the article cycle off, the sentence repeats.
        s.handler->isArticleCycle = false;
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(1)));
        // The player does not know by itself that it plays; the state has to be reported for the
        // position updates to count as playback.
        env.audio.sendState(s.player, pp::kStatePlaying);
        // Positions are ignored for 600 ms after a jump, see seekGuardHoldsTheTappedSentence(), so
        // the clock moves past that first.
        time.advance(600);
        const int seeks = env.audio.count(pp::kSeek, s.player);
        // Sentence 1 runs from 4000 to 8000. Position 8100 has left it, so the mode jumps back to
        // 4000 and keeps index 1.
        env.audio.sendPosition(s.player, 8100);
        QTRY_COMPARE(env.audio.count(pp::kSeek, s.player), seeks + 1);
        QCOMPARE(env.audio.last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 4000);
        QCOMPARE(s.handler->senIndex, 1);

        // Article cycle: the end of the recording starts it again from the beginning.
        s.handler->isArticleCycle = true;
        // 24000 is the reported length, and reaching it seeks to 0 and plays again.
        env.audio.sendPosition(s.player, 24000);
        QTRY_COMPARE(env.audio.last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 0);
        QTRY_VERIFY(env.audio.methods().endsWith(pp::kPlay));
        env.audio.sendPosition(s.player, 100);
        QTRY_COMPARE(s.handler->senIndex, 0);
    }

    // The tab's page goes when another tab settles: its players are released, and coming back
    // builds it anew, loading the recording from the start; the learner's cycle and translation
    // choices stay.
    void returningToTheTabStartsAfresh()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(2)));
        s.handler->isArticleCycle = false;
        s.handler->translateMode = article::TranslateMode::none;
        env.audio.sendState(s.player, pp::kStatePlaying);
        // Loads of the recording so far; coming back must add exactly one.
        const int loads = env.audio.sources().count(kEnMale);
        // Turns null once the page is really destroyed, which is what the wait below looks for.
        QPointer<ArticleListenPage> firstPage(s.page);

        s.view->animateToTab(0);
        QTRY_VERIFY(firstPage.isNull());
        QTRY_VERIFY(env.audio.count(pp::kRelease, s.player) >= 1);
        QVERIFY(!env.window->findChild<ArticleListenPage *>());

        s.view->animateToTab(1);
        ArticleListenPage *again = nullptr;
        // The assignment is intended: each poll looks the page up again and keeps it for the check
        // of its mode.
        QTRY_VERIFY((again = env.window->findChild<ArticleListenPage *>()) && again->listenMode());
        QTRY_COMPARE(env.audio.sources().count(kEnMale), loads + 1);
        const QString player = playerWithSource(env, kEnMale);
        // A new id proves that the released player is not used again, so its old calls do not
        // count below.
        QVERIFY(player != s.player);
        // Nothing plays or seeks until the learner acts.
        QCOMPARE(env.audio.count(pp::kPlay, player), 0);
        QCOMPARE(env.audio.count(pp::kSeek, player), 0);
        // The highlight follows the fresh recording, which stands at its start.
        QCOMPARE(s.handler->senIndex, 0);
        QVERIFY(!s.handler->isArticleCycle);
        QVERIFY(s.handler->translateMode == article::TranslateMode::none);
    }

    // The second jump starts before the first has settled. Both futures must settle, also the
    // overtaken one, or a caller waiting for it would hang.
    void onlyTheLastOfTwoQuickTapsResumes()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        const int plays = env.audio.count(pp::kPlay, s.player);
        auto first = s.mode->seekToSentence(2);
        auto second = s.mode->seekToSentence(4);
        QVERIFY(testsupport::waitForSettled(first));
        QVERIFY(testsupport::waitForSettled(second));
        QTest::qWait(30);
        // One more play for two taps: the overtaken jump must not resume the recording.
        QCOMPARE(env.audio.count(pp::kPlay, s.player), plays + 1);
        QCOMPARE(s.handler->senIndex, 4);
        // Sentence 4 starts at 4 times 4000, which is 16000 ms.
        QCOMPARE(env.audio.last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 16000);
    }

    // Just after a jump the player may still report places from before it. For 600 ms these are
    // ignored, as they would throw the highlight back.
    void seekGuardHoldsTheTappedSentence()
    {
        ArticleEnv env;
        ListenClock time;
        auto s = openListen(env);
        QVERIFY(s.mode);
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(5)));
        env.audio.sendPosition(s.player, 9000); // still sentence 2, from before the jump
        QTest::qWait(30);
        QCOMPARE(s.handler->senIndex, 5);
        // One millisecond before the guard ends, 9100 is still ignored.
        time.advance(599);
        env.audio.sendPosition(s.player, 9100);
        QTest::qWait(30);
        QCOMPARE(s.handler->senIndex, 5);
        time.advance(1);
        // With the guard over, 9200 lies between 8000 and 12000, so the highlight follows to
        // sentence 2.
        env.audio.sendPosition(s.player, 9200);
        QTRY_COMPARE(s.handler->senIndex, 2);
    }

    // Uses 30 sentences, so that the list is longer than the window and sentence 25 can be out of
    // sight.
    void learnerScrollsPauseFollowing()
    {
        ArticleEnv env;
        ListenClock time;
        auto s = openListen(env, QSize(834, 556), 30);
        QVERIFY(s.mode);
        QVERIFY(s.mode->autoScrollEnabled());
        // The mode's own scrolling does not pause it.
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(25)));
        // Lets the scroll to sentence 25 finish, so the check covers the whole movement and not
        // just its beginning.
        QTest::qWait(400);
        QVERIFY(s.mode->autoScrollEnabled());
        QVERIFY(s.mode->isSentenceVisible(25));
        // A wheel turn does.
        QWidget *viewport = s.mode->list()->viewport();
        // One notch of a mouse wheel, sent straight to the viewport, so it arrives as the
        // learner's own scrolling.
        QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QVERIFY(!s.mode->autoScrollEnabled());
        // Takes sentence 25 out of sight; its return below then shows that following has started
        // again.
        s.mode->list()->jumpTo(0);
        // Following resumes 3000 ms after the wheel turn, and this stops one millisecond short.
        time.advance(2999);
        QVERIFY(!s.mode->autoScrollEnabled());
        time.advance(1);
        QVERIFY(s.mode->autoScrollEnabled());
        QTRY_VERIFY(s.mode->isSentenceVisible(25));
    }

    // Each voice has starts of its own, so the jump after a change of voice has to use the
    // sentence and not the old position in milliseconds.
    void aNewVoiceContinuesAtTheSameSentence()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(3)));
        s.handler->pronunciation = article::PronunciationEnum::UsMale;
        s.mode->onPlayTapped();
        // The new recording is loaded into the same player, so counts and positions still go by
        // s.player.
        QTRY_COMPARE(playerWithSource(env, kUsMale), s.player);
        // The new recording needs its own length before the mode can seek in it.
        env.audio.sendDuration(s.player, 25000);
        // Sentence 3 starts at 13000 in this voice, against 12000 in the first one.
        QTRY_COMPARE(env.audio.last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 13000);
        QCOMPARE(s.handler->senIndex, 3);
        QCOMPARE(s.mode->loadedVoice(), std::optional(article::PronunciationEnum::UsMale));
    }

    void theDurationWaitEndsAfterFifteenSeconds()
    {
        ArticleEnv env;
        ListenClock time;
        auto s = openListen(env);
        QVERIFY(s.mode);
        s.handler->pronunciation = article::PronunciationEnum::UsMale;
        // No length is sent for the new recording, so this jump stays waiting. Its future is kept
        // instead of being waited for here.
        auto jump = s.mode->seekToSentence(1);
        QTRY_COMPARE(playerWithSource(env, kUsMale), s.player);
        const int seeks = env.audio.count(pp::kSeek, s.player);
        time.advance(14999);
        QTest::qWait(30);
        QVERIFY(!jump.isSettled());
        time.advance(1);
        QVERIFY(testsupport::waitForSettled(jump));
        // When the time is up the jump is not dropped: the seek is sent without a known length.
        QCOMPARE(env.audio.count(pp::kSeek, s.player), seeks + 1);
    }

    void titlePlaysThenTheArticle()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        s.mode->onTitleTapped();
        QTRY_VERIFY(s.handler->isTitlePlaying);
        // -1 means that no sentence is highlighted while the title is read.
        QCOMPARE(s.handler->senIndex, -1);
        const QString titleSource = QStringLiteral("https://cdn.test/article/title_en_male.mp3");
        QTRY_VERIFY(!playerWithSource(env, titleSource).isEmpty()); // the title's player is set up from the event loop
        const QString title = playerWithSource(env, titleSource);
        // The title has a player of its own, so its completion is not mistaken for the end of the
        // article.
        QVERIFY(title != s.player);
        // The end of the title starts the article at sentence 0 with a seek to 0.
        env.audio.sendCompleted(title);
        QTRY_COMPARE(s.handler->senIndex, 0);
        QVERIFY(!s.handler->isTitlePlaying);
        QTRY_COMPARE(env.audio.last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 0);
        // A voice without title audio: the header tap changes nothing.
        s.handler->pronunciation = article::PronunciationEnum::EnFemale;
        s.mode->onTitleTapped();
        QCOMPARE(s.handler->senIndex, 0);
    }

    void playAndSpeedNeedALearner()
    {
        ArticleEnv env;
        auto s = openListen(env);
        QVERIFY(s.mode);
        env.loggedIn = false;
        const int plays = env.audio.count(pp::kPlay, s.player);
        s.mode->onPlayTapped();
        s.mode->onSpeedChosen(1.5);
        // Both refused actions would take effect on the event loop, so it runs for a moment before
        // the counts are compared.
        QTest::qWait(50);
        QCOMPARE(env.audio.count(pp::kPlay, s.player), plays);
        // The speed stays at its starting value of 1.0, which shows that the choice was refused
        // and not merely delayed.
        QCOMPARE(s.mode->currentSpeed(), 1.0);
        env.loggedIn = true;
        s.mode->onSpeedChosen(1.5);
        QCOMPARE(s.mode->currentSpeed(), 1.5);
        s.mode->onPlayTapped();
        QTRY_VERIFY(env.audio.count(pp::kPlay, s.player) > plays);
        QCOMPARE(s.handler->senIndex, 0);
    }

    // With three sentences the last index is 2. Stepping past either end shows a text for the
    // learner.
    void previousAndNextAtTheEnds()
    {
        ArticleEnv env;
        auto s = openListen(env, QSize(834, 556), 3);
        QVERIFY(s.mode);
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(0)));
        s.mode->onPreviousTapped();
        QVERIFY(env.toasts.contains(article::kFirstSentenceText));
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(2)));
        s.mode->onNextTapped();
        QVERIFY(env.toasts.contains(article::kLastSentenceText));
    }

    // ---- sentence labels ----

    // A sentence keeps the lines it laid out and draws them as QLabel draws plain wrapped text,
    // on its first paint and after its text, font or size changed since.
    void sentenceLabelsDrawAsQLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        // Passed as a plain int and turned back into Qt::Alignment in the test.
        QTest::addColumn<int>("alignment");
        const QString english =
            QStringLiteral("The internationalization of the canal story reached readers far beyond the mountains of Henan.");
        const int middle = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("wrapped English") << english << QSize(300, 140) << middle;
        QTest::newRow("wrapped Chinese") << QStringLiteral("红旗渠的故事传到了河南群山之外很远很远的读者那里，成为一段佳话。")
                                         << QSize(220, 120) << middle;
        // A single word that does not fit cannot be broken at a space, so this covers the case
        // where a line is wider than the label.
        QTest::newRow("a word wider than the label") << QStringLiteral("internationalization") << QSize(90, 40) << middle;
        // Only 30 pixels high, so the text has more lines than fit and the cut at the edge must
        // match too.
        QTest::newRow("lines below the bottom") << english << QSize(300, 30) << middle;
        // Mixes a line feed with a carriage return and line feed, which QLabel handles in its own
        // way.
        QTest::newRow("line feeds") << QStringLiteral("First line\nSecond line\r\nThird") << QSize(300, 120) << middle;
        QTest::newRow("at the top") << english << QSize(300, 160) << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("at the bottom") << english << QSize(300, 160) << int(Qt::AlignLeft | Qt::AlignBottom);
    }

    void sentenceLabelsDrawAsQLabel()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(int, alignment);
        // The reference. Only this label is told to use plain text and word wrap, so the other one
        // must bring both along by itself.
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        article::WrappedTextLabel kept(QString{});
        const auto setUp = [&](const QString &shown, int pixelSize, QSize at) {
            // Both labels get the same calls in the same order, so a difference in the pictures
            // comes from the drawing alone.
            for (QLabel *label : {static_cast<QLabel *>(&kept), &plain}) {
                label->setText(shown);
                label->setFont(core::widgetFont(pixelSize, QFont::Medium, true));
                label->setAlignment(Qt::Alignment(alignment));
                article::setLabelColor(label, QColor(0x19, 0x1D, 0x31));
                label->resize(at);
            }
        };
        setUp(text, 20, size);
        // Without this check the pictures would also match if the label simply fell back to
        // QLabel's painting.
        QVERIFY(kept.drawsKeptLines());
        QCOMPARE(kept.grab().toImage(), plain.grab().toImage());
        // Drawn again from the lines kept.
        QCOMPARE(kept.grab().toImage(), plain.grab().toImage());
        // Longer text at the same font and size: lines kept from the first text would be wrong
        // now.
        setUp(text + QStringLiteral(" And back."), 20, size);
        QCOMPARE(kept.grab().toImage(), plain.grab().toImage());
        // A larger font breaks the lines elsewhere, so they have to be laid out again.
        setUp(text, 26, size);
        QCOMPARE(kept.grab().toImage(), plain.grab().toImage());
        // 70 pixels wider with text and font unchanged, so the resize alone has to renew the
        // lines.
        setUp(text, 26, size + QSize(70, 0));
        QCOMPARE(kept.grab().toImage(), plain.grab().toImage());
    }

    // ---- a turned window ----

    // The window turned while "听说" is shown in the mode the learner chose, and turned back: the
    // same page stays in that mode at the same sentence and lays its header chips, its rows and
    // its bar out as a page built in the turned window does.
    void aTurnedWindowKeepsTheModeAndTakesItsSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("mode");
        // Mode 0 is listening and mode 1 is follow-read; both are tried with each starting size.
        for (int mode = 0; mode < 2; ++mode) {
            const char *name = mode == 0 ? "listening" : "follow-read";
            QTest::addRow("landscape %s", name) << QSize(1280, 800) << mode;
            QTest::addRow("portrait %s", name) << QSize(390, 844) << mode;
        }
    }

    void aTurnedWindowKeepsTheModeAndTakesItsSizes()
    {
        QFETCH(QSize, size);
        QFETCH(int, mode);
        // Object names of the widgets whose sizes are compared. The header parts show in both
        // modes, the others only in the one under test.
        QStringList parts{QStringLiteral("listenHeader"), QStringLiteral("listenModeChip")};
        parts += mode == 0 ? QStringList{QStringLiteral("listenTitle"), QStringLiteral("listenSentence"), QStringLiteral("listenBar"),
                                         QStringLiteral("listenPlay")}
                           : QStringList{QStringLiteral("readAndRecordCell"), QStringLiteral("createDubbingButton")};
        // QVERIFY cannot be used in a lambda that returns a value, so failures give back an empty
        // ListenScreen and the caller checks its page.
        const auto open = [mode](ArticleEnv &env, QSize at) -> ListenScreen {
            // Long titles and a long sentence 1 wrap differently at each width, so a row that kept
            // its old height after a turn shows up in the sizes.
            Json detail = articletest::listenDetail(6);
            detail["bookCnName"] = "红旗渠的故事：太行山上的村民们用十年时间修成了一条人工天河的历史";
            detail["bookEnNameWordList"] =
                articletest::tokens({"The", "internationalization", "of", "a", "village", "canal", "built", "by", "hand"});
            detail["senList"][1]["textList"] = articletest::tokens(
                {"The", "internationalization", "of", "the", "canal", "story", "reached", "readers", "far", "beyond", "the",
                 "mountains", "of", "Henan", "."});
            detail["senList"][1]["sentenceCn"] = "红旗渠的故事传到了河南群山之外很远很远的读者那里，成为一段佳话。";
            env.server.route(QStringLiteral("/shadowing/loadUserShadowingReadBook"),
                             FakeReply::envelope(std::nullopt, 1, std::nullopt, QStringLiteral("未获取到跟读信息")));
            ListenScreen s = openListen(env, at, 6, detail);
            if (!s.mode || !testsupport::waitForSettled(s.mode->seekToSentence(1)))
                return {};
            if (mode == 1) {
                // The learner taps "跟读模式".
                QList<QWidget *> chips = s.page->findChildren<QWidget *>(QStringLiteral("listenModeChip"));
                // findChildren() follows the order of the object tree, not of the screen. Sorted
                // by x, the second chip is the one for follow-read.
                std::sort(chips.begin(), chips.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
                QTest::mouseClick(chips.at(1), Qt::LeftButton, {}, chips.at(1)->rect().center());
                // The index can change before the pager has arrived, so its position and the built
                // view are waited for as well.
                if (!testsupport::waitUntilSteady([&s]() {
                        return s.page->lastModeIndex() == 1 && s.page->modePager()->position() == 1 && s.page->followRead();
                    }))
                    return {};
            }
            const QString row = mode == 0 ? QStringLiteral("listenSentence") : QStringLiteral("readAndRecordCell");
            if (!testsupport::waitUntilSteady([&s, &row]() { return s.page->findChild<QWidget *>(row) != nullptr; }))
                return {};
            return s;
        };
        // Sizes of freshly built pages, kept by window width. This works because the turned window
        // has a different width from the first one.
        QHash<int, QStringList> built;
        // Builds a page of its own for each size, in an environment that ends with the loop pass,
        // so the reference never went through a turn.
        for (const QSize at : {size, articletest::turnedSize(size)}) {
            ArticleEnv env;
            ListenScreen s = open(env, at);
            QVERIFY(s.page);
            built[at.width()] = articletest::partSizes(env.window.get(), parts);
        }

        ArticleEnv env;
        ListenScreen s = open(env, size);
        QVERIFY(s.page);
        // These pointers turn null if turning the window destroys and rebuilds the page or one of
        // its modes, which the loop below does not allow.
        QPointer<ArticleListenPage> page = s.page;
        QPointer<ArticleListenMode> listening = s.mode;
        QPointer<QWidget> followRead = s.page->followRead();
        // Turns the window and then turns it back, because sizes that only adapt one way would
        // pass a single turn.
        for (const QSize at : {articletest::turnedSize(size), size}) {
            env.resize(at);
            // Laid out as built there, or the comparison below says how it is not.
            testsupport::waitUntilSteady([&]() { return articletest::partSizes(env.window.get(), parts) == built.value(at.width()); },
                                         3000);
            QVERIFY(page && listening && followRead);
            QCOMPARE(page->lastModeIndex(), mode);
            // open() moved to sentence 1, and neither turn may lose that place.
            QCOMPARE(s.handler->senIndex, 1);
            // Looks for layout trouble in the whole window, while the comparison after it covers
            // only the named parts.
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

    void screenshots()
    {
        QFETCH(QSize, size);
        ArticleEnv env;
        // Long content: a 20-letter word, a long sentence and a long Chinese title.
        Json detail = articletest::listenDetail(6);
        // A title this long has to wrap or be cut in the narrow window, which a short one would
        // not show.
        detail["bookCnName"] = "红旗渠的故事：太行山上的村民们用十年时间修成了一条人工天河的历史";
        detail["senList"][1]["textList"] = articletest::tokens(
            {"The", "internationalization", "of", "the", "canal", "story", "reached", "readers", "far", "beyond", "the",
             "mountains", "of", "Henan", "."});
        detail["senList"][1]["sentenceCn"] = "红旗渠的故事传到了河南群山之外很远很远的读者那里，成为一段佳话。";
        auto s = openListen(env, size, 6, detail);
        QVERIFY(s.mode);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        // Highlights the long sentence, so the pictures show the tint around text of several
        // lines.
        QVERIFY(testsupport::waitForSettled(s.mode->seekToSentence(1)));
        const std::pair<article::TranslateMode, QString> modes[] = {{article::TranslateMode::eng, QStringLiteral("eng")},
                                                                    {article::TranslateMode::cn, QStringLiteral("cn")},
                                                                    {article::TranslateMode::all, QStringLiteral("all")},
                                                                    {article::TranslateMode::none, QStringLiteral("none")}};
        // Sets the mode on the handler directly, without going through the menu, and waits for the
        // list to redraw before each picture.
        for (const auto &[mode, name] : modes) {
            s.handler->updateTranslateMode(mode);
            QTest::qWait(150);
            QVERIFY(!testsupport::snapshotAndCheck(env.window.get(),
                                                   QStringLiteral("article_listen_%1_%2").arg(name, layout)).isEmpty());
        }
        // The night picture uses the mode that shows both languages, so that both text colours are
        // in it.
        s.handler->updateTranslateMode(article::TranslateMode::all);
        s.view->controller()->updatePageStyle(article::PageStyleEnum::night);
        QTest::qWait(150);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_listen_night_") + layout).isEmpty());
        // Style and mode are set back, so the pictures of the menus start from the usual look.
        s.view->controller()->updatePageStyle(article::PageStyleEnum::light);
        s.handler->updateTranslateMode(article::TranslateMode::eng);
        // The translation menu open.
        auto *menu = qobject_cast<interaction::PopupMenu *>(s.page->translateMenu());
        QVERIFY(menu);
        menu->showPopup();
        QTest::qWait(300);
        QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_listen_menu_") + layout).isEmpty());
        // Closed before the next menu opens, as two popups at once would spoil the picture.
        closePopup(env, s.page);
        // The speed menu open.
        auto *speed = qobject_cast<interaction::PopupMenu *>(s.mode->speedButton());
        QVERIFY(speed);
        speed->showPopup();
        QTest::qWait(300);
        QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_listen_speed_") + layout).isEmpty());
        closePopup(env, s.page);
        // The settings sheet.
        auto closed = article::showArticleSettingSheet(s.page);
        QTest::qWait(300);
        QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_listen_settings_") + layout).isEmpty());
        // The sheet stays open to the end of the test, so its layout can be checked separately
        // from the window's.
        auto *sheet = env.window->findChild<article::ArticleSettingWidget *>();
        QVERIFY(sheet);
        testsupport::checkLayout(sheet);
    }
};

// As the Q_OBJECT class stands in this source file, its moc output is included after it; without
// that the program would not link.
QTEST_MAIN(ArticleListenTest)
#include "tst_article_listen.moc"
