/*
 * Holds the lifecycle of one navigator entry: a numbered id at construction, a widget built on
 * demand, and a future settled when the route finishes or is destroyed. The owning navigator is
 * not stored but read from the QObject parent. Going the other way, a widget finds its route by
 * climbing its own parents.
 */
#include "Route.h"

#include "common/navigation/Navigator.h"

#include <QWidget>

namespace core {

namespace {

quint64 nextRouteNumber()
{
    static quint64 number = 0;
    return ++number;
}

} // namespace

bool isPopupType(RouteType type)
{
    switch (type) {
    case RouteType::dialog:
    case RouteType::popup:
    case RouteType::modalBottomSheet:
    case RouteType::rawDialog:
    case RouteType::otherPopup:
        return true;
    default:
        return false;
    }
}

Route::Route(RouteType type, RouteSettings settings, Builder builder)
    : m_type(type),
      m_settings(std::move(settings)),
      m_builder(std::move(builder)),
      m_id(QStringLiteral("#route%1").arg(nextRouteNumber()))
{
}

Route::~Route()
{
    // A route dropped without being popped still answers whoever awaits it.
    m_popped.resolve(QVariant());
}

Navigator *Route::navigator() const
{
    return qobject_cast<Navigator *>(parent());
}

QWidget *Route::build()
{
    // m_widget is a QPointer, so a widget deleted elsewhere reads as null and the next call runs
    // the builder again.
    if (!m_widget && m_builder)
        m_widget = m_builder(this);
    return m_widget;
}

void Route::finish(const QVariant &result)
{
    m_active = false;
    m_popped.resolve(result);
}

Route *Route::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        // Only a navigator's direct child is looked up; if routeOf gives null, the climb goes on
        // to an outer navigator.
        if (auto *navigator = qobject_cast<Navigator *>(w->parentWidget())) {
            if (Route *route = navigator->routeOf(w))
                return route;
        }
    }
    return nullptr;
}

} // namespace core
