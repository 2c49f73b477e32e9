#pragma once

// A stack of routes shown in one widget: the top page route fills the navigator, popup routes
// (dialogs, menus, sheets) lie over the page below them. The shell creates one navigator as
// the root (RouteUtils::createRootNavigator) and may nest others inside pages.
//
// Removing a route hides its widget at once; the widget and the controllers that belong to
// the route are deleted from the event loop right after, so a page may pop itself from its
// own button handler.

#include "common/navigation/Route.h"
#include "common/route/GetPage.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace core {

class NavigatorObserver {
public:
    virtual ~NavigatorObserver() = default;
    virtual void didPush(Route *route, Route *previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
    virtual void didPop(Route *route, Route *previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
    virtual void didRemove(Route *route, Route *previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
    virtual void didReplace(Route *newRoute, Route *oldRoute) { Q_UNUSED(newRoute) Q_UNUSED(oldRoute) }
};

class Navigator : public QWidget {
    Q_OBJECT
public:
    using RouteFactory = std::function<Route *(const RouteSettings &settings)>;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator nearest to `context` (itself a navigator, or one of its ancestors); the
    // root navigator when `context` is null or lies outside every navigator.
    static Navigator *of(const QWidget *context);
    // The outermost navigator above `context`; the root navigator when there is none.
    static Navigator *rootOf(const QWidget *context);

    // Named routes: the pages added here first, then the factory (the route table).
    void addPage(const GetPage &page);
    void setRouteFactory(RouteFactory factory) { m_routeFactory = std::move(factory); }
    Route *createNamedRoute(const RouteSettings &settings);

    Future<QVariant> push(Route *route);
    Future<QVariant> pushNamed(const QString &name, const QVariant &arguments = {});
    // Pushes a ready page widget as a standard page route.
    Future<QVariant> pushPage(QWidget *page, const RouteSettings &settings = {},
                              RouteType type = RouteType::materialPage);

    // Pops the top route; the first route of the stack stays (false then).
    bool pop(const QVariant &result = {});
    bool canPop() const { return m_routes.size() > 1; }
    // Pops routes while `keep` answers false for the top one (never the first route).
    void popUntil(const std::function<bool(Route *)> &keep);
    void removeRoute(Route *route, const QVariant &result = {});
    void replace(Route *oldRoute, Route *newRoute);

    QList<Route *> routes() const;
    Route *topRoute() const { return m_routes.isEmpty() ? nullptr : m_routes.last(); }
    int depth() const { return int(m_routes.size()); }
    Route *routeOf(const QWidget *child) const;

    void addObserver(NavigatorObserver *observer);
    void removeObserver(NavigatorObserver *observer);

    // Widgets that stay above every route (toast, snackbar, loading overlay).
    void addOverlay(QWidget *overlay);

signals:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void install(Route *route);
    void detach(Route *route, const QVariant &result);
    void relayout();
    void updateCurrentRoute();

    QList<Route *> m_routes;
    // Routes popped whose clean-up has not run yet (it runs here if the navigator goes first).
    QStringList m_detachedIds;
    QHash<QString, GetPage> m_pages;
    RouteFactory m_routeFactory;
    QList<NavigatorObserver *> m_observers;
    QList<QPointer<QWidget>> m_overlays;
};

} // namespace core
