// The read tab and the extensive-reading paragraphs: how tokens become text, ranges, phrases
// and underlines; server text shown literally; absent fields; word look-ups with their
// highlight; the preview chips' first line; font sizes; the toolbar menus and the login; the
// collect control; the phrase bubble; screenshots of both modes in three styles.

#include "ArticleTestSupport.h"
#include "ShotStill.h"

#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphContent.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"
#include "page/article/article_read_tab/paragraph/TokenParagraphView.h"
#include "page/article/article_read_tab/read/ArticleReadPage.h"
#include "widget/CustomNetworkImage.h"
#include "widget/popup/PopupMenu.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

// Checks the reading side of an article in two ways: the whole tab opened by ArticleEnv on routed
// server replies, and paragraph contents, lists and measuring functions built directly. The small
// helpers turn tokens into model lists and results into strings, so that a failed comparison
// prints everything at once. Tests that open the tab route their replies first, since opening
// loads the article, and then poll until the widgets settle. Absences are checked after a short
// fixed wait. This declaration lets a list of special words travel from a data row to its test
// through QVariant.
Q_DECLARE_METATYPE(QList<model::sw_book_read_detail::SpecialWords>)

using namespace article;
using namespace articletest;
using model::sw_book_read_detail::SpecialWords;
using model::sw_book_read_detail::TextList;

