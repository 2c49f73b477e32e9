/*
 * Answers a follow-along list's questions from plain numbers and holds no state: a position
 * becomes a sentence index, the index and the rows on screen decide whether to scroll, and the
 * cover type and current flag become colours. Both languages' looks go through one helper, so they
 * differ only in their cover test and uncovered colour.
 */
#include "LyricFollow.h"

#include <algorithm>

namespace media::lyric {

namespace {

// Sentences this close to either end of the chapter stay where they are while on screen.
constexpr int kEdgeSentences = 4;
constexpr double kAudioAlignment = 0.2;
constexpr double kVideoAlignment = 0.4;

const QColor kCurrentBlue(0x1B, 0x88, 0xEE);
const QColor kEnglishText(0x1D, 0x1D, 0x1F);
const QColor kChineseText(0x77, 0x77, 0x77);
const QColor kCoverGrey(0xEC, 0xEC, 0xEC);
constexpr double kCurrentCoverOpacity = 0.6;

bool nearEdge(int index, int count)
{
    // With 20 sentences this holds for 0 to 3 and 17 to 19; with 7 or fewer it holds for all of
    // them.
    return index < kEdgeSentences || index > count - kEdgeSentences;
}

TextLook look(bool covered, bool isCurrent, const QColor &uncoveredColor)
{
    if (!covered)
        return {isCurrent ? kCurrentBlue : uncoveredColor, std::nullopt};
    QColor bar = kCurrentBlue;
    bar.setAlphaF(kCurrentCoverOpacity);
    return {Qt::transparent, isCurrent ? bar : kCoverGrey};
}

} // namespace

int sentenceIndexAt(const QList<qint64> &starts, qint64 positionMs)
{
    if (starts.isEmpty())
        return -1;
    for (int i = 0; i < starts.size(); ++i) {
        const bool isLast = i == starts.size() - 1;
        if (starts[i] <= positionMs && (isLast || starts[i + 1] > positionMs))
            return i;
    }
    return 0;
}

bool shouldScroll(int index, int count, const QList<int> &visibleItems)
{
    if (visibleItems.size() >= 2) {
        const auto [lowest, highest] = std::minmax_element(visibleItems.begin(), visibleItems.end());
        // One row of slack on either side: with 5 to 9 on screen, 4 to 10 count as in view and
        // only the edge rule can keep the list still. Anything farther away scrolls, even near an
        // edge.
        if (index >= *lowest - 1 && index <= *highest + 1)
            return !nearEdge(index, count);
        return true;
    }
    if (visibleItems.size() == 1 && visibleItems.first() == index)
        return !nearEdge(index, count);
    return true;
}

double scrollAlignment(int mediaType)
{
    return mediaType == kVideoMediaType ? kVideoAlignment : kAudioAlignment;
}

TextLook englishLook(int coverType, bool isCurrent)
{
    return look(coverType == kCoverEnglish || coverType == kCoverBoth, isCurrent, kEnglishText);
}

TextLook chineseLook(int coverType, bool isCurrent)
{
    return look(coverType == kCoverChinese || coverType == kCoverBoth, isCurrent, kChineseText);
}

double englishFontSize(int fontLevel)
{
    return 4.0 * fontLevel + 16;
}

double chineseFontSize(int fontLevel)
{
    return 4.0 * fontLevel + 14;
}

} // namespace media::lyric
