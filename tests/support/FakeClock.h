#pragma once

#include "core/utils/Clock.h"

namespace testsupport {

// A clock the test moves by hand; installed as the current clock while it lives.
class FakeClock : public core::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0)))
        : m_now(std::move(start))
    {
        core::Clock::setCurrent(this);
    }
    ~FakeClock() override { core::Clock::setCurrent(nullptr); }

    QDateTime now() const override { return m_now; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace testsupport
