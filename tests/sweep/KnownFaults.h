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

inline const QList<KnownFault> &knownFaults()
{
    static const QList<KnownFault> faults = {
    };
    return faults;
}

} // namespace sweep
