#pragma once

// The desktop window and its two layouts. The learner chooses landscape (the default) or
// portrait; the service gives the window a size, limits and a fixed aspect ratio that fit the
// display it is on, keeps them right when the window is moved, maximised, put into full
// screen or docked, and announces the layout the UI must use (`orientation`). The UI's layout
// flips only after the window already has its new size.

#include "core/async/Future.h"

#include <QObject>
#include <QSizeF>

namespace core {

inline const QString kDesktopWindowLandscapeKey = QStringLiteral("desktop_window_landscape_v2");

struct WindowLayout {
    double aspectRatio;
    QSizeF baseSize;
    QSizeF baseMinimumSize;
    QSizeF designSize;
};

inline const WindowLayout kLandscapeLayout{1.5, {1249, 834}, {900, 600}, {834, 556}};
inline const WindowLayout kPortraitLayout{375.0 / 812.0, {460, 980}, {400, 820}, {375, 812}};

class DesktopWindowService : public QObject {
    Q_OBJECT
public:
    static DesktopWindowService &instance();

    // Restores the stored layout, sizes the window for the primary display and shows it.
    Future<void> initialize();
    // Switches the layout; a call with the current choice, or while a switch runs, does nothing.
    // A failure still ends the switch and announces the layout before it reaches the caller.
    Future<void> setLandscape(bool landscape);

    bool isLandscape() const { return m_isLandscape; }
    // A turn to the other layout is under way: the window passes through sizes on its way.
    bool isSwitching() const { return m_isSwitching; }
    // The portrait choice shows the landscape layout while an expanded window is wider than tall.
    bool usesLandscapeLayout() const;
    bool orientation() const { return m_orientation; }
    QSizeF visibleScreenSize() const { return m_visibleScreenSize; }

    // Back to the state of a new run (tests).
    void reset();

signals:
    void orientationChanged(bool landscape);

private:
    struct WindowCall {
        QString method;
        QVariant arguments;
    };

    DesktopWindowService() = default;

    const WindowLayout &layout() const { return m_isLandscape ? kLandscapeLayout : kPortraitLayout; }
    bool isExpanded() const { return m_isMaximized || m_isFullScreen || m_isDocked; }
    QSizeF fitToScreen(const QSizeF &size, double ratio) const;
    QVariantMap windowOptions() const;

    Future<QVariant> callWindow(const QString &method, const QVariant &arguments = {});
    Future<QVariant> callScreen(const QString &method);
    Future<void> callInOrder(const QList<WindowCall> &calls);
    // The same calls, each sent only while no layout switch started after `switchesSeen`.
    Future<void> callInOrderUnlessSwitched(const QList<WindowCall> &calls, int switchesSeen);
    bool switchedSince(int switchesSeen) const { return m_isSwitching || m_switches != switchesSeen; }
    Future<void> nextFrame();

    void setLandscapeAtStart(bool landscape);
    Future<void> updateScreenSize(bool useCurrentWindow = true);
    Future<QVariantMap> displayUnderWindow(const QVariantMap &primary);
    Future<void> applyNormalConstraints(int switchesSeen);
    Future<void> applyExpandedState();
    Future<void> refreshScreenLimits();
    Future<void> notifyLayoutMode();
    Future<void> restoreNormalWindow();
    Future<void> finishSwitch(const std::optional<Failure> &failure);
    void listenToWindowEvents();
    void onWindowEvent(const QVariant &payload);

    bool m_isLandscape = true;
    bool m_isMaximized = false;
    bool m_isFullScreen = false;
    bool m_isDocked = false;
    bool m_isSwitching = false;
    // Layout switches started so far: a constraint refresh begun before a switch must not
    // send the old layout's limits once the switch has begun.
    int m_switches = 0;
    // Until an expanded state was measured, an expanded portrait window shows portrait.
    bool m_expandedLandscape = false;
    bool m_listenerAdded = false;
    std::optional<Promise<void>> m_layoutNotify;
    QSizeF m_visibleScreenSize{1920, 1080};
    QSizeF m_fullScreenSize{1920, 1080};
    bool m_orientation = true;
};

} // namespace core
