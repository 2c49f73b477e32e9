/*
 * Reads colours and time stamps from text, tests and normalises words, and splits sentences into
 * tokens. Bad input is handled in two ways: colour parsing answers with a transparent colour,
 * while time stamp parsing throws `FormatException`, so its callers must be ready to catch. The
 * patterns are function-local statics, compiled on first use and then shared by later calls.
 */
#include "core/extension/StringExtension.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace core {

namespace {

constexpr int kRgbDigits = 6;
constexpr int kArgbDigits = 8;
const QString kMmSsMsError = QStringLiteral("格式错误，应为 MM:SS.mmm");

// Turns Qt's success flag into an exception, so an empty or non-numeric piece cannot pass as 0.
int readInteger(const QString &piece)
{
    bool ok = false;
    const int value = piece.toInt(&ok);
    if (!ok)
        throw FormatException(QStringLiteral("Invalid integer: ") + piece);
    return value;
}

const QRegularExpression &tokenPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("([\\p{Emoji_Presentation}\\p{Extended_Pictographic}])|([A-Za-z]+)|(\\s)|([^\\sA-Za-z])"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Older PCRE2 builds lack the emoji properties; "other symbol" is the nearest class.
    static const QRegularExpression fallback(QStringLiteral("(\\p{So})|([A-Za-z]+)|(\\s)|([^\\sA-Za-z])"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    // A pattern with a property name the library does not know fails to compile and is invalid, so
    // validity decides between the two. Both keep the same four groups.
    return pattern.isValid() ? pattern : fallback;
}

} // namespace

QColor StringExtension::toColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() != kRgbDigits && digits.size() != kArgbDigits)
        return QColor(Qt::transparent);
    // Six digits carry no alpha, so an opaque one goes in front: "#336699" becomes "ff336699",
    // matching the alpha-first order that `fromRgba` takes.
    if (digits.size() == kRgbDigits)
        digits.prepend(QStringLiteral("ff"));
    bool ok = false;
    const uint argb = digits.toUInt(&ok, 16);
    return QColor::fromRgba(ok ? argb : 0u);
}

// Every character must lie in the range U+4E00 to U+9FFF; the empty text fails, since the pattern
// needs at least one.
bool StringExtension::isChinese(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[\\x{4E00}-\\x{9FFF}]+$"));
    return pattern.match(text).hasMatch();
}

bool StringExtension::isWord(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]+$"));
    return pattern.match(text).hasMatch();
}

QString StringExtension::base64(const QString &text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// "01:02.5" splits into 1 minute, 2 seconds and the fraction "5", giving 60000 + 2000 + 500 =
// 62500 ms.
std::chrono::milliseconds StringExtension::parseMmSsMs(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        throw FormatException(kMmSsMsError);
    const int minutes = readInteger(parts[0]);
    const QStringList secondParts = parts[1].split(QLatin1Char('.'));
    const int seconds = readInteger(secondParts[0]);
    // The fraction is optional. It is padded on the right and cut to three digits because it is a
    // decimal fraction, not a count: "5" means 500 ms, "05" means 50 ms and "1234" is cut to 123
    // ms.
    int millis = 0;
    if (secondParts.size() > 1)
        millis = readInteger(secondParts[1].leftJustified(3, QLatin1Char('0')).left(3));
    using namespace std::chrono;
    return minutes * 60'000ms + seconds * 1000ms + milliseconds(millis);
}

QString StringExtension::cleanInput(const QString &text)
{
    // Applied one after another, in this order.
    static const std::pair<QString, QString> kReplacements[] = {
        {QStringLiteral("，"), QStringLiteral(",")}, {QStringLiteral("。"), QStringLiteral(".")},
        {QStringLiteral("？"), QStringLiteral("?")}, {QStringLiteral("！"), QStringLiteral("!")},
        {QStringLiteral("‘"), QStringLiteral("'")},  {QStringLiteral("’"), QStringLiteral("'")},
        {QStringLiteral("——"), QStringLiteral("-")}, {QStringLiteral("～"), QStringLiteral("~")},
        {QStringLiteral("ⅰ"), QStringLiteral("i")},  {QStringLiteral(" "), QString()},
        {QStringLiteral("（"), QStringLiteral("(")}, {QStringLiteral("）"), QStringLiteral(")")},
    };
    QString cleaned = text;
    for (const auto &[from, to] : kReplacements)
        cleaned.replace(from, to);
    return cleaned.toLower();
}

// Takes each whole match, whichever group produced it: "Hi, 你好" gives "Hi", ",", " ", "你" and "好".
// Digits are not grouped, so "12" gives two tokens.
QStringList StringExtension::sentenceToWords(const QString &text)
{
    QStringList tokens;
    auto matches = tokenPattern().globalMatch(text);
    while (matches.hasNext())
        tokens.append(matches.next().captured(0));
    return tokens;
}

double StringExtension::measureTextWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace core
