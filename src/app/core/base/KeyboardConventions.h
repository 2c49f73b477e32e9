#pragma once

// The desktop keys every layer of the application answers, handled once for the root
// navigator's window rather than by each dialog or page:
// - Escape closes the topmost layer: a dialog, sheet, drawer or popup menu (as a tap on its
//   barrier does), else leaves the page on top (as its back control does). The tab page is
//   never left.
// - Enter or Return in a dialog or sheet presses its main button; in a single-line field that
//   has one action (a login code, a name, a search), it presses that action.
// A key that a control has taken for itself (a text box's new line, a video's own Escape)
// never reaches these rules: they run only for keys that reach the window unhandled.

#include <functional>

class QLineEdit;
class QWidget;

namespace core {

class Navigator;

// Names the main button of a dialog or sheet: Enter presses it while its layer is on top.
// A QPushButton made the default button (setDefault) counts as marked.
void setMainAction(QWidget *button);
// Names what Enter in `field` does: presses `action` when it is shown and enabled.
void setFieldAction(QLineEdit *field, QWidget *action);
// Names a page's back control: Escape presses it while its page is on top.
void setBackControl(QWidget *control);
// Names how a widget laid over the pages outside the routes (a bubble in the root navigator's
// overlay) closes: while it is shown, Escape closes it before any route.
void setEscapeDismiss(QWidget *overlay, std::function<void()> dismiss);

// Presses a control as a tap on it would: a button clicks; a tap control with a clicked()
// signal emits it. False when the control is hidden, disabled or cannot be pressed.
bool pressControl(QWidget *control);

// The widget of the layer the learner sees on top (a popup route's widget or the top page),
// looking through the tab shell's inner navigator; null when there is none.
QWidget *topLayer(Navigator *root);
// What Escape does under `root`: true when a layer closed or a page was left.
bool closeTopLayer(Navigator *root);
// What Enter does under `root` with `focus` holding the keyboard: true when something was
// pressed.
bool confirmTopLayer(Navigator *root, QWidget *focus);

// Makes `root` answer Escape and Enter for its window (called once, by the root navigator's
// maker).
void installKeyboardConventions(Navigator *root);

} // namespace core