namespace {

// `underlined` holds token positions, not words: with {0, 2} the first and third tokens get
// underLine 1, and the others keep the model's default. A position past the end matches nothing
// and is ignored.
std::vector<TextList> tokenList(const QStringList &words, const QList<int> &underlined = {})
{
    std::vector<TextList> list;
    for (int i = 0; i < words.size(); ++i) {
        TextList token;
        token.words = words.at(i);
        if (underlined.contains(i))
            token.underLine = 1;
        list.push_back(token);
    }
    return list;
}

// An empty `words` leaves the model's field as it was constructed instead of storing an empty
// string, so rows that don't pass it build an entry without that value.
SpecialWords special(const QStringList &elements, const QString &translation, const QString &words = {})
{
    SpecialWords entry;
    entry.wordsList = elements;
    entry.translation = translation;
    if (!words.isEmpty())
        entry.words = words;
    return entry;
}

// Gives one "start-end" pair per token, separated by spaces. The end is exclusive: "Hello" at the
// start of the text reads 0-5, and the comma right after it 5-6.
QString rangesOf(const ExtensiveParagraphContent &content)
{
    QStringList parts;
    for (const auto &word : content.words())
        parts << QStringLiteral("%1-%2").arg(word.range.start).arg(word.range.end);
    return parts.join(QLatin1Char(' '));
}

// Writes each phrase as text@start-end=translation and joins them with a bar, in the order the
// content lists them, so a row fixes the order as well as the ranges.
QString phrasesOf(const ExtensiveParagraphContent &content)
{
    QStringList parts;
    for (const auto &phrase : content.phrases())
        parts << QStringLiteral("%1@%2-%3=%4").arg(phrase.text).arg(phrase.range.start).arg(phrase.range.end).arg(phrase.translation);
    return parts.join(QLatin1Char('|'));
}

// A blue underline marks an underlined token; whatever is not blue is written as "dashed", which
// the rows expect under phrases.
QString annotationsOf(const ExtensiveParagraphContent &content)
{
    QStringList parts;
    for (const auto &annotation : content.annotations())
        parts << QStringLiteral("%1:%2-%3")
                     .arg(annotation.underline == interaction::ParagraphUnderline::blue ? "blue" : "dashed")
                     .arg(annotation.range.start)
                     .arg(annotation.range.end);
    return parts.join(QLatin1Char(' '));
}

// Returns null when the view has no read page, so tests that may meet a failed load check the
// result before they use it.
ArticleReadPage *readPage(ArticleReadTabView *view)
{
    return view->findChild<ArticleReadPage *>();
}

// Mode 0 is the extensive page and mode 1 the intensive one. The cast gives null if that page is
// not a scroll area.
QScrollArea *modeScroll(ArticleReadPage *page, int mode)
{
    return qobject_cast<QScrollArea *>(page->modePager()->page(mode));
}

// Whether the page in `scroll` shows every part it holds, at the height they take together:
// a change carried through to the screen.
bool pageLaidOut(QScrollArea *scroll)
{
    QWidget *content = scroll->widget();
    QLayout *column = content->layout();
    // Spacers and nested layouts have no widget of their own and are skipped; a single part that
    // is still hidden means that the page is not ready.
    for (int i = 0; i < column->count(); ++i)
        if (QWidget *part = column->itemAt(i)->widget(); part && !part->isVisible())
            return false;
    // Wrapped text makes the height depend on the width, so the wanted height is asked for at the
    // width the content has now. The plain size hint serves only contents without that dependency.
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(content->width()) : content->sizeHint().height();
    // Content shorter than the view is stretched to fill it: 300 wanted in a viewport of 500 must
    // be 500 high, while 900 wanted must be 900. Any other height means a relayout is still
    // pending.
    return content->height() == std::max(wanted, scroll->viewport()->height());
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row. The class has no fields,
// so each test builds the environment or widgets it needs itself.
class ArticleReadTest : public QObject {
    Q_OBJECT
private slots:
    void paragraphContent_data();
    void paragraphContent();
    void previewFirstLine_data();
    void previewFirstLine();
    void serverTextIsNeverMarkup();
    void absentFieldsShowNothing();
    void wordTapHighlightsEqualTokensOneLookupAtATime();
    void fontSizeGrowsTextsButNotTitles();
    void toolbarMenusNeedLogin();
    void collectTogglesAndNeedsLogin();
    void pastExamHasNoCollect();
    void modeChangePausesOnceSettled();
    void analysisIconOpensTheChat_data();
    void analysisIconOpensTheChat();
    void phraseBubbleClosesOnScrollSwipeAndFontChange();
    void measuredHeightsAreTheBuiltHeights_data();
    void measuredHeightsAreTheBuiltHeights();
    void paragraphsAheadAreBuiltWhileIdle();
    void wordTapsReachTheHostsCurrentRecognisers();
    void longArticleBuildsParagraphsNearTheView_data();
    void longArticleBuildsParagraphsNearTheView();
    void unrelatedChangesKeepTheCard();
    void anArticleWithoutCoverShowsItsCardAlone();
    void aWiderChangeKeepsTheReadingPlace_data();
    void aWiderChangeKeepsTheReadingPlace();
    void aTurnedWindowLaysTheSameTabOutAgain_data();
    void aTurnedWindowLaysTheSameTabOutAgain();
    void screenshots_data();
    void screenshots();
};

void ArticleReadTest::paragraphContent_data()
{
    // The first three columns are the input, the last four the expected strings in the formats of
    // rangesOf, phrasesOf and annotationsOf. A column's name and type must match the QFETCH in the
    // test exactly, or the fetch fails at run time.
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QList<int>>("underlined");
    QTest::addColumn<QList<SpecialWords>>("specials");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("phrases");
    QTest::addColumn<QString>("annotations");
    const QList<SpecialWords> none;
    // A separating space goes before a word but not before the comma or the exclamation mark. That
    // is why "world" starts at 7: five letters, one comma, one space.
    QTest::newRow("punctuation") << QStringList{"Hello", ",", "world", "!"} << QList<int>{} << none << "Hello, world!"
                                 << "0-5 5-6 7-12 12-13" << "" << "";
    // An opening bracket gets no special care for what follows it: the word after it still takes
    // its space, so "a" sits at 2-3, and only the closing bracket joins directly.
    QTest::newRow("brackets") << QStringList{"(", "a", ")"} << QList<int>{} << none << "( a)" << "0-1 2-3 3-4" << "" << "";
    QTest::newRow("word before bracket") << QStringList{"word", "("} << QList<int>{} << none << "word(" << "0-4 4-5" << ""
                                         << "";
    // The hyphen joins the word before it but not the one after: "known" starts at 6, behind the
    // hyphen at 4-5 and a space.
    QTest::newRow("hyphen") << QStringList{"well", "-", "known"} << QList<int>{} << none << "well- known"
                            << "0-4 4-5 6-11" << "" << "";
    // Spaces inside a token stay in the text but not in its range. " word " fills 0 to 6 and its
    // range is 1-5; the separating space at 6 is added as well, so "next" starts at 7.
    QTest::newRow("token with spaces") << QStringList{" word ", "next"} << QList<int>{} << none << " word  next"
                                       << "1-5 7-11" << "" << "";
    // A token of spaces only keeps its two characters, gets the empty range 3-3 and brings no
    // further separators. It is underlined in the input, yet an empty range must give no
    // annotation.
    QTest::newRow("spaces-only token") << QStringList{"a", "  ", "b"} << QList<int>{1} << none << "a  b" << "0-1 3-3 3-4" << ""
                                       << "";
    QTest::newRow("underlines") << QStringList{"big", "river", "."} << QList<int>{0, 2} << none << "big river."
                                << "0-3 4-9 9-10" << "" << "blue:0-3 blue:9-10";
    // The two-word entry comes first in the list, so the result shows that length decides and not
    // order. The phrase runs from the start of "look" at 2 to the end of "to" at 17.
    QTest::newRow("longest phrase wins")
        << QStringList{"I", "look", "forward", "to", "it"} << QList<int>{}
        << QList<SpecialWords>{special({"look", "forward"}, "期盼"), special({"look", "forward", "to"}, "期待")}
        << "I look forward to it" << "0-1 2-6 7-14 15-17 18-20" << "look forward to@2-17=期待" << "dashed:2-17";
    // Here the longer entry comes first but its third word meets "." in the text. The match has to
    // fall back to the two-word entry, ending at 14, instead of giving up at that position.
    QTest::newRow("shorter phrase when the longer does not fit")
        << QStringList{"I", "look", "forward", "."} << QList<int>{}
        << QList<SpecialWords>{special({"look", "forward", "to"}, "期待"), special({"look", "forward"}, "期盼")}
        << "I look forward." << "0-1 2-6 7-14 14-15" << "look forward@2-14=期盼" << "dashed:2-14";
    // Both entries have the same words and the first has an empty translation. Taking simply the
    // first, or dropping the second as a duplicate, would leave the phrase without its meaning.
    QTest::newRow("duplicate takes the translated one")
        << QStringList{"look", "up"} << QList<int>{}
        << QList<SpecialWords>{special({"look", "up"}, "", "look up"), special({"look", "up"}, "查找", "look up")}
        << "look up" << "0-4 5-7" << "look up@0-7=查找" << "dashed:0-7";
    QTest::newRow("case matters") << QStringList{"Look", "forward", "to"} << QList<int>{}
                                  << QList<SpecialWords>{special({"look", "forward", "to"}, "期待")} << "Look forward to"
                                  << "0-4 5-12 13-15" << "" << "";
    // One entry may match several times. The second match starts at 10, after "go on and ", and
    // has its own phrase and its own dashes.
    QTest::newRow("found twice") << QStringList{"go", "on", "and", "go", "on"} << QList<int>{}
                                 << QList<SpecialWords>{special({"go", "on"}, "继续")} << "go on and go on"
                                 << "0-2 3-5 6-9 10-12 13-15" << "go on@0-5=继续|go on@10-15=继续" << "dashed:0-5 dashed:10-15";
    QTest::newRow("no tokens") << QStringList{} << QList<int>{} << none << "" << "" << "" << "";
}

void ArticleReadTest::paragraphContent()
{
    QFETCH(QStringList, tokens);
    QFETCH(QList<int>, underlined);
    QFETCH(QList<SpecialWords>, specials);
    QFETCH(QString, text);
    QFETCH(QString, ranges);
    QFETCH(QString, phrases);
    QFETCH(QString, annotations);
    // The content is built from plain data without a widget, so these rows test the text rules
    // independently of fonts and layout.
    const ExtensiveParagraphContent content(tokenList(tokens, underlined),
                                            std::vector<SpecialWords>(specials.begin(), specials.end()));
    QCOMPARE(content.text(), text);
    QCOMPARE(rangesOf(content), ranges);
    QCOMPARE(phrasesOf(content), phrases);
    QCOMPARE(annotationsOf(content), annotations);
}

void ArticleReadTest::previewFirstLine_data()
{
    // Expected counts follow from the fake measure in the test. A row's width is the panel's
    // width, and `count` is how many chips its first line takes.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("count");
    // Each chip is 10 per letter wide, 11 between chips.
    QTest::newRow("empty") << QStringList{} << 300.0 << 0;
    // With no width yet nothing is counted, unlike a panel that is merely too narrow, where the
    // first chip is still taken.
    QTest::newRow("no width") << QStringList{"abc"} << 0.0 << 0;
    // An exact fit counts as fitting: 30 for "abc", 11 between and 20 for "de" make 61, the whole
    // width.
    QTest::newRow("all fit") << QStringList{"abc", "de"} << 61.0 << 2;
    // After the first two chips at 61, the third would need 11 + 10 more, which makes 82 and
    // exceeds 70.
    QTest::newRow("one too many") << QStringList{"abc", "de", "f"} << 70.0 << 2;
    // The first chip is 120 wide in a panel of 50 and is counted all the same, so a very long word
    // does not leave the preview empty.
    QTest::newRow("first wider than the panel") << QStringList{"abcdefghijkl", "a"} << 50.0 << 1;
}

void ArticleReadTest::previewFirstLine()
{
    QFETCH(QStringList, words);
    QFETCH(double, width);
    QFETCH(int, count);
    // The width of a word comes in as a function, which keeps the expected counts free of the
    // fonts installed on the machine.
    QCOMPARE(wordPreviewFirstLineCount(words, width, 11, [](const QString &w) { return 10.0 * w.size(); }), count);
}

// Puts tags into an English title word, the Chinese title and a sentence token, which are shown by
// different widgets, and expects the tags to be readable on the screen as typed.
void ArticleReadTest::serverTextIsNeverMarkup()
{
    ArticleEnv env;
    Json detail = articleDetail();
    detail["bookEnNameWordList"] = tokens({"<b>x</b>", "title"});
    detail["bookCnName"] = "<i>中文</i>";
    detail["senList"] = Json::array({Json{{"sentenceId", 1}, {"textList", tokens({"<b>bold</b>", "word"})}}});
    env.server.route(kDetailPath, FakeReply::envelope(detail));
    auto *view = env.open();
    QVERIFY(view);
    auto *page = readPage(view);
    QVERIFY(page);
    QCOMPARE(page->titleView()->paragraph()->plainText(), QStringLiteral("<b>x</b> title"));
    QVERIFY(visibleTexts(view).contains(QStringLiteral("<i>中文</i>")));
    // A QLabel left at its default format guesses from the text whether it is rich text. Labels
    // that show a "<" must therefore have the plain format set; the others are left out of the
    // check.
    for (QLabel *label : view->findChildren<QLabel *>())
        if (label->text().contains(QLatin1Char('<')))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(page->intensiveParagraphs().size(), 1);
    // Only the beginning is compared, as the words are what matters here and the paragraph may
    // carry more after them.
    QVERIFY(page->intensiveParagraphs().first()->paragraph()->plainText().startsWith(QStringLiteral("<b>bold</b> word")));
}

void ArticleReadTest::absentFieldsShowNothing()
{
    ArticleEnv env;
    // An empty object is a successful reply in which each field is missing, as opposed to a failed
    // request.
    env.server.route(kDetailPath, FakeReply::envelope(Json::object()));
    auto *view = env.open();
    QVERIFY(view);
    const QStringList texts = visibleTexts(view);
    // Sample values like these must not stand in for missing fields, since a learner could not
    // tell them from real data.
    for (const QString &sample : {QStringLiteral("Red Flag Canal: A Miracle and Spirit"), QStringLiteral("红旗渠：人造奇迹与精神丰碑"),
                                  QStringLiteral("L2阶"), QStringLiteral("2026-12-10")})
        QVERIFY2(!texts.contains(sample), qPrintable(sample));
    // Some texts remain without any data: the kind name falls back to this one, the word count
    // reads as zero and the preview keeps its heading. The toggle goes, there being no words to
    // unfold.
    QVERIFY(texts.contains(QStringLiteral("社会热点")));
    QVERIFY(texts.contains(QStringLiteral("0词")));
    QVERIFY(texts.contains(QStringLiteral("单词预习")));
    QVERIFY(!view->findChild<QWidget *>(QStringLiteral("wordPreviewToggle")));
}

void ArticleReadTest::wordTapHighlightsEqualTokensOneLookupAtATime()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    auto *page = readPage(view);
    // The two modes are counted from different sources: spans with a background for the intensive
    // sentences, and the marks on the paragraph for the extensive ones.
    const auto highlighted = [page]() {
        int count = 0;
        for (auto *sentence : page->intensiveParagraphs())
            for (const auto &span : sentence->spans())
                count += span.background.has_value();
        // What the paragraphs paint, not only what their spans say.
        for (auto *paragraph : page->extensiveList()->paragraphs())
            count += int(paragraph->view()->paragraph()->marks().size());
        return count;
    };
    // A highlight repaints the marked paragraphs; their text keeps its layout.
    int extensiveRelayouts = 0;
    // Listens to each document's layout for update signals. With `page` as the context object the
    // connections end with the page, and the counter is captured by reference so that the later
    // comparison sees it.
    for (auto *paragraph : page->extensiveList()->paragraphs())
        connect(paragraph->view()->paragraph()->document()->documentLayout(), &QAbstractTextDocumentLayout::update,
                page, [&extensiveRelayouts]() { ++extensiveRelayouts; });
    // "The" opens every sentence of both modes.
    QVERIFY(page->intensiveParagraphs().first()->tapSpan(0));
    // The look-up opens only after the event loop has run, hence the polling. The recorded name
    // tells where it came from: "article" for words in the text and titles, "article/bottom" for
    // the chips.
    QTRY_COMPARE(env.lookedUp.size(), 1);
    QCOMPARE(env.lookedUp.first(), QStringLiteral("article"));
    QCOMPARE(page->currentWord(), QStringLiteral("The"));
    // Tapping one "The" marks its equals in both modes, two in each, even though only one mode is
    // on the screen.
    QCOMPARE(highlighted(), 2 + 2);
    QCOMPARE(extensiveRelayouts, 0);
    // A second tap during the look-up is dropped.
    QVERIFY(page->intensiveParagraphs().first()->tapSpan(1));
    // A second look-up that wrongly started would arrive late, so the test gives it time before
    // counting. The tap itself still reports true: it hit a word, only its look-up is dropped.
    QTest::qWait(50);
    QCOMPARE(env.lookedUp.size(), 1);
    QCOMPARE(env.server.count(QStringLiteral("/word-info/findWordsMeaning")), 1);
    env.closeLookup();
    // Closing the look-up is what clears the current word, and the marks in both modes must go
    // with it.
    QTRY_COMPARE(page->currentWord(), QString());
    QCOMPARE(highlighted(), 0);
    // Titles are tappable but never highlighted; the chips open the bottom sheet.
    QVERIFY(page->titleView()->tapSpan(1));
    QTRY_COMPARE(env.lookedUp.size(), 2);
    for (const auto &span : page->titleView()->spans())
        QVERIFY(!span.background);
    env.closeLookup();
    auto *chip = view->findChild<TapBox *>(QStringLiteral("wordPreviewChip"));
    QVERIFY(chip);
    chip->tap();
    QTRY_COMPARE(env.lookedUp.size(), 3);
    QCOMPARE(env.lookedUp.last(), QStringLiteral("article/bottom"));
    // A look-up from a chip sets no current word, so no text in the article is highlighted for it.
    QCOMPARE(page->currentWord(), QString());
}

void ArticleReadTest::fontSizeGrowsTextsButNotTitles()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    auto *page = readPage(view);
    ReadTabHandler *handler = view->controller()->readTabHandler();
    // The Chinese lines must be switched on first: `sizes` takes the first of them, and first() on
    // an empty list is not allowed.
    handler->updateTranslation();
    QTest::qWait(5);
    // Positions 0 to 2 are the texts that grow, position 3 is the title. The loop below relies on
    // that order. The widgets are looked up anew on each call, because a size change may rebuild
    // them.
    const auto sizes = [page]() {
        return QList<int>{page->intensiveParagraphs().first()->paragraph()->font().pixelSize(),
                          page->extensiveList()->paragraphs().first()->view()->paragraph()->font().pixelSize(),
                          page->extensiveList()->chineseLines().first()->font().pixelSize(),
                          page->titleView()->paragraph()->font().pixelSize()};
    };
    const QList<int> standard = sizes();
    handler->updateFontSize(FontSizeEnum::Large);
    QTest::qWait(5);
    const QList<int> large = sizes();
    handler->updateFontSize(FontSizeEnum::SupLarge);
    QTest::qWait(5);
    const QList<int> super = sizes();
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(large.at(i) > standard.at(i), qPrintable(QString::number(i)));
        // The second step has to be about as large as the first. The 1 allows for rounding to
        // whole pixels: if Large adds 3 pixels, SupLarge must add at least 5.
        QVERIFY2(super.at(i) - standard.at(i) >= 2 * (large.at(i) - standard.at(i)) - 1, qPrintable(QString::number(i)));
    }
    QCOMPARE(super.at(3), standard.at(3));
}

