/*
 * Drives the icon's tint from a looping animation and the player source. Animation ticks, play
 * state changes and chapter changes all lead to refresh, which alone decides whether to pulse and
 * which tint to set. The base class does the painting and reports presses, which open handles.
 */
#include "widget/AnimatedSvgColor.h"

#include "core/extension/SizeExtension.h"
#include "widget/NowPlayingSource.h"

#include <QVariantAnimation>

#include <algorithm>

namespace core {

namespace {

const QString kMusicIcon = QStringLiteral("assets/svg/music.svg");

QColor lerp(const QColor &from, const QColor &to, double t)
{
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

} // namespace

AnimatedSvgColor::AnimatedSvgColor(std::optional<QColor> iconColor, NowPlayingSource *source, QWidget *parent)
    : AssetIconButton(kMusicIcon, QSizeF(SizeExtension::dr(24, 22), SizeExtension::dr(24, 22)), parent),
      m_iconColor(iconColor), m_source(source ? source : NowPlayingSource::current()),
      m_pulse(new QVariantAnimation(this))
{
    // The pulse is symmetric, so running it forwards again and again looks the same as
    // forwards and backwards.
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(kPulseCycleMs);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, &AnimatedSvgColor::refresh);
    // Started before the refresh below, because Qt cannot pause a stopped animation; that refresh
    // then pauses it at once if nothing is playing.
    m_pulse->start();

    if (m_source) {
        connect(m_source, &NowPlayingSource::playingChanged, this, &AnimatedSvgColor::refresh);
        connect(m_source, &NowPlayingSource::chapterChanged, this, &AnimatedSvgColor::refresh);
    }
    connect(this, &AssetIconButton::clicked, this, &AnimatedSvgColor::open);
    refresh();
}

QColor AnimatedSvgColor::pulseColor(double t, const std::optional<QColor> &iconColor)
{
    const QColor target = iconColor.value_or(QColor(Qt::black));
    const double clamped = std::clamp(t, 0.0, 1.0);
    // Each half is stretched to a full 0 to 1 blend. With no icon colour, t = 0.25 blends blue
    // (33, 150, 243) halfway to black, giving (17, 75, 122), and t = 0.75 gives the same on the
    // way back.
    return clamped <= 0.5 ? lerp(kPulseBlue, target, clamped * 2) : lerp(target, kPulseBlue, clamped * 2 - 1);
}

void AnimatedSvgColor::refresh()
{
    const bool pulsing = m_source && m_source->bookId() && m_source->isPlaying();
    // The pulse only ticks while it shows, so an idle app bar wakes nobody up.
    const bool paused = m_pulse->state() == QAbstractAnimation::Paused;
    // Equal flags mean the animation is in the wrong state: paused while it should pulse, or
    // running while it should not. Pausing keeps the position, so the pulse resumes where it
    // stopped.
    if (paused == pulsing)
        m_pulse->setPaused(!pulsing);
    if (!pulsing) {
        setTint(m_iconColor);
        return;
    }
    const QVariant value = m_pulse->currentValue();
    setTint(value.isValid() ? pulseColor(value.toDouble(), m_iconColor) : kPulseBlue);
}

void AnimatedSvgColor::open()
{
    // Checked again at press time, as the source may have been destroyed or its chapter unloaded
    // since the last refresh.
    if (m_source && m_source->bookId())
        m_source->openLoadedChapter(this);
}

} // namespace core
