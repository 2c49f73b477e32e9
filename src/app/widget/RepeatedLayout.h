#pragma once

namespace core {

// A list's layout pass that can set itself off: sizing the content of a scroll area may show or
// hide its scroll bar, which changes the width on the way. A run asked for while one is going
// only asks that one for another pass; it passes at most four times, so two widths that keep
// bringing each other about cannot loop for ever.
class RepeatedLayout {
public:
    bool isRunning() const { return m_running; }

    template <typename Pass>
    void run(Pass &&pass)
    {
        if (m_running) {
            m_again = true;
            return;
        }
        m_running = true;
        for (int round = 0; round < 4; ++round) {
            m_again = false;
            pass();
            if (!m_again)
                break;
        }
        m_running = false;
    }

    // Runs `work` as a pass of its own: runs asked for meanwhile are dropped (the caller lays
    // out once it is done).
    template <typename Work>
    void hold(Work &&work)
    {
        m_running = true;
        work();
        m_running = false;
    }

private:
    bool m_running = false;
    bool m_again = false;
};

} // namespace core
