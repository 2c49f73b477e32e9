#pragma once

// One result line per figure, so every bench states its figure, its reference from the same run,
// the ratio between them and the goal it is held to, in one fixed form that scripts/bench.sh
// gathers into a table:
//   bench-row | bench | figure | value unit | reference unit | ratio | goal | met
// A missing reference or goal shows as "-".

#include <cmath>
#include <cstdio>
#include <string>

namespace benchrow {

// What a figure has to stay within: a ceiling in its own unit, a ceiling on its ratio to the
// reference, a floor (for shares such as "frames under 16 ms"), or any of them together.
struct Goal {
    double atMost = NAN;
    double ratioAtMost = NAN;
    double atLeast = NAN;
};

inline Goal none() { return {}; }
inline Goal atMost(double ceiling) { return {ceiling, NAN, NAN}; }
inline Goal ratioAtMost(double ratio) { return {NAN, ratio, NAN}; }
inline Goal atMostAndRatio(double ceiling, double ratio) { return {ceiling, ratio, NAN}; }
inline Goal atLeast(double floor) { return {NAN, NAN, floor}; }

constexpr double kNoReference = NAN;

inline std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(value) >= 100 ? "%.1f" : "%.2f", value);
    return text;
}

// Goals are round numbers: shown as written ("100 ms", "1.6x").
inline std::string goalNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

inline std::string goalText(const Goal &goal, const char *unit)
{
    std::string text;
    const auto add = [&text](const std::string &part) { text += (text.empty() ? "" : ", ") + part; };
    if (!std::isnan(goal.atMost))
        add("<= " + goalNumber(goal.atMost) + " " + unit);
    if (!std::isnan(goal.atLeast))
        add(">= " + goalNumber(goal.atLeast) + " " + unit);
    if (!std::isnan(goal.ratioAtMost))
        add("<= " + goalNumber(goal.ratioAtMost) + "x ref");
    return text.empty() ? "-" : text;
}

// "yes" or "no", or "-" when there is no goal or a ratio goal has no reference to hold to.
inline const char *metText(const Goal &goal, double value, double ratio)
{
    const bool hasGoal = !std::isnan(goal.atMost) || !std::isnan(goal.atLeast) || !std::isnan(goal.ratioAtMost);
    if (!hasGoal || value < 0 || (!std::isnan(goal.ratioAtMost) && std::isnan(ratio)))
        return "-";
    bool met = true;
    if (!std::isnan(goal.atMost))
        met = met && value <= goal.atMost;
    if (!std::isnan(goal.atLeast))
        met = met && value >= goal.atLeast;
    if (!std::isnan(goal.ratioAtMost))
        met = met && ratio <= goal.ratioAtMost;
    return met ? "yes" : "no";
}

// A negative value means the figure could not be measured (the bench says why above it).
inline void print(const char *bench, const char *figure, double value, const char *unit, double reference,
                  const Goal &goal)
{
    const bool hasReference = !std::isnan(reference) && reference > 0;
    const double ratio = hasReference && value >= 0 ? value / reference : NAN;
    const std::string valueText = value < 0 ? "failed" : number(value) + " " + unit;
    const std::string referenceText = hasReference ? number(reference) + " " + unit : "-";
    const std::string ratioText = std::isnan(ratio) ? "-" : number(ratio) + "x";
    std::printf("bench-row | %s | %s | %s | %s | %s | %s | %s\n", bench, figure, valueText.c_str(),
                referenceText.c_str(), ratioText.c_str(), goalText(goal, unit).c_str(), metText(goal, value, ratio));
    std::fflush(stdout);
}

} // namespace benchrow
