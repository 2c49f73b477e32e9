#pragma once

// Layout faults the sweep finds today, each on one screen in one layout, waiting for their mend
// (cut and squeezed texts). A fault listed here that no longer shows fails the sweep, so the
// list only shrinks; every fault not listed fails it too. Crashes, warnings and faults that
// come from turning or closing a screen are mended, never listed.

#include <QList>
#include <QString>

namespace sweep {

struct KnownFault {
    const char *entry;
    const char *layout; // "portrait" or "landscape"
    const char *fault;  // a part of the layout check's line that names the fault
};

// Whole rows (entry and layout) whose layout faults, mostly after the window turns, wait for
// their mend. Their layout faults are expected failures: a listed row that passes fails the
// sweep, so the list only shrinks. A crash or a Qt warning fails a listed row as any other.
struct KnownRow {
    const char *entry;
    const char *layout;
    const char *why;
};

inline const QList<KnownRow> &knownFailingRows()
{
    static const QList<KnownRow> rows = {
        {"article_accumulation", "landscape", "key words keep the landscape widths after turning"},
        {"article_follow_read", "landscape", "follow-read sentences keep the landscape widths after turning"},
        {"article_listen", "landscape", "the listen header's chips keep the landscape widths after turning"},
        {"article_read", "landscape", "the article tabs keep the landscape widths after turning"},
        {"article_original_text", "landscape", "the original-text sheet is portrait only and closes itself"},
        {"collections", "portrait", "the window does not turn; the collect tab page is not shown"},
        {"collections", "landscape", "the window does not turn; the collect tab page is not shown"},
        {"exercise_settings_sheet", "landscape", "the options row is 443 px wide after turning"},
        {"exercise_word_to_space", "landscape", "the blank is wider than its view after turning"},
        {"follow_and_read", "landscape", "the pager's content is wider than its view after turning"},
        {"practice_finish", "landscape", "the right option is wider than its view after turning"},
        {"tab_bookshelf", "landscape", "a rich-text label widens the shelf panel after turning"},
        {"textbook_settings_sheet", "landscape", "the sheet keeps its landscape sizes after turning"},
        {"update_plan_dialog", "portrait", "plan wheel rows overlap; the close icon lies outside its button"},
        {"update_plan_dialog", "landscape", "plan wheel rows overlap; larger than the window after turning"},
        {"word_detail", "portrait", "the phonetic text is cut and the sentence pager overlaps its buttons after turning"},
        {"word_detail", "landscape", "the phonetic text is cut and the sentence pager overlaps its buttons after turning"},
        {"word_detail_read", "portrait", "the record button's icon lies outside it after turning"},
        {"word_detail_read", "landscape", "the record button's icon lies outside it after turning"},
        {"word_sentence_sheet", "portrait", "the read buttons keep the other layout's sizes after turning"},
        {"word_sentence_sheet", "landscape", "the read buttons keep the other layout's sizes after turning"},
    };
    return rows;
}

inline const KnownRow *knownFailingRow(const QString &entry, const QString &layout)
{
    for (const KnownRow &row : knownFailingRows())
        if (entry == QLatin1String(row.entry) && layout == QLatin1String(row.layout))
            return &row;
    return nullptr;
}

// Rows whose colour faults wait for their mend (a palette under a style sheet, a pair of colours
// too close to read). Their colour faults are expected failures, judged apart from the row's
// other faults; a listed row whose colours pass fails the sweep, so the list only shrinks.
inline const QList<KnownRow> &knownColourRows()
{
    static const QList<KnownRow> rows = {
        {"pdf_viewer", "portrait", "the page counter's few glyph pixels read as their anti-aliased edge #3f3f3f, not black"},
        {"chat_details", "portrait", "the small \"折叠\" reads as its anti-aliased edge #4d4d4e, not #1d1d1f"},
        {"ai_disclaimer", "portrait", "the small #999999 text reads as its anti-aliased edge #a5a5a5 (2.46, not 2.85)"},
    };
    return rows;
}

inline const KnownRow *knownColourRow(const QString &entry, const QString &layout)
{
    for (const KnownRow &row : knownColourRows())
        if (entry == QLatin1String(row.entry) && layout == QLatin1String(row.layout))
            return &row;
    return nullptr;
}

inline const QList<KnownFault> &knownFaults()
{
    static const QList<KnownFault> faults = {
    };
    return faults;
}

} // namespace sweep
