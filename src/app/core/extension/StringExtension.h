#pragma once

// Helpers on texts: colours from hex, character tests, Base64, lyric time stamps, cleaning a
// typed answer for comparison, splitting a sentence into tokens and measuring a line.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace core {

// A text that does not have the shape a reader expects.
class FormatException : public std::invalid_argument {
public:
    explicit FormatException(const QString &message) : std::invalid_argument(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

class StringExtension {
public:
    // "#RRGGBB" or "#AARRGGBB" ("#" anywhere is ignored); other lengths give transparent and
    // digits that are not hexadecimal give transparent black.
    static QColor toColor(const QString &text);
    static bool isChinese(const QString &text);
    static bool isWord(const QString &text);
    static QString base64(const QString &text);
    // "MM:SS.mmm" to a duration; throws FormatException when malformed.
    static std::chrono::milliseconds parseMmSsMs(const QString &text);
    // Typed answers compare equal regardless of spaces, letter case and punctuation width.
    static QString cleanInput(const QString &text);
    // Emoji, runs of Latin letters, single white-space characters and single other
    // characters; joining the tokens gives the text back.
    static QStringList sentenceToWords(const QString &text);
    static double measureTextWidth(const QString &text, const QFont &font);
};

} // namespace core
