#pragma once

// One entry of a navigator: a page or a popup (dialog, menu, sheet). Its widget is built when
// the route is pushed, while the route is the registry's current route, so the controllers
// the page creates belong to it and go with it.

#include "core/async/Future.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace core {

class Navigator;

// What kind of route this is; the route observer tells pages from popups by it.
enum class RouteType {
    materialPage,     // the standard page route
    cupertinoPage,    // the iOS-style page route
    frameworkPage,    // a named page of the route table
    dialog,           // PlatformDialog, CustomDialog ...
    popup,            // popup menus
    modalBottomSheet, // bottom sheets
    rawDialog,
    otherPopup,       // any other kind of popup
    other,            // anything else (overlays of other kinds)
};

bool isPopupType(RouteType type);

struct RouteSettings {
    QString name;
    QVariant arguments;
};

class Route : public QObject {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(Route *route)>;

    Route(RouteType type, RouteSettings settings, Builder builder);
    ~Route() override;

    RouteType type() const { return m_type; }
    const RouteSettings &settings() const { return m_settings; }
    QString name() const { return m_settings.name; }
    QVariant arguments() const { return m_settings.arguments; }
    // Unique for the run; the tag under which this page's own controllers are registered.
    QString id() const { return m_id; }

    QWidget *widget() const { return m_widget; }
    Navigator *navigator() const;
    bool isActive() const { return m_active; }

    // Settles with the result handed to pop (null when none) once the route is gone.
    Future<QVariant> popped() const { return m_popped.future(); }

    // The route whose page holds `widget`, or nullptr.
    static Route *of(const QWidget *widget);

private:
    friend class Navigator;
    QWidget *build();
    void finish(const QVariant &result);

    RouteType m_type;
    RouteSettings m_settings;
    Builder m_builder;
    QString m_id;
    QPointer<QWidget> m_widget;
    bool m_active = false;
    Promise<QVariant> m_popped;
};

} // namespace core
