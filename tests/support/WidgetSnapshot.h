#pragma once

#include <QString>

class QWidget;

namespace testsupport {

// Renders a widget offscreen into <build>/screenshots/<name>.png (or the folder named by
// QUORVANE_SCREENSHOT_DIR) and returns the file's path, empty when it could not be written.
QString saveSnapshot(QWidget *widget, const QString &name);

} // namespace testsupport
