#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace testsupport {

// Drives Qt's animations (QVariantAnimation, QPropertyAnimation...) from a clock the test
// moves by hand, so a 2 s animation is checked in microseconds and at exact instants.
// Installed for its lifetime; the system driver returns when it is destroyed.
class FakeAnimationClock : public QAnimationDriver {
public:
    FakeAnimationClock()
    {
        install();
        ++installedCount();
    }
    ~FakeAnimationClock() override
    {
        --installedCount();
        uninstall();
    }

    // While one is installed animations stand still between steps, so a screenshot taken then
    // shows the instant the test chose and is not waited for (WidgetSnapshot.h).
    static bool isInstalled() { return installedCount() > 0; }

    qint64 elapsed() const override { return m_now; }

    // Moves the clock on and lets every running animation take its step. Animations started
    // since the last step join through queued calls two deep, so those run first.
    void advanceBy(qint64 ms)
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        m_now += ms;
        advance();
    }

private:
    static int &installedCount()
    {
        static int count = 0;
        return count;
    }

    qint64 m_now = 0;
};

} // namespace testsupport
