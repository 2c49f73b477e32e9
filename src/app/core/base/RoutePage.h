#pragma once

// A page widget that wants to know its route: the navigator calls attachToRoute right after
// building it, while the route is the registry's current route (so the controllers the page
// creates belong to it).

#include <QVariant>
#include <QWidget>

namespace core {

class Route;

class RoutePage : public QWidget {
    Q_OBJECT
public:
    explicit RoutePage(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void attachToRoute(Route *route) { Q_UNUSED(route) }
    // What the page hands to its opener when it is closed without a result of its own (the
    // back button, Escape): work the page has already done on the server must still reach
    // the opener. Nothing by default.
    virtual QVariant resultWhenClosed() const { return {}; }
};

} // namespace core
