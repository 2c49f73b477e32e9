#include "main.h"

#include "app/AppStartup.h"

#include <QDebug>
#include <QWidget>

namespace app {

void main(QWidget *contentView)
{
    // The server layer, the local database and the keyboard manager add their start-up steps
    // to these hooks as they arrive.
    auto *startup = new core::AppStartup(contentView, core::StartupHooks{}, contentView);
    startup->run().onFailed(contentView, [](const core::Failure &failure) {
        qCritical().noquote() << "Start-up stopped:" << failure.code << failure.message;
    });
}

} // namespace app
