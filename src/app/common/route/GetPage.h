#pragma once

// A named page of a navigator's route table: its name, the builder of its page and the
// binding that registers the page's controllers when the route opens.

#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace core {

class Route;

struct GetPage {
    QString name;
    // Builds the page's view; runs after `binding`.
    std::function<QWidget *(Route *route)> page;
    // Registers the page's controllers (lazily, under the route's tag); may be empty.
    std::function<void(Route *route)> binding;
};

} // namespace core
