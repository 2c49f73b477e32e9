/*
 * Lets the application control its top-level window through channel calls and hear what happens to
 * it. Calls go through handle to the widget, while eventFilter watches the same widget and sends
 * its changes as events, whether a call or the user caused them. The filter also starts the aspect
 * ratio correction, which resizes the window later from the event loop. The service is a child of
 * the window and ends with it, so the registered handler holds only a guarded pointer.
 */
#include "WindowManagerService.h"

#include "ServiceSupport.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <cmath>

namespace host {

using namespace core::channel;

namespace {

// Rounds to the nearest pixel, so 1279.6x720.2 becomes 1280x720. Missing entries become 0, which
// setMaximum takes as no limit.
QSize roundedSize(const QVariant &value)
{
    const QSizeF size = sizeFromMap(value);
    return {int(std::lround(size.width())), int(std::lround(size.height()))};
}

// Qt's "no limit" for a widget's maximum size.
constexpr int kNoLimit = QWIDGETSIZE_MAX;

} // namespace

WindowManagerService::WindowManagerService(QWidget *window, EventChannel *events)
    : QObject(window), m_window(window), m_events(events)
{
    window->installEventFilter(this);
}

void WindowManagerService::registerWith(ServiceRegistrar *registrar)
{
    QWidget *view = registrar->view();
    auto *events = registrar->eventChannel(names::events(registrar->name()));
    // Without a view there is nothing to control, yet callers still get an error as their answer.
    if (!view) {
        registrar->setMethodHandler(names::methods(registrar->name()),
                                    [](const MethodCall &, const MethodResult &result) {
                                        result.error(QStringLiteral("no_window"),
                                                     QStringLiteral("There is no window"));
                                    });
        return;
    }
    // The view may be nested inside other widgets; size, title and state belong to its top-level
    // window.
    auto *service = new WindowManagerService(view->window(), events);
    QPointer<WindowManagerService> guard(service);
    registrar->setMethodHandler(names::methods(registrar->name()),
                                [guard](const MethodCall &call, const MethodResult &result) {
                                    // The guard turns null when the window is destroyed and takes
                                    // the service with it.
                                    if (!guard)
                                        return result.error(QStringLiteral("no_window"),
                                                            QStringLiteral("The window is gone"));
                                    guard->handle(call, result);
                                });
}

void WindowManagerService::handle(const MethodCall &call, const MethodResult &result)
{
    QWidget *w = m_window;
    const QString &m = call.method;
    if (m == QLatin1String("ensureInitialized")) {
        result.success();
    } else if (m == QLatin1String("waitUntilReadyToShow")) {
        applyOptions(call.args());
        result.success();
    } else if (m == QLatin1String("setSize")) {
        w->resize(roundedSize(call.arguments));
        result.success();
    } else if (m == QLatin1String("getSize")) {
        result.success(sizeToMap(w->size()));
    } else if (m == QLatin1String("setMinimumSize")) {
        setMinimum(roundedSize(call.arguments));
        result.success();
    } else if (m == QLatin1String("setMaximumSize")) {
        setMaximum(roundedSize(call.arguments));
        result.success();
    } else if (m == QLatin1String("getMinimumSize")) {
        result.success(sizeToMap(w->minimumSize()));
    } else if (m == QLatin1String("getMaximumSize")) {
        result.success(sizeToMap(w->maximumSize()));
    } else if (m == QLatin1String("setAspectRatio")) {
        // Zero switches the correction off, and negative ratios are raised to it. A new ratio does
        // not resize the window here; it takes effect at the next resize.
        m_aspectRatio = std::max(0.0, call.arg(QStringLiteral("ratio")).toDouble());
        result.success();
    } else if (m == QLatin1String("getAspectRatio")) {
        result.success(m_aspectRatio);
    } else if (m == QLatin1String("center")) {
        centerOnPointerScreen();
        result.success();
    } else if (m == QLatin1String("getBounds")) {
        result.success(rectToMap(w->frameGeometry()));
    } else if (m == QLatin1String("setBounds")) {
        w->setGeometry(rectFromMap(call.arguments).toRect());
        result.success();
    } else if (m == QLatin1String("isMaximized")) {
        result.success(w->isMaximized());
    } else if (m == QLatin1String("maximize")) {
        w->showMaximized();
        result.success();
    } else if (m == QLatin1String("unmaximize")) {
        // Checked first because showNormal would also show a hidden window or end full screen.
        if (w->isMaximized())
            w->showNormal();
        result.success();
    } else if (m == QLatin1String("isFullScreen")) {
        result.success(w->isFullScreen());
    } else if (m == QLatin1String("setFullScreen")) {
        if (call.arg(QStringLiteral("isFullScreen")).toBool())
            w->showFullScreen();
        else if (w->isFullScreen())
            w->showNormal();
        result.success();
    } else if (m == QLatin1String("show")) {
        w->show();
        result.success();
    } else if (m == QLatin1String("hide")) {
        w->hide();
        result.success();
    } else if (m == QLatin1String("isVisible")) {
        result.success(w->isVisible());
    } else if (m == QLatin1String("focus")) {
        w->raise();
        w->activateWindow();
        result.success();
    } else if (m == QLatin1String("setTitle")) {
        w->setWindowTitle(call.arg(QStringLiteral("title")).toString());
        result.success();
    } else if (m == QLatin1String("getTitle")) {
        result.success(w->windowTitle());
    } else if (m == QLatin1String("close")) {
        w->close();
        result.success();
    } else {
        result.notImplemented();
    }
}

// Applies the options that are present, in an order that matters. The minimum is reset in any
// case, so options without minimumSize leave the window with none. With an old minimum of 800x600
// still in force, a new size of 400x300 would come out as 800x600.
void WindowManagerService::applyOptions(const QVariantMap &options)
{
    if (options.contains(QStringLiteral("title")))
        m_window->setWindowTitle(options.value(QStringLiteral("title")).toString());
    // Loosen the limits first so the new size is never clamped by the old ones.
    setMinimum({0, 0});
    // Set before the size, so that the resize already respects the new maximum.
    if (options.contains(QStringLiteral("maximumSize")))
        setMaximum(roundedSize(options.value(QStringLiteral("maximumSize"))));
    if (options.contains(QStringLiteral("size")))
        m_window->resize(roundedSize(options.value(QStringLiteral("size"))));
    if (options.contains(QStringLiteral("minimumSize")))
        setMinimum(roundedSize(options.value(QStringLiteral("minimumSize"))));
    // Centering comes last because it depends on the final size.
    if (options.value(QStringLiteral("center")).toBool())
        centerOnPointerScreen();
}

void WindowManagerService::setMinimum(const QSize &size)
{
    // Negative values are raised to 0 one by one: -5x300 becomes 0x300.
    m_window->setMinimumSize(size.expandedTo({0, 0}));
}

void WindowManagerService::setMaximum(const QSize &size)
{
    // A zero or negative value in either direction lifts both limits, so 800x0 does not limit the
    // width to 800.
    const bool unlimited = size.width() <= 0 || size.height() <= 0;
    m_window->setMaximumSize(unlimited ? QSize(kNoLimit, kNoLimit) : size);
}

void WindowManagerService::centerOnPointerScreen()
{
    // The pointer can lie outside every screen; the window's own screen is used then, and the
    // primary one after that.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is centered, title bar included, since move takes the frame's corner. An 800x600
    // frame in an available area of 1920x1040 at the origin goes to 560,220.
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

// Works out the size that fits the ratio after a resize and schedules it. With a ratio of 16:9,
// going from 1600x900 to 1280x900 changes only the width, so the width is kept and the height
// becomes 720.
void WindowManagerService::keepAspectRatio(const QSize &oldSize)
{
    if (m_aspectRatio <= 0 || m_adjusting || !m_window->isVisible())
        return;
    // The window system sets the size in these states, so the ratio does not apply.
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize size = m_window->size();
    // The tolerance absorbs rounding: at 16:9, 1000x563 is 0.9 pixels off and counts as fitting.
    if (std::abs(size.width() - size.height() * m_aspectRatio) <= 1.0)
        return;
    // Follow the edge the user dragged: a mostly horizontal drag keeps the width.
    const bool widthLed = std::abs(size.width() - oldSize.width()) >=
                          std::abs(size.height() - oldSize.height());
    QSize fitted = widthLed ? QSize(size.width(), int(std::lround(size.width() / m_aspectRatio)))
                            : QSize(int(std::lround(size.height() * m_aspectRatio)), size.height());
    // Each limit that is exceeded is taken over and the other side recomputed from it. With a
    // maximum height of 600, 1280x720 shrinks to 1067x600.
    const QSize max = m_window->maximumSize();
    if (fitted.width() > max.width())
        fitted = {max.width(), int(std::lround(max.width() / m_aspectRatio))};
    if (fitted.height() > max.height())
        fitted = {int(std::lround(max.height() * m_aspectRatio)), max.height()};
    // The resize waits until the current resize event is done. The flag stays set until after it,
    // so the event it causes is not corrected again.
    m_adjusting = true;
    QTimer::singleShot(0, this, [this, fitted]() {
        m_window->resize(fitted);
        m_adjusting = false;
    });
}

// Only observes: it returns false on every path, so the window still handles its events as usual.
bool WindowManagerService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        const auto old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        const auto now = m_window->windowState();
        // The exclusive or finds the flags that changed. A maximized window that goes full screen
        // and keeps its maximized flag sends only "enter-full-screen".
        if ((old ^ now) & Qt::WindowFullScreen)
            send(now & Qt::WindowFullScreen ? QStringLiteral("enter-full-screen")
                                            : QStringLiteral("leave-full-screen"));
        if ((old ^ now) & Qt::WindowMaximized)
            send(now & Qt::WindowMaximized ? QStringLiteral("maximize")
                                           : QStringLiteral("unmaximize"));
        break;
    }
    case QEvent::Move:
        send(QStringLiteral("moved"));
        break;
    case QEvent::Resize:
        keepAspectRatio(static_cast<QResizeEvent *>(event)->oldSize());
        // Sent for the user's size and again for a corrected one, so listeners end up with the
        // final size.
        send(QStringLiteral("resized"));
        break;
    case QEvent::WindowActivate:
        send(QStringLiteral("focus"));
        break;
    case QEvent::WindowDeactivate:
        send(QStringLiteral("blur"));
        break;
    case QEvent::Close:
        // Sent when closing is requested, before the window itself handles the event and may still
        // refuse it.
        send(QStringLiteral("close"));
        break;
    default:
        break;
    }
    return false;
}

void WindowManagerService::send(const QString &eventName)
{
    m_events->send(QVariantMap{{QStringLiteral("event"), eventName}});
}

} // namespace host
