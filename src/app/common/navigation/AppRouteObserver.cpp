/*
 * Sorts the routes reported by the navigator into pages and popups and remembers which route is
 * current. The callbacks update the lists and m_currentRoute first and call announce() last,
 * because the event takes its name from m_currentRoute. Routes are held through QPointer, so one
 * deleted elsewhere turns null instead of dangling. A pushed route that is neither page nor popup
 * is not tracked.
 */
#include "AppRouteObserver.h"

#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"

namespace core {

namespace {

QList<Route *> alive(const QList<QPointer<Route>> &routes)
{
    // Entries of deleted routes stay in the lists as null, so they are left out here.
    QList<Route *> result;
    for (const QPointer<Route> &route : routes) {
        if (route)
            result.append(route);
    }
    return result;
}

} // namespace

QList<Route *> AppRouteObserver::pageRoutes() const
{
    return alive(m_pageRoutes);
}

QList<Route *> AppRouteObserver::popupRoutes() const
{
    return alive(m_popupRoutes);
}

bool AppRouteObserver::isPageRoute(const Route *route)
{
    switch (route->type()) {
    case RouteType::materialPage:
    case RouteType::cupertinoPage:
    case RouteType::frameworkPage:
        return true;
    default:
        break;
    }
    if (isPopupType(route->type()))
        return false;
    // Other types are judged by name: "/home" is a page, "home" is not, and "/ConfirmDialog" is
    // not because the lower-cased name contains "dialog".
    const QString name = route->name();
    if (name.isEmpty() || !name.startsWith(QLatin1Char('/')))
        return false;
    const QString lower = name.toLower();
    return !(lower.contains(QLatin1String("dialog")) || lower.contains(QLatin1String("popup"))
             || lower.contains(QLatin1String("sheet")));
}

void AppRouteObserver::didPush(Route *route, Route *)
{
    if (isPageRoute(route)) {
        m_pageRoutes.append(route);
        m_currentRoute = route;
        announce();
    } else if (isPopupType(route->type())) {
        // A popup leaves the current route alone and fires no event.
        m_popupRoutes.append(route);
    }
}

void AppRouteObserver::didPop(Route *route, Route *previousRoute)
{
    // Popping a popup announces too: with page A below it, A becomes current again and its name is
    // fired a second time.
    forget(route);
    if (previousRoute)
        m_currentRoute = previousRoute;
    announce();
}

void AppRouteObserver::didRemove(Route *route, Route *previousRoute)
{
    forget(route);
    if (previousRoute)
        m_currentRoute = previousRoute;
    announce();
}

void AppRouteObserver::didReplace(Route *newRoute, Route *oldRoute)
{
    m_pageRoutes.removeAll(oldRoute);
    if (newRoute) {
        m_pageRoutes.append(newRoute);
        m_currentRoute = newRoute;
    }
    announce();
}

void AppRouteObserver::forget(Route *route)
{
    m_pageRoutes.removeAll(route);
    m_popupRoutes.removeAll(route);
}

void AppRouteObserver::announce()
{
    OnRouteChangeEvent event;
    // The name is empty when there is no current route or it has been deleted.
    event.value = m_currentRoute ? m_currentRoute->name() : QString();
    EventBusHelper::eventBus().fire(event);
}

} // namespace core
