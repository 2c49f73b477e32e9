#pragma once

class QWidget;

namespace core {
struct UserAccountApi;
}

namespace app {

// The account routines the logged-in user reaches, answered by the server layer (the
// application wires them at start; tests that need the real endpoints wire the same).
core::UserAccountApi userAccountApi();

// The application library's entry. The host calls it once with the content view of the
// main window; everything the application shows lives inside that view.
void main(QWidget *contentView);

} // namespace app
