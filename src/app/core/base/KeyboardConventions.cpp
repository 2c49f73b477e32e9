#include "KeyboardConventions.h"

#include "BaseView.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace core {

namespace {

constexpr const char *kMainAction = "mainAction";
constexpr const char *kBackControl = "backControl";
// A layer that sets this false stays when Escape is pressed (it must be answered).
constexpr const char *kEscapeCloses = "escapeCloses";

// The action a single-line field's Enter presses; a child of the field, so it goes with it.
class FieldAction : public QObject {
public:
    FieldAction(QLineEdit *field, QWidget *action) : QObject(field), action(action) {}
    QPointer<QWidget> action;

    // (No meta-object of its own, so found by its real type, not by findChild.)
    static FieldAction *of(const QLineEdit *field)
    {
        for (QObject *child : field->children())
            if (auto *found = dynamic_cast<FieldAction *>(child))
                return found;
        return nullptr;
    }
};

// How an overlay outside the routes closes; a child of the overlay, so it goes with it.
class EscapeDismiss : public QObject {
public:
    EscapeDismiss(QWidget *overlay, std::function<void()> dismiss) : QObject(overlay), dismiss(std::move(dismiss)) {}
    std::function<void()> dismiss;

    static EscapeDismiss *of(const QWidget *overlay)
    {
        for (QObject *child : overlay->children())
            if (auto *found = dynamic_cast<EscapeDismiss *>(child))
                return found;
        return nullptr;
    }
};

// The newest shown overlay of `root` that Escape closes.
EscapeDismiss *shownOverlay(Navigator *root)
{
    const auto children = root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (!(*it)->isVisible())
            continue;
        if (EscapeDismiss *found = EscapeDismiss::of(*it); found && found->dismiss)
            return found;
    }
    return nullptr;
}

struct Layer {
    Navigator *navigator = nullptr;
    Route *route = nullptr;
};

// The navigator shown inside `page` whose nearest navigator above is `outer` (the tab shell's
// inner navigator inside the root's first route).
Navigator *innerNavigator(QWidget *page, Navigator *outer)
{
    if (!page)
        return nullptr;
    const auto navigators = page->findChildren<Navigator *>();
    for (Navigator *inner : navigators) {
        if (inner->isVisibleTo(page) && inner->parentWidget() && Navigator::of(inner->parentWidget()) == outer)
            return inner;
    }
    return nullptr;
}

// The route on top of everything: the top route of the first navigator, going inwards, that
// holds more than its base route.
Layer topOf(Navigator *root)
{
    Navigator *navigator = root;
    while (navigator) {
        Route *top = navigator->topRoute();
        if (!top)
            return {};
        if (navigator->canPop())
            return {navigator, top};
        Navigator *inner = innerNavigator(top->widget(), navigator);
        if (!inner)
            return {navigator, top};
        navigator = inner;
    }
    return {};
}

bool shownAndEnabled(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

// The first control below `layer` that `marked` accepts and that belongs to the layer's own
// route (not to a page of a navigator nested in it).
QWidget *findMarked(const Layer &layer, const std::function<bool(QWidget *)> &marked)
{
    QWidget *top = layer.route->widget();
    if (!top)
        return nullptr;
    const auto children = top->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (marked(child) && shownAndEnabled(child) && Route::of(child) == layer.route)
            return child;
    }
    return nullptr;
}

bool isMainAction(QWidget *widget)
{
    if (widget->property(kMainAction).toBool())
        return true;
    auto *button = qobject_cast<QPushButton *>(widget);
    return button && button->isDefault();
}

bool closePopup(const Layer &layer)
{
    QWidget *widget = layer.route->widget();
    if (widget) {
        const QVariant closes = widget->property(kEscapeCloses);
        if (closes.isValid() && !closes.toBool())
            return false;
        // A layer with its own way out (a menu that shrinks back into its arrow) takes it.
        if (widget->metaObject()->indexOfMethod("dismiss()") >= 0) {
            QMetaObject::invokeMethod(widget, "dismiss");
            return true;
        }
    }
    layer.navigator->removeRoute(layer.route);
    return true;
}

