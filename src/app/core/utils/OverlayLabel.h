#pragma once

// Shared pieces of the root overlay's transient messages (toast, snackbar): a box that lets
// clicks through, keeps its place when the window resizes, and goes after its time.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace core {

class Navigator;

class OverlayMessage : public QWidget {
    Q_OBJECT
public:
    // `place` positions the message inside the navigator's rectangle.
    using Placement = std::function<QRect(const QRect &area, const QSize &hint)>;

    OverlayMessage(Navigator *host, Placement place);
    void reposition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Placement m_place;
};

// One process-wide slot of a transient message with its removal timer: a new message
// replaces the one on screen at once and restarts the time.
class OverlaySlot {
public:
    explicit OverlaySlot(int durationMs) : m_durationMs(durationMs) {}
    void show(OverlayMessage *message, std::function<void()> onHidden);
    void clear();
    bool isShowing() const { return !m_message.isNull(); }
    int remainingMs() const;
    OverlayMessage *message() const { return m_message; }

private:
    int m_durationMs;
    QPointer<OverlayMessage> m_message;
    QPointer<QTimer> m_timer;
};

} // namespace core
