#pragma once

// The global loading overlay: covers the window and takes all pointer input. At most one is
// shown; a `show` while shown is ignored, so one `hide` always ends it.

#include <QString>

class QWidget;

namespace core {

class LoadingManager {
public:
    // `context`: a widget inside the navigator whose window to cover (nullptr: the root
    // navigator). `isShow` true keeps the backdrop transparent instead of darkening it.
    static void show(QWidget *context = nullptr, bool isShow = false, const QString &text = {});
    static void hide();
    static bool isShowing();
    // The overlay on screen (nullptr when none), for tests and snapshots.
    static QWidget *overlay();
};

} // namespace core
