/*
 * Opens and closes pages by way of the root navigator and turns a listed article into a reader
 * page. The reader path checks the login, builds the arguments, looks up the navigator and pushes,
 * in that order. The first step that fails ends it with false and nothing is pushed.
 */
#include "ArticleListNavigation.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "widget/dialog/PlatformDialog.h"

namespace browse {

core::Future<QVariant> openNamedRoute(const QString &name, const QVariant &arguments)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    if (!navigator)
        return core::Future<QVariant>::resolved(QVariant());
    return navigator->pushNamed(name, arguments);
}

void closePage(QWidget *context) { core::RouteUtils::pop(context); }

std::optional<QVariantMap> articleReaderArguments(const model::sw_book_list_by_time::BookInfoList &article,
                                                  const std::optional<QString> &extraParam)
{
    if (!article.bookId)
        return std::nullopt;
    QVariantMap arguments{{QStringLiteral("bookId"), qint64(*article.bookId)}};
    if (extraParam)
        arguments.insert(QStringLiteral("extraParam"), *extraParam);
    return arguments;
}

core::Future<bool> openArticleReader(QWidget *context, const model::sw_book_list_by_time::BookInfoList &article,
                                     const std::optional<QString> &extraParam)
{
    if (!core::PlatformDialog::checkLogin(context))
        return core::Future<bool>::resolved(false);
    // Built only after the login check, so a logged-out learner meets the prompt even for an
    // article without an id.
    const auto arguments = articleReaderArguments(article, extraParam);
    if (!arguments)
        return core::Future<bool>::resolved(false);
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    if (!navigator)
        return core::Future<bool>::resolved(false);
    // The value the reader page closes with is dropped: true says only that the page was opened
    // and has closed.
    return navigator->pushNamed(article::ArticleReadTabRoute::kName, *arguments)
        .then(navigator, [](const QVariant &) { return true; });
}

} // namespace browse
