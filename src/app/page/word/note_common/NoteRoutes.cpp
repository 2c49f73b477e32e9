// Opening the notebook pages by their route names on the application's route table.

#include "common/navigation/Navigator.h"
#include "page/word/words_add/WordsAddRoute.h"
#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "page/word/words_note_list/WordsNoteListRoute.h"

namespace notebook {

namespace {

// The common way in for the toPage methods below: it finds the root navigator from the widget and
// pushes the named route. Without a navigator the caller gets a failed future instead of a null
// dereference.
core::Future<QVariant> openNamed(QWidget *context, const QString &name, const QVariant &arguments)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    if (!navigator)
        return core::Future<QVariant>::failed(core::Failure::of(QStringLiteral("no navigator"), QStringLiteral("no_navigator")));
    return navigator->pushNamed(name, arguments);
}

} // namespace

void WordsNoteListRoute::toPage(QWidget *context)
{
    // The future is dropped, so the caller learns neither the page's result nor a failure to open
    // it.
    openNamed(context, kName, {});
}

core::Future<QVariant> WordsListCustomNotebookRoute::toPage(QWidget *context, const QVariantMap &arguments)
{
    return openNamed(context, kName, arguments);
}

core::Future<QVariant> WordsAddRoute::toPage(QWidget *context, const QVariantMap &arguments)
{
    return openNamed(context, kName, arguments);
}

core::Future<void> WordsBatchRemoveRoute::toPage(QWidget *context, const QVariantMap &arguments)
{
    // The page's result is discarded and a failure, a missing navigator included, becomes a normal
    // end, so a caller can wait for the page to close without handling errors.
    return openNamed(context, kName, arguments).then(context, [](const QVariant &) {}).recover(context, [](const core::Failure &) {});
}

} // namespace notebook
