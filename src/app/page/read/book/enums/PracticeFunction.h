#pragma once

// The practice menu of the book read page: each entry's key (also the name part of its icon),
// its label, and the exercise kind it opens (IntensiveReading opens the follow-and-read page).

#include "page/read/book/exercise_page/ExercisePage.h"

#include <QString>

#include <array>
#include <optional>

namespace reader {

enum class PracticeFunction { IntensiveReading, OnlineDictation, PenAndPaper, SelectedWords, Keyboard };

struct PracticeFunctionInfo {
    PracticeFunction function;
    const char *key;
    const char *label;
    std::optional<ExercisePageType> exercise;
};

inline const std::array<PracticeFunctionInfo, 5> kPracticeFunctions{{
    {PracticeFunction::IntensiveReading, "intensiveReading", "逐句精读", std::nullopt},
    {PracticeFunction::OnlineDictation, "onlineDictation", "在线听写", ExercisePageType::inputWordsToSpace},
    {PracticeFunction::PenAndPaper, "penAndPaper", "纸笔听写", ExercisePageType::offlineDictation},
    {PracticeFunction::SelectedWords, "selectedWords", "选词填空", ExercisePageType::wordToSpace},
    {PracticeFunction::Keyboard, "keyboard", "键盘填词", ExercisePageType::onlineDictation},
}};

inline QString practiceKey(PracticeFunction f) { return QString::fromLatin1(kPracticeFunctions[size_t(f)].key); }
inline QString practiceLabel(PracticeFunction f) { return QString::fromUtf8(kPracticeFunctions[size_t(f)].label); }
inline std::optional<ExercisePageType> practiceExercise(PracticeFunction f) { return kPracticeFunctions[size_t(f)].exercise; }
inline QString enumText(PracticeFunction f)
{
    static const char *const names[] = {"IntensiveReading", "OnlineDictation", "PenAndPaper", "SelectedWords", "Keyboard"};
    return QStringLiteral("PracticeFunction.") + QLatin1String(names[int(f)]);
}

} // namespace reader
