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
