/*
 * Exercises the media widgets and the video channel with Qt Test: the lyric list that follows a
 * player, the seek bars, the video players and the host video service. Rules that need no widget,
 * such as which sentence is current, are checked through data tables. Lyric views are driven by
 * positions put on the shared player's stream and then inspected through their rows and scroll
 * bar. Video widgets talk to a scripted service whose recorded calls show what they asked for.
 * Results that arrive through the event loop are polled, while "nothing happened" is checked after
 * a fixed wait. Process-wide state is reset around the tests, so one does not leak into the next.
 */
#include "AsyncTestSupport.h"
#include "FakeService.h"
#include "LayoutCheck.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/audio/VideoChannelProtocol.h"
#include "common/audio/VideoPlayerController.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "services/VideoPlayerService.h"
#include "widget/media/ChewiePlayer.h"
#include "widget/media/LyricFollow.h"
#include "widget/media/LyricView.h"
#include "widget/media/SeekBar.h"
#include "widget/media/VideoPlayerViews.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using media::LyricSentenceItem;
using media::LyricView;
using media::TxVodPlayerGetController;
namespace lyric = media::lyric;
namespace vp = media::protocol::video;
namespace names = core::channel::names;
using Sentences = LyricView::SentenceList;

namespace {

// A window size together with the design size handed to the screen adaptation. Both constants
// below use equal sizes for the two.
struct Layout {
    const char *name;
    QSize window;
    QSizeF design;
};
// The default that init() configures. The screenshot tests pick it with layout 0 and switch to
// portrait for any other value.
const Layout kLandscape{"landscape", {834, 556}, {834, 556}};
const Layout kPortrait{"portrait", {375, 812}, {375, 812}};

// Sentences every 2 s from 1 s on, each with an English and a Chinese line.
Sentences sentences(int count)
{
    // Texts repeat with period 4, so sentence 6 carries the same text as sentence 2. The word tap
    // test relies on the text at index 2.
    static const QList<QPair<QString, QString>> texts = {
        {"The little fox ran into the forest.", "小狐狸跑进了森林。"},
        {"It was looking for its mother.", "它在寻找它的妈妈。"},
        {"The fox saw a rabbit under the tree.", "狐狸看见树下有一只兔子。"},
        {"\"Have you seen my mother?\" asked the fox.", "“你看见我的妈妈了吗？”狐狸问。"},
    };
    Sentences list;
    for (int i = 0; i < count; ++i) {
        model::catalogue_detail_data::SentenceDtoList sentence;
        // Tests compute positions from the same formula: sentence 10 starts at 1000 + 2000 * 10 =
        // 21000 ms. Changing the spacing here moves the expected indexes there.
        sentence.startMillisecond = 1000 + 2000LL * i;
        sentence.sentenceEn = texts[i % texts.size()].first;
        sentence.sentenceCn = texts[i % texts.size()].second;
        list.push_back(sentence);
    }
    return list;
}

// Publishes a position the way the chapter player does, and lets the list follow it.
void publish(TxVodPlayerGetController &player, qint64 positionMs)
{
    // The wait runs the event loop, so work queued by the new position is done before the caller
    // checks the view.
    player.positionStream().add(std::chrono::milliseconds(positionMs));
    QTest::qWait(20);
}

// Grabbing paints the widget into a pixmap even when it was not shown, which the seek bar tests
// depend on.
QImage render(QWidget &widget)
{
    return widget.grab().toImage();
}

// Looks for one exact match, so a colour that appears just as a blended, antialiased edge does not
// count. An empty image gives false.
bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

// The data tables use these lists as columns, and both addColumn and QFETCH look types up in the
// Qt meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<qint64>)

class MediaWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void currentSentence_data();
    void currentSentence();
    void scrollDecision_data();
    void scrollDecision();
    void coverStyles_data();
    void coverStyles();

    void lyricListFollowsThePlayer();
    void lyricListScrollsOnlyWithAutoPage();
    void longChapterKeepsFewRowsAndExactPlaces();
    void rowLinesTakeTheHeightTheirLabelsAskFor_data();
    void rowLinesTakeTheHeightTheirLabelsAskFor();
    void sentenceTapSeeksOnlyToOtherSentences();
    void wordTapReachesTheLookupAndHighlightsEverySpelling();
    void lyricListScreenshots_data();
    void lyricListScreenshots();

    void seekBarShowsTheDragValueUntilTheDragEnds();
    void seekBarMouseDragReportsMilliseconds();
    void seekBarWithoutDurationShowsThePlaceholder();

    void videoPlayerPlaysAtTheVideosAspectRatio();
    void videoPlayerReinitialisesOnlyForNewParameters();
    void videoPlayerRefusesAddressesThatAreNotWeb();
    void videoPlayerFailureScreenshots_data();
    void videoPlayerFailureScreenshots();
    void hostVideoServicePlaysOnlyWebAddresses();
    void fullScreenPageLeavesOnceForTwoBackRequests();
    void courseVideoGlyphFollowsTheVideo();
    void courseVideoBarShowsTheTimeAndSeeks();

private:
    // Lyric views receive this as a raw pointer. They are locals of the test functions, so they
    // are gone before cleanup() destroys the player.
    std::unique_ptr<TxVodPlayerGetController> m_player;
};