void ArticleReadTest::toolbarMenusNeedLogin()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    // The login is dropped after the article has opened, so only the menu's choice meets the check
    // and not the loading.
    env.loggedIn = false;
    auto *menu = view->findChild<interaction::VerticalPopupMenu *>(QStringLiteral("fontSizeMenu"));
    QVERIFY(menu);
    menu->showPopup();
    QTRY_VERIFY(core::RouteUtils::containPopup());
    // Searches the whole window, as the popup need not lie inside the view, and keeps only visible
    // items because the other menus may use the same object name.
    const auto items = [&env]() {
        QList<TapBox *> found;
        for (TapBox *item : env.window->findChildren<TapBox *>(QStringLiteral("readMenuItem")))
            if (item->isVisible())
                found << item;
        return found;
    };
    QTRY_COMPARE(items().size(), 3);
    // Taken while the menu is already open, so the difference of one measured below is the login
    // prompt alone.
    const int depth = env.navigator->depth();
    items().at(2)->tap();
    QTest::qWait(30);
    // The tap must change nothing while logged out, and the menu must stay open so that the
    // learner can choose again after the prompt.
    QCOMPARE(view->controller()->readTabHandler()->fontSize, FontSizeEnum::Default);
    QVERIFY(core::RouteUtils::containPopup());
    // The login prompt came over the menu; the learner dismisses it.
    QCOMPARE(env.navigator->depth(), depth + 1);
    env.navigator->pop();
    QTest::qWait(30);
    QVERIFY(core::RouteUtils::containPopup());
    // Logged in, the choice applies, is kept and closes the menu.
    env.loggedIn = true;
    // The same third item as before is tapped, which shows that the login alone made the
    // difference: it now sets SupLarge.
    items().at(2)->tap();
    QTRY_VERIFY(!core::RouteUtils::containPopup());
    QCOMPARE(view->controller()->readTabHandler()->fontSize, FontSizeEnum::SupLarge);
}

