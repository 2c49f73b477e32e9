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

// Screens whose failure table row (the `layout` left empty) waits for its mend: a failed first
// load still shows an empty look or no retry. A listed row that passes fails the sweep, so the
// list only shrinks.
inline const QList<KnownRow> &knownFailureRows()
{
    static const QList<KnownRow> rows = {
        {"tab_user", "", "a failed menu load leaves the menus out without a word or a retry"},
        {"article_classify", "", "the retry loads, yet the list stays on its empty page (as article_past_exam)"},
        {"article_list", "", "a failed load of the kinds shows an empty page body, no failure look"},
        {"article_past_exam", "", "the retry loads, yet the list stays on its empty page"},
        {"book_word_study", "", "a failed word list shows no failure look, and later openings in the run send nothing"},
        {"collections", "", "a failed load shows the empty page (暂无收藏内容)"},
        {"course_grammar", "", "a failed load is only logged (初始化失败): no failure look"},
        {"course_phonics", "", "a failed load is only logged (初始化失败): no failure look"},
        {"feedback_records", "", "a failed first page shows no failure look"},
        {"grade_level", "", "a failed load of the grades shows no failure look"},
        {"practice_finish", "", "a failed load of the results shows no failure look"},
        {"purchased_courses", "", "a failed load shows no failure look"},
        {"sentence_practice", "", "a failed load of the sentences shows no failure look"},
        {"word_detail", "", "the word's failure view (LoadDataView) has no retry"},
        {"word_plan_books", "", "a failed load shows the empty page (暂无数据)"},
        {"words_batch_remove", "", "a failed load shows the empty page (暂无单词)"},
        {"word_plan_list", "", "after five failed openings the retry's answer shows 共 0 个单词 and 暂无单词"},
        {"word_plan_review", "", "after five failed openings the retry's answer shows 共 0 个单词 and 暂无单词"},
        {"words_custom_notebook", "", "after five failed openings the retry's answer shows 共 0 个单词 and 暂无单词"},
    };
    return rows;
}

inline const KnownRow *knownFailureRow(const QString &entry)
{
    for (const KnownRow &row : knownFailureRows())
        if (entry == QLatin1String(row.entry))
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
