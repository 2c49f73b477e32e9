#pragma once

// Helpers on lists: keep the elements that pass a test, find the first one, and map with the
// index at hand.

#include <QList>

#include <optional>
#include <type_traits>

namespace core::ArrayExtension {

template <typename T, typename Test>
QList<T> filter(const QList<T> &list, Test test)
{
    QList<T> kept;
    for (const T &element : list)
        if (test(element))
            kept.append(element);
    return kept;
}

template <typename T, typename Test>
std::optional<T> pick(const QList<T> &list, Test test)
{
    for (const T &element : list)
        if (test(element))
            return element;
    return std::nullopt;
}

template <typename T, typename Function>
auto transfer(const QList<T> &list, Function function)
{
    using Result = std::invoke_result_t<Function, const T &, qsizetype>;
    QList<Result> mapped;
    mapped.reserve(list.size());
    for (qsizetype index = 0; index < list.size(); ++index)
        mapped.append(function(list[index], index));
    return mapped;
}

} // namespace core::ArrayExtension
