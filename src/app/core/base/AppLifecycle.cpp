/*
 * Maps Qt's application states onto AppLifecycleState and hands each change to notify, which emits
 * stateChanged to the observers. The hookup happens once, in the constructor, when instance() is
 * first called. No Qt state maps to detached, so that value arrives only through a direct notify
 * call.
 */
#include "AppLifecycle.h"

#include <QGuiApplication>

namespace core {

QString textOf(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::resumed:
        return QStringLiteral("AppLifecycleState.resumed");
    case AppLifecycleState::inactive:
        return QStringLiteral("AppLifecycleState.inactive");
    case AppLifecycleState::hidden:
        return QStringLiteral("AppLifecycleState.hidden");
    case AppLifecycleState::paused:
        return QStringLiteral("AppLifecycleState.paused");
    case AppLifecycleState::detached:
        return QStringLiteral("AppLifecycleState.detached");
    }
    return {};
}

namespace {

AppLifecycleState fromApplicationState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    case Qt::ApplicationHidden:
        return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::paused;
    // Shares the default, so a state not listed here reads as inactive, which triggers no reload
    // in BaseController.
    case Qt::ApplicationInactive:
    default:
        return AppLifecycleState::inactive;
    }
}

} // namespace

AppLifecycle::AppLifecycle()
{
    // The cast gives null without a QGuiApplication; then only direct notify calls emit.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { notify(fromApplicationState(state)); });
    }
}

AppLifecycle &AppLifecycle::instance()
{
    // Never deleted, so no destructor runs during static teardown.
    static AppLifecycle *lifecycle = new AppLifecycle;
    return *lifecycle;
}

} // namespace core
