#pragma once

// The desktop's photo library: a picture chosen from the file system. The file dialog opens
// without a nested event loop (the window's work, its timers and its answers go on while the
// learner looks for a file), and a second tap while one is open brings that one forward
// instead of stacking another.

#include "core/async/Future.h"

#include <QString>

#include <optional>

class QWidget;

namespace core {

// The file the learner chose in a dialog over the window of `context`, or nothing when the
// dialog was closed without one (or when a picker is open already: the new request settles
// with nothing at once and the open dialog comes to the front).
Future<std::optional<QString>> pickImageFile(QWidget *context, const QString &title, const QString &filter);

// The filter of every picture format this machine can read: "图片 (*.png *.jpg ...)".
QString readableImageFilter();

} // namespace core
