#pragma once

// Follows the routes of the root navigator and keeps the open pages and the open popups
// apart; every change of the current page is announced on the event bus as an
// OnRouteChangeEvent with the route's name.

#include "common/navigation/Navigator.h"

#include <QList>
#include <QPointer>

namespace core {

class AppRouteObserver : public NavigatorObserver {
public:
    QList<Route *> pageRoutes() const;
    QList<Route *> popupRoutes() const;
    Route *currentRoute() const { return m_currentRoute; }

    // The page-route rule: page types first, popup types next, then the name.
    static bool isPageRoute(const Route *route);

    void didPush(Route *route, Route *previousRoute) override;
    void didPop(Route *route, Route *previousRoute) override;
    void didRemove(Route *route, Route *previousRoute) override;
    void didReplace(Route *newRoute, Route *oldRoute) override;

private:
    void forget(Route *route);
    void announce();

    QList<QPointer<Route>> m_pageRoutes;
    QList<QPointer<Route>> m_popupRoutes;
    QPointer<Route> m_currentRoute;
};

} // namespace core
