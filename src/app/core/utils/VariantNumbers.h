#pragma once

// Route arguments arrive as QVariants of whichever integer type the caller used.

#include <QVariant>

#include <optional>

namespace core {

// Whether `value` holds one of the integer types (not a double, not a text).
inline bool isIntegerVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The integer `value` holds, or nothing when it holds none.
inline std::optional<qint64> integerOf(const QVariant &value)
{
    return isIntegerVariant(value) ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

} // namespace core
