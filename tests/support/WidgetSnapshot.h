#pragma once

#include <QString>

class QWidget;

namespace testsupport {

// Renders a widget offscreen into <build>/screenshots/<name>.png (or the folder named by
// QUORVANE_SCREENSHOT_DIR) and returns the file's path, empty when it could not be written.
// It is taken once the screen holds still (holdStill, ShotStill.h), so one build writes the
// same pixels on every run.
QString saveSnapshot(QWidget *widget, const QString &name);

} // namespace testsupport
