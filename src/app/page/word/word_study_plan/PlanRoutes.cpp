// Opening the word-plan pages by their route names on the application's route table.

#include "common/navigation/Navigator.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "page/word/word_study_plan/book_list/BookListRoute.h"
#include "page/word/word_study_review/WordsListReviewRoute.h"

namespace notebook {

namespace {

// Without a root navigator the caller gets a failed future carrying no_navigator, so this error
// arrives the same way as the page's result.
core::Future<QVariant> openNamed(QWidget *context, const QString &name, const QVariant &arguments)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    if (!navigator)
        return core::Future<QVariant>::failed(core::Failure::of(QStringLiteral("no navigator"), QStringLiteral("no_navigator")));
    return navigator->pushNamed(name, arguments);
}

} // namespace

core::Future<QVariant> WordsListPlanRoute::toPage(QWidget *context, const QVariantMap &arguments)
{
    // kName is resolved in the scope of the route class, so each toPage() uses its own class's
    // name.
    return openNamed(context, kName, arguments);
}

core::Future<QVariant> WordsListReviewRoute::toPage(QWidget *context, const QVariantMap &arguments)
{
    return openNamed(context, kName, arguments);
}

// This route passes its arguments as a list and the others pass a map, so the page must unpack a
// list here.
core::Future<QVariant> BookListRoute::toPage(QWidget *context, const QVariantList &arguments)
{
    return openNamed(context, kName, arguments);
}

} // namespace notebook
