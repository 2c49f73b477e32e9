// The textbook reading page's rules that need no screen: the stored settings, the unit's
// sections, the words and colours of a sentence, the end-of-sentence and follow-scroll
// decisions of the listen tab, the sheets' hit rules and the score bands.

#include "page/read/textbook_reading/textbook_reading_page/TextbookListenLogic.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingSettings.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookSentenceWords.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookPracticeTab.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace textbook;
using media::PlayMode;
using model::textbook_unit_data::TextbookSentence;
using model::textbook_unit_data::TextbookUnitPageData;

namespace {

// Builds a sentence through the same fromJson path as server data. The parse throws on malformed
// text instead of giving an empty sentence, so each literal handed in has to be complete JSON, if
// only "{}".
TextbookSentence sentence(const char *json)
{
    return TextbookSentence::fromJson(nlohmann::ordered_json::parse(json));
}

// Turns a compact pattern into one flag per character: 'x' is true and everything else false, so
// "x-x" gives {true, false, true}. The position in the string is the sentence index the selection
// rules work with, and an empty pattern stands for a unit without sentences.
std::vector<bool> playable(const QString &pattern)
{
    std::vector<bool> out;
    for (const QChar c : pattern)
        out.push_back(c == QLatin1Char('x'));
    return out;
}

// Drops the colours so that a row can compare words and order in one QCOMPARE, which then prints
// the first differing entry. Colours are checked separately.
QStringList chipTexts(const std::vector<TextbookRenderedWord> &words)
{
    QStringList out;
    for (const auto &word : words)
        out << word.text;
    return out;
}

} // namespace

// QTest::addColumn and QFETCH pass values through QVariant, so both types must be known to the
// meta-type system. The macro specialises a Qt template and therefore has to stand at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(PlayMode)
Q_DECLARE_METATYPE(std::optional<QColor>)

class TextbookReadingLogicTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one named after it plus "_data" and runs it once per row.
    // Renaming one of a pair without the other leaves the test without its rows, and its QFETCH
    // lines then fail.
    void settingsRead_data();
    void settingsRead();
    void settingsWrittenForm();
    void sectionTitles();
    void chipSources_data();
    void chipSources();
    void grammarColoursMatchForwardOnly();
    void forwardMatching_data();
    void forwardMatching();
    void activeWord_data();
    void activeWord();
    void parseColor_data();
    void parseColor();
    void legendKeepsFirstPlaceAndLastColour();
    void completion_data();
    void completion();
    void randomNeverRepeatsWhileTwoArePlayable();
    void followScroll_data();
    void followScroll();
    void scrollExtentBelow_data();
    void scrollExtentBelow();
    void nearestRate_data();
    void nearestRate();
    void stripAndTrackHits_data();
    void stripAndTrackHits();
    void scoreBands_data();
    void scoreBands();
};

void TextbookReadingLogicTest::settingsRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("autoReplay");
    QTest::addColumn<double>("textScale");
    QTest::addColumn<double>("shutdownHours");
    // A row holds the stored text, whether it counts as settings at all, and the three values
    // expected after reading.
    QTest::newRow("all set") << R"({"autoReplay":false,"textScale":1.5,"shutdownHours":0.5})" << true << false << 1.5 << 0.5;
    // A value of the wrong JSON type is not converted: the string "false" does not switch replay
    // off and "2" does not scale the text. The object itself is still valid, so each field falls
    // back alone, to true, 1.0 and 0.0.
    QTest::newRow("wrong kinds keep defaults")
        << R"({"autoReplay":"false","textScale":"2","shutdownHours":null})" << true << true << 1.0 << 0.0;
    // A JSON integer is accepted where a fraction is usual, and the two absent keys keep their
    // defaults.
    QTest::newRow("integer scale") << R"({"textScale":3})" << true << true << 3.0 << 0.0;
    // Reading does not clamp: -4 and 12 come back as stored, so code that uses the settings cannot
    // assume a value that the page offers.
    QTest::newRow("out of offered range kept") << R"({"textScale":-4,"shutdownHours":12})" << true << true << -4.0 << 12.0;
    // This row and the two below have no object at the root, either because the text does not
    // parse or because it is an array or a number. The result is then an empty optional, not
    // default settings. The last three columns are only fillers here.
    QTest::newRow("not json") << "{autoReplay" << false << true << 1.0 << 0.0;
    QTest::newRow("array") << "[1,2]" << false << true << 1.0 << 0.0;
    QTest::newRow("number") << "0.5" << false << true << 1.0 << 0.0;
}