// Qt Test calls this before each test function and again before each data row, so rows do not
// share a player or its last position.
void MediaWidgetsTest::init()
{
    // The registry is a singleton, and hostVideoServicePlaysOnlyWebAddresses() registers a real
    // service without removing it. The reset clears that before the next test.
    core::channel::ServiceRegistry::instance().reset();
    core::ScreenAdaptation::instance().configure(kLandscape.window, kLandscape.design);
    m_player = std::make_unique<TxVodPlayerGetController>();
    // The lookup is static, and the word tap test installs a lambda that captures its locals by
    // reference. Replacing it here keeps a later view from calling into a finished stack frame.
    LyricView::setWordLookup({});
}

void MediaWidgetsTest::cleanup()
{
    m_player.reset();
    core::ScreenAdaptation::instance().reset();
}

// Pins the lookup at its borders: a start belongs to its own sentence (3000 gives 1, 2999 still
// gives 0), a position before the first start gives 0, and an empty list gives -1.
void MediaWidgetsTest::currentSentence_data()
{
    QTest::addColumn<QList<qint64>>("starts");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("expected");
    const QList<qint64> starts{1000, 3000, 6000};
    QTest::newRow("before the first start") << starts << qint64(500) << 0;
    QTest::newRow("at the first start") << starts << qint64(1000) << 0;
    QTest::newRow("just before the second") << starts << qint64(2999) << 0;
    QTest::newRow("at the second start") << starts << qint64(3000) << 1;
    QTest::newRow("inside the last") << starts << qint64(60000) << 2;
    // At 4000 the start 5000 ends the search at index 0, although 3000 at index 2 has also passed.
    // Taking the last start at or below the position would give 2 and fail this row.
    QTest::newRow("starts out of order") << QList<qint64>{1000, 5000, 3000} << qint64(4000) << 0;
    QTest::newRow("no sentences") << QList<qint64>{} << qint64(4000) << -1;
}

void MediaWidgetsTest::currentSentence()
{
    QFETCH(QList<qint64>, starts);
    QFETCH(qint64, position);
    QFETCH(int, expected);
    QCOMPARE(lyric::sentenceIndexAt(starts, position), expected);
}

// Near either end of the list a sentence on or next to the screen does not scroll, whereas one in
// the middle scrolls even when visible. Far off screen, or with nothing visible, the list scrolls
// wherever the sentence is.
void MediaWidgetsTest::scrollDecision_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("visible");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("early sentence on screen") << 2 << 20 << QList<int>{0, 1, 2, 3, 4, 5} << false;
    QTest::newRow("sentence 10 with 3..8 on screen") << 10 << 20 << QList<int>{3, 4, 5, 6, 7, 8} << true;
    QTest::newRow("just below the screen, middle") << 9 << 20 << QList<int>{3, 4, 5, 6, 7, 8} << true;
    // Index 3 is not in the visible list but directly follows its end, which is enough for an
    // early sentence to stay put. The row above has the same geometry in the middle of the chapter
    // and scrolls.
    QTest::newRow("just below the screen, early") << 3 << 20 << QList<int>{0, 1, 2} << false;
    QTest::newRow("last three on screen") << 17 << 20 << QList<int>{12, 13, 14, 15, 16, 17, 18} << false;
    // With 20 sentences the closing edge begins at 20 - 3 = 17. Index 16 is on screen as well, yet
    // it still scrolls.
    QTest::newRow("n-4 is not an edge") << 16 << 20 << QList<int>{12, 13, 14, 15, 16, 17, 18} << true;
    QTest::newRow("late sentence far off screen") << 18 << 20 << QList<int>{0, 1, 2, 3} << true;
    QTest::newRow("early sentence far off screen") << 1 << 20 << QList<int>{10, 11, 12} << true;
    QTest::newRow("only item on screen, middle") << 10 << 20 << QList<int>{10} << true;
    QTest::newRow("only item on screen, early") << 2 << 20 << QList<int>{2} << false;
    QTest::newRow("only another item on screen") << 2 << 20 << QList<int>{5} << true;
    QTest::newRow("nothing on screen") << 2 << 20 << QList<int>{} << true;
    // Index 2 is missing from the list but lies between its smallest entry 0 and its largest 5.
    // The decision therefore has to use the range, not membership or the first and last entries.
    QTest::newRow("unordered visible list") << 2 << 20 << QList<int>{5, 0, 3} << false;
}

void MediaWidgetsTest::scrollDecision()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QList<int>, visible);
    QFETCH(bool, scrolls);
    QCOMPARE(lyric::shouldScroll(index, count, visible), scrolls);
}

// Cover type 1 hides the Chinese line, 2 the English one and 3 both. A hidden line keeps its place
// with transparent text over a bar, and the bar is translucent blue when the sentence is current.
void MediaWidgetsTest::coverStyles_data()
{
    QTest::addColumn<int>("coverType");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QColor>("english");
    QTest::addColumn<QColor>("englishBar");
    QTest::addColumn<QColor>("chinese");
    QTest::addColumn<QColor>("chineseBar");
    // A default QColor is invalid and stands for "no bar" in the tables. It differs from
    // transparent, which is a valid colour and is used for hidden text.
    const QColor blue("#1B88EE"), nearBlack("#1D1D1F"), grey("#777777"), bar("#ECECEC"), none;
    QColor blueBar = blue;
    blueBar.setAlphaF(0.6);
    const QColor clear = Qt::transparent;
    QTest::newRow("nothing covered, other") << 0 << false << nearBlack << none << grey << none;
    QTest::newRow("nothing covered, current") << 0 << true << blue << none << blue << none;
    QTest::newRow("Chinese covered, other") << 1 << false << nearBlack << none << clear << bar;
    QTest::newRow("Chinese covered, current") << 1 << true << blue << none << clear << blueBar;
    QTest::newRow("English covered, other") << 2 << false << clear << bar << grey << none;
    QTest::newRow("English covered, current") << 2 << true << clear << blueBar << blue << none;
    QTest::newRow("both covered, other") << 3 << false << clear << bar << clear << bar;
    QTest::newRow("both covered, current") << 3 << true << clear << blueBar << clear << blueBar;
}

