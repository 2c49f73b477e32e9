#pragma once

// The scroll position of the plan option wheel, kept apart from the wheel's widget so the
// plan logic can own it without widget headers. The wheel attaches itself while it exists,
// reports the row height it draws with, moves the offset when dragged or turned, and follows
// jumps asked for by others.

#include <QObject>

#include <cmath>

namespace notebook {

class WheelScrollController : public QObject {
    Q_OBJECT
public:
    // The wheel's row height at scale 1; an attached wheel reports its own.
    static constexpr double kDefaultItemExtent = 50;

    explicit WheelScrollController(QObject *parent = nullptr) : QObject(parent) {}

    double offset() const { return m_offset; }
    double itemExtent() const { return m_itemExtent; }
    bool hasClients() const { return m_clients > 0; }

    // Moves the wheel at once, without animation.
    void jumpTo(double offset)
    {
        if (m_offset == offset)
            return;
        m_offset = offset;
        emit offsetChanged(m_offset);
    }

    // The wheel's side.
    void attach(double itemExtent)
    {
        ++m_clients;
        if (itemExtent > 0)
            m_itemExtent = itemExtent;
    }
    // The attached wheel draws its rows at a new height (the window was turned or resized):
    // the offset moves with it, so the row under the centre stays there.
    void setItemExtent(double itemExtent)
    {
        if (itemExtent <= 0 || itemExtent == m_itemExtent)
            return;
        const double row = m_offset / m_itemExtent;
        m_itemExtent = itemExtent;
        jumpTo(row * itemExtent);
    }
    void detach()
    {
        if (m_clients > 0)
            --m_clients;
    }

signals:
    void offsetChanged(double offset);

private:
    double m_offset = 0;
    double m_itemExtent = kDefaultItemExtent;
    int m_clients = 0;
};

} // namespace notebook