void ArticleReadTest::collectTogglesAndNeedsLogin()
{
    ArticleEnv env;
    env.server.route(QStringLiteral("/user-collect-info/collectBook"), FakeReply::envelope(true));
    env.server.route(QStringLiteral("/user-collect-info/cancelCollectBook"), FakeReply::envelope(true));
    auto *view = env.open();
    QVERIFY(view);
    // Looks the control up on each use, so that a control rebuilt after a change of state is not
    // reached through an old pointer.
    const auto collect = [view]() { return view->findChild<TapBox *>(QStringLiteral("articleCollect")); };
    env.loggedIn = false;
    collect()->tap();
    QTest::qWait(30);
    // Without a login the tap must not reach the server at all; a refused request would already be
    // too much.
    QCOMPARE(env.server.count(QStringLiteral("/user-collect-info/collectBook")), 0);
    env.loggedIn = true;
    collect()->tap();
    collect()->tap(); // during the request: ignored
    QTRY_COMPARE(int(view->controller()->readDetail()->collectStatus.value_or(0)), 1);
    // Two taps in a row gave one request. A second one sent during the first would raise this
    // count to 2.
    QCOMPARE(env.server.count(QStringLiteral("/user-collect-info/collectBook")), 1);
    // Comparing the whole body also catches surplus fields, not only wrong values.
    QCOMPARE(env.server.last(QStringLiteral("/user-collect-info/collectBook")).json().dump(),
             Json({{"bookId", 42}, {"bookType", 2}}).dump());
    QTRY_VERIFY(env.toasts.contains(QStringLiteral("已收藏")));
    QTRY_VERIFY(view->findChild<QWidget *>(QStringLiteral("collected")));
    collect()->tap();
    // The fallback is 1 here and 0 above, each time the opposite of the expected value, so that a
    // missing status fails the test instead of passing as the right one.
    QTRY_COMPARE(int(view->controller()->readDetail()->collectStatus.value_or(1)), 0);
    QCOMPARE(env.server.count(QStringLiteral("/user-collect-info/cancelCollectBook")), 1);
    QTRY_VERIFY(env.toasts.contains(QStringLiteral("已取消收藏")));
    // A failed request keeps the state.
    env.server.route(QStringLiteral("/user-collect-info/collectBook"),
                     FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙")));
    collect()->tap();
    // Two counts the successful request from before and this failing one. The wait after it lets
    // the error reply arrive before the state is read.
    QTRY_COMPARE(env.server.count(QStringLiteral("/user-collect-info/collectBook")), 2);
    QTest::qWait(50);
    QCOMPARE(int(view->controller()->readDetail()->collectStatus.value_or(1)), 0);
}

void ArticleReadTest::pastExamHasNoCollect()
{
    ArticleEnv env;
    // The extra argument marks the article as a past exam; the reply is the same as for an
    // ordinary article, so the control is left out because of the argument alone.
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("extraParam"), QStringLiteral("past_exam")}});
    QVERIFY(view);
    QVERIFY(!view->findChild<TapBox *>(QStringLiteral("articleCollect")));
}

void ArticleReadTest::modeChangePausesOnceSettled()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    auto *page = readPage(view);
    int pauses = 0;
    QObject owner;
    // The handler returns a future that is already resolved, so whoever waits for the pause can go
    // on at once.
    view->controller()->registerAudioPauseHandler(&owner, [&pauses]() {
        ++pauses;
        return core::Future<void>::resolved();
    });
    page->modePager()->animateTo(0); // the mode already shown
    QTest::qWait(50);
    // Moving to the mode already shown is no change, and playing audio must not be interrupted for
    // it.
    QCOMPARE(pauses, 0);
    page->modePager()->animateTo(1);
    QTRY_COMPARE(page->lastModeIndex(), 1);
    // One pause for the whole animation, seen once the last mode index has moved to 1, not one per
    // step of the way.
    QCOMPARE(pauses, 1);
}

void ArticleReadTest::analysisIconOpensTheChat_data()
{
    QTest::addColumn<QVariant>("extraParam");
    QTest::addColumn<int>("sentence");
    QTest::addColumn<qint64>("sentenceId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("translation");
    QTest::newRow("with id") << QVariant() << 0 << qint64(11) << "The villagers built a canal." << "村民们修了一条运河。";
    // The second sentence has neither an id nor a translation. The chat then gets the id -1 and an
    // empty translation, both actually set and not left out.
    QTest::newRow("without id or translation") << QVariant() << 1 << qint64(-1) << "The water came." << "";
    QTest::newRow("past exam") << QVariant(QStringLiteral("past_exam")) << 0 << qint64(11) << "The villagers built a canal."
                               << "村民们修了一条运河。";
}

void ArticleReadTest::analysisIconOpensTheChat()
{
    QFETCH(QVariant, extraParam);
    QFETCH(int, sentence);
    QFETCH(qint64, sentenceId);
    QFETCH(QString, text);
    QFETCH(QString, translation);
    ArticleEnv env;
    QVariantMap arguments{{QStringLiteral("bookId"), 42}};
    // The key is added only when the row has a value, so an ordinary article is opened without it.
    if (extraParam.isValid())
        arguments.insert(QStringLiteral("extraParam"), extraParam);
    auto *view = env.open(arguments);
    QVERIFY(view);
    auto *page = readPage(view);
    QVERIFY(page->intensiveParagraphs().at(sentence)->tapTrailingImage());
    QTRY_COMPARE(env.navigator->topRoute()->name(), spoken::ChatDetailsRoute::kName);
    const auto chat = env.navigator->topRoute()->arguments().value<spoken::AiChatPageArguments>();
    QCOMPARE(chat.contentType, spoken::AiContentType::analysis);
    QCOMPARE(chat.text.value_or(QString()), text);
    // The fallbacks 0 and "?" occur in no row, so an argument that was not passed on cannot be
    // mistaken for -1 or an empty text.
    QCOMPARE(chat.sentenceId.value_or(0), sentenceId);
    QCOMPARE(chat.translation.value_or(QStringLiteral("?")), translation);
    // An ordinary article must pass no extra parameter at all, which is different from passing an
    // empty one.
    QVERIFY(chat.extraParam == (extraParam.isValid() ? std::optional<QString>(extraParam.toString()) : std::nullopt));
}

void ArticleReadTest::phraseBubbleClosesOnScrollSwipeAndFontChange()
{
    ArticleEnv env;
    Json detail = articleDetail();
    Json paragraphs = Json::array();
    // Twelve equal paragraphs make the page long enough to scroll and give a known number of
    // occurrences of the phrase.
    for (int i = 0; i < 12; ++i)
        paragraphs.push_back(Json{{"textList", tokens({"They", "look", "forward", "to", "the", "water", "every", "day", "."})}});
    detail["extensiveList"] = paragraphs;
    env.server.route(kDetailPath, FakeReply::envelope(detail));
    auto *view = env.open();
    QVERIFY(view);
    auto *page = readPage(view);
    auto *first = page->extensiveList()->paragraphs().first();
    // The bubble appears some time after the request, so this waits up to two seconds and reports
    // whether it came. It is used again before each of the ways to close it.
    const auto open = [&]() {
        first->openPhraseAt(0);
        return QTest::qWaitFor([&]() { return first->bubble() != nullptr; }, 2000);
    };
    QVERIFY(open());
    QTRY_COMPARE(page->currentWord(), QStringLiteral("look forward to"));
    // Every occurrence of the expression is marked.
    // Every occurrence of the expression is marked, in paragraphs built later too.
    int marked = 0;
    for (int i = 0; i < page->extensiveList()->paragraphCount(); ++i)
        for (const auto &span : page->extensiveList()->paragraphAt(i)->view()->spans())
            marked += span.background.has_value();
    // The phrase covers the three spans "look", "forward" and "to" in each of the 12 paragraphs,
    // 36 in all. Asking for a paragraph by index also builds those away from the view, so they
    // count too.
    QCOMPARE(marked, 12 * 3);

    auto *scroll = qobject_cast<QScrollArea *>(page->modePager()->page(0));
    QVERIFY(scroll);
    scroll->verticalScrollBar()->setValue(40);
    QTRY_VERIFY(first->bubble() == nullptr);
    QTRY_COMPARE(page->currentWord(), QString());

    QVERIFY(open());
    // The drag is held at 0.3 while the bubble is checked: it must close during the swipe, not
    // only when the finger is lifted.
    view->pager()->dragTo(0.3);
    QTRY_VERIFY(first->bubble() == nullptr);
    view->pager()->endDrag();
    // Lets the pager come to rest after the drag, or its remaining movement could close the bubble
    // that is opened next.
    QTest::qWait(400);

    QVERIFY(open());
    view->controller()->readTabHandler()->updateFontSize(FontSizeEnum::Large);
    QTRY_VERIFY(first->bubble() == nullptr);
}

// A paragraph measured without its widgets takes the height its built view takes: with bars
// and dashes on its last line (a phrase's dashes sit lower under a bar, even a bar on the line
// before), narrow or wide, at larger sizes, with its Chinese line.
void ArticleReadTest::measuredHeightsAreTheBuiltHeights_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("underlined");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("chinese");
    const QStringList sentence{"They", "look", "forward", "to", "the", "water", "every", "day", "."};
    // This sentence ends in the phrase, so its dashes fall on the last line and add to the height.
    // In the other one the phrase stands early and "." comes last.
    const QStringList phraseLast{"Every", "day", "they", "look", "forward", "to"};
    QTest::newRow("no marks") << sentence << QList<int>{} << 400 << 0 << false;
    QTest::newRow("bar on the last word") << sentence << QList<int>{7} << 400 << 0 << false;
    // Position 3 is "look", the first word of the phrase. At a width of 400 the words have room
    // side by side; the same input at 90, two rows below, puts "look" on an earlier line than the
    // end of the phrase.
    QTest::newRow("phrase last, under a bar") << phraseLast << QList<int>{3} << 400 << 0 << false;
    QTest::newRow("phrase last, no bar") << phraseLast << QList<int>{} << 400 << 2 << false;
    QTest::newRow("phrase over lines, bar on the line before") << phraseLast << QList<int>{3} << 90 << 0 << false;
    QTest::newRow("bar first, narrow") << sentence << QList<int>{0} << 90 << 1 << false;
    QTest::newRow("with chinese") << phraseLast << QList<int>{5} << 160 << 2 << true;
}

