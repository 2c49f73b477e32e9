#pragma once

#include <QMainWindow>

namespace host {

class AppViewController;

// The main window. It sets no title, size or constraint of its own: the application
// library does that through the window-manager service once it runs.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // Installs the application's content and registers the native services; called once,
    // right after the window has been made.
    void awakeFromNib();

    AppViewController *viewController() const { return m_viewController; }

private:
    AppViewController *m_viewController = nullptr;
};

} // namespace host