void TextbookReadingLogicTest::settingsRead()
{
    QFETCH(QString, stored);
    QFETCH(bool, valid);
    const auto settings = TextbookReadingSettings::fromJsonText(stored);
    QCOMPARE(settings.has_value(), valid);
    // Rows without a result end here, before their filler columns are fetched and before the empty
    // optional would be dereferenced.
    if (!settings)
        return;
    QFETCH(bool, autoReplay);
    QFETCH(double, textScale);
    QFETCH(double, shutdownHours);
    QCOMPARE(settings->autoReplay, autoReplay);
    // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at zero: an expected
    // 0.0 is met only by an exact zero.
    QCOMPARE(settings->textScale, textScale);
    QCOMPARE(settings->shutdownHours, shutdownHours);
}

void TextbookReadingLogicTest::settingsWrittenForm()
{
    // Keys in order; whole numbers keep a fraction part; the text reads back to the same value.
    QCOMPARE(TextbookReadingSettings().toJsonText(), QStringLiteral(R"({"autoReplay":true,"textScale":1.0,"shutdownHours":0.0})"));
    // The arguments follow the key order: replay, text scale, shutdown hours. The written text
    // below is compared character by character, so a change of key order or number format fails
    // here even when it would still read back correctly.
    const auto changed = TextbookReadingSettings().copyWith(false, 1.5, 2.0);
    QCOMPARE(changed.toJsonText(), QStringLiteral(R"({"autoReplay":false,"textScale":1.5,"shutdownHours":2.0})"));
    QCOMPARE(TextbookReadingSettings::fromJsonText(changed.toJsonText()), std::optional(changed));
    // copyWith keeps what is not given.
    QCOMPARE(changed.copyWith({}, {}, 0.5), TextbookReadingSettings({false, 1.5, 0.5}));
}

void TextbookReadingLogicTest::sectionTitles()
{
    // Three pages cover the naming rule: a name with spaces around it, a name of spaces only, and
    // a page with no keys at all. The last one must still produce a section, or later sections
    // would shift.
    const auto pages = TextbookUnitPageData::listFromJson(nlohmann::ordered_json::parse(
        R"([{"pageName":" Part A ","sentenceList":[{"nameEn":"Hi"}]},
            {"pageName":"   ","sentenceDigWordsList":[{"nameEn":"Dig"}]},
            {}])"));
    const auto sections = lessonSections(pages);
    QCOMPARE(int(sections.size()), 3);
    QCOMPARE(sections[0].title, QStringLiteral("Part A"));
    // A blank name is replaced by the page's place counted from one, so index 1 becomes "Lesson
    // 2". The named page before it is counted too.
    QCOMPARE(sections[1].title, QStringLiteral("Lesson 2"));
    QCOMPARE(sections[2].title, QStringLiteral("Lesson 3"));
    QVERIFY(sections[0].label.isEmpty());
    QCOMPARE(int(sections[0].sentences.size()), 1);
    // The dig sentences stay in a list of their own: they are not merged into the ordinary
    // sentences, which remain empty for this page.
    QCOMPARE(int(sections[1].digSentences.size()), 1);
    QVERIFY(sections[1].sentences.empty());
}

