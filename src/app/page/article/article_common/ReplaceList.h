#pragma once

// Replaces an observable list and notifies (list beans have no equality to skip an update by).

#include "core/base/Observable.h"

#include <vector>

namespace browse {

template <typename T>
void replaceList(core::Observable<std::vector<T>> &list, std::vector<T> value)
{
    list.edit() = std::move(value);
    list.refresh();
}

} // namespace browse
