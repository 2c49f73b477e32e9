#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace core {

// Paints the playback ring of CircularSeekBar: a light track circle and, over it, the played
// arc from 12 o'clock clockwise. Lengths are device-independent and unscaled.
class CircleProgressPainter {
public:
    static constexpr double kStrokeWidth = 4;
    static inline const QColor kTrackColor{0xC1, 0xE3, 0xF2};
    static inline const QColor kProgressColor{0x4B, 0xA0, 0xF0};

    explicit CircleProgressPainter(double progress) : m_progress(progress) {}

    double progress() const { return m_progress; }

    // The circle the ring runs on, centred in a square of side `side`, radius side/2 − 4.
    static QRectF circleRect(double side);
    // Qt angles in 1/16 degree: the arc starts at 12 o'clock and runs clockwise (negative).
    static int startAngle16() { return 90 * 16; }
    int spanAngle16() const;

    void paint(QPainter &painter, double side) const;
    bool shouldRepaint(const CircleProgressPainter &previous) const
    {
        return previous.m_progress != m_progress;
    }

private:
    double m_progress;
};

} // namespace core
