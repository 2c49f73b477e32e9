#pragma once

// Process-wide objects that own network managers must go before the application object
// does: Qt's network thread delivers its last events through the application, so a manager
// deleted among the application's children (after the application has stopped answering)
// can crash the process on its way out.

#include <QObject>

namespace core {

// Takes `object` off any parent and deletes it while the application object is still whole
// (from the application's clean-up routines), newest first. Returns `object`.
QObject *deleteBeforeApplicationEnds(QObject *object);

template <typename T> T *keptUntilApplicationEnds(T *object)
{
    deleteBeforeApplicationEnds(object);
    return object;
}

} // namespace core