void MediaWidgetsTest::coverStyles()
{
    QFETCH(int, coverType);
    QFETCH(bool, current);
    QFETCH(QColor, english);
    QFETCH(QColor, englishBar);
    QFETCH(QColor, chinese);
    QFETCH(QColor, chineseBar);
    const auto en = lyric::englishLook(coverType, current);
    const auto cn = lyric::chineseLook(coverType, current);
    QCOMPARE(en.color, english);
    // A missing background becomes the same invalid colour the table uses, so one comparison
    // covers both the covered and the uncovered case.
    QCOMPARE(en.background.value_or(QColor()), englishBar);
    QCOMPARE(cn.color, chinese);
    QCOMPARE(cn.background.value_or(QColor()), chineseBar);
}

void MediaWidgetsTest::lyricListFollowsThePlayer()
{
    LyricView view(sentences(5), lyric::kCoverNothing, 1, {}, m_player.get());
    view.resize(834, 400);
    view.show();
    QCOMPARE(view.currentIndex(), -1);

    // Starts are 1000, 3000, 5000 and so on, so 3500 falls inside sentence 1.
    publish(*m_player, 3500);
    QCOMPARE(view.currentIndex(), 1);
    // The current row has its words turned into links, which is what lets a tap name a word. Other
    // rows stay without links.
    QVERIFY(view.item(1)->englishLabel()->text().contains(QStringLiteral("<a href")));
    QVERIFY(!view.item(0)->englishLabel()->text().contains(QStringLiteral("<a href")));

    publish(*m_player, 0); // a stopped or restarted player keeps the highlight
    QCOMPARE(view.currentIndex(), 1);

    publish(*m_player, 200); // before the first sentence: the first one
    QCOMPARE(view.currentIndex(), 0);

    view.hide(); // a list no longer shown ignores positions
    // 7500 belongs to sentence 3, so the index would jump from 0 if the hidden list still
    // listened.
    publish(*m_player, 7500);
    QCOMPARE(view.currentIndex(), 0);
    view.show();

    view.reset();
    QCOMPARE(view.currentIndex(), -1);
}

void MediaWidgetsTest::lyricListScrollsOnlyWithAutoPage()
{
    LyricView view(sentences(20), lyric::kCoverNothing, 1, {}, m_player.get());
    view.resize(834, 300);
    view.show();
    QScrollBar *bar = view.scrollArea()->verticalScrollBar();

    // The first argument is the font level, the second switches automatic paging.
    view.setReadSetting(0, false);
    publish(*m_player, 1000 + 2000 * 10);
    QCOMPARE(view.currentIndex(), 10);
    // Polling for 0 would succeed at once, before a wrongly started scroll had moved the bar.
    // Waiting out the whole animation plus a margin makes the check meaningful.
    QTest::qWait(int(LyricView::kScrollDuration.count()) + 100);
    QCOMPARE(bar->value(), 0);

    view.setReadSetting(0, true);
    publish(*m_player, 1000 + 2000 * 11);
    // The current row should end up a fifth of the viewport below its top edge: with a viewport
    // 300 high, the bar stops 60 pixels before the row's own top. The fraction is cut to an int
    // before the subtraction, as in the other scroll checks.
    const int expected = view.itemTop(11) - int(0.2 * view.scrollArea()->viewport()->height());
    QTRY_COMPARE(bar->value(), expected);

    // The neighbour on screen is in the middle of the chapter: it still scrolls to a fifth.
    publish(*m_player, 1000 + 2000 * 12);
    // The macro evaluates both sides again at each poll, so the target follows row positions that
    // shift while rows are being measured.
    QTRY_COMPARE(bar->value(), view.itemTop(12) - int(0.2 * view.scrollArea()->viewport()->height()));

    view.reset();
    QTRY_COMPARE(bar->value(), 0);
}

