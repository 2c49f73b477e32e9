#pragma once

#include <QString>

namespace core {

// How far a page's load has come; the page view shows one of four bodies for it.
enum class LoadState { loading, success, empty, error };

// "LoadState." followed by the value's name.
QString textOf(LoadState state);

} // namespace core