// The rows walk down the sources for a sentence's words in order of preference: text items,
// grammar entries, timing words, then the English text split up. The last column counts how many
// chips end up with a colour.
void TextbookReadingLogicTest::chipSources_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<int>("coloured");
    // Words are trimmed, and both the empty item and the item without the key disappear. As "I"
    // and "like" remain, nameEn is not consulted, and the grammar entry colours just one of the
    // two.
    QTest::newRow("text items, blanks dropped")
        << R"({"textList":[{"words":" I "},{"words":""},{"words":"like"},{}],"grammarList":[{"text":"like","backgroundColor":"#f00"}],"nameEn":"ignored"})"
        << QStringList{"I", "like"} << 1;
    // The text list holds blanks only, so the grammar entries take over. "a red apple" stays one
    // chip instead of three. The entry with an unreadable colour still gives its chip "is" but no
    // colour, hence a count of 1.
    QTest::newRow("grammar entries, phrases kept whole")
        << R"({"textList":[{"words":"  "}],"grammarList":[{"text":"a red apple","backgroundColor":"#0f0"},{"text":" "},{"text":"is","backgroundColor":"nope"}]})"
        << QStringList{"a red apple", "is"} << 1;
    // Unlike a blank text list, a grammar list with entries ends the search even if they are all
    // blank. The timing word and the English text are both available here and neither is used.
    QTest::newRow("grammar present but all blank: no chips")
        << R"({"grammarList":[{"text":" "}],"sentenceWordsTimeData":[{"word":"x"}],"nameEn":"Plain text"})" << QStringList{} << 0;
    QTest::newRow("timing words")
        << R"({"sentenceWordsTimeData":[{"word":"Good"},{"word":" "},{"word":"morning"}],"nameEn":"x y z"})"
        << QStringList{"Good", "morning"} << 0;
    // Any run of whitespace separates words, tabs included, and the ends give no empty chips.
    // Punctuation stays on its word, as in "you?".
    QTest::newRow("english split") << R"({"nameEn":"  How are\tyou?  "})" << QStringList{"How", "are", "you?"} << 0;
    QTest::newRow("nothing at all") << R"({})" << QStringList{} << 0;
}

void TextbookReadingLogicTest::chipSources()
{
    QFETCH(QString, json);
    QFETCH(QStringList, chips);
    QFETCH(int, coloured);
    // The temporary byte array lives until the end of this full expression, which is long enough
    // because the sentence is parsed within it. Keeping the char pointer in a variable for later
    // use would leave it dangling.
    const auto words = renderedWords(sentence(json.toUtf8().constData()));
    QCOMPARE(chipTexts(words), chips);
    QCOMPARE(int(std::count_if(words.begin(), words.end(), [](const auto &w) { return w.color.has_value(); })), coloured);
}

void TextbookReadingLogicTest::grammarColoursMatchForwardOnly()
{
    // "apple" comes after "red" in the grammar list but before it in the sentence: once "red"
    // has moved the cursor past it, "apple" finds nothing; an unmatched entry moves nothing.
    const auto words = renderedWords(sentence(R"({"textList":[{"words":"An"},{"words":"apple,"},{"words":"red"},{"words":"apple."}],
        "grammarList":[{"text":"red","backgroundColor":"#ff0000"},{"text":"pear","backgroundColor":"#00ff00"},
                       {"text":"Apple","backgroundColor":"#0000ff"}]})"));
    QCOMPARE(chipTexts(words), (QStringList{"An", "apple,", "red", "apple."}));
    // "red" matches index 2, so the search goes on from index 3. "pear" is not found and leaves
    // the cursor there. "Apple" then takes "apple." at index 3, ignoring case and the full stop,
    // while the earlier "apple," at index 1 is already behind the cursor and stays plain.
    QVERIFY(!words[0].color && !words[1].color);
    QCOMPARE(words[2].color, std::optional(QColor(255, 0, 0)));
    QCOMPARE(words[3].color, std::optional(QColor(0, 0, 255)));
}

void TextbookReadingLogicTest::forwardMatching_data()
{
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("expected");
    // Both sides are compared in a reduced form without case or punctuation: "Don't," becomes
    // "dont" and "GO!" becomes "go".
    QTest::newRow("punctuation and case") << QStringList{"Don't,", "GO!"} << QStringList{"dont", "go"} << QList<int>{0, 1};
    // Each match moves the cursor past its chip. The first "the" takes 0, the second skips "cat"
    // and takes 2, and the third finds only "dog" ahead, so it gets -1.
    QTest::newRow("repeated word maps to two chips") << QStringList{"the", "cat", "the", "dog"}
                                                     << QStringList{"the", "the", "the"} << QList<int>{0, 2, -1};
    // "!!" has nothing left after reduction, just like "". Neither may match or use up a chip,
    // otherwise "b" could no longer be found at index 1.
    QTest::newRow("empty form never matches, cursor stays") << QStringList{"a", "b"} << QStringList{"!!", "", "b"}
                                                            << QList<int>{-1, -1, 1};
    QTest::newRow("no backward match") << QStringList{"one", "two"} << QStringList{"two", "one"} << QList<int>{1, -1};
    // The reduction drops "é" instead of turning it into "e", so "café" is compared as "caf".
    QTest::newRow("accented letters vanish") << QStringList{"café"} << QStringList{"caf"} << QList<int>{0};
}

