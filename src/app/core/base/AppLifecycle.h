#pragma once

// The application's life-cycle changes, one process-wide source. It follows
// QGuiApplication::applicationStateChanged (active -> resumed, inactive -> inactive,
// hidden -> hidden, suspended -> paused); observers connect to `stateChanged` with a receiver.

#include <QObject>
#include <QString>

namespace core {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

QString textOf(AppLifecycleState state);

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    static AppLifecycle &instance();

    // Reports a change by hand (the host on quit, tests).
    void notify(AppLifecycleState state) { emit stateChanged(state); }

signals:
    void stateChanged(core::AppLifecycleState state);

private:
    AppLifecycle();
};

} // namespace core