// Rows of very different lengths, so the heights estimated before a row is built are off:
// following a far sentence and coming back must still put rows exactly where they belong,
// without gaps or overlaps, while only the rows near the view exist.
void MediaWidgetsTest::longChapterKeepsFewRowsAndExactPlaces()
{
    // 600 rows against a 400 pixel view make it plain whether rows are built on demand.
    // Lengthening every third sentence spoils any uniform height estimate.
    Sentences list = sentences(600);
    for (int i = 0; i < int(list.size()); i += 3)
        list[size_t(i)].sentenceEn = QStringLiteral("A much longer sentence that has to wrap onto several lines of the list, "
                                                   "because it goes on and on about the fox and the forest and the rabbit.");
    LyricView view(list, lyric::kCoverNothing, 1, {}, m_player.get());
    view.resize(834, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QScrollBar *bar = view.scrollArea()->verticalScrollBar();
    const int alignment = int(0.2 * view.scrollArea()->viewport()->height());
    // Compares the built rows with the list's own bookkeeping. A failing check returns from this
    // lambda alone: the failure is recorded, but the calling test goes on.
    const auto checkRows = [&view, bar] {
        const QList<int> visible = view.visibleItems();
        QVERIFY(!visible.isEmpty());
        for (int i : visible) {
            LyricSentenceItem *row = view.item(i);
            QVERIFY2(row, qPrintable(QStringLiteral("row %1 on screen is not built").arg(i)));
            // Row positions are relative to the viewport, so the scroll value is taken off the
            // row's place in the whole list.
            QCOMPARE(row->y(), view.itemTop(i) - bar->value());
            QCOMPARE(row->height(), row->heightForWidth(row->width()));
            // The next row must start exactly where this one ends. The last row has no successor
            // to compare with.
            if (i + 1 < view.itemCount())
                QCOMPARE(view.itemTop(i + 1), view.itemTop(i) + row->height());
        }
    };

    // This jumps to 901000 ms, far past rows that have not been built, so the landing place rests
    // on estimates until the rows around it are measured.
    publish(*m_player, 1000 + 2000 * 450);
    QCOMPARE(view.currentIndex(), 450);
    QTRY_COMPARE(bar->value(), view.itemTop(450) - alignment);
    // The bar alone could match a wrong bookkeeping value. Checking the widget's own position
    // shows that the row really sits a fifth down.
    QCOMPARE(view.item(450)->y(), alignment);
    checkRows();
    // Rows left behind by a long jump must not pile up: the limit stays at 40 for 600 sentences,
    // and is checked again after scrolling back.
    QVERIFY2(view.builtItemCount() < 40, qPrintable(QString::number(view.builtItemCount())));

    // Back to an early sentence, passing rows never measured: the view lands on it exactly.
    publish(*m_player, 1000 + 2000 * 30);
    QTRY_COMPARE(bar->value(), view.itemTop(30) - alignment);
    QCOMPARE(view.item(30)->y(), alignment);
    checkRows();

    view.reset();
    QTRY_COMPARE(bar->value(), 0);
    QCOMPARE(view.item(0)->y(), 0);
    checkRows();
    QVERIFY(view.builtItemCount() < 40);
}

// Widths go down to 160 with the largest font, so wrapping is tested well below a phone's 375.
void MediaWidgetsTest::rowLinesTakeTheHeightTheirLabelsAskFor_data()
{
    QTest::addColumn<int>("fontLevel");
    QTest::addColumn<int>("width");
    QTest::newRow("small, narrow") << 0 << 200;
    QTest::newRow("small, phone") << 0 << 375;
    QTest::newRow("middle, phone") << 1 << 375;
    QTest::newRow("large, wide") << 2 << 834;
    QTest::newRow("large, narrow") << 2 << 160;
}

// The rows measure their lines themselves; each line must get exactly the height its label
// asks for at its width, in every font level, for wrapped, marked-up and current (linked)
// texts alike.
void MediaWidgetsTest::rowLinesTakeTheHeightTheirLabelsAskFor()
{
    QFETCH(int, fontLevel);
    QFETCH(int, width);
    Sentences list = sentences(8);
    list[1].sentenceEn = QStringLiteral("A much longer sentence that has to wrap onto several lines of the list, "
                                        "because it goes on and on about the fox and the forest and the rabbit.");
    // These characters have a meaning in rich text. Measuring unescaped text, or counting the
    // escapes as visible characters, would give a different height from the label's.
    list[2].sentenceEn = QStringLiteral("Tom & Jerry <said> \"5 < 6\" -- twice, loudly");
    list[3].sentenceCn = QStringLiteral("这是一句很长很长的中文句子，它会在窄的列表里换行好几次，一直讲狐狸和森林和兔子的故事。");
    // An empty translation still has a label, whose height must agree with its own request.
    list[4].sentenceCn = QString();
    // A word longer than a narrow row has no space to break at, which tests how the measurement
    // treats text that cannot wrap normally.
    list[5].sentenceEn = QStringLiteral("Supercalifragilisticexpialidociousandevenlongerwordsthatcannotbreak here");
    LyricView view(list, lyric::kCoverNothing, 1, {}, m_player.get());
    view.setReadSetting(fontLevel, false);
    // The height is generous so that the eight rows are near enough to the view to be built. The
    // loop below fails on a row that is not.
    view.resize(width, 2000);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Position 3000 makes sentence 1 current, which is the long one, so wrapping and link markup
    // are measured together.
    publish(*m_player, 1000 + 2000 * 1);
    QCOMPARE(view.currentIndex(), 1);
    for (int i = 0; i < view.itemCount(); ++i) {
        LyricSentenceItem *row = view.item(i);
        QVERIFY2(row, qPrintable(QStringLiteral("row %1 is not built").arg(i)));
        for (QLabel *line : {row->englishLabel(), row->chineseLabel()})
            QCOMPARE(line->height(), line->heightForWidth(line->width()));
        QCOMPARE(row->height(), row->heightForWidth(row->width()));
    }
}

void MediaWidgetsTest::sentenceTapSeeksOnlyToOtherSentences()
{
    QList<qint64> seeks;
    LyricView view(sentences(5), lyric::kCoverNothing, 1, [&](std::chrono::milliseconds start) { seeks.append(start.count()); },
                   m_player.get());
    view.resize(834, 500);
    view.show();
    publish(*m_player, 3500);

    // Sentence 1 is current at 3500, so tapping it must not restart it. Row 3 reports its own
    // start, 1000 + 2000 * 3 = 7000.
    QTest::mouseClick(view.item(1), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(seeks.isEmpty());
    QTest::mouseClick(view.item(3), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(seeks, QList<qint64>{7000});
}

void MediaWidgetsTest::wordTapReachesTheLookupAndHighlightsEverySpelling()
{
    // Keeps the lookup open until the test resolves it, so the state during the lookup can be
    // checked separately from the state after it.
    core::Promise<void> lookupClosed;
    QStringList looked;
    LyricView::setWordLookup([&](QWidget *context, const QString &word) {
        looked.append(word);
        return context ? lookupClosed.future() : core::Future<void>::resolved();
    });
    LyricView view(sentences(3), lyric::kCoverNothing, 1, {}, m_player.get());
    view.resize(834, 500);
    view.show();
    publish(*m_player, 5500); // "The fox saw a rabbit under the tree."
    // The player has to be playing first, otherwise the pause caused by the lookup could not be
    // told from the initial state.
    m_player->stateStream().add(media::MediaPlayerState::playing);

    QLabel *english = view.item(2)->englishLabel();
    // The link target is the word's index in the sentence, as text. Emitting the signal stands in
    // for a tap without having to find the word's pixels.
    emit english->linkActivated(QStringLiteral("0"));
    QCOMPARE(looked, QStringList{QStringLiteral("The")});
    QCOMPARE(view.tappedWord(), QStringLiteral("The"));
    // The count relies on this exact style string in the label's markup, so changing the highlight
    // colour means changing it here and below.
    QCOMPARE(english->text().count(QStringLiteral("background-color:rgba(0,0,0,31)")), 2); // "The" and "the"
    QTRY_COMPARE(m_player->state(), media::MediaPlayerState::paused);

    // Resolving the future acts as closing the lookup, and that is what ends the highlight.
    lookupClosed.resolve();
    QTRY_VERIFY(view.tappedWord().isEmpty());
    QCOMPARE(english->text().count(QStringLiteral("background-color:rgba(0,0,0,31)")), 0);
}

void MediaWidgetsTest::lyricListScreenshots_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("coverType");
    QTest::newRow("landscape") << 0 << int(lyric::kCoverNothing);
    QTest::newRow("portrait") << 1 << int(lyric::kCoverNothing);
    QTest::newRow("landscape_cover_chinese") << 0 << int(lyric::kCoverChinese);
    QTest::newRow("portrait_cover_both") << 1 << int(lyric::kCoverBoth);
}

void MediaWidgetsTest::lyricListScreenshots()
{
    QFETCH(int, layout);
    QFETCH(int, coverType);
    const Layout &size = layout == 0 ? kLandscape : kPortrait;
    // Replaces the landscape setup made by init(). It has to come before the view is built, so
    // that the view is created under the row's own layout.
    core::ScreenAdaptation::instance().configure(size.window, size.design);
    // This test does not resolve the future it returns. Resolving it would clear the highlight, as
    // the word tap test shows, and the picture would lack it.
    LyricView::setWordLookup([](QWidget *, const QString &) { return core::Promise<void>().future(); });
    LyricView view(sentences(12), coverType, 1, {}, m_player.get());
    view.setReadSetting(1, true);
    view.resize(size.window);
    view.show();
    // 13100 ms lies just inside sentence 6, which starts at 13000.
    publish(*m_player, 1000 + 2000 * 6 + 100);
    // Lets the scroll finish, so the picture is not taken in the middle of the animation.
    QTest::qWait(int(LyricView::kScrollDuration.count()) + 100);
    emit view.item(6)->englishLabel()->linkActivated(QStringLiteral("1"));
    QTest::qWait(50);
    QCOMPARE(view.currentIndex(), 6);
    // The row's tag becomes part of the snapshot name, so renaming a data row renames its picture.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    testsupport::snapshotAndCheck(&view, QStringLiteral("media_lyric_list_") + tag);
}

void MediaWidgetsTest::seekBarShowsTheDragValueUntilTheDragEnds()
{
    QStringList calls;
    // Builds a callback that logs its name and the milliseconds. The name is captured by value
    // because the outer call has returned by the time the slider reports.
    const auto record = [&](const char *name) {
        return [&calls, name](std::chrono::milliseconds value) { calls.append(QStringLiteral("%1 %2").arg(name).arg(value.count())); };
    };
    media::SeekBar seek;
    media::VideoSeekBar video;
    // Both bars go through their common base, so one sequence holds for the two. The casts give
    // the list a single element type.
    for (media::MediaSlider *slider : {static_cast<media::MediaSlider *>(&seek), static_cast<media::MediaSlider *>(&video)}) {
        calls.clear();
        slider->setCallbacks(record("start"), record("change"), record("end"));
        slider->setDuration(10s);
        slider->setPosition(2s);
        QCOMPARE(slider->value(), 2000);

        slider->beginDrag(5000);
        // While a drag lasts, the position is remembered but not shown.
        slider->setPosition(2500ms); // the player moves on under the finger
        QCOMPARE(slider->value(), 5000);
        slider->dragTo(12000); // beyond the end: the end
        QCOMPARE(slider->value(), 10000);
        // The end callback reports the dragged 10000, yet the slider falls back to 2500, the last
        // position the player gave. It is up to the callback to make the player seek.
        slider->endDrag();
        QCOMPARE(slider->value(), 2500);
        // Exactly three entries also prove that setPosition() does not trigger a callback, so
        // following the player cannot cause a seek.
        QCOMPARE(calls, (QStringList{"start 5000", "change 10000", "end 10000"}));
        slider->setPosition(-1s);
        QCOMPARE(slider->value(), 0);
    }
}

void MediaWidgetsTest::seekBarMouseDragReportsMilliseconds()
{
    QList<qint64> ends;
    media::SeekBar seek;
    seek.setCallbacks({}, {}, [&](std::chrono::milliseconds value) { ends.append(value.count()); });
    seek.setDuration(10s);
    seek.resize(400, 30);
    seek.show();
    // The last pixel column counts as the full duration. With a width of 400 a plain 399 / 400
    // would give 9975 rather than the 10000 expected below.
    QTest::mousePress(&seek, Qt::LeftButton, {}, QPoint(seek.width() - 1, 15));
    QVERIFY(seek.isDragging());
    // Released without a move in between: a simple click must still end in one seek.
    QTest::mouseRelease(&seek, Qt::LeftButton, {}, QPoint(seek.width() - 1, 15));
    QCOMPARE(ends, QList<qint64>{10000});
    QCOMPARE(seek.cursor().shape(), Qt::PointingHandCursor);
}

void MediaWidgetsTest::seekBarWithoutDurationShowsThePlaceholder()
{
    media::SeekBar seek;
    seek.resize(200, 20);
    // Set before any duration is known, so the value has to be judged again when the duration
    // arrives.
    seek.setBufferedPosition(12s);
    QVERIFY(seek.showsPlaceholder());
    QVERIFY(hasColour(render(seek), QColor("#0FAFFF")));
    seek.setDuration(10s);
    // 12 s against a duration of 10 s yields 0. It is not cut to 10000, which would show the bar
    // as completely buffered.
    QCOMPARE(seek.bufferedValue(), 0); // beyond the duration: no buffered part
    seek.setBufferedPosition(4s);
    QCOMPARE(seek.bufferedValue(), 4000);

    media::VideoSeekBar video;
    video.resize(200, 20);
    // With a zero duration a position has no proportion, so no blue played part may be painted.
    // The same 3 s against 10 s must show one.
    video.setPositionData({3s, 0s});
    QVERIFY(!hasColour(render(video), QColor("#1B88EE")));
    video.setPositionData({3s, 10s});
    QVERIFY(hasColour(render(video), QColor("#1B88EE")));
}

void MediaWidgetsTest::videoPlayerPlaysAtTheVideosAspectRatio()
{
    testsupport::FakeService host(names::methods(names::kVideoPlayer));
    host.answer(vp::kInitialize, QVariantMap{{vp::kWidth, 640}, {vp::kHeight, 480}, {vp::kDuration, 9000}});
    media::DesktopVideoPlayer player(QStringLiteral("https://127.0.0.1/video.mp4"), 1.5);
    // Construction does not wait for the host's answer, so the initial phase can be observed
    // before the event loop runs.
    QCOMPARE(player.phase(), media::DesktopVideoPlayer::Phase::initializing);
    QTRY_COMPARE(player.phase(), media::DesktopVideoPlayer::Phase::playing);
    // 640 x 480 from the scripted answer gives 4:3.
    QCOMPARE(player.aspectRatio(), 4.0 / 3.0);
    QTRY_COMPARE(host.count(vp::kView), 1);
    QCOMPARE(host.last(vp::kSetLooping).arg(vp::kLooping), QVariant(false));
    QCOMPARE(host.last(vp::kSetSpeed).arg(vp::kRate).toDouble(), 1.5);
    QCOMPARE(host.count(vp::kPlay), 1);
    QCOMPARE(host.last(vp::kInitialize).arg(vp::kUrl).toString(), QStringLiteral("https://127.0.0.1/video.mp4"));

    // A video reporting no size keeps 16:9.
    QCOMPARE(media::aspectRatioFor(0, 0, media::kDefaultVideoAspectRatio), media::kDefaultVideoAspectRatio);
    // One missing dimension is enough to use the fallback, and it is the one passed in, not the
    // 16:9 default.
    QCOMPARE(media::aspectRatioFor(1280, 0, 1.5), 1.5);
}

void MediaWidgetsTest::videoPlayerReinitialisesOnlyForNewParameters()
{
    testsupport::FakeService host(names::methods(names::kVideoPlayer));
    // Zero sizes in an otherwise successful answer, so the player must start and keep the default
    // ratio.
    host.answer(vp::kInitialize, QVariantMap{{vp::kWidth, 0}, {vp::kHeight, 0}});
    const QString url = QStringLiteral("http://127.0.0.1/a.mp4");
    media::DesktopVideoPlayer player(url, std::nullopt);
    QTRY_COMPARE(player.phase(), media::DesktopVideoPlayer::Phase::playing);
    QCOMPARE(player.aspectRatio(), media::kDefaultVideoAspectRatio);
    // Without a speed the host is not asked to change it, rather than being sent 1.0.
    QCOMPARE(host.count(vp::kSetSpeed), 0);
    // Taken now, because after the next initialisation the last call carries the new player's id.
    const QString firstId = host.last(vp::kInitialize).arg(vp::kId).toString();

    player.setParameters(url, std::nullopt);
    // Gives an unwanted second initialisation time to show up before the count is checked.
    QTest::qWait(20);
    QCOMPARE(host.count(vp::kInitialize), 1);

    // The address is unchanged, so the new speed by itself has to cause a complete new
    // initialisation.
    player.setParameters(url, 2.0);
    QTRY_COMPARE(host.count(vp::kInitialize), 2);
    QTRY_COMPARE(host.count(vp::kSetSpeed), 1);
    // The replaced player is released on the host, the new one keeps playing.
    const auto disposals = [&host](const QString &id) {
        const auto &calls = host.calls();
        return std::count_if(calls.begin(), calls.end(), [&id](const core::channel::MethodCall &call) {
            return call.method == vp::kDispose && call.arg(vp::kId).toString() == id;
        });
    };
    QTRY_COMPARE(disposals(firstId), 1);
    QCOMPARE(disposals(player.controller()->id()), 0);
}

void MediaWidgetsTest::videoPlayerRefusesAddressesThatAreNotWeb()
{
    testsupport::FakeService host(names::methods(names::kVideoPlayer));
    // Covers a local file address, a bare path, another network scheme and an empty string.
    for (const QString &url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("/tmp/video.mp4"),
                               QStringLiteral("ftp://127.0.0.1/a.mp4"), QString()}) {
        media::DesktopVideoPlayer player(url, std::nullopt);
        QTRY_COMPARE(player.phase(), media::DesktopVideoPlayer::Phase::failed);
    }
    // The refusal happens in the widget, before anything is sent to the host.
    QCOMPARE(host.count(vp::kInitialize), 0);
    // Schemes are compared without regard to case.
    QVERIFY(vp::isPlayableNetworkUrl(QStringLiteral("HTTPS://example.com/v.mp4")));
}

void MediaWidgetsTest::videoPlayerFailureScreenshots_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("landscape") << 0;
    QTest::newRow("portrait") << 1;
}

