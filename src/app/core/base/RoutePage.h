#pragma once

// A page widget that wants to know its route: the navigator calls attachToRoute right after
// building it, while the route is the registry's current route (so the controllers the page
// creates belong to it).

#include <QWidget>

namespace core {

class Route;

class RoutePage : public QWidget {
    Q_OBJECT
public:
    explicit RoutePage(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void attachToRoute(Route *route) { Q_UNUSED(route) }
};

} // namespace core
