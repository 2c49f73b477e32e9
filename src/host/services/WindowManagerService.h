#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

namespace core::channel {
class EventChannel;
class MethodCall;
class MethodResult;
class ServiceRegistrar;
} // namespace core::channel

namespace host {

// Controls the main window for the application: size and its limits, a fixed aspect ratio,
// centring, bounds, maximise and full screen, show and focus. Window changes are sent on
// the event stream as {"event": name} with the names "maximize", "unmaximize",
// "enter-full-screen", "leave-full-screen", "moved", "resized", "focus", "blur", "close".
// Sizes are logical pixels; fractions are rounded to whole pixels.
class WindowManagerService : public QObject {
    Q_OBJECT
public:
    WindowManagerService(QWidget *window, core::channel::EventChannel *events);

    static void registerWith(core::channel::ServiceRegistrar *registrar);

    void handle(const core::channel::MethodCall &call, const core::channel::MethodResult &result);
    double aspectRatio() const { return m_aspectRatio; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void send(const QString &eventName);
    void applyOptions(const QVariantMap &options);
    void setMinimum(const QSize &size);
    void setMaximum(const QSize &size);
    void centerOnPointerScreen();
    void keepAspectRatio(const QSize &oldSize);

    QPointer<QWidget> m_window;
    core::channel::EventChannel *m_events;
    double m_aspectRatio = 0;
    bool m_adjusting = false;
};

} // namespace host
