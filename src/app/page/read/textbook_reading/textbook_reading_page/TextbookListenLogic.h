#pragma once

// The decisions of the textbook listen tab, apart from its widgets: which sentence plays
// after one ends, where the list scrolls to follow the playing sentence, and the hit tables
// of the play-mode and speed sheets.

#include "common/audio/PlayModes.h"

#include <functional>
#include <optional>
#include <vector>

namespace textbook {

// The next playable sentence after `selected`; with `wrap` the search goes on from the first
// sentence and ends with `selected` itself.
std::optional<int> nextPlayableIndex(const std::vector<bool> &playable, int selected, bool wrap);

// A uniformly picked playable sentence, never `selected` while two or more are playable.
// `pick(bound)` gives an index below bound.
std::optional<int> randomPlayableIndex(const std::vector<bool> &playable, int selected,
                                       const std::function<int(int)> &pick);

// What the end of a sentence leads to before any hand-over.
struct CompletionStep {
    enum class Kind { restart, stop, handOver };
    Kind kind = Kind::stop;
    int index = -1; // the sentence to restart
    bool operator==(const CompletionStep &) const = default;
};
CompletionStep completionStep(media::PlayMode mode, const std::vector<bool> &playable, int selected);

// Where the follow scroll takes the list for a sentence row.
struct FollowScroll {
    enum class Kind { none, top, center, fifth };
    Kind kind = Kind::none;
    int item = -1;
    double alignment = 0;
    bool operator==(const FollowScroll &) const = default;
};
struct RowPosition {
    double leading = 0;
    double trailing = 0;
};
// `row`: the sentence row's edges when laid out; `moreBelow`: whether the list goes on below.
FollowScroll followScroll(int sentenceIndex, int item, const std::optional<RowPosition> &row, bool moreBelow);

// Whether the list has rows (or row parts) below the viewport, from the laid-out rows
// (index, leading, trailing) and the row count.
struct LaidOutRow {
    int index = -1;
    double leading = 0;
    double trailing = 0;
};
bool hasScrollExtentBelow(const std::vector<LaidOutRow> &laidOut, int itemCount);

// The speed sheet's rates and the play-mode strip's and speed track's hit rules.
inline constexpr double kSpeedRates[] = {0.5, 0.8, 1.0, 1.2, 1.5};
inline constexpr int kSpeedRateCount = 5;
inline constexpr double kSpeedTrackInset = 12; // design units
int nearestRateIndex(double speed);
std::optional<int> playModeStripIndex(double x, double width);
std::optional<int> speedTrackIndex(double x, double width, double inset);
// "0.5x", "1x" ...
QString rateLabel(double rate);

} // namespace textbook
