/*
 * Turns a duration, a player position, a buffered position and an optional drag value into a
 * painted track with a thumb, and turns mouse positions back into milliseconds. A left press
 * starts a drag, moves update it and the release ends it, each step telling the owner through a
 * callback. Nothing here seeks: the owner acts on the callbacks and feeds positions back in. Every
 * setter only stores its value and schedules a repaint, so painting reads the state as it stands
 * then. The two concrete sliders differ in their style and in what they paint without a duration.
 */
#include "SeekBar.h"

#include "core/extension/SizeExtension.h"
#include "widget/HorizontalPager.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace media {

namespace {

const QColor kSeekBlue(0x0F, 0xAF, 0xFF);
const QColor kSeekGrey(0xEB, 0xEB, 0xEB);
const QColor kVideoBlue(0x1B, 0x88, 0xEE);
const QColor kVideoRest(255, 255, 255, 128);
// The heights and radii are scaled through SizeExtension::r when used; kPlaceholderFill is a
// fraction of the bar's width.
constexpr double kSeekTrackHeight = 4;
constexpr double kSeekThumbRadius = 7;
constexpr double kVideoTrackHeight = 2;
constexpr double kVideoThumbRadius = 5;
constexpr double kPlaceholderHeight = 2;
constexpr double kPlaceholderFill = 0.5;

} // namespace

qint64 sliderValue(qint64 maximumMs, qint64 positionMs, std::optional<qint64> dragMs)
{
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds. With a maximum of 1000, a position of 1500 shows as 1000.
    return std::clamp<qint64>(dragMs.value_or(positionMs), 0, std::max<qint64>(maximumMs, 0));
}

qint64 bufferedSliderValue(qint64 maximumMs, qint64 bufferedMs)
{
    // With a maximum of 3000, a buffered value of 5000 gives 0 and so paints no buffered part,
    // rather than a full bar.
    return bufferedMs > maximumMs ? 0 : bufferedMs;
}

MediaSlider::MediaSlider(Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Dragged along its track, never taken by a pager it lies in.
    setProperty(core::HorizontalPager::kKeepsOwnDrags, true);
    updateCursor();
}

void MediaSlider::setDuration(Duration duration)
{
    m_duration = duration;
    updateCursor();
    update();
}

void MediaSlider::setPosition(Duration position)
{
    m_position = position;
    update();
}

void MediaSlider::setBufferedPosition(Duration buffered)
{
    m_buffered = buffered;
    update();
}

void MediaSlider::setCallbacks(DurationCallback onChangeStart, DurationCallback onChanged, DurationCallback onChangeEnd)
{
    m_onChangeStart = std::move(onChangeStart);
    m_onChanged = std::move(onChanged);
    m_onChangeEnd = std::move(onChangeEnd);
}

void MediaSlider::beginDrag(qint64 valueMs)
{
    // The drag value is set before the callback runs, so isDragging() and value() already reflect
    // the drag inside it.
    m_dragValue = std::clamp<qint64>(valueMs, 0, maximum());
    update();
    if (m_onChangeStart)
        m_onChangeStart(Duration(*m_dragValue));
}

void MediaSlider::dragTo(qint64 valueMs)
{
    // A press without a duration starts no drag, so the moves and the release that follow it end
    // here.
    if (!m_dragValue)
        return;
    m_dragValue = std::clamp<qint64>(valueMs, 0, maximum());
    update();
    if (m_onChanged)
        m_onChanged(Duration(*m_dragValue));
}

void MediaSlider::endDrag()
{
    if (!m_dragValue)
        return;
    // The drag is cleared before the callback, so a position set from inside the callback shows at
    // once; the copy keeps the value to report.
    const qint64 last = *m_dragValue;
    m_dragValue.reset();
    update();
    if (m_onChangeEnd)
        m_onChangeEnd(Duration(last));
}

QSize MediaSlider::sizeHint() const
{
    // Room for the whole thumb plus two pixels: a scaled radius of 7 gives a height of 16.
    return {int(core::SizeExtension::w(200)), int(std::ceil(2 * core::SizeExtension::r(m_style.thumbRadius)) + 2)};
}

QRectF MediaSlider::trackRect() const
{
    const double radius = core::SizeExtension::r(m_style.thumbRadius);
    const double height = core::SizeExtension::r(m_style.trackHeight);
    // The track is inset by the thumb's radius on both sides, so the thumb stays inside the widget
    // at either end.
    return {radius, (this->height() - height) / 2, std::max(0.0, width() - 2 * radius), height};
}

qint64 MediaSlider::valueAt(double x) const
{
    const QRectF track = trackRect();
    if (track.width() <= 0)
        return 0;
    // With a track from 7 to 207 and a maximum of 60000, x = 107 gives 0.5 and so 30000; points
    // beyond the ends give 0 or the maximum.
    const double fraction = std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
    return qint64(std::llround(fraction * double(maximum())));
}

void MediaSlider::updateCursor()
{
    setCursor(maximum() > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MediaSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Returning here also keeps partTo below from dividing by zero.
    if (maximum() <= 0) {
        paintWithoutDuration(painter);
        return;
    }
    const QRectF track = trackRect();
    const double corner = track.height() / 2;
    const auto partTo = [&](qint64 valueMs) {
        return QRectF(track.left(), track.top(), track.width() * double(valueMs) / double(maximum()), track.height());
    };
    // Later shapes cover earlier ones: the whole track, the buffered part, the played part, then
    // the thumb at the played part's right end.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_style.remaining);
    painter.drawRoundedRect(track, corner, corner);
    painter.setBrush(m_style.buffered);
    painter.drawRoundedRect(partTo(bufferedValue()), corner, corner);
    const QRectF played = partTo(value());
    painter.setBrush(m_style.played);
    painter.drawRoundedRect(played, corner, corner);
    const double radius = core::SizeExtension::r(m_style.thumbRadius);
    painter.drawEllipse(QPointF(played.right(), track.center().y()), radius, radius);
}

void MediaSlider::mousePressEvent(QMouseEvent *event)
{
    if (maximum() > 0 && event->button() == Qt::LeftButton)
        beginDrag(valueAt(event->position().x()));
}

void MediaSlider::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(valueAt(event->position().x()));
}

void MediaSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The seek goes where the learner lets go.
    dragTo(valueAt(event->position().x()));
    endDrag();
}

SeekBar::SeekBar(QWidget *parent)
    : MediaSlider({kSeekBlue, kSeekGrey, kSeekGrey, kSeekTrackHeight, kSeekThumbRadius}, parent)
{
}

void SeekBar::paintWithoutDuration(QPainter &painter)
{
    const double height = core::SizeExtension::r(kPlaceholderHeight);
    const QRectF bar(0, (this->height() - height) / 2, width(), height);
    painter.fillRect(bar, kSeekGrey);
    painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() * kPlaceholderFill, bar.height()), kSeekBlue);
}

VideoSeekBar::VideoSeekBar(QWidget *parent)
    : MediaSlider({kVideoBlue, kVideoRest, Qt::transparent, kVideoTrackHeight, kVideoThumbRadius}, parent)
{
}

void VideoSeekBar::setPositionData(const PositionData &data)
{
    // Both setters ask for a repaint, which Qt merges into one.
    setDuration(data.duration);
    setPosition(data.position);
}

} // namespace media
