/*
 * Converts a stored index to its step, refusing numbers outside the enum, and holds the step
 * titles, whose order must match StepType.
 */
#include "page/word/word_detail/bean/StepBean.h"

namespace wordstudy {

std::optional<StepType> stepTypeOf(qint64 index)
{
    if (index < 0 || index >= kStepTypeCount)
        return std::nullopt;
    return StepType(index);
}

const QStringList &titleMap()
{
    static const QStringList titles{QStringLiteral("学"), QStringLiteral("读"), QStringLiteral("练"),
                                    QStringLiteral("拼"), QStringLiteral("写")};
    return titles;
}

} // namespace wordstudy
