#pragma once

// How a textbook sentence's English line is cut into word chips, which chip is being spoken
// at a playback position, how the server's grammar colours read, and the unit's colour legend.
// Plain functions over the sentence data; the listen tab's rows draw what they give.

#include "common/repository/model/TextbookUnitData.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace textbook {

using model::textbook_unit_data::TextbookSentence;

struct TextbookRenderedWord {
    QString text;
    std::optional<QColor> color;
    bool operator==(const TextbookRenderedWord &) const = default;
};

// The chips of a sentence: its text items, else its grammar entries, else its timings' words,
// else its English split at white space.
std::vector<TextbookRenderedWord> renderedWords(const TextbookSentence &sentence);

// Lower case, then only ASCII letters and digits.
QString normalizeRenderedWord(const QString &word);

// One entry per word: the chip it matched moving forward only, or -1.
std::vector<int> mapWordsToRenderedIndexes(const QStringList &rendered, const std::vector<std::optional<QString>> &words);

// The chip to box on the selected sentence while it plays, or -1.
int activeWordIndex(const TextbookSentence &sentence, bool isSelected, bool playing, std::chrono::microseconds position,
                    const std::vector<TextbookRenderedWord> &rendered);

// "#rgb", "#rrggbb", "#aarrggbb", "0xaarrggbb" or "rgb(...)"/"rgba(...)"; nothing otherwise.
std::optional<QColor> parseColor(const std::optional<QString> &text);

struct LegendEntry {
    QString tag;
    QColor color;
    bool operator==(const LegendEntry &) const = default;
};

// The unit's grammar tags in order of first appearance, each in the colour of its last entry.
std::vector<LegendEntry> syntaxLegend(const std::vector<TextbookSentence> &sentences);

} // namespace textbook
