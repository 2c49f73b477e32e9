/*
 * Pure functions that compare an option's key, the chosen key and a question's ans to judge
 * answers, name a card's state, build the report and pick the options for the review. They keep no
 * state; choices are matched to questions by list position, so both must come from the same,
 * unchanged list.
 */
#include "page/article/article_read_tab/practice/PracticeResults.h"

namespace article {

using model::sw_book_read_other_detail::ExercisesList;
using model::sw_book_read_other_detail::Opts;

// Before the reveal every option is normal, the chosen one included. The right key is tested
// before the chosen one, so a right choice gives success: with ans B and choice C, B is success, C
// is error and A is normal.
QString optionState(const ExercisesList &exercise, const Opts &option, bool revealed, const std::optional<QString> &chosen)
{
    if (!revealed)
        return kOptionNormal;
    const QString key = option.k.value_or(QString());
    if (key == exercise.ans.value_or(QString()))
        return kOptionSuccess;
    if (chosen && *chosen == key)
        return kOptionError;
    return kOptionNormal;
}

// No choice is never right, even for a question without ans.
bool isAnsweredRight(const ExercisesList &exercise, const std::optional<QString> &chosen)
{
    return chosen && *chosen == exercise.ans.value_or(QString());
}

int firstWrongIndex(const Exercises &exercises, const ChosenOptions &chosen)
{
    for (int i = 0; i < int(exercises.size()); ++i) {
        const auto found = chosen.constFind(i);
        const std::optional<QString> key = found == chosen.constEnd() ? std::nullopt : std::optional<QString>(*found);
        if (!isAnsweredRight(exercises[std::size_t(i)], key))
            return i;
    }
    return 0;
}

nlohmann::ordered_json exerciseResultBody(qint64 bookId, const Exercises &exercises, const ChosenOptions &chosen)
{
    auto list = nlohmann::ordered_json::array();
    for (int i = 0; i < int(exercises.size()); ++i) {
        const ExercisesList &exercise = exercises[std::size_t(i)];
        const auto found = chosen.constFind(i);
        const std::optional<QString> key = found == chosen.constEnd() ? std::nullopt : std::optional<QString>(*found);
        // A question without a choice reports status 0 and "-"; with ans B and choice B it reports
        // 1 and "B".
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        if (exercise.orderNum)
            entry["orderNum"] = *exercise.orderNum;
        else
            entry["orderNum"] = "";
        // The study records read the status as a number.
        entry["correctStatus"] = isAnsweredRight(exercise, key) ? 1 : 0;
        entry["userSelectedOption"] = key ? key->toStdString() : std::string("-");
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["bookId"] = bookId;
    body["exerciseResultList"] = std::move(list);
    return body;
}

// The result follows the order of opts, so the right option need not come first.
std::vector<Opts> reviewOptions(const ExercisesList &exercise, const std::optional<QString> &chosen)
{
    std::vector<Opts> shown;
    const QString answer = exercise.ans.value_or(QString());
    for (const Opts &option : exercise.opts.value_or(std::vector<Opts>{})) {
        const QString key = option.k.value_or(QString());
        if (key == answer || (chosen && *chosen == key))
            shown.push_back(option);
    }
    return shown;
}

// An option with k "A", an empty en and cn "苹果" gives "A. 苹果".
QString optionText(const Opts &option)
{
    const QString en = option.en.value_or(QString());
    return option.k.value_or(QString()) + QStringLiteral(". ") + (en.isEmpty() ? option.cn.value_or(QString()) : en);
}

} // namespace article
