/*
 * Builds the route-table entry whose page factory takes the book id from the route's argument map
 * and opens BookInfoPage.
 */
#include "BookInfoRoute.h"

#include "BookInfoPage.h"
#include "common/navigation/Route.h"

#include <QVariantMap>

namespace reader {

core::GetPage BookInfoRoute::getPage()
{
    core::GetPage entry;
    entry.name = kName;
    entry.page = [](core::Route *route) {
        return new BookInfoPage(route->arguments().toMap().value(kBookId).toLongLong());
    };
    return entry;
}

} // namespace reader