// A view that scrolls down only, as the reading view does, with its bar always taking its room.
static void scrollsDownOnly(QScrollArea &area)
{
    area.setWidgetResizable(true);
    // A bar that came and went would change the width left for the text, and with it the line
    // breaks and heights being compared.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ArticleReadTest::measuredHeightsAreTheBuiltHeights()
{
    QFETCH(QStringList, words);
    QFETCH(QList<int>, underlined);
    QFETCH(int, width);
    QFETCH(int, fontSize);
    QFETCH(bool, chinese);
    // Eight equal paragraphs are more than the short view needs, so some stay unbuilt and can be
    // compared.
    std::vector<model::sw_book_read_detail::ExtensiveList> paragraphs(8);
    for (auto &paragraph : paragraphs) {
        paragraph.textList = tokenList(words, underlined);
        // The Chinese sentence is present in every row; the style's `chinese` flag decides whether
        // it is shown and counted in the height.
        paragraph.sentenceCn = QStringLiteral("他们每天都盼望着水，这是一个很长的中文句子，用来换行");
    }
    const std::vector<SpecialWords> specials{special({"look", "forward", "to"}, QStringLiteral("期待"))};
    // Declared before the scroll area, so it is destroyed after it: the list, which the area owns,
    // holds a source taken from this cache.
    WordTapRecognizerCache cache([](const QString &) {});
    QScrollArea area;
    scrollsDownOnly(area);
    auto *list = new ExtensiveParagraphListWidget;
    list->setConfiguration(paragraphs, specials,
                           ExtensiveParagraphStyle{Qt::black, Qt::gray, QColor(0, 0, 0, 31), fontSize, 500, chinese, std::nullopt},
                           QString(), ExtensiveParagraphHost{cache.source(), {}, {}});
    area.setWidget(list);
    // A short view: only the first paragraphs are built, the others keep their measured height.
    area.resize(width + area.verticalScrollBar()->sizeHint().width(), 30);
    area.show();
    // The list's own height must have settled before the places are read, or heights from before
    // the layout would be recorded.
    QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
    QVERIFY(!list->isBuilt(paragraphs.size() - 1));
    // Each paragraph has one direct child of the list as its place, built or not, so the positions
    // in this list are paragraph indices.
    const QList<QWidget *> places = list->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(places.size(), int(paragraphs.size()));
    // Recorded before the loop below builds anything, so for the unbuilt paragraphs these are
    // measured heights and not those of real widgets.
    QList<int> measured;
    for (QWidget *place : places)
        measured << place->height();
    for (int i = 0; i < list->paragraphCount(); ++i) {
        if (list->isBuilt(i))
            continue;
        // Asking for the paragraph builds it into its waiting place. The place must be the same
        // widget as before, and its height, now computed from the built view, must equal the
        // measured one; otherwise the page would jump while scrolling.
        QWidget *place = list->paragraphAt(i)->parentWidget();
        QCOMPARE(place, places.at(i));
        QCOMPARE(place->heightForWidth(place->width()), measured.at(i));
    }
}

// While the event loop is idle the paragraphs a screen beyond the built ones, the way the view
// moves, are built: a scroll step of a screen then builds none itself.
void ArticleReadTest::paragraphsAheadAreBuiltWhileIdle()
{
    std::vector<model::sw_book_read_detail::ExtensiveList> paragraphs(60);
    for (auto &paragraph : paragraphs)
        paragraph.textList = tokenList({"They", "look", "forward", "to", "the", "water", "every", "day", "."}, {5});
    WordTapRecognizerCache cache([](const QString &) {});
    QScrollArea area;
    scrollsDownOnly(area);
    auto *list = new ExtensiveParagraphListWidget;
    list->setConfiguration(paragraphs, {}, ExtensiveParagraphStyle{Qt::black, Qt::gray, QColor(0, 0, 0, 31), 0, 500, false, std::nullopt},
                           QString(), ExtensiveParagraphHost{cache.source(), {}, {}});
    area.setWidget(list);
    area.resize(320, 150);
    area.show();
    QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
    const QList<QWidget *> places = list->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Distances are counted in heights of the viewport, which is what is visible, and not of the
    // area with its frame.
    const int screen = area.viewport()->height();
    const auto built = [&]() {
        QList<int> indices;
        for (int i = 0; i < list->paragraphCount(); ++i)
            if (list->isBuilt(i))
                indices << i;
        return indices;
    };
    // Every paragraph meeting [from, to) of the list is built.
    const auto builtWithin = [&](int from, int to) {
        // QRect's bottom is its last row of pixels, so >= is right for a range that includes
        // `from`, while `to` is excluded by the strict comparison.
        for (int i = 0; i < places.size(); ++i)
            if (places.at(i)->geometry().bottom() >= from && places.at(i)->geometry().top() < to && !list->isBuilt(i))
                return false;
        return true;
    };
    QScrollBar *bar = area.verticalScrollBar();
    bar->setValue(screen);
    // Covers three screens from the top of the view: the one shown, the next, and one more that is
    // built while idle.
    QTRY_VERIFY(builtWithin(bar->value(), bar->value() + 3 * screen));
    // Snapshot of the built indices. The scroll step after it runs without the event loop turning,
    // so an index that is new in the loop was built by the step itself, the work that should have
    // been done ahead.
    const QList<int> before = built();
    bar->setValue(bar->value() + screen);
    for (int index : built())
        QVERIFY2(before.contains(index), qPrintable(QString::number(index)));
    QTRY_VERIFY(builtWithin(bar->value(), bar->value() + 3 * screen));
    // Going up, the screen above is built ahead instead.
    bar->setValue(bar->value() - screen / 2);
    // The bar went from one screen to two and back by half, so it stands at 1.5 screens. Three
    // screens less is above the top of the list, which means that everything from the first
    // paragraph to the end of the view must be built.
    QTRY_VERIFY(builtWithin(bar->value() - 3 * screen, bar->value() + screen));
}

// A tapped word reaches the host's recogniser for it, also after the host released its
// recognisers (the same article loaded again keeps its built paragraphs).
void ArticleReadTest::wordTapsReachTheHostsCurrentRecognisers()
{
    std::vector<model::sw_book_read_detail::ExtensiveList> paragraphs(2);
    for (auto &paragraph : paragraphs)
        paragraph.textList = tokenList({"They", "look", "forward", "to", "the", "water", "."});
    const std::vector<SpecialWords> specials{special({"look", "forward", "to"}, QStringLiteral("期待"))};
    QStringList tapped;
    // Records the words that arrive, so the order and number of look-ups can be compared and not
    // just the last one.
    WordTapRecognizerCache cache([&tapped](const QString &word) { tapped << word; });
    const ExtensiveParagraphStyle style{Qt::black, Qt::gray, QColor(0, 0, 0, 31), 0, 500, false, std::nullopt};
    ExtensiveParagraphListWidget list;
    list.setConfiguration(paragraphs, specials, style, QString(), ExtensiveParagraphHost{cache.source(), {}, {}});
    list.resize(400, 300);
    list.show();
    // Kept to prove further down that the second configuration reuses this very view instead of
    // building a new one.
    TokenParagraphView *view = list.paragraphAt(1)->view();
    QVERIFY(view->tapSpan(5));
    QCOMPARE(tapped, QStringList{"water"});
    cache.disposeAll();
    // No event loop runs here, so deferred deletions are carried out by hand. Otherwise released
    // recognisers could still be alive and answer the next tap.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    list.setConfiguration(paragraphs, specials, style, QString(), ExtensiveParagraphHost{cache.source(), {}, {}});
    // With equal input the paragraph stays as it is. Its view must therefore ask the cache for a
    // recogniser at the time of the tap and not hold on to one released before.
    QCOMPARE(list.paragraphAt(1)->view(), view);
    QVERIFY(view->tapSpan(0));
    QCOMPARE(tapped, (QStringList{"water", "They"}));
    // A phrase's words open its bubble instead of a look-up.
    QVERIFY(view->tapSpan(2));
    // Span 2 is "forward", a part of the phrase. The tap succeeds, but no third word is recorded.
    QCOMPARE(tapped.size(), 2);
}

// The controller speaks for every tab: a listening sentence, a word look-up in "精读" or a
// font size change leave the card and its cover picture where they are (no fade-in again).
void ArticleReadTest::longArticleBuildsParagraphsNearTheView_data()
{
    // The second row switches on the Chinese lines, which makes each place higher and adds widgets
    // that must be measured as well.
    QTest::addColumn<bool>("chinese");
    QTest::newRow("english") << false;
    QTest::newRow("with chinese") << true;
}

// Paragraphs are built as they come near the view, at the height measured before: building
// them never moves what lies below, and the last one is reached by scrolling.
void ArticleReadTest::longArticleBuildsParagraphsNearTheView()
{
    QFETCH(bool, chinese);
    ArticleEnv env;
    Json detail = articleDetail();
    Json paragraphs = Json::array();
    // Every third paragraph, from the first on, is a short one. With mixed heights an estimate
    // from an average would put paragraphs in the wrong places, while equal ones would hide it.
    for (int i = 0; i < 80; ++i) {
        Json paragraph{{"textList", tokens({"They", "look", "forward", "to", "the", "internationalization", "of",
                                            "water", "every", "day", "."})},
                       {"sentenceCn", "他们每天都盼望着水的国际化，这是一个很长的中文句子，用来换行"}};
        if (i % 3 == 0)
            paragraph["textList"] = tokens({"Short", "."});
        paragraphs.push_back(paragraph);
    }
    detail["extensiveList"] = paragraphs;
    env.server.route(kDetailPath, FakeReply::envelope(detail));
    auto *view = env.open();
    QVERIFY(view);
    if (chinese)
        view->controller()->readTabHandler()->updateTranslation();
    auto *page = readPage(view);
    auto *list = page->extensiveList();
    auto *scroll = qobject_cast<QScrollArea *>(page->modePager()->page(0));
    QVERIFY(scroll);
    QTRY_VERIFY(!list->paragraphs().isEmpty());
    QCOMPARE(list->paragraphCount(), 80);
    // Fewer than half of the 80 paragraphs may exist right after opening; the last one certainly
    // must not.
    QVERIFY(list->paragraphs().size() < 40);
    QVERIFY(!list->isBuilt(79));
    if (chinese)
        QTRY_VERIFY(list->chineseLines().first()->isVisible());
    // The list has taken the height its paragraphs were measured at.
    QTRY_COMPARE(list->height(), list->heightForWidth(list->width()));
    const int height = list->height();
    // Records where each built paragraph lies in the list's coordinates. It asks isBuilt first,
    // because fetching a paragraph by index would build it and change what is being observed.
    const auto placesOfBuilt = [list]() {
        QMap<int, QRect> places;
        for (int i = 0; i < list->paragraphCount(); ++i)
            if (list->isBuilt(i)) {
                auto *paragraph = list->paragraphAt(i);
                places.insert(i, QRect(paragraph->mapTo(list, QPoint(0, 0)), paragraph->size()));
            }
        return places;
    };
    const QMap<int, QRect> top = placesOfBuilt();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QTRY_VERIFY(list->isBuilt(79));
    // Building the end of the list and dropping the beginning must leave the total height alone,
    // or the scroll position would slip.
    QCOMPARE(list->height(), height);
    // The paragraphs far above the view have gone.
    QVERIFY(!list->isBuilt(0));
    // The last paragraph ends where the list ends, but for its Chinese line and the space after it.
    auto *last = list->paragraphAt(79);
    // Mapped to the list, so that it can be compared with the list's height. The gap left below
    // may not be negative, which would mean a paragraph cut off at the end.
    const int lastBottom = last->mapTo(list, QPoint(0, last->height())).y();
    QVERIFY2(height - lastBottom >= 0 && height - lastBottom <= (chinese ? 200 : 60),
             qPrintable(QStringLiteral("%1 of %2").arg(lastBottom).arg(height)));
    // Back at the top the first paragraphs are built again where they were.
    scroll->verticalScrollBar()->setValue(0);
    QTRY_VERIFY(list->isBuilt(0));
    QCOMPARE(list->height(), height);
    const QMap<int, QRect> again = placesOfBuilt();
    // Both snapshots must hold paragraph 0, so the loop has at least one pair to compare. Others
    // may be in only one of them, since the set built depends on the scrolling.
    QVERIFY(top.contains(0) && again.contains(0));
    for (auto it = top.begin(); it != top.end(); ++it)
        if (again.contains(it.key()))
            QCOMPARE(again.value(it.key()), it.value());
}

void ArticleReadTest::unrelatedChangesKeepTheCard()
{
    ArticleEnv env;
    env.serveLongArticleWithCover();
    auto *view = env.open();
    QVERIFY(view);
    auto *page = readPage(view);
    // Guarded pointers turn null when their card is deleted, so a replaced card shows up as a
    // difference. Hidden cards are skipped, as one being replaced may still exist.
    const auto cards = [page]() {
        QList<QPointer<QWidget>> found;
        for (QWidget *card : page->findChildren<QWidget *>(QStringLiteral("articleCard")))
            if (!card->isHidden())
                found << card;
        return found;
    };
    // One card for each mode. Both must be there before the snapshot, or a card that comes late
    // would look like a rebuilt one.
    QTRY_COMPARE(cards().size(), 2);
    auto *cover = cards().first()->findChild<core::CustomNetworkImage *>(QStringLiteral("articleCover"));
    QVERIFY(cover);
    QTRY_COMPARE(cover->phase(), core::CustomNetworkImage::Phase::shown);
    const QList<QPointer<QWidget>> before = cards();
    QPointer<QWidget> coverGuard(cover);
    // Waits for delayed updates and then carries out pending deletions, so a card that was
    // replaced is really gone when the lists are compared.
    const auto settle = []() {
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    view->controller()->listenTabHandler()->updateSenIndex(3);
    settle();
    QCOMPARE(cards(), before);

    // The intensive mode is entered first, as its sentences are what is tapped. The second span of
    // the first one is "villagers".
    page->modePager()->jumpTo(1);
    QVERIFY(page->intensiveParagraphs().first()->tapSpan(1));
    QTRY_COMPARE(page->currentWord(), QStringLiteral("villagers"));
    env.closeLookup();
    settle();
    QCOMPARE(cards(), before);

    view->controller()->readTabHandler()->updateFontSize(FontSizeEnum::Large);
    settle();
    QCOMPARE(cards(), before);
    // Checked before `cover` is used again: if the picture had been deleted, the plain pointer
    // would dangle.
    QVERIFY(coverGuard);
    QCOMPARE(cover->phase(), core::CustomNetworkImage::Phase::shown);

    // A change the card shows builds it anew.
    view->controller()->updatePageStyle(PageStyleEnum::night);
    settle();
    // The new style must replace the cards. This also shows that the comparison above is able to
    // notice a rebuild.
    QVERIFY(cards() != before);
}

void ArticleReadTest::anArticleWithoutCoverShowsItsCardAlone()
{
    ArticleEnv env;
    auto *view = env.open();
    QVERIFY(view);
    auto *page = readPage(view);
    // A cover or its failure text could appear shortly after loading, so the test waits before it
    // states that neither is there.
    QTest::qWait(30);
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("articleCover")));
    QVERIFY(!visibleTexts(page).contains(core::CustomNetworkImage::kFailureText));
    QVERIFY(visibleTexts(page).contains(QStringLiteral("运河的故事")));
}

