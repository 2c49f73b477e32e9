#pragma once

#include <QColor>

// Colours the shared widgets have in common.
namespace core::widget_colors {

// The application's blue gradient, left to right (buttons, underlines).
inline const QColor kGradientStart(0x18, 0xBD, 0xFF);
inline const QColor kGradientEnd(0x05, 0x9F, 0xFF);
inline const QColor kTitleDark(0x19, 0x1D, 0x31);

} // namespace core::widget_colors
