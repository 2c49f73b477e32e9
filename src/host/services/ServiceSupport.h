/*
 * Holds the two directions of the geometry conversion in one place, so that services agree on the
 * key names. Numbers are kept as doubles; rounding to whole pixels is left to the caller.
 */
#pragma once

// Small conversions shared by the host services: sizes, points and rectangles travel over
// the channels as maps of numbers.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

namespace host {

inline QVariantMap sizeToMap(const QSizeF &size)
{
    return {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}
inline QVariantMap pointToMap(const QPointF &point)
{
    return {{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}};
}
inline QVariantMap rectToMap(const QRectF &rect)
{
    return {{QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("width"), rect.width()},
            {QStringLiteral("height"), rect.height()}};
}
// A missing key, or a value that is not a map, reads as 0: {width: 300} gives 300x0. Callers have
// to decide what a zero means.
inline QSizeF sizeFromMap(const QVariant &value)
{
    const auto map = value.toMap();
    return {map.value(QStringLiteral("width")).toDouble(),
            map.value(QStringLiteral("height")).toDouble()};
}
// Missing entries read as 0 here too, so an empty map gives an empty rectangle at the origin.
inline QRectF rectFromMap(const QVariant &value)
{
    const auto map = value.toMap();
    return {map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble(),
            map.value(QStringLiteral("width")).toDouble(),
            map.value(QStringLiteral("height")).toDouble()};
}

} // namespace host
