#pragma once

// The music-note icon of the app bars: it pulses between blue and its colour while the shared
// chapter player plays, and opens the loaded chapter when pressed (nothing when none is
// loaded).

#include "widget/AssetIconView.h"

#include <QPointer>

#include <optional>

class QVariantAnimation;

namespace core {

class NowPlayingSource;

class AnimatedSvgColor : public AssetIconButton {
    Q_OBJECT
public:
    static inline const QColor kPulseBlue{0x21, 0x96, 0xF3};
    static constexpr int kPulseCycleMs = 2000;

    // Follows `source`, or the registered player source when none is given.
    explicit AnimatedSvgColor(std::optional<QColor> iconColor = std::nullopt,
                              NowPlayingSource *source = nullptr, QWidget *parent = nullptr);

    // The colour at `t` (0 to 1) of a pulse cycle: blue to the icon colour in the first half,
    // back to blue in the second (black stands in for a missing icon colour).
    static QColor pulseColor(double t, const std::optional<QColor> &iconColor);

private:
    void refresh();
    void open();

    std::optional<QColor> m_iconColor;
    QPointer<NowPlayingSource> m_source;
    QVariantAnimation *m_pulse;
};

} // namespace core
