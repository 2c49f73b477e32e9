#include "page/word/note_common/WordStudyLink.h"

#include "common/navigation/RouteUtils.h"
#include "common/route/RoutePages.h"

namespace notebook {

namespace {

core::Future<QVariant> defaultOpen(QWidget *context, const QString &, const net::SelfWordDetailParams &)
{
    return core::RouteUtils::push(context, core::RoutePages::create(QStringLiteral("WordDetailPage")));
}

WordStudyOpener &opener()
{
    static WordStudyOpener current = defaultOpen;
    return current;
}

} // namespace

core::Future<QVariant> openSelfWordStudy(QWidget *context, const QString &title, const net::SelfWordDetailParams &params)
{
    return opener()(context, title, params);
}

void setSelfWordStudyOpener(WordStudyOpener value)
{
    opener() = value ? std::move(value) : WordStudyOpener(defaultOpen);
}

} // namespace notebook
