/*
 * Builds the inner navigator, wraps it in the adaptive layout and opens its first page.
 */
#include "app/AppRoot.h"

#include "common/navigation/Navigator.h"
#include "core/device/AppLayoutAdapter.h"
#include "router/Routes.h"

#include <QVBoxLayout>

namespace core {

AppRoot::AppRoot(QWidget *parent) : QWidget(parent), m_inner(new Navigator)
{
    setObjectName(QStringLiteral("appRoot"));
    m_inner->setObjectName(QStringLiteral("innerNavigator"));
    // The factory must be in place before the pushNamed below, which relies on it to build the
    // page.
    m_inner->setRouteFactory(&Routes::generateRoute);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(AppLayoutAdapter::instance().buildAdaptiveApp(m_inner, this));
    m_inner->pushNamed(QStringLiteral("/"));
}

} // namespace core
