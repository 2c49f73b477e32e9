/*
 * Runs the life of a route from push to deletion. A pushed route joins m_routes, is built and laid
 * out, and the caller gets a future for its result. Pop, remove and replace change m_routes first
 * and then share detach(), which settles the result, lays out what remains and queues the
 * deletion. Observers hear of a change after that, with routesChanged last, so they see the new
 * stack. ControllerRegistry is told which route is current and which route ids are gone.
 */
#include "Navigator.h"

#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/base/RoutePage.h"

#include <QResizeEvent>

namespace core {

Navigator::Navigator(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

Navigator::~Navigator()
{
    // The stack is emptied before any route is finished, so code that runs in response finds no
    // routes here. The Route objects are children of the navigator and go with it.
    const QList<Route *> routes = m_routes;
    m_routes.clear();
    auto &registry = ControllerRegistry::instance();
    for (Route *route : routes) {
        route->finish({});
        const QString id = route->id();
        delete route->widget();
        registry.routeRemoved(id);
    }
    // The calls queued by detach() are dropped with this object, so their ids are reported here;
    // their widgets and routes are deleted as children.
    for (const QString &id : std::as_const(m_detachedIds))
        registry.routeRemoved(id);
}

Navigator *Navigator::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            return navigator;
    }
    return RouteUtils::navigatorKey().currentState();
}

Navigator *Navigator::rootOf(const QWidget *context)
{
    // The walk goes on to the top and keeps the last match: for a page in navigator N nested
    // inside R, of() gives N and this gives R.
    Navigator *outermost = nullptr;
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            outermost = navigator;
    }
    return outermost ? outermost : RouteUtils::navigatorKey().currentState();
}

void Navigator::addPage(const GetPage &page)
{
    m_pages.insert(page.name, page);
}

Route *Navigator::createNamedRoute(const RouteSettings &settings)
{
    auto it = m_pages.constFind(settings.name);
    if (it != m_pages.constEnd()) {
        // The route holds its own copy of the page, so later changes to m_pages do not affect it.
        // The binding runs first, so what it sets up exists when the page is created.
        const GetPage page = *it;
        return new Route(RouteType::frameworkPage, settings, [page](Route *route) -> QWidget * {
            if (page.binding)
                page.binding(route);
            return page.page ? page.page(route) : nullptr;
        });
    }
    // A null result makes push() return a failed future with the code "no_route".
    return m_routeFactory ? m_routeFactory(settings) : nullptr;
}

Future<QVariant> Navigator::push(Route *route)
{
    if (!route)
        return Future<QVariant>::failed(Failure::of(QStringLiteral("no route"), QStringLiteral("no_route")));
    // Must be read before the append, after which topRoute() is the new route itself.
    Route *previous = topRoute();
    route->setParent(this);
    m_routes.append(route);
    install(route);
    relayout();
    for (NavigatorObserver *observer : std::as_const(m_observers))
        observer->didPush(route, previous);
    emit routesChanged();
    return route->popped();
}

Future<QVariant> Navigator::pushNamed(const QString &name, const QVariant &arguments)
{
    return push(createNamedRoute(RouteSettings{name, arguments}));
}

Future<QVariant> Navigator::pushPage(QWidget *page, const RouteSettings &settings, RouteType type)
{
    // If the page is deleted before the route is built, the builder returns null instead of a
    // dangling pointer.
    QPointer<QWidget> ready(page);
    return push(new Route(type, settings, [ready](Route *) -> QWidget * { return ready; }));
}

// Builds the route's widget while the route is current, so what the page creates belongs to it.
void Navigator::install(Route *route)
{
    auto &registry = ControllerRegistry::instance();
    registry.setCurrentRoute(route->id());
    route->m_active = true;
    if (QWidget *widget = route->build()) {
        // setParent() hides the widget; the relayout() that follows in push(), or through detach()
        // in replace(), shows it if it belongs to the visible part of the stack.
        widget->setParent(this);
        widget->setGeometry(rect());
        if (auto *page = qobject_cast<RoutePage *>(widget))
            page->attachToRoute(route);
    }
}

bool Navigator::pop(const QVariant &result)
{
    if (!canPop())
        return false;
    // The route leaves the stack before detach(), whose relayout and current-route update must
    // already see the new top.
    Route *route = m_routes.takeLast();
    detach(route, result);
    Route *uncovered = topRoute();
    for (NavigatorObserver *observer : std::as_const(m_observers))
        observer->didPop(route, uncovered);
    emit routesChanged();
    return true;
}

void Navigator::popUntil(const std::function<bool(Route *)> &keep)
{
    // With routes A, B, C and `keep` true for A, C and B are popped; if it is never true, the loop
    // ends when one route is left.
    while (canPop() && !keep(topRoute()))
        pop();
}