void MediaWidgetsTest::videoPlayerFailureScreenshots()
{
    QFETCH(int, layout);
    const Layout &size = layout == 0 ? kLandscape : kPortrait;
    core::ScreenAdaptation::instance().configure(size.window, size.design);
    testsupport::FakeService host(names::methods(names::kVideoPlayer));
    // The page must get its failure from the host here: the address itself is one the widget
    // accepts.
    host.fail(vp::kInitialize, QStringLiteral("load_failed"), QStringLiteral("The video could not be loaded"));
    media::TencentVideoPlayerPage page(QStringLiteral("https://127.0.0.1/missing.mp4"), 1.0);
    page.resize(size.window);
    page.show();
    QTRY_COMPARE(page.player()->phase(), media::DesktopVideoPlayer::Phase::failed);
    const auto labels = page.findChildren<QLabel *>();
    // The label has to be visible as well as present, since a hidden one with the right text would
    // tell the user nothing.
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
        return label->isVisible() && label->text() == media::kVideoLoadFailedText;
    }));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    testsupport::snapshotAndCheck(&page, QStringLiteral("media_video_failed_") + tag);
}

void MediaWidgetsTest::hostVideoServicePlaysOnlyWebAddresses()
{
    auto &registry = core::channel::ServiceRegistry::instance();
    // Uses the real service in place of the fake and calls it through the channel, so its own
    // address check is tested without the widget's check in front of it.
    host::VideoPlayerService::registerWith(registry.registrarFor(names::kVideoPlayer));
    const QString channel = names::methods(names::kVideoPlayer);
    for (const QString &url : {QStringLiteral("file:///etc/passwd"), QStringLiteral("qrc:/assets/a.mp4"),
                               QStringLiteral("../video.mp4")}) {
        const auto answer = registry.invokeMethod(channel, vp::kInitialize, QVariantMap{{vp::kId, "a"}, {vp::kUrl, url}});
        QVERIFY(testsupport::waitForSettled(answer));
        QVERIFY2(answer.isFailed(), qPrintable(url));
        QCOMPARE(answer.failure()->code, QStringLiteral("bad_arguments"));
    }
    // Playing an id that no initialize call created must settle as a failure and not leave the
    // caller waiting.
    const auto unknown = registry.invokeMethod(channel, vp::kPlay, QVariantMap{{vp::kId, "never-made"}});
    QVERIFY(testsupport::waitForSettled(unknown));
    QVERIFY(unknown.isFailed());
}

