/*
 * Ties the unit list's route name to its page and controller, and opens it on the navigator that
 * RouteUtils supplies; without one, toPage returns a failed future.
 */
#include "page/read/textbook_unit_list/TextbookUnitListPageRoute.h"

#include "common/navigation/RouteUtils.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageView.h"

namespace textbook {

QWidget *TextbookUnitListPageRoute::page() const
{
    return new TextbookUnitListPageView;
}

TextbookUnitListPageController *TextbookUnitListPageRoute::controller(const QVariant &arguments) const
{
    // A value that holds no map becomes an empty one, and the controller's bookId is then -1.
    return new TextbookUnitListPageController(arguments.toMap());
}

core::Future<QVariant> TextbookUnitListPageRoute::toPage(const QVariantMap &arguments)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    if (!navigator)
        return core::Future<QVariant>::failed(core::Failure::of(QStringLiteral("no navigator")));
    return navigator->pushNamed(kName, arguments);
}

} // namespace textbook
