// The small text, time, colour and random helpers, one table per rule.

#include "common/style/AppTextStyles.h"
#include "core/extension/ArrayExtension.h"
#include "core/extension/StringExtension.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/RandomUtils.h"
#include "core/utils/TextUtils.h"
#include "core/utils/TimeUtils.h"

#include <QSet>
#include <QTest>

using namespace core;
using namespace std::chrono_literals;

// Qt Test pairs each slot with the slot of the same name plus "_data": the data slot fills a
// table, then the test slot runs once for each row and reads it with QFETCH. The last four slots
// have no table and run once. They share one process, so a setting left on a singleton by one slot
// would reach the next.
class UtilitiesTest : public QObject {
    Q_OBJECT
private slots:
    void parseDate_data();
    void parseDate();
    void parseMmSsMs_data();
    void parseMmSsMs();
    void malformedMmSsMsRaises_data();
    void malformedMmSsMsRaises();
    void formatDuration_data();
    void formatDuration();
    void toColor_data();
    void toColor();
    void hexToColorWithFallback_data();
    void hexToColorWithFallback();
    void cleanInput_data();
    void cleanInput();
    void characterTests_data();
    void characterTests();
    void sentenceToWordsKeepsEveryCharacter_data();
    void sentenceToWordsKeepsEveryCharacter();
    void serverTimestampDigits_data();
    void serverTimestampDigits();
    void datesAndWeekdays();
    void listHelpersOnEmptyLists();
    void randomValuesStayInRangeAndKeysDoNotRepeat();
    void wordDetailWidthOfEmptyTextsIsZero();
};

void UtilitiesTest::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    // Midnight local time, the result expected wherever the text has no time of day or loses it.
    const QDateTime may6(QDate(2024, 5, 6), QTime(0, 0));
    QTest::newRow("chinese date") << QStringLiteral("2024年5月6日") << may6;
    QTest::newRow("iso date with spaces around") << QStringLiteral("  2024-05-06  ") << may6;
    QTest::newRow("iso date and time") << QStringLiteral("2024-05-06 08:30:00") << QDateTime(QDate(2024, 5, 6), QTime(8, 30));
    // Only the ISO form with dashes and two-digit fields is shown to keep its time; the slash and
    // Chinese forms below give midnight even though a time follows.
    QTest::newRow("slash date with time loses the time") << QStringLiteral("2024/05/06 08:30:00") << may6;
    QTest::newRow("chinese date with time loses the time") << QStringLiteral("2024年5月6日 08:30") << may6;
    QTest::newRow("single-digit month by lenient dash") << QStringLiteral("2024-5-6") << may6;
    QTest::newRow("dotted") << QStringLiteral("2024.05.06") << may6;
    // Month 13 is not refused: 12 months carry into the year, so 2024/13/01 becomes 1 January
    // 2025.
    QTest::newRow("month 13 rolls over") << QStringLiteral("2024/13/01") << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    // The numbers are read as year 5, month 6, day 2024. Starting from 1 January of year 5, five
    // months lead to 1 June, and 2023 further days stand for day 2024 of that month.
    QTest::newRow("three slash numbers: year first") << QStringLiteral("05/06/2024")
                                                     << QDateTime(QDate(5, 1, 1), QTime(0, 0)).addMonths(5).addDays(2023);
    // An invalid QDateTime in the expected column marks text that must give no date.
    QTest::newRow("word") << QStringLiteral("hello") << QDateTime();
    QTest::newRow("empty") << QString() << QDateTime();
}

void UtilitiesTest::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto parsed = TimeUtils().parseDate(text);
    // For those rows the optional must be empty, and the early return keeps the code below from
    // dereferencing it.
    if (!expected.isValid()) {
        QVERIFY(!parsed);
        return;
    }
    QVERIFY(parsed);
    QCOMPARE(*parsed, expected);
}

void UtilitiesTest::parseMmSsMs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("millis");
    // The single digit counts as tenths: 1 min 2 s is 62000 ms, and .5 adds 500, not 5.
    QTest::newRow("one fraction digit") << QStringLiteral("01:02.5") << qint64(62500);
    // Digits after the third are cut off: .12345 adds 123 ms to 62000.
    QTest::newRow("extra fraction digits ignored") << QStringLiteral("01:02.12345") << qint64(62123);
    QTest::newRow("no fraction") << QStringLiteral("01:02") << qint64(62000);
}

