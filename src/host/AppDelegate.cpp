/*
 * Sets the application's name, version and desktop file name and applies the quit rule that the
 * header holds; main calls it before the window is made.
 */
#include "AppDelegate.h"

#include <QApplication>

namespace host {

void AppDelegate::configure(QApplication &application)
{
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("app.quorvane.Quorvane"));
    application.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}

} // namespace host