bool leavePage(const Layer &layer)
{
    if (layer.route->name() == kMainTabRouteName)
        return false;
    QWidget *page = layer.route->widget();
    if (!page)
        return layer.navigator->pop();
    if (QWidget *back = findMarked(layer, [](QWidget *w) { return w->property(kBackControl).toBool(); }))
        return pressControl(back);
    if (auto *view = qobject_cast<BaseViewWidget *>(page)) {
        // A page without a back control asks before it goes; a choice the learner must make
        // answers no.
        QPointer<BaseViewWidget> guard(view);
        view->onWillPop().then(view, [guard](bool mayGo) {
            if (mayGo && guard)
                RouteUtils::pop(guard);
        });
        return true;
    }
    RouteUtils::pop(page);
    return true;
}

class KeyboardFilter : public QObject {
public:
    explicit KeyboardFilter(Navigator *root) : QObject(root), m_root(root) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_root)
            return false;
        // Only keys that reached the root navigator's window unhandled.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !widget->isWindow() || widget != m_root->window())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Escape:
            return closeTopLayer(m_root);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return confirmTopLayer(m_root, widget->focusWidget());
        default:
            return false;
        }
    }

private:
    QPointer<Navigator> m_root;
};

} // namespace

void setMainAction(QWidget *button)
{
    if (button)
        button->setProperty(kMainAction, true);
}

void setFieldAction(QLineEdit *field, QWidget *action)
{
    if (!field)
        return;
    delete FieldAction::of(field);
    new FieldAction(field, action);
}

void setBackControl(QWidget *control)
{
    if (control)
        control->setProperty(kBackControl, true);
}

void setEscapeDismiss(QWidget *overlay, std::function<void()> dismiss)
{
    if (!overlay)
        return;
    delete EscapeDismiss::of(overlay);
    new EscapeDismiss(overlay, std::move(dismiss));
}

bool pressControl(QWidget *control)
{
    if (!shownAndEnabled(control))
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->click();
        return true;
    }
    if (control->metaObject()->indexOfSignal("clicked()") >= 0)
        return QMetaObject::invokeMethod(control, "clicked");
    return false;
}

QWidget *topLayer(Navigator *root)
{
    const Layer layer = topOf(root);
    return layer.route ? layer.route->widget() : nullptr;
}

bool closeTopLayer(Navigator *root)
{
    if (EscapeDismiss *overlay = root ? shownOverlay(root) : nullptr) {
        const auto dismiss = overlay->dismiss; // the overlay may go while it runs
        dismiss();
        return true;
    }
    const Layer layer = topOf(root);
    if (!layer.route || !layer.navigator->canPop())
        return false;
    return isPopupType(layer.route->type()) ? closePopup(layer) : leavePage(layer);
}

bool confirmTopLayer(Navigator *root, QWidget *focus)
{
    const Layer layer = topOf(root);
    QWidget *top = layer.route ? layer.route->widget() : nullptr;
    if (!top)
        return false;
    const bool popup = isPopupType(layer.route->type());
    if (focus && Route::of(focus) == layer.route) {
        if (auto *field = qobject_cast<QLineEdit *>(focus)) {
            if (auto *action = FieldAction::of(field))
                return pressControl(action->action);
        }
        // In a dialog, Enter presses the button that holds the keyboard.
        if (auto *button = qobject_cast<QAbstractButton *>(focus); button && popup)
            return pressControl(button);
    }
    if (!popup)
        return false;
    if (QWidget *main = findMarked(layer, isMainAction))
        return pressControl(main);
    return false;
}

void installKeyboardConventions(Navigator *root)
{
    if (!root || !qApp)
        return;
    qApp->installEventFilter(new KeyboardFilter(root));
}

} // namespace core
