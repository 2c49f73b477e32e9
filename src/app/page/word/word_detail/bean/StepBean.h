#pragma once

// The steps of word study and the nodes of the step bar. The index of a `StepType` is the
// `type` that the study settings record stores.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace wordstudy {

enum class StepType { learn = 0, read = 1, practice = 2, spell = 3, write = 4 };
inline constexpr int kStepTypeCount = 5;

// The step of a stored index; nothing outside 0 to 4.
std::optional<StepType> stepTypeOf(qint64 index);
inline int indexOf(StepType type) { return int(type); }

// "学", "读", "练", "拼", "写".
const QStringList &titleMap();
inline QString titleOf(StepType type) { return titleMap().at(indexOf(type)); }

// One node of the step bar: its step, its icon (an asset path) and what a tap on it does.
struct StepBean {
    StepType type = StepType::learn;
    QString icon;
    std::function<void(StepType)> onTap;

    void tap() const
    {
        if (onTap)
            onTap(type);
    }
};

} // namespace wordstudy
