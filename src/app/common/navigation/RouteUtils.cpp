#include "RouteUtils.h"

#include "common/navigation/Route.h"
#include "core/base/KeyboardConventions.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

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

namespace {

// A closing window first closes its pages, top first, the way a page is closed when the
// learner leaves it: each page's widgets go and then its controllers, which stop their
// players, recordings and requests, while the window and everything around the pages still
// stand. Only then is the window destroyed; a page's work settled during the window's own
// destruction would call back into widgets already half gone. The application quitting
// without a window closing does the same.
class ClosingWatcher : public QObject {
public:
    explicit ClosingWatcher(Navigator *navigator) : QObject(navigator), m_navigator(navigator)
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this]() { closePages(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && m_navigator && watched->isWidgetType() && watched == m_navigator->window())
            closePages();
        return false;
    }

private:
    void closePages()
    {
        if (!m_navigator || m_closing)
            return;
        m_closing = true;
        const QList<Route *> routes = m_navigator->routes();
        for (auto it = routes.crbegin(); it != routes.crend(); ++it)
            m_navigator->removeRoute(*it);
        // The removed pages are deleted from the event loop; that happens now, before the
        // window goes.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    QPointer<Navigator> m_navigator;
    bool m_closing = false;
};

} // namespace

Navigator *RouteUtils::createRootNavigator(QWidget *parent)
{
    auto *navigator = new Navigator(parent);
    navigator->setObjectName(QStringLiteral("rootNavigator"));
    navigator->addObserver(&routeObserver());
    navigatorKey().attach(navigator);
    installKeyboardConventions(navigator);
    new ClosingWatcher(navigator);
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