void TextbookReadingLogicTest::forwardMatching()
{
    QFETCH(QStringList, chips);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, expected);
    // The words are wrapped one by one because the function takes optional strings. An empty
    // string is therefore passed as a word that is present but empty, not as an absent one.
    std::vector<std::optional<QString>> list;
    for (const QString &word : words)
        list.push_back(word);
    const auto result = mapWordsToRenderedIndexes(chips, list);
    QCOMPARE(QList<int>(result.begin(), result.end()), expected);
}

void TextbookReadingLogicTest::activeWord_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<qint64>("positionUs");
    QTest::addColumn<int>("expected");
    // Word times are in milliseconds while the player position is in microseconds: 500'000 is 500
    // ms and falls in 400 to 700, the word "my". The trailing punctuation on the chips also makes
    // each timing word go through the forward matching.
    const QString timed = R"({"textList":[{"words":"Hello,"},{"words":"my"},{"words":"friend."}],
        "sentenceWordsTimeData":[{"word":"hello","beginTime":0,"endTime":400},{"word":"my","beginTime":400,"endTime":700},
                                 {"word":"friend","beginTime":700,"endTime":1200}]})";
    QTest::newRow("inside a word") << timed << true << true << qint64(500'000) << 1;
    // Both ends of a word's span are included, so 400 ms belongs to "hello" and to "my". The first
    // in the list wins.
    QTest::newRow("shared edge boxes the earlier word") << timed << true << true << qint64(400'000) << 0;
    // 1'200'999 divided by 1000 is 1200 in integer arithmetic, still the inclusive end of
    // "friend". One microsecond more gives 1201 and the row below expects nothing.
    QTest::newRow("microseconds cut toward zero") << timed << true << true << qint64(1'200'999) << 2;
    QTest::newRow("after the last word") << timed << true << true << qint64(1'201'000) << -1;
    QTest::newRow("negative position") << timed << true << true << qint64(-1000) << -1;
    // Integer division cuts toward zero, so -999 becomes 0 and boxes the first word, while -1000
    // becomes -1 and lies before it.
    QTest::newRow("just below zero cuts to zero") << timed << true << true << qint64(-999) << 0;
    QTest::newRow("paused") << timed << true << false << qint64(500'000) << -1;
    QTest::newRow("not the selected sentence") << timed << false << true << qint64(500'000) << -1;
    // A span needs both ends. The first entry has no end and the second no beginning, so neither
    // covers 100 ms.
    QTest::newRow("timings without ends never box")
        << R"({"textList":[{"words":"a"},{"words":"b"}],"sentenceWordsTimeData":[{"word":"a","beginTime":0},{"word":"b","endTime":900}]})"
        << true << true << qint64(100'000) << -1;
    QTest::newRow("reversed timing skipped")
        << R"({"textList":[{"words":"a"},{"words":"b"}],"sentenceWordsTimeData":[{"word":"a","beginTime":500,"endTime":100},{"word":"b","beginTime":0,"endTime":900}]})"
        << true << true << qint64(200'000) << 1;
    // 15 ms lies in the second span, whose word "q" matches no chip. There are two timings and two
    // chips, so the timing's own place, 1, is taken as the chip's index. With one chip, as in the
    // next row, the places no longer correspond and nothing is boxed.
    QTest::newRow("unmatched word falls back to its position when counts agree")
        << R"({"textList":[{"words":"x"},{"words":"y"}],"sentenceWordsTimeData":[{"word":"p","beginTime":0,"endTime":10},{"word":"q","beginTime":11,"endTime":20}]})"
        << true << true << qint64(15'000) << 1;
    QTest::newRow("unmatched word with other counts boxes nothing")
        << R"({"textList":[{"words":"x"}],"sentenceWordsTimeData":[{"word":"p","beginTime":0,"endTime":10},{"word":"q","beginTime":11,"endTime":20}]})"
        << true << true << qint64(15'000) << -1;
    QTest::newRow("no timings") << R"({"textList":[{"words":"x"}]})" << true << true << qint64(0) << -1;
}

void TextbookReadingLogicTest::activeWord()
{
    QFETCH(QString, json);
    QFETCH(bool, selected);
    QFETCH(bool, playing);
    QFETCH(qint64, positionUs);
    QFETCH(int, expected);
    const auto s = sentence(json.toUtf8().constData());
    // The index counts the rendered chips passed as the last argument, not the timing entries. The
    // two can differ in number.
    QCOMPARE(activeWordIndex(s, selected, playing, std::chrono::microseconds(positionUs), renderedWords(s)), expected);
}

void TextbookReadingLogicTest::parseColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QColor>>("expected");
    const auto red = std::optional(QColor(255, 0, 0));
    QColor halfRed(255, 0, 0);
    // Qt derives the half alpha itself, so the expected value goes through its rounding instead of
    // a byte written by hand.
    halfRed.setAlphaF(0.5f);
    QTest::newRow("three digits with hash") << "#F00" << red;
    QTest::newRow("three digits without hash, lower") << "f00" << red;
    QTest::newRow("six digits") << "#ff0000" << red;
    // Eight digits are read as alpha, red, green, blue, the order QColor::fromRgba takes, not with
    // alpha last as in CSS.
    QTest::newRow("eight digits, alpha first") << "#80ff0000" << std::optional(QColor::fromRgba(0x80FF0000));
    QTest::newRow("0x with eight digits") << "0xFF00FF00" << std::optional(QColor(0, 255, 0));
    // After "0x" the digits are read as one number with alpha in the top byte. Six digits leave
    // that byte at 0, so the colour is fully transparent, whereas "#ff0000" above is opaque.
    QTest::newRow("0x with six digits is transparent") << "0xff0000" << std::optional(QColor::fromRgba(0x00FF0000));
    QTest::newRow("0x not a number") << "0xzz" << std::optional<QColor>();
    QTest::newRow("rgb with spaces") << " rgb(255, 0, 0) " << red;
    QTest::newRow("rgba per cent") << "rgba(255,0,0,50%)" << std::optional(halfRed);
    QTest::newRow("rgba fraction") << "rgba(255, 0, 0, 0.5)" << std::optional(halfRed);
    QTest::newRow("capitals") << "RGB(255,0,0)" << red;
    // Only the low 8 bits of a channel count: 256 becomes 0 and -1 becomes 255, which gives plain
    // green.
    QTest::newRow("channels wrap to 8 bits") << "rgb(256,-1,0)" << std::optional(QColor(0, 255, 0));
    // Alpha follows another rule than the channels: 7 is limited to full opacity instead of
    // wrapping, and text that is no number also counts as opaque.
    QTest::newRow("alpha clamped") << "rgba(255,0,0,7)" << red;
    QTest::newRow("unreadable alpha is opaque") << "rgba(255,0,0,abc)" << red;
    QTest::newRow("two numbers") << "rgb(255,0)" << std::optional<QColor>();
    QTest::newRow("four digits") << "#f00f" << std::optional<QColor>();
    QTest::newRow("colour word") << "red" << std::optional<QColor>();
    QTest::newRow("empty") << "  " << std::optional<QColor>();
}

void TextbookReadingLogicTest::parseColor()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QColor>, expected);
    // The namespace has to be spelled out because the test slot of the same name hides the free
    // function inside this class.
    const auto color = textbook::parseColor(text);
    // Presence is compared first, and a failed QCOMPARE leaves the function. Below, a value in one
    // optional therefore means a value in the other, and expected can be dereferenced.
    QCOMPARE(color.has_value(), expected.has_value());
    if (color)
        QCOMPARE(color->rgba(), expected->rgba());
}

void TextbookReadingLogicTest::legendKeepsFirstPlaceAndLastColour()
{
    const std::vector<TextbookSentence> sentences{
        sentence(R"({"grammarList":[{"tagName":"主语","backgroundColor":"#f00"},{"tagName":" ","backgroundColor":"#0f0"},
                                    {"tagName":"谓语","backgroundColor":"nope"}]})"),
        sentence(R"({"grammarList":[{"tagName":"谓语","backgroundColor":"#00f"},{"tagName":" 主语 ","backgroundColor":"#0f0"}]})"),
    };
    const auto legend = syntaxLegend(sentences);
    QCOMPARE(int(legend.size()), 2);
    // The tag is trimmed before it is looked up, so the second sentence's entry with spaces
    // updates the first one: it stays at place 0 but changes from red to green. The blank tag
    // gives no entry, and the unreadable colour never reaches the legend.
    QCOMPARE(legend[0], (LegendEntry{QStringLiteral("主语"), QColor(0, 255, 0)}));
    QCOMPARE(legend[1], (LegendEntry{QStringLiteral("谓语"), QColor(0, 0, 255)}));
    QVERIFY(syntaxLegend({}).empty());
}

void TextbookReadingLogicTest::completion_data()
{
    using Kind = CompletionStep::Kind;
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<QString>("pattern"); // x playable, - without audio
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    // From 0 the next index is silent, so 2 is chosen. The step kind travels as an int, which
    // saves declaring another meta type.
    QTest::newRow("single cycle: next skips silent") << PlayMode::SingleCycle << "x-x" << 0 << int(Kind::restart) << 2;
    // Nothing follows index 2, so the search starts again at the front, where 0 is silent and 1 is
    // taken.
    QTest::newRow("single cycle: wraps to first playable") << PlayMode::SingleCycle << "-xx" << 2 << int(Kind::restart) << 1;
    QTest::newRow("single cycle: one playable repeats") << PlayMode::SingleCycle << "-x-" << 1 << int(Kind::restart) << 1;
    QTest::newRow("single cycle: none stops") << PlayMode::SingleCycle << "---" << 1 << int(Kind::stop) << -1;
    QTest::newRow("sequence: next") << PlayMode::Sequence << "xx" << 0 << int(Kind::restart) << 1;
    // Silent sentences do not count as remaining: index 2 has no audio, so the unit is over after
    // 1. A hand-over names no sentence and carries -1.
    QTest::newRow("sequence: end hands over") << PlayMode::Sequence << "xx-" << 1 << int(Kind::handOver) << -1;
    // Random mode still plays a unit in order when a sentence ends, and leaves it only after the
    // last playable one.
    QTest::newRow("random: in order within unit") << PlayMode::Random << "x-x" << 0 << int(Kind::restart) << 2;
    QTest::newRow("random: end hands over") << PlayMode::Random << "xx" << 1 << int(Kind::handOver) << -1;
    QTest::newRow("sentence cycle: repeats") << PlayMode::SentenceCycle << "xxx" << 1 << int(Kind::restart) << 1;
    QTest::newRow("sentence cycle: last repeats") << PlayMode::SentenceCycle << "xx" << 1 << int(Kind::restart) << 1;
}

void TextbookReadingLogicTest::completion()
{
    QFETCH(PlayMode, mode);
    QFETCH(QString, pattern);
    QFETCH(int, selected);
    QFETCH(int, kind);
    QFETCH(int, index);
    const auto step = completionStep(mode, playable(pattern), selected);
    QCOMPARE(int(step.kind), kind);
    QCOMPARE(step.index, index);
}

void TextbookReadingLogicTest::randomNeverRepeatsWhileTwoArePlayable()
{
    // Every pick the source may make, over a unit of two playable and one silent sentence.
    for (int pick = 0; pick < 4; ++pick) {
        // The modulo keeps each simulated pick inside whatever bound is asked for. With 2
        // selected, index 0 is the only other playable sentence, so all four picks must lead to
        // it.
        const auto chosen = randomPlayableIndex(playable("x-x"), 2, [pick](int bound) { return pick % bound; });
        QCOMPARE(chosen, std::optional(0));
    }
    // The selected sentence may come back only when it is the sole playable one. With none
    // playable there is no choice at all.
    QCOMPARE(randomPlayableIndex(playable("-x-"), 1, [](int) { return 0; }), std::optional(1));
    QCOMPARE(randomPlayableIndex(playable("---"), 1, [](int) { return 0; }), std::optional<int>());
    // The last argument says whether the search may wrap. From index 2 it finds 0 with wrapping
    // and nothing without, and an empty unit must end the search even when wrapping is on.
    QCOMPARE(nextPlayableIndex(playable("x-x"), 2, true), std::optional(0));
    QCOMPARE(nextPlayableIndex(playable("x-x"), 2, false), std::optional<int>());
    QCOMPARE(nextPlayableIndex({}, 0, true), std::optional<int>());
}

void TextbookReadingLogicTest::followScroll_data()
{
    using Kind = FollowScroll::Kind;
    QTest::addColumn<int>("sentence");
    QTest::addColumn<bool>("laidOut");
    QTest::addColumn<double>("leading");
    QTest::addColumn<double>("trailing");
    QTest::addColumn<bool>("moreBelow");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("alignment");
    // Edges are fractions of the viewport height: 0 is its top and 1 its bottom. A row at 0.2 to
    // 0.3 is comfortably in view, so the list stays still.
    QTest::newRow("visible, upper part") << 3 << true << 0.2 << 0.3 << true << int(Kind::none) << 0.0;
    // Centring leaves equal space above and below: the row is 0.1 tall, so its top goes to (1 -
    // 0.1) / 2 = 0.45.
    QTest::newRow("low with more below: centred") << 3 << true << 0.7 << 0.8 << true << int(Kind::center) << 0.45;
    QTest::newRow("low at list end: stays") << 3 << true << 0.7 << 0.8 << false << int(Kind::none) << 0.0;
    // A row that only touches an edge counts as out of view: a trailing edge of exactly 0.0 here,
    // a leading edge of exactly 1.0 in the next row.
    QTest::newRow("above the viewport") << 3 << true << -0.3 << 0.0 << true << int(Kind::fifth) << 0.2;
    QTest::newRow("below the viewport") << 3 << true << 1.0 << 1.2 << true << int(Kind::fifth) << 0.2;
    QTest::newRow("not laid out") << 9 << false << 0.0 << 0.0 << true << int(Kind::fifth) << 0.2;
    QTest::newRow("first sentence goes to the top") << 0 << false << 0.0 << 0.0 << true << int(Kind::top) << 0.0;
    // A row 1.5 viewports tall would be centred at (1 - 1.5) / 2 = -0.25. The limit of 0 keeps its
    // beginning visible.
    QTest::newRow("tall low row clamps") << 3 << true << 0.5 << 2.0 << true << int(Kind::center) << 0.0;
}

void TextbookReadingLogicTest::followScroll()
{
    QFETCH(int, sentence);
    QFETCH(bool, laidOut);
    QFETCH(double, leading);
    QFETCH(double, trailing);
    QFETCH(bool, moreBelow);
    QFETCH(int, kind);
    QFETCH(double, alignment);
    // The list item is one past the sentence, as if a heading came first, so confusing the two
    // numbers shows up below. The first sentence must go to item 0, not to its own item 1, which
    // brings that heading into view.
    const auto decision = textbook::followScroll(sentence, sentence + 1,
                                                 laidOut ? std::optional(RowPosition{leading, trailing}) : std::nullopt,
                                                 moreBelow);
    QCOMPARE(int(decision.kind), kind);
    if (decision.kind == FollowScroll::Kind::top)
        QCOMPARE(decision.item, 0);
    else if (decision.kind != FollowScroll::Kind::none)
        QCOMPARE(decision.item, sentence + 1);
    // The alignment comes out of subtractions such as 0.8 - 0.7, and several rows expect 0.0,
    // where a relative comparison allows no error. A fixed tolerance covers both.
    QVERIFY(qAbs(decision.alignment - alignment) < 1e-9);
}

void TextbookReadingLogicTest::scrollExtentBelow_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<double>("lastTrailing");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("expected");
    QTest::newRow("nothing laid out") << QList<int>{} << 0.0 << 5 << false;
    QTest::newRow("last row fits") << QList<int>{3, 4} << 0.9 << 5 << false;
    QTest::newRow("last row cut") << QList<int>{3, 4} << 1.1 << 5 << true;
    // Row 1 of 5 is the last one laid out. Its edge at 0.9 is inside the viewport, but rows 2 to 4
    // are still to come, so the count decides and not the edge.
    QTest::newRow("rows beyond") << QList<int>{0, 1} << 0.9 << 5 << true;
}

void TextbookReadingLogicTest::scrollExtentBelow()
{
    QFETCH(QList<int>, indexes);
    QFETCH(double, lastTrailing);
    QFETCH(int, count);
    QFETCH(bool, expected);
    std::vector<LaidOutRow> rows;
    // Stacks the rows 0.1 apart and gives only the last one the edge under test: for {3, 4} and
    // 1.1, row 3 spans 0.0 to 0.1 and row 4 spans 0.1 to 1.1.
    for (int i = 0; i < indexes.size(); ++i)
        rows.push_back({indexes[i], 0.1 * i, i + 1 == indexes.size() ? lastTrailing : 0.1 * (i + 1)});
    QCOMPARE(hasScrollExtentBelow(rows, count), expected);
}

void TextbookReadingLogicTest::nearestRate_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("index");
    QTest::newRow("exact 1.0") << 1.0 << 2;
    // 0.65 is as far from index 0 as from 0.8 at index 1, and 0.9 lies midway between 0.8 and 1.0.
    // The slower rate wins both times. Speeds outside the range settle on the first or last index.
    QTest::newRow("tie 0.65 takes smaller") << 0.65 << 0;
    QTest::newRow("tie 0.9 takes smaller") << 0.9 << 1;
    QTest::newRow("below range") << 0.1 << 0;
    QTest::newRow("above range") << 3.0 << 4;
    QTest::newRow("1.3 nearer 1.2") << 1.3 << 3;
}

void TextbookReadingLogicTest::nearestRate()
{
    QFETCH(double, speed);
    QFETCH(int, index);
    QCOMPARE(nearestRateIndex(speed), index);
}

void TextbookReadingLogicTest::stripAndTrackHits_data()
{
    QTest::addColumn<bool>("track");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("index"); // -1: nothing
    QTest::newRow("strip left edge") << false << 0.0 << 400.0 << 0;
    // Four cells share the width, 100 each here. 400 / 100 would be cell 4, so the right edge and
    // anything past it are limited to 3.
    QTest::newRow("strip right edge") << false << 400.0 << 400.0 << 3;
    QTest::newRow("strip beyond right") << false << 999.0 << 400.0 << 3;
    QTest::newRow("strip second cell") << false << 150.0 << 400.0 << 1;
    QTest::newRow("strip no width") << false << 10.0 << 0.0 << -1;
    // Track of 424 with inset 12: ticks at 12, 112, 212, 312, 412.
    QTest::newRow("track halfway 0.8/1.0 rounds up") << true << 162.0 << 424.0 << 2;
    QTest::newRow("track just before halfway") << true << 161.0 << 424.0 << 1;
    QTest::newRow("track left of first tick") << true << 2.0 << 424.0 << 0;
    QTest::newRow("track right end") << true << 424.0 << 424.0 << 4;
    QTest::newRow("track no width") << true << 5.0 << 0.0 << -1;
}

void TextbookReadingLogicTest::stripAndTrackHits()
{
    QFETCH(bool, track);
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(int, index);
    // Both functions return an optional, empty when there is no width to divide. The value -1
    // exists only in the table.
    const auto hit = track ? speedTrackIndex(x, width, 12) : playModeStripIndex(x, width);
    QCOMPARE(hit.value_or(-1), index);
    QCOMPARE(rateLabel(1.0), QStringLiteral("1x"));
    QCOMPARE(rateLabel(1.2), QStringLiteral("1.2x"));
}

void TextbookReadingLogicTest::scoreBands_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("band");
    QTest::newRow("85") << "85" << 2;
    QTest::newRow("80") << "80" << 2;
    QTest::newRow("79") << "79" << 1;
    QTest::newRow("40") << "40" << 1;
    QTest::newRow("39") << "39" << 0;
    // The score has to parse as a whole number. "85.5" does not, so it lands in the lowest band
    // although it is above 80.
    QTest::newRow("not whole") << "85.5" << 0;
    QTest::newRow("text") << "abc" << 0;
}

void TextbookReadingLogicTest::scoreBands()
{
    QFETCH(QString, score);
    QFETCH(int, band);
    QCOMPARE(scoreBand(score), band);
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code must be included
// after it, or the test does not link.
QTEST_MAIN(TextbookReadingLogicTest)
#include "tst_textbook_reading_logic.moc"
