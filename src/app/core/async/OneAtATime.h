#pragma once

// An action a tap starts that must not start again while it runs: opening a sheet, picking a
// picture, an export. A repeat (a double click, a second tap before the first has shown
// anything) settles at once and does nothing.

#include "core/async/Future.h"

#include <QObject>

namespace core {

class OneAtATime {
public:
    bool running() const { return m_running; }

    // Runs `action` (which returns a Future<void>) unless it is running already. The guard is a
    // member of `context`, which outlives the steps that clear it.
    template <typename Action>
    Future<void> run(QObject *context, Action action)
    {
        if (m_running)
            return Future<void>::resolved();
        m_running = true;
        return action().finally(context, [this]() { m_running = false; });
    }

private:
    bool m_running = false;
};

} // namespace core
