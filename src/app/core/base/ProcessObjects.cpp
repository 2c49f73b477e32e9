/*
 * Keeps a list of guarded pointers that a single post routine empties from the back.
 */
#include "core/base/ProcessObjects.h"

#include <QCoreApplication>
#include <QPointer>

#include <vector>

namespace core {

namespace {

std::vector<QPointer<QObject>> &keptObjects()
{
    static std::vector<QPointer<QObject>> objects;
    return objects;
}

void deleteKeptObjects()
{
    auto &objects = keptObjects();
    while (!objects.empty()) {
        // Popped before deletion, so a destructor may add to the list; an object already gone
        // reads as null.
        const QPointer<QObject> newest = objects.back();
        objects.pop_back();
        delete newest.data();
    }
}

} // namespace

QObject *deleteBeforeApplicationEnds(QObject *object)
{
    static const bool registered = (qAddPostRoutine(deleteKeptObjects), true);
    Q_UNUSED(registered);
    // Without a parent, nothing else deletes it through ownership first.
    object->setParent(nullptr);
    keptObjects().emplace_back(object);
    return object;
}

} // namespace core
