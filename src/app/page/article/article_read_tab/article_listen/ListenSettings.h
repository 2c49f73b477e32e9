#pragma once

// The listen tab's stored settings, "article_read_setting": the shutdown timer in hours and the
// listening text's size, weight and voice, written whole by the settings sheet after every
// choice. An older form stored the shutdown hours alone, as a plain number.

#include "page/read/book/enums/ReadingEnums.h"

#include <QString>

#include <array>
#include <optional>

namespace media {
class TimerSource;
}

namespace article {

class ListenTabHandler;

// Where the listen and accumulation tabs take their delays from (the countdown ticks, the
// seek guard, the scroll pause, upload retries, the sheet's resize wait): Qt's timers, or the
// one a test installs (nullptr restores Qt's).
media::TimerSource &listenTimers();
void setListenTimerSource(media::TimerSource *source);

inline const QString kArticleReadSettingKey = QStringLiteral("article_read_setting");

// The shutdown choices of the sheet, in order; 0 is "无".
inline constexpr std::array<double, 5> kShutdownChoices{2.0, 1.5, 1.0, 0.5, 0.0};

// What the sheet holds and writes. A value that matches no choice is kept as it is, so it is
// written back unchanged with the next choice.
struct ArticleSettingValues {
    double shutdown = 0.0;
    int fontSize = 0;
    int fontWeight = 500;
    int pronunciation = 1;

    // The stored text applied over the start values: a JSON object gives each of its keys
    // that holds a number (whole numbers for the last three), a plain number the shutdown
    // alone; anything else changes nothing.
    static ArticleSettingValues fromStoredText(const QString &text);
    // {"shutdown", "fontSize", "fontWeight", "pronunciation"} in that order.
    QString toJsonText() const;

    // The selected button of each group: the matching choice, else the first (the shutdown
    // group: "无").
    int shutdownIndex() const;
    int fontSizeIndex() const;
    int fontWeightIndex() const;
    int pronunciationIndex() const;
};

// Puts the stored size, weight and voice into the handler, each only where the stored number
// matches a choice (a missing or non-numeric voice counts as 1). Unreadable text changes
// nothing.
void applyListenSettings(const QString &text, ListenTabHandler &handler);

// The shutdown hours of the stored text: none for empty text or an object without a numeric
// "shutdown"; other text is read as a decimal number (none when it is not one).
std::optional<double> readShutdownHours(const QString &text);

// The countdown's length for `hours`: whole seconds, in milliseconds.
qint64 shutdownDurationMs(double hours);

} // namespace article
