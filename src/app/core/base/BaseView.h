#pragma once

// The page view over one BaseController: the page frame (optional app bar, page background)
// and the switch between the loading, content, empty and error bodies on the controller's
// load state.
//
// The content (`buildWidget`) is built once, on the first success; its parts follow the
// controller's observables or its `updated` signal themselves (or call `rebuildContent`).
// The view finds its controller when its route attaches it (or when first shown): the one
// registered under the route's tag, else the one registered without a tag. A view made with
// a factory registers that factory under its route's tag first, so every page instance has
// its own controller.

#include "core/base/BaseController.h"
#include "core/base/ControllerRegistry.h"
#include "core/base/RoutePage.h"

#include <QColor>
#include <QGradientStops>
#include <QPointer>

#include <functional>
#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace core {

class Route;

// The page background: a colour under a vertical gradient from the top.
struct PageDecoration {
    QColor color = Qt::white;
    QGradientStops gradient;
};

class BaseViewWidget : public RoutePage {
    Q_OBJECT
public:
    explicit BaseViewWidget(QWidget *parent = nullptr);
    ~BaseViewWidget() override;

    void attachToRoute(Route *route) override;
    BaseController *baseController() const { return m_controller; }
    Route *route() const { return m_route; }

    // App bar and frame (overridable).
    virtual QString pageTitle() const { return {}; }
    virtual std::optional<QColor> titleColor() const { return std::nullopt; }
    virtual QList<QWidget *> appBarActions() { return {}; }
    virtual QWidget *buildAppBar();
    virtual PageDecoration pageDecoration() const;
    virtual bool isDarkMode() const;
    // May the page close after a pop that something inside it blocked.
    virtual Future<bool> onWillPop() { return Future<bool>::resolved(true); }
    virtual bool transparentStatusBar() const { return false; }
    virtual bool flatAppBar() const { return true; }
    virtual bool showAppBar() const { return true; }
    virtual bool resizeForKeyboard() const { return true; }
    // An "http://" or "https://" URL is a network image, anything else an asset path.
    virtual QString backgroundImageUrl() const { return {}; }
    virtual std::optional<Qt::AspectRatioMode> backgroundImageFit() const { return std::nullopt; }

    // State views (overridable).
    virtual QWidget *buildLoadingView();
    virtual QWidget *buildEmptyView();
    virtual QWidget *buildErrorView(const QString &message, std::function<void()> onRetry);

    // The content of the success state.
    virtual QWidget *buildWidget() = 0;

    // Builds the content again on the next success (or now, when showing success).
    void rebuildContent();
    // The body on screen now (for tests).
    QWidget *currentBody() const;

protected:
    virtual BaseController *resolveController(Route *route) = 0;
    // True for a stateful page (BaseState): app bar always, background without image.
    virtual bool isStatefulPage() const { return false; }

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ensureAttached();
    void bindController();
    void showBody();
    void replaceBody(QWidget *body);

    QPointer<BaseController> m_controller;
    QPointer<Route> m_route;
    bool m_attached = false;
    QVBoxLayout *m_frame = nullptr;
    QPointer<QWidget> m_appBar;
    QStackedWidget *m_bodies = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_stateBody;
};

template <typename C>
class BaseView : public BaseViewWidget {
public:
    using Factory = std::function<C *()>;
    explicit BaseView(Factory factory = {}, QWidget *parent = nullptr)
        : BaseViewWidget(parent), m_factory(std::move(factory))
    {
    }

    C *controller() const { return static_cast<C *>(baseController()); }

protected:
    BaseController *resolveController(Route *route) override { return resolve<C>(m_factory, route); }

    template <typename T>
    static T *resolve(const std::function<T *()> &factory, Route *route);

private:
    Factory m_factory;
};

QString routeTag(Route *route);

template <typename C>
template <typename T>
T *BaseView<C>::resolve(const std::function<T *()> &factory, Route *route)
{
    auto &registry = ControllerRegistry::instance();
    const QString tag = routeTag(route);
    if (factory && !registry.isRegistered<T>(tag)) {
        registry.lazyPut<T>(factory, tag);
        if (!tag.isEmpty())
            registry.attachToRoute(ControllerRegistry::keyOf<T>(tag), tag);
    }
    if (T *own = registry.find<T>(tag))
        return own;
    return registry.find<T>();
}

// A stateful page: like BaseView, with its app bar always built and its background without
// image; when the page goes it deletes its controller from the registry.
template <typename C>
class BaseState : public BaseView<C> {
public:
    using BaseView<C>::BaseView;
    ~BaseState() override
    {
        ControllerRegistry::instance().removeInstance(this->controller());
    }

protected:
    bool isStatefulPage() const override { return true; }

};

} // namespace core