// A change of style, size or weight, or the translation lines, rebuilds the page around the
// paragraphs: the reader stays where they were in either mode.
void ArticleReadTest::aWiderChangeKeepsTheReadingPlace_data()
{
    // Two modes times four changes give eight rows, named like "intensive font size".
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("change");
    for (int mode = 0; mode < 2; ++mode)
        for (const char *change : {"style", "translation", "font size", "font weight"})
            QTest::addRow("%s %s", mode == 0 ? "extensive" : "intensive", change) << mode << QString::fromLatin1(change);
}

void ArticleReadTest::aWiderChangeKeepsTheReadingPlace()
{
    QFETCH(int, mode);
    QFETCH(QString, change);
    ArticleEnv env;
    env.serveLongArticleWithCover();
    auto *view = env.open({{QStringLiteral("bookId"), 42}}, QSize(375, 812));
    QVERIFY(view);
    auto *page = readPage(view);
    page->modePager()->jumpTo(mode);
    QScrollArea *scroll = modeScroll(page, mode);
    // Scrolling before the page has its full height would be cut to a smaller maximum, so the
    // layout must be steady first.
    QVERIFY(testsupport::waitUntilSteady([scroll]() { return pageLaidOut(scroll); }));
    QScrollBar *bar = scroll->verticalScrollBar();
    // The middle of the range leaves room both ways: a page that gets somewhat shorter does not
    // cut the position, and a jump to the top or the end is noticed. The check below makes sure
    // that the middle is clearly away from 0.
    const int place = bar->maximum() / 2;
    QVERIFY2(place > 20, qPrintable(QString::number(bar->maximum())));
    bar->setValue(place);
    auto *handler = view->controller()->readTabHandler();
    // Each branch makes exactly one change. The last one picks the weight that is not set, so it
    // is a real change whichever weight the handler starts with.
    if (change == QLatin1String("style"))
        view->controller()->updatePageStyle(PageStyleEnum::night);
    else if (change == QLatin1String("translation"))
        handler->updateTranslation();
    else if (change == QLatin1String("font size"))
        handler->updateFontSize(FontSizeEnum::Large);
    else
        handler->updateFontWeight(handler->fontWeight == FontWeightEnum::Bold ? FontWeightEnum::Normal : FontWeightEnum::Bold);
    QVERIFY(testsupport::waitUntilSteady([scroll]() { return pageLaidOut(scroll); }));
    // The position has to be the same to the pixel, although the page around the paragraphs was
    // rebuilt in between.
    QCOMPARE(bar->value(), place);
}

