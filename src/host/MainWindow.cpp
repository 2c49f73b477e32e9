#include "MainWindow.h"

#include "AppViewController.h"
#include "GeneratedPluginRegistrant.h"

namespace host {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {}

void MainWindow::awakeFromNib()
{
    if (m_viewController)
        return;
    // The view controller starts the application library; the library's first service
    // calls are dispatched from the event loop, after the registration below.
    m_viewController = new AppViewController();
    const QRect savedFrame = geometry();
    setCentralWidget(m_viewController);
    // Installing the content may resize the window to the content's hint; keep the frame.
    setGeometry(savedFrame);
    registerGeneratedPlugins(m_viewController);
}

} // namespace host
