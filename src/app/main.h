#pragma once

class QWidget;

namespace app {

// The application library's entry. The host calls it once with the content view of the
// main window; everything the application shows lives inside that view.
void main(QWidget *contentView);

} // namespace app