void MediaWidgetsTest::fullScreenPageLeavesOnceForTwoBackRequests()
{
    testsupport::FakeService window(names::methods(names::kWindowManager));
    QWidget root;
    root.resize(400, 300);
    auto *layout = new QVBoxLayout(&root);
    core::Navigator *navigator = core::RouteUtils::createRootNavigator(&root);
    layout->addWidget(navigator);
    // Gives the navigator a first page, so leaving the full screen page has somewhere to return to
    // and the depth goes from 2 to 1.
    navigator->pushPage(new QWidget);
    root.show();
    int exits = 0;
    // The pointer turns null if the page is deleted after it leaves, instead of dangling.
    QPointer<media::ChewieFullScreenWrapper> wrapper = new media::ChewieFullScreenWrapper(new QWidget, [&] { ++exits; });
    navigator->pushPage(wrapper);
    QTRY_COMPARE(navigator->depth(), 2);
    QTRY_COMPARE(window.count(QStringLiteral("setFullScreen")), 1);
    QCOMPARE(window.last(QStringLiteral("setFullScreen")).arg(QStringLiteral("isFullScreen")), QVariant(true));

    // False means the request is not passed on: the wrapper starts leaving by itself, and the
    // depth drops a little later.
    QVERIFY(!wrapper->requestBack());
    QVERIFY(wrapper->requestBack()); // a second back while leaving is ignored
    QTRY_COMPARE(navigator->depth(), 1);
    // Leaves time for a second, delayed pop, which would bring the depth to 0.
    QTest::qWait(400);
    QCOMPARE(navigator->depth(), 1);
    // Leaving through a back request must not run the callback given to the wrapper.
    QCOMPARE(exits, 0);
    QCOMPARE(window.last(QStringLiteral("setFullScreen")).arg(QStringLiteral("isFullScreen")), QVariant(false));
}

