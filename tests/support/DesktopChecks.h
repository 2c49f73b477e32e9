#pragma once

// What a pupil at a desktop does to any screen, as checks a test runs on the screen shown in
// `window` (the window that holds the root navigator): Escape, and a double click on every
// button. Both go through the application as real key and mouse events, to the widget that
// lies under the pointer (so a dialog that opened covers the button, as it would on screen).

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace wirefake {
class FakeHttpServer;
}

namespace testsupport {

using wirefake::FakeHttpServer;

// Presses Escape where the keyboard is (the window's focus widget, else the window) and waits
// for the top layer to go: a dialog, sheet, drawer or popup closes, or a secondary page is
// left. Empty when it did, or when nothing may close (the tab page alone, a dialog that must
// be answered); else what stayed.
QString pressEscapeClosesTop(QWidget *window);

struct DoubleClickOptions {
    // Paths of which any two requests in one double click are two actions, whatever their
    // bodies: a chat's question carries the conversation so far, so its repeat is not the same
    // request as the first.
    QStringList onePerAction;
    // Run after each button's clicks are judged: lets what they began end (the held answers
    // given), so that every button starts from a settled screen, not one a held request of an
    // earlier button still keeps busy.
    std::function<void()> settle;
};

// Double-clicks every shown, enabled button of the top layer in `window` (a QAbstractButton
// or a tap control with a clicked() signal, not covered by another widget) and checks that
// the two clicks made one action: no request reaches `server` twice the same (method, target
// and body; method and path alone for `onePerAction` paths), and at most one dialog, sheet or
// popup opened. After each button the screen is brought back with Escape. Let `server` hold
// its answers (FakeReply::held) while the clicks run, so that the first action is still in
// flight at the second click. The faults found, one line per button ("导出PDF: POST /x sent 2
// times"); empty when there are none.
QStringList doubleClickEveryButton(QWidget *window, FakeHttpServer &server, const DoubleClickOptions &options = {});

} // namespace testsupport
