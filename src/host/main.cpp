/*
 * Sets up the application, builds the main window with its content and runs the event loop.
 */
#include "AppDelegate.h"
#include "MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    host::AppDelegate::configure(application);

    // Declared after the application, so it is destroyed first; widgets must not outlive
    // QApplication.
    host::MainWindow window;
    window.awakeFromNib();
    return application.exec();
}
