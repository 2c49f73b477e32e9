#pragma once

// The progress sliders of the book read page: `SeekBar` under the audio controls and the
// thinner `VideoSeekBar` laid over a video. While the learner drags, a slider shows the drag
// value and ignores the player's position, so the thumb never jumps back under the finger.

#include <QColor>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace media {

using Duration = std::chrono::milliseconds;

// The page's combined player position and duration for the video slider.
struct PositionData {
    Duration position{0};
    Duration duration{0};
};

// The value a slider shows: the drag value while there is one, otherwise the position,
// clamped to 0..maximum.
qint64 sliderValue(qint64 maximumMs, qint64 positionMs, std::optional<qint64> dragMs);
// The buffered part, or 0 when it lies beyond the maximum.
qint64 bufferedSliderValue(qint64 maximumMs, qint64 bufferedMs);

// A horizontal slider painted in the given colours that reports drag start, changes and end
// in whole milliseconds.
class MediaSlider : public QWidget {
    Q_OBJECT
public:
    using DurationCallback = std::function<void(Duration)>;
    struct Style {
        QColor played;
        QColor remaining;
        QColor buffered;
        double trackHeight;
        double thumbRadius;
    };

    MediaSlider(Style style, QWidget *parent = nullptr);

    void setDuration(Duration duration);
    void setPosition(Duration position);
    void setBufferedPosition(Duration buffered);
    void setCallbacks(DurationCallback onChangeStart, DurationCallback onChanged, DurationCallback onChangeEnd);

    qint64 maximum() const { return m_duration.count(); }
    // What the slider shows now (the drag value while dragging).
    qint64 value() const { return sliderValue(maximum(), m_position.count(), m_dragValue); }
    qint64 bufferedValue() const { return bufferedSliderValue(maximum(), m_buffered.count()); }
    bool isDragging() const { return m_dragValue.has_value(); }

    // The learner's drag, also used by tests: press at, move to and release at a value.
    void beginDrag(qint64 valueMs);
    void dragTo(qint64 valueMs);
    void endDrag();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The look when there is nothing to seek in (no duration yet).
    virtual void paintWithoutDuration(QPainter &) {}

    const Style &style() const { return m_style; }

private:
    qint64 valueAt(double x) const;
    QRectF trackRect() const;
    void updateCursor();

    Style m_style;
    Duration m_duration{0};
    Duration m_position{0};
    Duration m_buffered{0};
    std::optional<qint64> m_dragValue;
    DurationCallback m_onChangeStart;
    DurationCallback m_onChanged;
    DurationCallback m_onChangeEnd;
};

// Under the audio controls: blue played part and thumb on light grey; without a duration a
// thin, half-filled placeholder bar.
class SeekBar : public MediaSlider {
    Q_OBJECT
public:
    explicit SeekBar(QWidget *parent = nullptr);
    bool showsPlaceholder() const { return maximum() <= 0; }

protected:
    void paintWithoutDuration(QPainter &painter) override;
};

// Over a video: a thin blue slider on half-transparent white; nothing without a duration.
class VideoSeekBar : public MediaSlider {
    Q_OBJECT
public:
    explicit VideoSeekBar(QWidget *parent = nullptr);
    void setPositionData(const PositionData &data);
};

} // namespace media
