#pragma once

// The learner's listening settings of the textbook reading page, kept under
// "textbook_reading_settings", and one page of a unit as the three tabs see it.

#include "common/repository/model/TextbookUnitData.h"

#include <QString>

#include <optional>
#include <vector>

namespace textbook {

using model::textbook_unit_data::TextbookSentence;
using model::textbook_unit_data::TextbookUnitPageData;

inline const QString kTextbookSettingsKey = QStringLiteral("textbook_reading_settings");

struct TextbookReadingSettings {
    bool autoReplay = true;      // the follow-read tab plays the take back after its score
    double textScale = 1.0;      // multiplies the sentence text size
    double shutdownHours = 0.0;  // sleep timer; 0 means none

    TextbookReadingSettings copyWith(std::optional<bool> autoReplay = {}, std::optional<double> textScale = {},
                                     std::optional<double> shutdownHours = {}) const;
    // {"autoReplay": bool, "textScale": number, "shutdownHours": number}, numbers always with a
    // fraction part.
    QString toJsonText() const;
    // Field by field: a value of another JSON kind keeps its default. Nothing when `text` is not
    // a JSON object.
    static std::optional<TextbookReadingSettings> fromJsonText(const QString &text);

    bool operator==(const TextbookReadingSettings &) const = default;
};

// One page of the current unit.
struct TextbookLessonSection {
    QString label; // always empty
    QString title; // the trimmed page name, else "Lesson <position>"
    std::vector<TextbookSentence> sentences;
    std::vector<TextbookSentence> digSentences; // the follow-read tab prefers these when present
};

std::vector<TextbookLessonSection> lessonSections(const std::vector<TextbookUnitPageData> &pages);

} // namespace textbook
