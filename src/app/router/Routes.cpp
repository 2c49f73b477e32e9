/*
 * Turns a route name into a Route whose page widget is created when the route runs its builder,
 * not when the name is looked up. Names are matched against a fixed table, and a miss yields a
 * route to a centred message instead of a null pointer. A widget that already exists is wrapped
 * without going through the table.
 */
#include "router/Routes.h"

#include "common/style/AppTextStyles.h"
#include "page/bookshelf/BookShelfPage.h"
#include "page/learn/LearnPage.h"
#include "page/login/LoginPage.h"
#include "page/read/ReadPage.h"
#include "page/tab_page/TabPage.h"
#include "page/user/UserPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace core {

namespace {

using PageBuilder = QWidget *(*)();

template <typename P>
QWidget *build()
{
    // Made without a parent, so whoever runs the builder has to take ownership.
    return new P;
}

// Compared exactly, in this order.
const QList<std::pair<QString, PageBuilder>> &namedPages()
{
    static const QList<std::pair<QString, PageBuilder>> table = {
        {QStringLiteral("/"), &build<TabPage>},
        {QStringLiteral("/login"), &build<usercenter::LoginPage>},
        {QStringLiteral("/readPage"), &build<browse::ReadPage>},
        {QStringLiteral("/leaningPage"), &build<browse::LearnPage>},
        {QStringLiteral("/bookShelfPage"), &build<bookshelf::BookShelfPage>},
        {QStringLiteral("/userPage"), &build<usercenter::UserPage>},
    };
    return table;
}

QWidget *unknownRoutePage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("unknownRoutePage"));
    auto *column = new QVBoxLayout(page);
    auto *text = new QLabel(kNoRouteText + name, page);
    text->setObjectName(QStringLiteral("unknownRouteText"));
    text->setAlignment(Qt::AlignCenter);
    text->setFont(AppTextStyles::english(QFont(), page->font()));
    column->addWidget(text);
    return page;
}

} // namespace

Route *Routes::generateRoute(const RouteSettings &settings)
{
    // The whole string must match: "/login/" or "/login?x=1" misses "/login" and ends at the
    // message page.
    for (const auto &named : namedPages())
        if (named.first == settings.name)
            return new Route(RouteType::materialPage, settings, [builder = named.second](Route *) { return builder(); });
    // Copied into the lambda because the settings reference may be gone by the time the page is
    // built; the fallback route itself carries empty settings.
    const QString requested = settings.name;
    return new Route(RouteType::materialPage, RouteSettings{},
                     [requested](Route *) { return unknownRoutePage(requested); });
}

Route *Routes::pageRoute(QWidget *page, const RouteSettings &settings)
{
    // The route does not keep the page alive. If the widget is destroyed first, the QPointer turns
    // null and the builder returns null, not a dangling pointer.
    QPointer<QWidget> ready(page);
    return new Route(RouteType::materialPage, settings, [ready](Route *) -> QWidget * { return ready; });
}

} // namespace core