namespace {

// The course video's second play source over a scripted video service, and how to tell it
// what the video does.
struct CourseVideo {
    // Declared before the view, and members are destroyed in reverse order, so the service still
    // exists while the view is torn down.
    testsupport::FakeService host{names::methods(names::kVideoPlayer)};
    QObject owner;
    std::unique_ptr<media::ChewiePlayerView> view;

    // Creates the player and shows its view. Returns false if creation does not settle, fails or
    // yields nothing, in which case the view stays null and must not be used.
    bool open(qint64 durationMs)
    {
        host.answer(vp::kInitialize, QVariantMap{{vp::kWidth, 640}, {vp::kHeight, 360}, {vp::kDuration, durationMs}});
        auto created = media::ChewiePlayerUtils::createPlayer(QStringLiteral("https://127.0.0.1/course.mp4"), &owner);
        if (!testsupport::waitForSettled(created) || created.isFailed() || !*created.result())
            return false;
        view = std::make_unique<media::ChewiePlayerView>((*created.result())->playerController);
        view->resize(640, 400);
        view->show();
        // The duration is sent as an event in addition to the initialize answer.
        tell({{vp::kType, vp::kEventDuration}, {vp::kDuration, durationMs}});
        return QTest::qWaitForWindowExposed(view.get());
    }
    void tell(QVariantMap event)
    {
        // Events are addressed by player id, so this takes the id of the latest initialize call.
        // It therefore needs a player that has already been opened.
        event.insert(vp::kId, host.last(vp::kInitialize).arg(vp::kId));
        host.sendEvent(event);
        QCoreApplication::processEvents();
    }
    // Finds a button by its exact text and gives nullptr if there is none. Tests use this to see
    // which glyph is showing.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *button : view->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
};

const QString kPauseGlyph = QStringLiteral("❚❚");
const QString kPlayGlyph = QStringLiteral("▶");

} // namespace