void UtilitiesTest::parseMmSsMs()
{
    QFETCH(QString, text);
    QFETCH(qint64, millis);
    QCOMPARE(StringExtension::parseMmSsMs(text).count(), millis);
}

void UtilitiesTest::malformedMmSsMsRaises_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The first two rows break the shape, with one colon too many or none at all, and share one
    // message. The third has the right shape and fails later, when "aa" is converted to a number,
    // so its message names the offending piece.
    QTest::newRow("three pieces") << QStringLiteral("1:02:03") << QStringLiteral("格式错误，应为 MM:SS.mmm");
    QTest::newRow("no colon") << QStringLiteral("62.5") << QStringLiteral("格式错误，应为 MM:SS.mmm");
    QTest::newRow("letters") << QStringLiteral("aa:02") << QStringLiteral("Invalid integer: aa");
}

void UtilitiesTest::malformedMmSsMsRaises()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        StringExtension::parseMmSsMs(text);
        // Reached when the parser accepts the text. Without it such a row would pass unnoticed,
        // because the only comparison sits in the catch block.
        QFAIL("no error raised");
    } catch (const FormatException &error) {
        QCOMPARE(error.message(), message);
    }
}

void UtilitiesTest::formatDuration_data()
{
    QTest::addColumn<qint64>("millis");
    QTest::addColumn<QString>("text");
    // 3723 s are 62 min 3 s. The minutes wrap at 60, so 62 shows as 02 and the hour is lost.
    QTest::newRow("hours dropped") << qint64(3723000) << QStringLiteral("02:03");
    // Fractions of a second are cut, not rounded; rounding would give 01:00.
    QTest::newRow("59.9 s") << qint64(59900) << QStringLiteral("00:59");
    QTest::newRow("1 h 2 min 5 s") << qint64(3725000) << QStringLiteral("02:05");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00");
}

void UtilitiesTest::formatDuration()
{
    QFETCH(qint64, millis);
    QFETCH(QString, text);
    QCOMPARE(TextUtils::formatDuration(std::chrono::milliseconds(millis)), text);
}

void UtilitiesTest::toColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("argb");
    // Six digits carry no alpha, so the colour is made opaque with FF in front.
    QTest::newRow("opaque red") << QStringLiteral("#FF0000") << QRgb(0xFFFF0000);
    // Eight digits are read as alpha, red, green, blue, and here the leading # may be absent.
    QTest::newRow("alpha first") << QStringLiteral("80FF0000") << QRgb(0x80FF0000);
    // The three-digit form is not widened to six digits as CSS would do; it ends as transparent
    // black, like text that is not hexadecimal.
    QTest::newRow("short form is transparent") << QStringLiteral("#FFF") << QRgb(0x00000000);
    QTest::newRow("bad digits give transparent black") << QStringLiteral("#GGGGGG") << QRgb(0x00000000);
}

void UtilitiesTest::toColor()
{
    QFETCH(QString, text);
    QFETCH(QRgb, argb);
    // rgba() includes the alpha channel, so opaque black and transparent black count as different
    // results.
    QCOMPARE(StringExtension::toColor(text).rgba(), argb);
}

void UtilitiesTest::hexToColorWithFallback_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("argb");
    QTest::newRow("rgb is opaque") << QStringLiteral("#1B88EE") << QRgb(0xFF1B88EE);
    QTest::newRow("argb keeps alpha") << QStringLiteral("#801B88EE") << QRgb(0x801B88EE);
    // This helper needs the #, unlike toColor, which reads "80FF0000" without it.
    QTest::newRow("without # is not a number") << QStringLiteral("1B88EE") << QRgb(0);
    QTest::newRow("empty") << QString() << QRgb(0);
}

void UtilitiesTest::hexToColorWithFallback()
{
    QFETCH(QString, text);
    QFETCH(QRgb, argb);
    QCOMPARE(CommonUtils::hexToColorWithFallback(text).rgba(), argb);
    // A missing value has no row of its own in the table; it is checked again beside each row and
    // must give the same transparent black as an empty text.
    QCOMPARE(CommonUtils::hexToColorWithFallback(std::nullopt).rgba(), QRgb(0));
}

