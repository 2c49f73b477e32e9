/*
 * Gives each keyboard enum value a text of its type name and value name; the switches have no
 * default, so a compiler that checks enum switches can report a value without a case.
 */
#include "AppEvents.h"

namespace core {

QString textOf(KeyboardEventType type)
{
    switch (type) {
    case KeyboardEventType::open:
        return QStringLiteral("KeyboardEventType.open");
    case KeyboardEventType::close:
        return QStringLiteral("KeyboardEventType.close");
    case KeyboardEventType::deleteWords:
        return QStringLiteral("KeyboardEventType.deleteWords");
    }
    // Reached by a value that no case names, such as an integer cast to the enum.
    return {};
}

QString textOf(KeyboardType type)
{
    switch (type) {
    case KeyboardType::custom:
        return QStringLiteral("KeyboardType.custom");
    case KeyboardType::handwrite:
        return QStringLiteral("KeyboardType.handwrite");
    case KeyboardType::system:
        return QStringLiteral("KeyboardType.system");
    }
    return {};
}

} // namespace core
