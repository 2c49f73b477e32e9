#pragma once

// The screen-adaptation layer: every length of a screen is given in design units and scaled
// to the window. The root configures it with the window's logical size and the design size
// of the current layout; views rebuild on `changed`.

#include <QObject>
#include <QSizeF>

#include <functional>

namespace core {

class ScreenAdaptation : public QObject {
    Q_OBJECT
public:
    static ScreenAdaptation &instance();

    void configure(const QSizeF &windowSize, const QSizeF &designSize);
    // Back to the state before the root was built (tests).
    void reset();

    // False until the root has reported a window size.
    bool hasWindow() const { return !m_windowSize.isEmpty(); }
    QSizeF windowSize() const { return m_windowSize; }
    QSizeF designSize() const { return m_designSize; }

    double scaleWidth() const;
    double scaleHeight() const;
    double scaleRadius() const;

signals:
    void changed();

private:
    ScreenAdaptation();

    QSizeF m_windowSize;
    QSizeF m_designSize;
};

// Runs `apply` now and again on every `changed` while `owner` lives. A widget that keeps the
// widgets it is made of sets their lengths in `apply`, so it follows a turned or resized window
// in place and what the learner did with it (a page shown, a take, a choice) stays.
void followScreen(QObject *owner, std::function<void()> apply);

} // namespace core
