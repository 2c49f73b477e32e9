#pragma once

// Navigation for every page: push a page, pop, pop one route, pop back to the main tab page.
// `context` is any widget of the calling page; the nearest navigator above it acts (the root
// navigator when the context is null).

#include "common/navigation/AppRouteObserver.h"
#include "common/navigation/Navigator.h"

#include <QPointer>

namespace core {

// Identifies the root navigator; toasts, dialogs and the loading overlay reach the root
// overlay through it.
class NavigatorKey {
public:
    Navigator *currentState() const { return m_navigator; }
    void attach(Navigator *navigator) { m_navigator = navigator; }

private:
    QPointer<Navigator> m_navigator;
};

inline const QString kMainTabRouteName = QStringLiteral("/");
inline const QString kPopupMenuRouteName = QStringLiteral("/popup_menu");

class RouteUtils {
public:
    static NavigatorKey &navigatorKey();
    static AppRouteObserver &routeObserver();

    // Makes the root navigator inside `parent`, with the navigator key and route observer
    // attached; the shell places it in the main window's content view.
    static Navigator *createRootNavigator(QWidget *parent);

    // Announces the page's type name, then pushes it as a standard page route.
    static Future<QVariant> push(QWidget *context, QWidget *page);
    // Announces an empty name, then pops the nearest navigator.
    static void pop(QWidget *context, const QVariant &result = {});
    // Pops exactly the topmost route.
    static void popUntil(QWidget *context);
    // Pops until the main tab page ("/") is on top.
    static void popUntilByName(QWidget *context);
    // Whether the popup menu route ("/popup_menu") is open.
    static bool containPopup();

    // The class name of a page without its namespaces ("StudyRecordView").
    static QString pageTypeName(const QWidget *page);
};

} // namespace core
