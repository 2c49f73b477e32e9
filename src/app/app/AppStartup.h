#pragma once

// The library's start-up order. Each step is recorded by name when it starts, so the order can
// be checked; the UI starts only after the awaited steps, the window and the orientation
// setting are done, while the keyboard manager may still be starting.

#include "common/navigation/Navigator.h"
#include "core/async/Future.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace core {

// The steps that belong to the server layer, the local database and the keyboard. Each
// subsystem installs its own before start-up; a missing one is skipped.
struct StartupHooks {
    std::function<void()> installHttpOverrides;
    std::function<Future<void>()> initDatabase;
    std::function<void()> closeDatabase;
    std::function<Future<void>()> initKeyboard;
};

class AppStartup : public QObject {
    Q_OBJECT
public:
    // How often the view's size is checked before the first frame.
    static constexpr int kScreenSizePollMs = 10;

    AppStartup(QWidget *contentView, StartupHooks hooks, QObject *parent = nullptr);

    Future<void> run();
    const QStringList &steps() const { return m_steps; }
    // The outer application's navigator, once the UI has started.
    Navigator *rootNavigator() const { return m_root; }

private:
    void record(const QString &step) { m_steps.append(step); }
    Future<void> awaitFoundations();
    Future<void> waitForScreenSize();
    Future<void> optional(const std::function<Future<void>()> &step);
    void startUi();

    QPointer<QWidget> m_contentView;
    StartupHooks m_hooks;
    QStringList m_steps;
    QPointer<Navigator> m_root;
};

} // namespace core
