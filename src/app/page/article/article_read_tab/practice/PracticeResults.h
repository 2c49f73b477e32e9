#pragma once

// The rules of answering the article's questions: which option state a card shows, whether a
// question counts as wrong, and the report sent when the practice is finished.

#include "common/repository/model/SwBookReadOtherDetail.h"

#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace article {

using Exercises = std::vector<model::sw_book_read_other_detail::ExercisesList>;
// Question index -> the key of the chosen option.
using ChosenOptions = QMap<int, QString>;

inline const QString kOptionNormal = QStringLiteral("normal");
inline const QString kOptionSuccess = QStringLiteral("success");
inline const QString kOptionError = QStringLiteral("error");

// "normal", "success" or "error" for an option card of a question.
QString optionState(const model::sw_book_read_other_detail::ExercisesList &exercise,
                    const model::sw_book_read_other_detail::Opts &option, bool revealed, const std::optional<QString> &chosen);

bool isAnsweredRight(const model::sw_book_read_other_detail::ExercisesList &exercise, const std::optional<QString> &chosen);

// The first question that is unanswered or answered wrong; 0 when there is none.
int firstWrongIndex(const Exercises &exercises, const ChosenOptions &chosen);

// {"bookId", "exerciseResultList": [{"orderNum", "correctStatus" (1/0), "userSelectedOption"}]}.
nlohmann::ordered_json exerciseResultBody(qint64 bookId, const Exercises &exercises, const ChosenOptions &chosen);

// The options the result page lists for a question: the right one and the chosen one.
std::vector<model::sw_book_read_other_detail::Opts>
reviewOptions(const model::sw_book_read_other_detail::ExercisesList &exercise, const std::optional<QString> &chosen);

// "key. text", the text being "en" when not empty, else "cn".
QString optionText(const model::sw_book_read_other_detail::Opts &option);

} // namespace article
