#pragma once

// The decisions of the sentence list that follows the chapter player: which sentence is
// current at a position, whether the list scrolls to it, and how a sentence's texts look.
// Plain functions, so their tables are tested without a screen.

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace media::lyric {

// Cover types of the sentence list.
enum CoverType { kCoverNothing = 0, kCoverChinese = 1, kCoverEnglish = 2, kCoverBoth = 3 };
constexpr int kVideoMediaType = 2;

// The first sentence that starts at or before the position and is the last one or whose next
// sentence starts after it; the first sentence when none does. -1 for an empty list.
int sentenceIndexAt(const QList<qint64> &starts, qint64 positionMs);

// Whether the list scrolls to the new current sentence `index` of `count`, given the items
// now on screen (in any order).
bool shouldScroll(int index, int count, const QList<int> &visibleItems);

// Where the scrolled-to item's top sits, as a fraction of the list's height.
double scrollAlignment(int mediaType);

struct TextLook {
    QColor color;                     // the text colour (transparent when covered)
    std::optional<QColor> background; // the bar that stands in for a covered text
};
TextLook englishLook(int coverType, bool isCurrent);
TextLook chineseLook(int coverType, bool isCurrent);

// Design font sizes for the reader's font level (0, 1 or 2).
double englishFontSize(int fontLevel);
double chineseFontSize(int fontLevel);

} // namespace media::lyric
