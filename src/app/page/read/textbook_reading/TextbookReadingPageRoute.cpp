/*
 * Ties the unit reading page's name to its view and controller, and opens it by that name. The
 * values given to toPage travel as a map in a QVariant.
 */
#include "page/read/textbook_reading/TextbookReadingPageRoute.h"

#include "common/navigation/RouteUtils.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageView.h"

namespace textbook {

QWidget *TextbookReadingPageRoute::page() const
{
    return new TextbookReadingPageView;
}

TextbookReadingPageController *TextbookReadingPageRoute::controller(const QVariant &arguments) const
{
    // The arguments go on unread; the controller's constructor takes them apart.
    return new TextbookReadingPageController(arguments);
}

core::Future<QVariant> TextbookReadingPageRoute::toPage(qint64 bookId,
                                                        const model::textbook_book_unit_info::TextbookBookUnitItem &unit)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    // Without a navigator the caller gets a failed future, not a crash on a null pointer.
    if (!navigator)
        return core::Future<QVariant>::failed(core::Failure::of(QStringLiteral("no navigator")));
    return navigator->pushNamed(kName, QVariantMap{{QStringLiteral("bookId"), QVariant::fromValue(bookId)},
                                                   {QStringLiteral("bookUnitItem"), QVariant::fromValue(unit)}});
}

} // namespace textbook
