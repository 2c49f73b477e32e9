/*
 * Carries out a Destination that the rules have already worked out, so a tap handler needs a
 * single call. Each kind reads just its own fields of the struct; the others hold defaults.
 */
#include "page/read/read_home/ReadHomeNavigation.h"

#include "common/navigation/RouteUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "page/read/article_list/ArticleListPage.h"
#include "page/read/book/BookContentPage.h"
#include "page/read/book/info/BookInfoPage.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace browse {

namespace names = core::channel::names;

void openDestination(QWidget *context, const Destination &destination)
{
    // Every kind has its case and there is no default, so a compiler that warns about unhandled
    // enum values will point here when a kind is added.
    switch (destination.kind) {
    case Destination::Kind::none:
        return;
    case Destination::Kind::bookInfo:
        core::RouteUtils::push(context, new reader::BookInfoPage(destination.bookId));
        return;
    case Destination::Kind::bookContent:
        core::RouteUtils::push(context, new reader::BookContentPage(destination.bookId, destination.chapterId));
        return;
    case Destination::Kind::categoryTabs:
        core::RouteUtils::push(context, new ArticleListPage({}, destination.kindId));
        return;
    // The failure handler hangs on the application object rather than on `context`, so it does not
    // depend on the tapped widget, and it does nothing with the failure.
    case Destination::Kind::webPage:
        // Only addresses that passed isWebAddress get here; the host checks the scheme again.
        core::channel::ServiceRegistry::instance()
            .invokeMethod(names::methods(names::kUrlLauncher), QStringLiteral("launch"),
                          QVariantMap{{QStringLiteral("url"), destination.url}})
            .onFailed(QCoreApplication::instance(), [](const core::Failure &) {});
        return;
    }
}

} // namespace browse
