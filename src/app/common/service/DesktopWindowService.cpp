/*
 * Keeps the window's size, limits and aspect ratio in step with the chosen layout and the display,
 * by sending calls to the window manager and screen geometry channels. initialize() comes first:
 * it restores the choice, measures the primary display and starts the event listener. After that,
 * setLandscape() runs a full switch, while onWindowEvent() reacts to maximising, full screen,
 * docking and moves. Both measure the display again before they send limits. The two paths share
 * m_isSwitching and m_switches, through which a switch stops older event work that is still
 * waiting for replies.
 */
#include "common/service/DesktopWindowService.h"

#include "common/local/PreferenceStore.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QRectF>
#include <QTimer>

namespace core {

namespace names = channel::names;

namespace {

// Used whenever the display cannot be measured; the header gives the two size members the same
// starting value.
const QSizeF kFallbackScreenSize(1920, 1080);
const QString kWindowTitle = QStringLiteral("Quorvane");

QVariantMap sizeMap(const QSizeF &size)
{
    return {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

// Missing keys read as 0, so a map without a size gives 0 x 0, which isEmpty() reports;
// updateScreenSize() relies on that.
QSizeF sizeOf(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    return {map.value(QStringLiteral("width")).toDouble(), map.value(QStringLiteral("height")).toDouble()};
}

QVariantMap ratioMap(double ratio) { return {{QStringLiteral("ratio"), ratio}}; }

// A display's bounds: its full size at its visible position (or at the origin).
QRectF displayBounds(const QVariantMap &display)
{
    const QVariantMap position = display.value(QStringLiteral("visiblePosition")).toMap();
    return {QPointF(position.value(QStringLiteral("x")).toDouble(), position.value(QStringLiteral("y")).toDouble()),
            sizeOf(display.value(QStringLiteral("size")))};
}

} // namespace

DesktopWindowService &DesktopWindowService::instance()
{
    static DesktopWindowService service;
    return service;
}

void DesktopWindowService::reset()
{
    m_isLandscape = true;
    m_isMaximized = m_isFullScreen = m_isDocked = m_isSwitching = false;
    m_expandedLandscape = false;
    // Without the disconnect, the next initialize() would connect a second time and each event
    // would be handled twice.
    if (m_listenerAdded)
        disconnect(channel::ServiceRegistry::instance().eventChannel(names::events(names::kWindowManager)),
                   nullptr, this, nullptr);
    m_listenerAdded = false;
    m_layoutNotify.reset();
    m_visibleScreenSize = m_fullScreenSize = kFallbackScreenSize;
    m_orientation = true;
}

bool DesktopWindowService::usesLandscapeLayout() const
{
    if (m_isLandscape)
        return true;
    // m_expandedLandscape keeps its last measurement after the window returns to normal, so it may
    // count only while the window is expanded.
    return isExpanded() ? m_expandedLandscape : false;
}

// Gives the smallest size of the given ratio that covers `size`, then shrinks it to the visible
// screen. At ratio 1.5, 1249 x 834 needs a height of max(834, 832.7) = 834 and so a width of 1251.
// On a visible area of 1000 x 900 that is too wide, and the result is 1000 x 666.7.
QSizeF DesktopWindowService::fitToScreen(const QSizeF &size, double ratio) const
{
    double height = std::max(size.height(), size.width() / ratio);
    height = std::min(height, m_visibleScreenSize.height());
    double width = height * ratio;
    if (width > m_visibleScreenSize.width()) {
        width = m_visibleScreenSize.width();
        height = width / ratio;
    }
    return {width, height};
}

// The minimum is fitted to the screen as well, so it cannot exceed the maximum: on an 800 x 600
// area the landscape minimum of 900 x 600 becomes 800 x 533.3.
QVariantMap DesktopWindowService::windowOptions() const
{
    const WindowLayout &current = layout();
    return {{QStringLiteral("size"), sizeMap(fitToScreen(current.baseSize, current.aspectRatio))},
            {QStringLiteral("center"), true},
            {QStringLiteral("minimumSize"), sizeMap(fitToScreen(current.baseMinimumSize, current.aspectRatio))},
            {QStringLiteral("maximumSize"), sizeMap(m_visibleScreenSize)},
            {QStringLiteral("title"), kWindowTitle}};
}

Future<QVariant> DesktopWindowService::callWindow(const QString &method, const QVariant &arguments)
{
    return channel::ServiceRegistry::instance().invokeMethod(names::methods(names::kWindowManager), method,
                                                             arguments);
}

Future<QVariant> DesktopWindowService::callScreen(const QString &method)
{
    return channel::ServiceRegistry::instance().invokeMethod(names::methods(names::kScreenGeometry), method);
}

// Each call is sent from the continuation of the one before, so the host gets them in list order.
// The lambda copies the call because the list may be gone by the time it runs.
Future<void> DesktopWindowService::callInOrder(const QList<WindowCall> &calls)
{
    Future<void> chain = Future<void>::resolved();
    for (const WindowCall &call : calls)
        chain = chain.then(this, [this, call]() { return callWindow(call.method, call.arguments).toVoid(); });
    return chain;
}

Future<void> DesktopWindowService::callInOrderUnlessSwitched(const QList<WindowCall> &calls, int switchesSeen)
{
    Future<void> chain = Future<void>::resolved();
    for (const WindowCall &call : calls)
        chain = chain.then(this, [this, call, switchesSeen]() {
            // Checked before each call and not just once, because a switch can start while the
            // previous call awaits its reply. Skipped calls resolve, so the chain still completes
            // normally.
            if (switchedSince(switchesSeen))
                return Future<void>::resolved();
            return callWindow(call.method, call.arguments).toVoid();
        });
    return chain;
}

// Resolves from a zero timer, which gives the event loop a turn before the next step.
Future<void> DesktopWindowService::nextFrame()
{
    Promise<void> frame;
    QTimer::singleShot(0, this, [frame]() { frame.resolve(); });
    return frame.future();
}

void DesktopWindowService::setLandscapeAtStart(bool landscape)
{
    m_isLandscape = landscape;
    // Set without a signal, as the window is not shown yet. Otherwise a portrait start would keep
    // the default of true, and the first notifyLayoutMode() would announce a flip that never took
    // place.
    m_orientation = usesLandscapeLayout();
}

Future<void> DesktopWindowService::updateScreenSize(bool useCurrentWindow)
{
    return callScreen(QStringLiteral("getPrimaryDisplay"))
        .then(this,
              [this, useCurrentWindow](const QVariant &primary) {
                  if (!useCurrentWindow)
                      return Future<QVariantMap>::resolved(primary.toMap());
                  return displayUnderWindow(primary.toMap());
              })
        .then(this,
              [this](const QVariantMap &display) {
                  const QSizeF full = sizeOf(display.value(QStringLiteral("size")));
                  // Throwing leads to the recover step below, so a display without a size ends the
                  // same way as a failed call.
                  if (full.isEmpty())
                      throw std::runtime_error("display without a size");
                  const QSizeF visible = sizeOf(display.value(QStringLiteral("visibleSize")));
                  // A display that reports no visible area is taken to be visible in full.
                  m_visibleScreenSize = visible.isEmpty() ? full : visible;
                  m_fullScreenSize = full;
              })
        .recover(this, [this](const Failure &) {
            // Recovering here means that a failed measurement does not stop the callers; they go
            // on with 1920 x 1080.
            m_visibleScreenSize = m_fullScreenSize = kFallbackScreenSize;
        });
}

// The window belongs to the display that contains its centre. With 1920-wide displays at x 0 and
// 1920, a window at x 1500 with width 1000 has its centre at 2000 and counts for the second. If no
// display contains the centre, the primary one is used.
Future<QVariantMap> DesktopWindowService::displayUnderWindow(const QVariantMap &primary)
{
    return callWindow(QStringLiteral("getBounds")).then(this, [this, primary](const QVariant &bounds) {
        const QPointF centre = QRectF(bounds.toMap().value(QStringLiteral("x")).toDouble(),
                                      bounds.toMap().value(QStringLiteral("y")).toDouble(),
                                      sizeOf(bounds).width(), sizeOf(bounds).height())
                                   .center();
        return callScreen(QStringLiteral("getAllDisplays")).then(this, [primary, centre](const QVariant &all) {
            for (const QVariant &display : all.toList())
                if (displayBounds(display.toMap()).contains(centre))
                    return display.toMap();
            return primary;
        });
    });
}

Future<void> DesktopWindowService::applyNormalConstraints(int switchesSeen)
{
    if (switchedSince(switchesSeen))
        return Future<void>::resolved();
    const QVariantMap options = windowOptions();
    // The minimum drops to 0 first, so that a smaller new maximum never meets the larger minimum
    // of the previous display. The real minimum and the ratio follow once the maximum is in place.
    return callInOrderUnlessSwitched({{QStringLiteral("setMinimumSize"), sizeMap({0, 0})},
                        {QStringLiteral("setMaximumSize"), sizeMap(m_visibleScreenSize)},
                        {QStringLiteral("setMinimumSize"), options.value(QStringLiteral("minimumSize"))},
                        {QStringLiteral("setAspectRatio"), ratioMap(layout().aspectRatio)}}, switchesSeen);
}

Future<void> DesktopWindowService::applyExpandedState()
{
    // Taken before the first asynchronous step, so that a switch started during the measurement is
    // noticed afterwards.
    const int switchesSeen = m_switches;
    return updateScreenSize().then(this, [this, switchesSeen]() {
        if (switchedSince(switchesSeen))
            return Future<void>::resolved();
        // The state is read after the measurement, so an event that came in meanwhile counts. Back
        // in the normal state, the layout is announced before the limits are sent.
        if (!isExpanded())
            return notifyLayoutMode().then(this, [this, switchesSeen]() { return applyNormalConstraints(switchesSeen); });
        return callWindow(QStringLiteral("getSize"))
            .then(this,
                  [this](const QVariant &size) {
                      const QSizeF window = sizeOf(size);
                      // A square counts as landscape. A window of 1920 x 1080 gives true, one
                      // docked at 960 x 1080 gives false.
                      m_expandedLandscape = window.width() >= window.height();
                      return notifyLayoutMode();
                  })
            .then(this, [this, switchesSeen]() {
                // Full screen also covers the area outside the visible part, so its maximum is the
                // display's full size.
                const QSizeF maximum = m_isFullScreen ? m_fullScreenSize : m_visibleScreenSize;
                // An expanded window takes its shape from the screen, so the layout's fixed ratio
                // is replaced by 0 before the maximum is set.
                return callInOrderUnlessSwitched({{QStringLiteral("setAspectRatio"), ratioMap(0)},
                                                  {QStringLiteral("setMaximumSize"), sizeMap(maximum)}},
                                                 switchesSeen);
            });
    });
}

Future<void> DesktopWindowService::refreshScreenLimits()
{
    // A switch centres the window itself and sends its own limits, so moves during a switch need
    // no work here.
    if (m_isSwitching)
        return Future<void>::resolved();
    const int switchesSeen = m_switches;
    return updateScreenSize().then(this, [this, switchesSeen]() {
        if (switchedSince(switchesSeen))
            return Future<void>::resolved();
        // A move sends new limits but announces no layout, because neither the choice nor the
        // expanded flags change.
        if (!isExpanded())
            return applyNormalConstraints(switchesSeen);
        const QSizeF maximum = m_isFullScreen ? m_fullScreenSize : m_visibleScreenSize;
        return callWindow(QStringLiteral("setMaximumSize"), sizeMap(maximum)).toVoid();
    });
}

Future<void> DesktopWindowService::notifyLayoutMode()
{
    // Calls made while an announcement is pending share its future, so a burst of events leads to
    // at most one signal.
    if (m_layoutNotify)
        return m_layoutNotify->future();
    Promise<void> pending;
    m_layoutNotify = pending;
    // After the frame that is being built, and one more turn of the event loop, so the
    // window's new size has reached the views before the layout flips.
    QTimer::singleShot(0, this, [this, pending]() {
        QTimer::singleShot(0, this, [this, pending]() {
            // The layout is read only now, so the announcement reflects the latest state and not
            // the one at the time of the call.
            const bool landscape = usesLandscapeLayout();
            if (landscape != m_orientation) {
                m_orientation = landscape;
                emit orientationChanged(landscape);
            }
            // Cleared before resolving, so that a continuation that calls notifyLayoutMode() again
            // starts a new round instead of receiving the finished one.
            m_layoutNotify.reset();
            pending.resolve();
        });
    });
    return pending.future();
}

Future<void> DesktopWindowService::initialize()
{
    auto &store = PreferenceStore::instance();
    return store.value(kDesktopWindowLandscapeKey)
        .then(this,
              [this](const QVariant &stored) {
                  // Anything but a stored bool, including no value at all, means landscape.
                  setLandscapeAtStart(stored.typeId() == QMetaType::Bool ? stored.toBool() : true);
                  return callWindow(QStringLiteral("ensureInitialized")).toVoid();
              })
        .then(this, [this]() { return updateScreenSize(false); })
        .then(this,
              [this]() {
                  // Connected before the window is shown, so that state events raised by showing
                  // it are not missed.
                  listenToWindowEvents();
                  return callWindow(QStringLiteral("waitUntilReadyToShow"), windowOptions()).toVoid();
              })
        .then(this, [this]() {
            // The ratio is in force before the window becomes visible.
            return callInOrder({{QStringLiteral("setAspectRatio"), ratioMap(layout().aspectRatio)},
                                {QStringLiteral("show"), {}},
                                {QStringLiteral("focus"), {}}});
        });
}

Future<void> DesktopWindowService::restoreNormalWindow()
{
    // The host is asked for the state instead of trusting the flags, which change only when events
    // arrive. isMaximized is asked after full screen has ended, so a window that was maximised
    // beneath it is caught too.
    return callWindow(QStringLiteral("isFullScreen"))
        .then(this,
              [this](const QVariant &fullScreen) {
                  if (!fullScreen.toBool())
                      return Future<void>::resolved();
                  return callWindow(QStringLiteral("setFullScreen"), QVariantMap{{QStringLiteral("isFullScreen"), false}})
                      .toVoid();
              })
        .then(this, [this]() { return callWindow(QStringLiteral("isMaximized")); })
        .then(this, [this](const QVariant &maximized) {
            auto unmaximized = maximized.toBool() ? callWindow(QStringLiteral("unmaximize")).toVoid()
                                                  : Future<void>::resolved();
            // Cleared here without waiting for events, so that usesLandscapeLayout() follows the
            // new choice alone when the switch ends.
            return unmaximized.then(this, [this]() { m_isMaximized = m_isFullScreen = m_isDocked = false; });
        });
}

Future<void> DesktopWindowService::setLandscape(bool landscape)
{
    if (landscape == m_isLandscape || m_isSwitching)
        return Future<void>::resolved();
    // Set before the first asynchronous step, so a second call in the same turn of the event loop
    // is already refused.
    m_isSwitching = true;
    // The flag alone would not be enough: work begun at count 3 may resume after the switch has
    // finished and the flag is false again, but it then finds count 4 and stops.
    ++m_switches;
    Promise<void> done;
    nextFrame()
        .then(this, [this]() { return restoreNormalWindow(); })
        .then(this,
              [this, landscape]() {
                  // Changed only once the window is back to normal, so a failure before this point
                  // leaves the old choice in place. layout() gives the new layout from here on,
                  // and the options below depend on that.
                  m_isLandscape = landscape;
                  return PreferenceStore::instance().setValue(kDesktopWindowLandscapeKey, landscape);
              })
        .then(this, [this]() { return updateScreenSize(); })
        .then(this,
              [this]() {
                  const QVariantMap options = windowOptions();
                  // The old ratio and minimum are lifted before the resize. Going from landscape
                  // to portrait, the old minimum width of 900 would otherwise stand against the
                  // new width of 460. The new minimum and ratio follow the size, and centring
                  // comes last because it depends on the final size.
                  return callInOrder({{QStringLiteral("setAspectRatio"), ratioMap(0)},
                                      {QStringLiteral("setMinimumSize"), sizeMap({0, 0})},
                                      {QStringLiteral("setMaximumSize"), options.value(QStringLiteral("maximumSize"))},
                                      {QStringLiteral("setSize"), options.value(QStringLiteral("size"))},
                                      {QStringLiteral("setMinimumSize"), options.value(QStringLiteral("minimumSize"))},
                                      {QStringLiteral("setAspectRatio"), ratioMap(layout().aspectRatio)},
                                      {QStringLiteral("center"), {}}});
              })
        .then(this, [this]() { return nextFrame(); })
        .subscribe(
            this, [this, done]() { finishSwitch(std::nullopt).subscribe(this, [done]() { done.resolve(); }, [](const Failure &) {}); },
            [this, done](const Failure &failure) {
                // The success handler is empty because finishSwitch() with a failure always ends
                // in a failure.
                finishSwitch(failure).subscribe(this, [] {}, [done](const Failure &f) { done.reject(f); });
            });
    return done.future();
}

Future<void> DesktopWindowService::finishSwitch(const std::optional<Failure> &failure)
{
    // Cleared before the announcement, so that a handler of orientationChanged can start another
    // switch.
    m_isSwitching = false;
    return notifyLayoutMode().then(this, [failure]() {
        if (failure)
            return Future<void>::failed(*failure);
        return Future<void>::resolved();
    });
}

void DesktopWindowService::listenToWindowEvents()
{
    if (m_listenerAdded)
        return;
    auto *events = channel::ServiceRegistry::instance().eventChannel(names::events(names::kWindowManager));
    connect(events, &channel::EventChannel::event, this, &DesktopWindowService::onWindowEvent);
    m_listenerAdded = true;
}

void DesktopWindowService::onWindowEvent(const QVariant &payload)
{
    const QString event = payload.toMap().value(QStringLiteral("event")).toString();
    // Maps an event name to the flag it changes and the new value: "docked" sets m_isDocked to
    // true. Names outside the table, apart from "moved", are ignored.
    static const QHash<QString, std::pair<bool DesktopWindowService::*, bool>> kStateEvents = {
        {QStringLiteral("maximize"), {&DesktopWindowService::m_isMaximized, true}},
        {QStringLiteral("unmaximize"), {&DesktopWindowService::m_isMaximized, false}},
        {QStringLiteral("enter-full-screen"), {&DesktopWindowService::m_isFullScreen, true}},
        {QStringLiteral("leave-full-screen"), {&DesktopWindowService::m_isFullScreen, false}},
        {QStringLiteral("docked"), {&DesktopWindowService::m_isDocked, true}},
        {QStringLiteral("undocked"), {&DesktopWindowService::m_isDocked, false}},
    };
    if (auto it = kStateEvents.constFind(event); it != kStateEvents.cend()) {
        // The flag is updated even during a switch; only the work that would send limits is held
        // back.
        this->*(it->first) = it->second;
        if (!m_isSwitching)
            applyExpandedState();
    } else if (event == QLatin1String("moved")) {
        refreshScreenLimits();
    }
}

} // namespace core
