#pragma once

class QApplication;

namespace host {

// The process-wide answers of the desktop program. It keeps no state.
class AppDelegate {
public:
    // Closing the last window ends the program; application identity is set for the
    // package-information service and the configuration directory.
    static void configure(QApplication &application);
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
};

} // namespace host
