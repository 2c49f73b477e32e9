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
        {"textbook_reading", "landscape", "a text is painted in another colour than its palette names"},
        {"book_info", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"chat_details", "landscape", "a palette under a style sheet"},
        {"error_record", "landscape", "a palette under a style sheet"},
        {"tab_user", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"tab_user", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"tab_bookshelf", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"tab_bookshelf", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"book_info", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"exercise_offline_dictation", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"exercise_offline_dictation", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"follow_and_read", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"follow_and_read", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"pdf_viewer", "portrait", "a text is painted in another colour than its palette names"},
        {"article_read", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"article_read", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"article_listen", "landscape", "a palette under a style sheet"},
        {"article_follow_read", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"article_listen", "portrait", "a palette under a style sheet"},
        {"article_follow_read", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"article_practice", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"article_practice", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"error_record", "portrait", "a palette under a style sheet"},
        {"chat_details", "portrait", "a palette under a style sheet; a text painted in another colour than its palette names"},
        {"ai_disclaimer", "portrait", "a palette under a style sheet; a colour pair under 2.5:1"},
        {"ai_disclaimer", "landscape", "a palette under a style sheet"},
        {"words_add", "portrait", "a text is painted in another colour than its palette names"},
        {"words_add", "landscape", "a text is painted in another colour than its palette names"},
        {"note_name_dialog", "portrait", "a text is painted in another colour than its palette names"},
        {"note_name_dialog", "landscape", "a text is painted in another colour than its palette names"},
        {"note_delete_dialog", "portrait", "a text is painted in another colour than its palette names"},
        {"note_delete_dialog", "landscape", "a text is painted in another colour than its palette names"},
        {"login", "landscape", "colour pairs under 2.5:1; a text painted in another colour than its palette names"},
        {"login", "portrait", "colour pairs under 2.5:1; a text painted in another colour than its palette names"},
        {"more_settings", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"more_settings", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"feedback", "portrait", "colour pairs under 2.5:1; a text painted in another colour than its palette names"},
        {"account_deletion", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"account_deletion", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"feedback", "landscape", "colour pairs under 2.5:1; a text painted in another colour than its palette names"},
        {"practice_finish", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"practice_finish", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"sentence_practice_follow_read", "portrait", "a palette under a style sheet; a text painted in another colour than its palette names"},
        {"sentence_practice_follow_read", "landscape", "a palette under a style sheet; a text painted in another colour than its palette names"},
        {"avatar_crop", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"avatar_crop", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"update_plan_dialog", "portrait", "a colour pair under 2.5:1 waits for its readable shade"},
        {"update_plan_dialog", "landscape", "a colour pair under 2.5:1 waits for its readable shade"},
        {"textbook_unit_drawer", "portrait", "a text is painted in another colour than its palette names"},
        {"textbook_unit_drawer", "landscape", "a text is painted in another colour than its palette names"},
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
