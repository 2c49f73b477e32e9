#pragma once

#include <QWidget>

namespace core::channel {
class ServiceRegistrar;
class ServiceRegistry;
} // namespace core::channel

namespace host {

// The content view of the main window. Creating it starts the application library's
// entry with this view as the place the application draws in. It is also the registry the
// native services register with.
class AppViewController : public QWidget {
    Q_OBJECT
public:
    explicit AppViewController(QWidget *parent = nullptr);

    core::channel::ServiceRegistrar *registrarForPlugin(const QString &registrationName);
    core::channel::ServiceRegistry &registry();
};

} // namespace host
