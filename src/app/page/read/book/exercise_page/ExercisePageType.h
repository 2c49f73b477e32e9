#pragma once

#include <QString>

namespace reader {

// The exercise kind, in index order (the value names do not follow the titles of 0 and 3).
enum class ExercisePageType { onlineDictation, wordToSpace, offlineDictation, inputWordsToSpace };

// The page title of each kind (the practice menu's label that opens it).
QString exercisePageTitle(ExercisePageType type);
// "ExercisePageType.wordToSpace".
QString enumText(ExercisePageType type);

} // namespace reader
