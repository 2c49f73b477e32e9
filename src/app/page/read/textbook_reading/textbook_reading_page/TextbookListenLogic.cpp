/*
 * Works out by plain computation how listening goes on after a sentence and which option a tap
 * hits; no function here keeps state between calls. completionStep() builds on nextPlayableIndex()
 * without wrapping, and followScroll() takes as moreBelow the kind of answer
 * hasScrollExtentBelow() gives. Row edges are fractions of the viewport, 0 at its start and 1 at
 * its end.
 */
#include "page/read/textbook_reading/textbook_reading_page/TextbookListenLogic.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace textbook {

std::optional<int> nextPlayableIndex(const std::vector<bool> &playable, int selected, bool wrap)
{
    const int length = int(playable.size());
    if (length == 0)
        return std::nullopt;
    if (!wrap) {
        for (int i = std::max(selected + 1, 0); i < length; ++i)
            if (playable[std::size_t(i)])
                return i;
        return std::nullopt;
    }
    for (int step = 1; step <= length; ++step) {
        // The second modulo keeps the index in range for a negative `selected`: with -3 and three
        // sentences, step 1 gives -2 and then 1.
        const int i = ((selected + step) % length + length) % length;
        if (playable[std::size_t(i)])
            return i;
    }
    return std::nullopt;
}

std::optional<int> randomPlayableIndex(const std::vector<bool> &playable, int selected,
                                       const std::function<int(int)> &pick)
{
    std::vector<int> candidates;
    for (int i = 0; i < int(playable.size()); ++i)
        if (playable[std::size_t(i)])
            candidates.push_back(i);
    if (candidates.empty())
        return std::nullopt;
    // Removing `selected` only when there are two or more candidates leaves at least one, so the
    // clamp below has a valid range.
    if (candidates.size() >= 2)
        candidates.erase(std::remove(candidates.begin(), candidates.end(), selected), candidates.end());
    const int bound = int(candidates.size());
    const int index = std::clamp(pick(bound), 0, bound - 1);
    return candidates[std::size_t(index)];
}

CompletionStep completionStep(media::PlayMode mode, const std::vector<bool> &playable, int selected)
{
    using Kind = CompletionStep::Kind;
    if (mode == media::PlayMode::SentenceCycle)
        return {Kind::restart, selected};
    if (const auto next = nextPlayableIndex(playable, selected, false))
        return {Kind::restart, *next};
    if (mode == media::PlayMode::SingleCycle) {
        // No later sentence can play here, so the search restarts at the top and includes
        // `selected`: with 1 and 3 playable and 3 just ended, 1 plays; if only 3 is playable, it
        // repeats.
        for (int i = 0; i <= selected && i < int(playable.size()); ++i)
            if (playable[std::size_t(i)])
                return {Kind::restart, i};
        return {Kind::stop, -1};
    }
    return {Kind::handOver, -1};
}

FollowScroll followScroll(int sentenceIndex, int item, const std::optional<RowPosition> &row, bool moreBelow)
{
    using Kind = FollowScroll::Kind;
    const bool visible = row && row->trailing > 0 && row->leading < 1;
    const double middle = row ? (row->leading + row->trailing) / 2 : 0;
    // A row from 0.7 to 0.9 has its middle at 0.8, so it counts as low if the list goes on;
    // alignment 0.5 - 0.1 = 0.4 then centres it.
    const bool low = visible && middle >= 2.0 / 3.0 && moreBelow;
    if (visible && !low)
        return {};
    if (sentenceIndex == 0)
        return {Kind::top, 0, 0};
    if (low) {
        const double height = row->trailing - row->leading;
        return {Kind::center, item, std::clamp(0.5 - height / 2, 0.0, 1.0)};
    }
    return {Kind::fifth, item, 0.2};
}

bool hasScrollExtentBelow(const std::vector<LaidOutRow> &laidOut, int itemCount)
{
    if (laidOut.empty() || itemCount <= 0)
        return false;
    int greatest = -1;
    for (const auto &row : laidOut) {
        // Once the last row is laid out, its trailing edge alone decides; otherwise rows are still
        // to come.
        if (row.index == itemCount - 1)
            return row.trailing > 1;
        greatest = std::max(greatest, row.index);
    }
    return greatest < itemCount - 1;
}

int nearestRateIndex(double speed)
{
    int candidate = 0;
    // The strict comparison keeps the slower rate on a tie.
    for (int i = 1; i < kSpeedRateCount; ++i)
        if (std::abs(kSpeedRates[i] - speed) < std::abs(kSpeedRates[candidate] - speed))
            candidate = i;
    return candidate;
}

std::optional<int> playModeStripIndex(double x, double width)
{
    if (!(width > 0))
        return std::nullopt;
    // A tap at x == width gives 4, which the clamp brings back to the last cell.
    return std::clamp(int(std::floor(x / width * 4)), 0, 3);
}

std::optional<int> speedTrackIndex(double x, double width, double inset)
{
    if (!(width > 0))
        return std::nullopt;
    const double span = width - 2 * inset;
    double t = span > 0 ? (x - inset) / span : 0;
    t = std::clamp(t, 0.0, 1.0);
    // Rounds to the nearest of five stops: width 224 and inset 12 leave a span of 200, so x = 70
    // gives t = 0.29 and stop 1.
    return std::clamp(int(std::floor(t * 4 + 0.5)), 0, kSpeedRateCount - 1);
}

QString rateLabel(double rate)
{
    QString text = QString::number(rate);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text + QLatin1Char('x');
}

} // namespace textbook
