/*
 * Keeps one table from route names to page builders and opens pages by name. open() gets a widget
 * from create() and pushes it; create() runs the registered builder and falls back to a
 * PlaceholderPage. The table is consulted at each opening, so a late registration counts from the
 * next one. It has no lock, so registration and lookup belong on one thread.
 */
#include "RoutePages.h"

#include "common/navigation/RouteUtils.h"
#include "common/route/PlaceholderPage.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {

const QString kLoginPlaceholderText = QStringLiteral("登录");

// The function-local static is built on first use, so a registration made during static
// initialisation still finds a live table.
QHash<QString, RoutePages::Builder> &builders()
{
    static QHash<QString, RoutePages::Builder> table;
    return table;
}

} // namespace

PlaceholderPage::PlaceholderPage(const QString &routeName, const QString &text, QWidget *parent)
    : QWidget(parent), m_routeName(routeName)
{
    setObjectName(QStringLiteral("placeholderPage"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#placeholderPage { background: white; }"));
    auto *column = new QVBoxLayout(this);
    auto *back = new QPushButton(QStringLiteral("‹"), this);
    back->setObjectName(QStringLiteral("placeholderBack"));
    back->setFlat(true);
    back->setFixedSize(48, 48);
    back->setStyleSheet(QStringLiteral("font-size: 28px; color: #1D1D1F; border: none;"));
    connect(back, &QPushButton::clicked, this, [this]() { RouteUtils::pop(this); });
    column->addWidget(back, 0, Qt::AlignLeft);
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 18px; color: #333333;"));
    column->addWidget(label, 1);
}

void RoutePages::registerPage(const QString &name, Builder builder)
{
    // Registering a name again replaces the earlier builder.
    builders().insert(name, std::move(builder));
}

bool RoutePages::hasPage(const QString &name)
{
    return builders().contains(name);
}

QWidget *RoutePages::create(const QString &name)
{
    // An empty std::function can be registered too, and calling it would throw, so it is tested as
    // well as the key.
    if (const auto it = builders().constFind(name); it != builders().constEnd() && *it) {
        if (QWidget *page = (*it)())
            return page;
    }
    // Also reached when a builder returns null. "/login" shows 登录, while "/bookInfoPage" shows the
    // route name itself.
    return new PlaceholderPage(name, name == kLoginRouteName ? kLoginPlaceholderText : name);
}

void RoutePages::open(QWidget *context, const QString &name)
{
    RouteUtils::push(context, create(name));
}

} // namespace core
