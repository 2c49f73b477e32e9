#pragma once

// The study settings record, kept as one JSON object under the preference "detailConfig":
// whether the card background shows, whether the word card reads by itself, whether a solved
// last step moves on to the next word, and which steps are studied in which order.

#include "common/repository/model/BeanJson.h"

#include <QString>

#include <vector>

namespace wordstudy {

inline const QString kDetailConfigKey = QStringLiteral("detailConfig");

// One step of the order list.
struct LearnOrderSetting {
    model::Int type; // the step's index, 0 learn .. 4 write
    model::Text title;
    model::Bool isSwitch; // the step is studied

    static LearnOrderSetting fromJson(const model::Json &json);
    model::Json toJson() const;
};

struct WordDetailSetting {
    model::Bool showCard;
    model::Bool autoRead;
    model::Bool autoNext; // absent counts as true
    model::Beans<LearnOrderSetting> learnOrderSetting;

    // The values the readers use: an absent flag counts as on.
    bool showCardOn() const { return showCard.value_or(true); }
    bool autoReadOn() const { return autoRead.value_or(true); }
    bool autoNextOn() const { return autoNext.value_or(true); }

    static WordDetailSetting fromJson(const model::Json &json);
    model::Json toJson() const;

    // All three flags on and the five steps in their default order, all studied.
    static WordDetailSetting defaults();
};

} // namespace wordstudy