void MediaWidgetsTest::courseVideoGlyphFollowsTheVideo()
{
    CourseVideo video;
    QVERIFY(video.open(90000));
    video.tell({{vp::kType, vp::kEventState}, {vp::kState, vp::kStatePlaying}});
    QVERIFY(video.button(kPauseGlyph));

    // Playback reaches the end by itself: the glyph offers play again.
    video.tell({{vp::kType, vp::kEventPosition}, {vp::kPosition, 90000}});
    video.tell({{vp::kType, vp::kEventState}, {vp::kState, vp::kStateCompleted}});
    QVERIFY(video.button(kPlayGlyph));
    QVERIFY(!video.button(kPauseGlyph));

    // Play after the end plays from the start.
    const int plays = video.host.count(vp::kPlay);
    QTest::mouseClick(video.button(kPlayGlyph), Qt::LeftButton);
    QTRY_COMPARE(video.host.count(vp::kPlay), plays + 1);
    QCOMPARE(video.host.last(vp::kSeekTo).arg(vp::kPosition).toLongLong(), 0);
    // No new state event was sent, so the glyph has to change on the click itself.
    QVERIFY(video.button(kPauseGlyph));

    // Paused elsewhere (the system's media keys): the glyph follows.
    video.tell({{vp::kType, vp::kEventState}, {vp::kState, vp::kStatePaused}});
    QVERIFY(video.button(kPlayGlyph));
}

void MediaWidgetsTest::courseVideoBarShowsTheTimeAndSeeks()
{
    CourseVideo video;
    QVERIFY(video.open(90000));
    video.tell({{vp::kType, vp::kEventPosition}, {vp::kPosition, 30000}});
    auto *bar = video.view->findChild<media::VideoSeekBar *>();
    QVERIFY2(bar, "the player has no progress bar");
    // The width matters for the press below: at 100 pixels, one pixel is already worth 900 ms.
    QVERIFY(bar->isVisible() && bar->width() > 100);
    QCOMPARE(bar->maximum(), 90000);
    QCOMPARE(bar->value(), 30000);
    const auto labels = video.view->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->isVisible() && label->text() == QStringLiteral("00:30 / 01:30");
    }));

    // A press at three quarters of the bar seeks there once released.
    const QPoint at(bar->width() * 3 / 4, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    // One seek in total, so neither opening the video nor the earlier position event may have
    // caused another.
    QTRY_COMPARE(video.host.count(vp::kSeekTo), 1);
    QVERIFY(qAbs(video.host.last(vp::kSeekTo).arg(vp::kPosition).toLongLong() - 67500) < 3000);
}

// The test class is declared in this source file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(MediaWidgetsTest)
#include "tst_media_widgets.moc"