// The window turned while the read tab is shown, and turned back: the same page, in the mode the
// learner chose, lays its card out as a page built in the turned window does (a card kept in the
// other layout's sizes squeezes its figures out of sight).
void ArticleReadTest::aTurnedWindowLaysTheSameTabOutAgain_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    // Each mode runs once starting in landscape and once in portrait, so both directions of
    // turning come first in some row.
    for (int mode = 0; mode < 2; ++mode) {
        const char *name = mode == 0 ? "extensive" : "intensive";
        QTest::addRow("landscape %s", name) << QSize(1280, 800) << mode;
        QTest::addRow("portrait %s", name) << QSize(390, 844) << mode;
    }
}

void ArticleReadTest::aTurnedWindowLaysTheSameTabOutAgain()
{
    QFETCH(QSize, size);
    QFETCH(int, mode);
    // Object names of the parts whose sizes are compared. A part has to keep its name to stay
    // covered by this test.
    const QStringList parts{QStringLiteral("articleModeChip"), QStringLiteral("articleCard"),
                            QStringLiteral("articleKindName"), QStringLiteral("articleCollect"),
                            QStringLiteral("extensiveParagraphs"), QStringLiteral("wordPreview")};
    const auto open = [mode](ArticleEnv &env, QSize at) -> ArticleReadPage * {
        Json detail = articleDetail();
        // A four-digit word count and a very long kind name fill the card, so that sizes kept from
        // the other layout would show.
        detail["wordNum"] = 1024;
        detail["kindParentName"] = "高中三年级英语阅读理解拓展训练第十二阶";
        env.serveLongArticleWithCover(detail);
        auto *view = env.open({{QStringLiteral("bookId"), 42}}, at);
        auto *page = view ? readPage(view) : nullptr;
        if (!page || !QTest::qWaitFor([page]() {
                auto *cover = page->findChild<core::CustomNetworkImage *>(QStringLiteral("articleCover"));
                return cover && cover->phase() == core::CustomNetworkImage::Phase::shown;
            }, 5000))
            return nullptr;
        // The learner picks the mode with its chip.
        QList<QWidget *> chips = page->findChildren<QWidget *>(QStringLiteral("articleModeChip"));
        // findChildren gives no promise about the order on the screen. Sorted by x, chip 0 is the
        // left one and chip 1 the one to its right, matching the mode numbers.
        std::sort(chips.begin(), chips.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        QTest::mouseClick(chips.value(mode), Qt::LeftButton, {}, chips.value(mode)->rect().center());
        QScrollArea *scroll = modeScroll(page, mode);
        // The index may change before the animation ends, so the position must have arrived too,
        // and the page must be laid out, before it is taken as ready.
        if (!testsupport::waitUntilSteady([page, mode, scroll]() {
                return page->modePager()->currentIndex() == mode && page->modePager()->position() == mode && pageLaidOut(scroll);
            }))
            return nullptr;
        return page;
    };
    // Keyed by the window's width, which works because a size and its turned size differ in width.
    // These are the reference sizes, each taken from an environment opened directly at that size.
    QHash<int, QStringList> built;
    for (const QSize at : {size, turnedSize(size)}) {
        ArticleEnv env;
        ArticleReadPage *page = open(env, at);
        QVERIFY(page);
        built[at.width()] = partSizes(env.window.get(), parts);
    }

    ArticleEnv env;
    // Guarded pointers, so that a page or scroll area replaced by the turn is found as null below
    // instead of being used after its deletion.
    QPointer<ArticleReadPage> page = open(env, size);
    QVERIFY(page);
    QPointer<QScrollArea> scroll = modeScroll(page, mode);
    // First the turn, then the way back: returning must restore the first layout as well as the
    // turn must produce the second.
    for (const QSize at : {turnedSize(size), size}) {
        env.resize(at);
        QVERIFY(testsupport::waitUntilSteady([&]() { return scroll && pageLaidOut(scroll); }));
        // Laid out as built there, or the comparison below says how it is not.
        testsupport::waitUntilSteady([&]() { return partSizes(env.window.get(), parts) == built.value(at.width()); }, 3000);
        QVERIFY(page && page->isVisible());
        QCOMPARE(page->modePager()->currentIndex(), mode);
        // The same scroll area must still be in use; one built anew would lose the learner's
        // place.
        QCOMPARE(modeScroll(page, mode), scroll.data());
        const QStringList problems = testsupport::layoutProblems(env.window.get());
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1x%2: ").arg(at.width()).arg(at.height()) + problems.join(QLatin1Char('\n'))));
        QCOMPARE(partSizes(env.window.get(), parts), built.value(at.width()));
    }
}

void ArticleReadTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    // The layout name serves only as the end of the picture names, which keeps the two rows from
    // overwriting each other's pictures.
    QTest::addColumn<QString>("layout");
    QTest::newRow("landscape") << QSize(834, 556) << QStringLiteral("landscape");
    QTest::newRow("portrait") << QSize(375, 812) << QStringLiteral("portrait");
}

