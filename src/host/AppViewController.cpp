/*
 * Sets up a layout without margins for the application's content, registers the view and starts
 * the application library; registrars are handed out from the shared ServiceRegistry.
 */
#include "AppViewController.h"

#include "core/channel/ServiceRegistry.h"
#include "main.h"

#include <QVBoxLayout>

namespace host {

AppViewController::AppViewController(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Comes before app::main, so the registry knows the view when the application starts.
    registry().setView(this);
    app::main(this);
}

core::channel::ServiceRegistrar *AppViewController::registrarForPlugin(const QString &registrationName)
{
    return registry().registrarFor(registrationName);
}

core::channel::ServiceRegistry &AppViewController::registry()
{
    return core::channel::ServiceRegistry::instance();
}

} // namespace host