void UtilitiesTest::cleanInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // Three changes meet in this row: full-width punctuation becomes ASCII, the ordinary space is
    // removed and letters become lower case.
    QTest::newRow("full-width punctuation and spaces") << QStringLiteral("Hello， World！") << QStringLiteral("hello,world!");
    QTest::newRow("single em dash stays") << QStringLiteral("A—B") << QStringLiteral("a—b");
    // Two em dashes in a row turn into one hyphen, while the single dash in the row above is left
    // alone.
    QTest::newRow("double em dash") << QStringLiteral("A——B") << QStringLiteral("a-b");
    QTest::newRow("quotes and brackets") << QStringLiteral("（It’s）") << QStringLiteral("(it's)");
    // U+3000 is not covered by the removal of spaces, so it must come through unchanged.
    QTest::newRow("full-width space stays") << QStringLiteral("a\u3000b") << QStringLiteral("a\u3000b");
}

void UtilitiesTest::cleanInput()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(StringExtension::cleanInput(text), cleaned);
}

void UtilitiesTest::characterTests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<bool>("word");
    // A check that merely looks for a wrong character would accept the empty text, so both answers
    // are pinned to false here.
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("chinese") << QStringLiteral("中文") << true << false;
    // Both tests judge the whole text: the letters spoil "chinese" and the Chinese characters
    // spoil "word".
    QTest::newRow("mixed") << QStringLiteral("中文abc") << false << false;
    QTest::newRow("word") << QStringLiteral("Apple") << false << true;
    QTest::newRow("apostrophe") << QStringLiteral("don't") << false << false;
    QTest::newRow("digits") << QStringLiteral("2024") << false << false;
}

void UtilitiesTest::characterTests()
{
    QFETCH(QString, text);
    QFETCH(bool, chinese);
    QFETCH(bool, word);
    QCOMPARE(StringExtension::isChinese(text), chinese);
    QCOMPARE(StringExtension::isWord(text), word);
}

void UtilitiesTest::sentenceToWordsKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("punctuation") << QStringLiteral("Hi, you!") << QStringList{"Hi", ",", " ", "you", "!"};
    // A run of Latin letters forms one token, and an apostrophe ends the run, so "don't" gives
    // three tokens.
    QTest::newRow("apostrophe") << QStringLiteral("don't") << QStringList{"don", "'", "t"};
    QTest::newRow("digits") << QStringLiteral("2024") << QStringList{"2", "0", "2", "4"};
    // The emoji takes two UTF-16 units. Splitting by QChar would cut it into two broken halves, so
    // it must come back as one token.
    QTest::newRow("chinese and emoji") << QStringLiteral("好😀ok") << QStringList{"好", "😀", "ok"};
}

void UtilitiesTest::sentenceToWordsKeepsEveryCharacter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(StringExtension::sentenceToWords(text), tokens);
    // Joining the tokens must rebuild the text exactly, so spaces and punctuation have to be
    // tokens themselves and may not be dropped.
    QCOMPARE(StringExtension::sentenceToWords(text).join(QString()), text);
}

void UtilitiesTest::serverTimestampDigits_data()
{
    QTest::addColumn<qint64>("timestamp");
    QTest::addColumn<qint64>("msecs");
    // The number of digits decides the unit: ten digits are multiplied by 1000, thirteen are taken
    // as they are.
    QTest::newRow("10 digits are seconds") << qint64(1700000000) << qint64(1700000000000);
    QTest::newRow("13 digits are milliseconds") << qint64(1700000000123) << qint64(1700000000123);
    QTest::newRow("other lengths are unreadable") << qint64(17000000) << qint64(-1);
}

void UtilitiesTest::serverTimestampDigits()
{
    QFETCH(qint64, timestamp);
    QFETCH(qint64, msecs);
    const auto dateTime = dateTimeFromServerTimestamp(timestamp);
    // The value -1 stands for an empty optional. Comparing milliseconds since the epoch keeps the
    // local time zone out of the result.
    QCOMPARE(dateTime ? dateTime->toMSecsSinceEpoch() : qint64(-1), msecs);
}

