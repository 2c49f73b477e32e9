#pragma once

// The minutes-and-seconds clock text and text widths for the word-detail layout.

#include <QFont>
#include <QString>

#include <chrono>

namespace core {

class TextUtils {
public:
    // "mm:ss": minutes within the hour and seconds within the minute; hours are dropped.
    static QString formatDuration(std::chrono::milliseconds duration);
    static double calculateTextWidth(const QString &text, const QFont &font);
    // The wider of the word (bold, dr 36/20) and its phonetic text (dr 30/16), both English.
    static double calcWordsDetailMaxWidth(const QString &word, const QString &phonetic);
    static double calcWordsDetailReadMaxWidth(const QString &word, const QString &phonetic);
};

} // namespace core