void ArticleReadTest::screenshots()
{
    QFETCH(QSize, size);
    QFETCH(QString, layout);
    {
        // The article without a cover has its own block, so its window is gone before the next
        // environment is set up.
        ArticleEnv plain;
        auto *plainView = plain.open({{QStringLiteral("bookId"), 42}}, size);
        QVERIFY(plainView);
        QScrollArea *plainScroll = modeScroll(readPage(plainView), 0);
        QVERIFY(testsupport::waitUntilSteady([plainScroll]() { return pageLaidOut(plainScroll); }));
        QVERIFY(!testsupport::snapshotAndCheck(plain.window.get(), QStringLiteral("article_read_nocover_") + layout).isEmpty());
    }
    ArticleEnv env;
    env.serveLongArticleWithCover();
    auto *view = env.open({{QStringLiteral("bookId"), 42}}, size);
    QVERIFY(view);
    auto *page = readPage(view);
    // The cover arrives and fades in on its own time. A picture taken earlier would differ from
    // run to run.
    QVERIFY(QTest::qWaitFor([page]() {
        auto *cover = page->findChild<core::CustomNetworkImage *>(QStringLiteral("articleCover"));
        return cover && cover->phase() == core::CustomNetworkImage::Phase::shown;
    }, 5000));
    const QStringList styles{QStringLiteral("light"), QStringLiteral("night"), QStringLiteral("eye")};
    // The number is cast to PageStyleEnum and also picks the name, so the names above must stand
    // in the enum's order.
    for (int style = 0; style < 3; ++style) {
        view->controller()->updatePageStyle(PageStyleEnum(style));
        for (int mode = 0; mode < 2; ++mode) {
            page->modePager()->jumpTo(mode);
            QScrollArea *shown = modeScroll(page, mode);
            QVERIFY(testsupport::waitUntilSteady([shown]() { return pageLaidOut(shown); }));
            QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_read_%1_%2_%3")
                                                                     .arg(mode == 0 ? "extensive" : "intensive", styles.at(style), layout))
                         .isEmpty());
        }
    }
    view->controller()->updatePageStyle(PageStyleEnum::light);
    page->modePager()->jumpTo(0);
    // Switched on after the return to the light style and the first mode, so the remaining
    // pictures show the Chinese lines.
    view->controller()->readTabHandler()->updateTranslation();
    // Where the view goes depends on the list's height: its Chinese lines are laid out first.
    QScrollArea *scroll = modeScroll(page, 0);
    QVERIFY(testsupport::waitUntilSteady([scroll]() { return pageLaidOut(scroll); }));
    scroll->ensureWidgetVisible(page->extensiveList(), 0, 0);
    // Scrolling to the list may build paragraphs near the new position, so the page has to settle
    // a second time.
    QVERIFY(testsupport::waitUntilSteady([scroll]() { return pageLaidOut(scroll); }));
    // Taken only now, because scrolling can drop paragraphs far from the view and a pointer
    // fetched earlier might be stale.
    auto *first = page->extensiveList()->paragraphs().first();
    // Open, and still open after the events its opening started.
    QVERIFY(testsupport::waitUntilSteady([first]() {
        // Opens the bubble again if an event closed it meanwhile; the wait ends only when it stays
        // open and visible.
        if (!first->bubble())
            first->openPhraseAt(0);
        return first->bubble() != nullptr && first->bubble()->isVisible();
    }));
    QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_read_bubble_") + layout).isEmpty());
    {
        // The shared bubble's overlay lies over the page by design.
        QStringList problems = testsupport::layoutProblems(env.window.get());
        // Takes the reports that name the overlay off the list. What remains is a real layout
        // problem and fails the test.
        testsupport::takeProblems(problems, QStringLiteral("bubbleOverlay"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
    // The bubble is closed first, so that only the menu's layer lies over the page in the next
    // picture and in its layout check.
    first->closeBubble();
    auto *menu = view->findChild<interaction::VerticalPopupMenu *>(QStringLiteral("pageStyleMenu"));
    menu->showPopup();
    QVERIFY(testsupport::waitUntilSteady([&env]() {
        auto *layer = env.window->findChild<interaction::PopupLayer *>();
        return layer && layer->isVisible();
    }));
    QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_read_menu_") + layout).isEmpty());
    // The menu's layer lies over the page by design.
    QStringList problems = testsupport::layoutProblems(env.window.get());
    testsupport::takeProblems(problems, QStringLiteral("popupLayer"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ArticleReadTest)
#include "tst_article_read.moc"
