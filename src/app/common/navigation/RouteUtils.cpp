#include "RouteUtils.h"

#include "core/base/KeyboardConventions.h"

#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"

namespace core {

namespace {

void announce(const QString &name)
{
    OnRouteChangeEvent event;
    event.value = name;
    EventBusHelper::eventBus().fire(event);
}

} // namespace

NavigatorKey &RouteUtils::navigatorKey()
{
    static NavigatorKey key;
    return key;
}

AppRouteObserver &RouteUtils::routeObserver()
{
    static AppRouteObserver observer;
    return observer;
}

Navigator *RouteUtils::createRootNavigator(QWidget *parent)
{
    auto *navigator = new Navigator(parent);
    navigator->setObjectName(QStringLiteral("rootNavigator"));
    navigator->addObserver(&routeObserver());
    navigatorKey().attach(navigator);
    installKeyboardConventions(navigator);
    return navigator;
}

QString RouteUtils::pageTypeName(const QWidget *page)
{
    if (!page)
        return {};
    const QString className = QString::fromLatin1(page->metaObject()->className());
    return className.section(QStringLiteral("::"), -1);
}

Future<QVariant> RouteUtils::push(QWidget *context, QWidget *page)
{
    announce(pageTypeName(page));
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        delete page;
        return Future<QVariant>::failed(Failure::of(QStringLiteral("no navigator"), QStringLiteral("no_navigator")));
    }
    return navigator->pushPage(page);
}

void RouteUtils::pop(QWidget *context, const QVariant &result)
{
    announce(QString());
    if (Navigator *navigator = Navigator::of(context))
        navigator->pop(result);
}

void RouteUtils::popUntil(QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        return;
    int examined = 0;
    navigator->popUntil([&examined](Route *) { return ++examined >= 2; });
}

void RouteUtils::popUntilByName(QWidget *context)
{
    if (Navigator *navigator = Navigator::of(context))
        navigator->popUntil([](Route *route) { return route->name() == kMainTabRouteName; });
}

bool RouteUtils::containPopup()
{
    const QList<Route *> popups = routeObserver().popupRoutes();
    return std::any_of(popups.begin(), popups.end(),
                       [](const Route *route) { return route->name() == kPopupMenuRouteName; });
}

} // namespace core