void Navigator::removeRoute(Route *route, const QVariant &result)
{
    // Unlike pop(), this works at any depth, including on the first route, for which observers get
    // a null `below`. A route not in the stack is ignored.
    const qsizetype index = m_routes.indexOf(route);
    if (index < 0)
        return;
    m_routes.removeAt(index);
    detach(route, result);
    Route *below = index > 0 ? m_routes.value(index - 1) : nullptr;
    for (NavigatorObserver *observer : std::as_const(m_observers))
        observer->didRemove(route, below);
    emit routesChanged();
}

void Navigator::replace(Route *oldRoute, Route *newRoute)
{
    const qsizetype index = m_routes.indexOf(oldRoute);
    if (index < 0 || !newRoute)
        return;
    newRoute->setParent(this);
    // The new route takes the old one's slot before detach(), so the relayout there covers it.
    // install() makes it current even when it lies below the top; detach() then sets the real top
    // again.
    m_routes[index] = newRoute;
    install(newRoute);
    detach(oldRoute, {});
    for (NavigatorObserver *observer : std::as_const(m_observers))
        observer->didReplace(newRoute, oldRoute);
    emit routesChanged();
}

// Hides the route now; deletes its widget and then its controllers from the event loop, so
// the code that asked for the pop (often a slot of that very page) finishes first.
void Navigator::detach(Route *route, const QVariant &result)
{
    QVariant given = result;
    if (QWidget *widget = route->widget()) {
        widget->hide();
        // A valid result from the caller wins; otherwise the page may supply its own.
        if (auto *page = qobject_cast<RoutePage *>(widget); page && !given.isValid())
            given = page->resultWhenClosed();
    }
    route->finish(given);
    relayout();
    updateCurrentRoute();
    // Either object may be destroyed before the queued call runs; the guards then turn null, and
    // deleting null does nothing. The id is copied because it is needed even if the route is gone.
    QPointer<Route> guard(route);
    QPointer<QWidget> widget(route->widget());
    const QString id = route->id();
    m_detachedIds.append(id);
    QMetaObject::invokeMethod(
        this,
        [this, guard, widget, id]() {
            // Taken off the list first, so the destructor cannot report the same id again.
            m_detachedIds.removeOne(id);
            delete widget.data();
            ControllerRegistry::instance().routeRemoved(id);
            delete guard.data();
        },
        Qt::QueuedConnection);
}

void Navigator::updateCurrentRoute()
{
    if (Route *top = topRoute())
        ControllerRegistry::instance().setCurrentRoute(top->id());
}

QList<Route *> Navigator::routes() const
{
    return m_routes;
}

Route *Navigator::routeOf(const QWidget *child) const
{
    // Matches only the route's own widget, not widgets nested inside it.
    for (Route *route : m_routes) {
        if (route->widget() == child)
            return route;
    }
    return nullptr;
}

void Navigator::addObserver(NavigatorObserver *observer)
{
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void Navigator::removeObserver(NavigatorObserver *observer)
{
    m_observers.removeAll(observer);
}

void Navigator::addOverlay(QWidget *overlay)
{
    overlay->setParent(this);
    // Overlays float over the pages on purpose; the screenshot layout check reads this.
    overlay->setProperty("layoutOverlay", true);
    // Overlays deleted elsewhere are dropped here; adding one twice only raises it again.
    m_overlays.removeAll(nullptr);
    if (!m_overlays.contains(overlay))
        m_overlays.append(overlay);
    overlay->raise();
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The top page route and the popups above it are shown; pages below are hidden.
void Navigator::relayout()
{
    // Finds the topmost route that is not a popup. For page A, page B, dialog C, menu D the search
    // stops at index 1: A is hidden, and B, C and D are shown. With popups alone, base stays 0 and
    // all are shown.
    qsizetype base = 0;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (!isPopupType(m_routes[i]->type())) {
            base = i;
            break;
        }
    }
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        QWidget *widget = m_routes[i]->widget();
        if (!widget)
            continue;
        widget->setGeometry(rect());
        // A popup route lies over the page below it on purpose (read by the layout check).
        widget->setProperty("layoutOverlay", isPopupType(m_routes[i]->type()));
        widget->setVisible(i >= base);
        // Raising from the bottom up leaves the last route on top.
        if (i >= base)
            widget->raise();
    }
    // Overlays are raised last, because the raises above would otherwise put routes over them.
    m_overlays.removeAll(nullptr);
    for (const QPointer<QWidget> &overlay : std::as_const(m_overlays))
        overlay->raise();
}

} // namespace core
