/*
 * Converts the reading settings to their stored JSON text and back, makes changed copies of them,
 * and turns a unit's pages into titled lesson sections.
 */
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingSettings.h"

#include "common/repository/model/JsonNesting.h"

#include <QLocale>

#include <nlohmann/json.hpp>

namespace textbook {

namespace {

// A double written with at least one digit after the point, as the stored form wants it.
std::string numberText(double value)
{
    // Uses the fewest digits that read back as the same double. 1 becomes 1.0 and 1.5 stays; a
    // text with an exponent, such as 1e+20, or one for nan or inf gets no suffix.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text.toStdString();
}

} // namespace

// An empty argument keeps the present value; the object itself is not changed.
TextbookReadingSettings TextbookReadingSettings::copyWith(std::optional<bool> newAutoReplay,
                                                          std::optional<double> newTextScale,
                                                          std::optional<double> newShutdownHours) const
{
    TextbookReadingSettings next = *this;
    if (newAutoReplay)
        next.autoReplay = *newAutoReplay;
    if (newTextScale)
        next.textScale = *newTextScale;
    if (newShutdownHours)
        next.shutdownHours = *newShutdownHours;
    return next;
}

QString TextbookReadingSettings::toJsonText() const
{
    // Written by hand so the keys keep their order and whole numbers keep their ".0".
    const std::string text = std::string("{\"autoReplay\":") + (autoReplay ? "true" : "false") + ",\"textScale\":"
                             + numberText(textScale) + ",\"shutdownHours\":" + numberText(shutdownHours) + "}";
    return QString::fromStdString(text);
}

// Empty when the text is not a JSON object. Otherwise reading starts from the defaults, and a key
// that is missing or of the wrong type keeps its default without spoiling the others.
std::optional<TextbookReadingSettings> TextbookReadingSettings::fromJsonText(const QString &text)
{
    const nlohmann::json json = model::json_nesting::parse<nlohmann::json>(text);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    TextbookReadingSettings settings;
    if (auto it = json.find("autoReplay"); it != json.end() && it->is_boolean())
        settings.autoReplay = it->get<bool>();
    // Whole numbers count as well, so a stored 2 is read as 2.0.
    if (auto it = json.find("textScale"); it != json.end() && it->is_number())
        settings.textScale = it->get<double>();
    if (auto it = json.find("shutdownHours"); it != json.end() && it->is_number())
        settings.shutdownHours = it->get<double>();
    return settings;
}

// Gives one section per page in the same order, even for pages without sentences, so section and
// page indexes agree.
std::vector<TextbookLessonSection> lessonSections(const std::vector<TextbookUnitPageData> &pages)
{
    std::vector<TextbookLessonSection> sections;
    sections.reserve(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto &page = pages[p];
        TextbookLessonSection section;
        const QString name = page.pageName.value_or(QString()).trimmed();
        // The number is the page's place among all pages, named ones included: a blank third page
        // becomes Lesson 3 even if the first two have names.
        section.title = name.isEmpty() ? QStringLiteral("Lesson %1").arg(p + 1) : name;
        section.sentences = page.sentenceList;
        section.digSentences = page.sentenceDigWordsList;
        sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace textbook