void UtilitiesTest::datesAndWeekdays()
{
    const QDateTime march5(QDate(2025, 3, 5), QTime(10, 0));
    QCOMPARE(CommonUtils::getDateFormat(march5), QStringLiteral("250305"));
    QCOMPARE(TimeUtils().formatDate(march5), QStringLiteral("2025-03-05"));
    // 9 March 2025 is a Sunday. Qt's weekday number for it is 7, the end of the range, which makes
    // it the case most easily missed by a lookup. The null QTime becomes midnight.
    QCOMPARE(TimeUtils().getWeekdayChinese(QDateTime(QDate(2025, 3, 9), QTime())), QStringLiteral("日"));
    QCOMPARE(TimeUtils().getWeekdayChinese(march5), QStringLiteral("三"));
}

void UtilitiesTest::listHelpersOnEmptyLists()
{
    const QList<int> empty;
    // The predicate accepts everything, so an empty result can come only from the list having no
    // elements.
    QVERIFY(!ArrayExtension::pick(empty, [](int) { return true; }));
    QVERIFY(ArrayExtension::transfer(empty, [](int v, qsizetype i) { return v + i; }).isEmpty());
    const QList<int> numbers{5, 6, 7};
    QCOMPARE(ArrayExtension::filter(numbers, [](int v) { return v % 2; }), QList<int>({5, 7}));
    // The first match wins: both 6 and 7 pass, and 6 comes earlier.
    QCOMPARE(*ArrayExtension::pick(numbers, [](int v) { return v > 5; }), 6);
    // The callback gets the value and its zero-based index: 5*0, 6*1 and 7*2 give 0, 6 and 14. The
    // result may have another element type than the input.
    QCOMPARE(ArrayExtension::transfer(numbers, [](int v, qsizetype i) { return QString::number(v * i); }),
             QStringList({"0", "6", "14"}));
}

void UtilitiesTest::randomValuesStayInRangeAndKeysDoNotRepeat()
{
    // Eight characters out of 62 allow about 2.2e14 keys. With even draws, 2000 keys would contain
    // a repeat about once in a hundred million runs, so the size check below is not a source of
    // chance failures.
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9]{8}$"));
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString key = RandomUtils::instance().randomStr();
        QVERIFY(alphabet.match(key).hasMatch());
        seen.insert(key);
        const int value = RandomUtils::instance().randomInt();
        QVERIFY(value >= 0 && value < 100);
    }
    QCOMPARE(seen.size(), 2000);

    // A generator of one's own: from the system each time, from the fixed seed while one is set.
    auto draws = []() {
        // Each call asks for a new generator and draws eight values from it, so two calls compare
        // two generators from their start, not two stretches of one sequence.
        QRandomGenerator generator = RandomUtils::instance().generator();
        QList<quint32> values;
        for (int i = 0; i < 8; ++i)
            values << generator.generate();
        return values;
    };
    // With 256 bits in each list, two unseeded lists agree by chance practically never.
    QVERIFY(draws() != draws());
    RandomUtils::instance().setFixedSeed(7);
    const QList<quint32> seeded = draws();
    RandomUtils::instance().randomInt(); // other draws in between change nothing
    QCOMPARE(draws(), seeded);
    // The instance outlives this slot, so the seed has to be cleared; the last check shows that
    // draws are free again.
    RandomUtils::instance().setFixedSeed(std::nullopt);
    QVERIFY(draws() != seeded);
}

void UtilitiesTest::wordDetailWidthOfEmptyTextsIsZero()
{
    QCOMPARE(TextUtils::calcWordsDetailMaxWidth(QString(), QString()), 0.0);
    // The width depends on the fonts of the machine, so only its sign is checked.
    QVERIFY(TextUtils::calcWordsDetailMaxWidth(QStringLiteral("ph"), QStringLiteral("/f/")) > 0);
    QFont chinese;
    chinese.setFamily(QStringLiteral("Noto Sans CJK SC"));
    const QFont english = AppTextStyles::english(chinese);
    // Qt tries the families in order: Inter comes first, and the family of the given font follows
    // for characters that Inter lacks.
    QCOMPARE(english.families(), QStringList({"Inter", "Noto Sans CJK SC"}));
}

// The font and text width checks need a GUI application object, which QTEST_GUILESS_MAIN would not
// create.
QTEST_MAIN(UtilitiesTest)
#include "tst_utilities.moc"
