#pragma once

// Short date keys and colours from server texts.

#include <QColor>
#include <QDateTime>

#include <optional>

namespace core {

class CommonUtils {
public:
    static QString getTodayFormatedDate();
    static QString getDateFormat(const QDateTime &dateTime);
    // "#RRGGBB" is opaque, "#AARRGGBB" keeps its alpha; nothing, the empty text and text that
    // is not a number give transparent.
    static QColor hexToColorWithFallback(const std::optional<QString> &text);
};

} // namespace core
