#pragma once

// The hint pill of the word-typing toolbar: "提示". A tap, or Control+U on the hardware
// keyboard, shows the answer in a bubble above the strip for two seconds; a second tap within
// them hides it at once.

#include "common/keyboard/CustomKeyboardManager.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace media {
class TimerSource;
}

namespace interaction {

class PromptBubble;

class ToolbarPromptView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHideAfter{2000};
    static constexpr int kFadeMs = 300;
    // How far above the pill the bubble floats, in pixels of the window (not scaled).
    static constexpr int kBubbleLift = 120;
    static inline const QString kPillText = QStringLiteral("提示");

    // `timers` drives the hide timer (the system's when null; tests pass their own).
    explicit ToolbarPromptView(const QString &text, QWidget *parent = nullptr, media::TimerSource *timers = nullptr);
    ~ToolbarPromptView() override;

    bool isShown() const { return m_shown; }
    // The bubble while it is on screen (also while it fades out).
    QWidget *bubble() const;
    void toggle();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onQuickAction(BlueToothKeyboardQuickAction action);
    void restartHideTimer();
    void rebuild();
    void placeBubble();
    QFont pillFont() const;
    QRectF pillRect() const;

    QString m_text;
    media::TimerSource *m_timers;
    bool m_shown = false;
    QPointer<PromptBubble> m_bubble;
    // Owns the running hide timer; deleting it cancels the timer.
    QPointer<QObject> m_hideTimer;
};

} // namespace interaction
