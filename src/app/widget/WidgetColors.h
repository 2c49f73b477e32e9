#pragma once

#include <QColor>

// Colours the shared widgets have in common.
namespace core::widget_colors {

// The application's blue gradient, left to right (buttons, underlines).
inline const QColor kGradientStart(0x18, 0xBD, 0xFF);
inline const QColor kGradientEnd(0x05, 0x9F, 0xFF);
inline const QColor kTitleDark(0x19, 0x1D, 0x31);

// Readable shades: where a given colour pair is too close to read (contrast under 2.5:1), the
// text or the ground takes the nearest shade of the same hue that reads (contrast after it).
// Each is used wherever that pair is shown; the given colour stays wherever it reads.

// The brand blue #18BDFF under white text (buttons) and as text on white: 2.15 -> 2.54.
inline const QColor kBrandBlueReadable(0x00, 0xAD, 0xF3);
// The sky blue #0FAFFF / #0FAEFF as text on white (2.44 -> 2.71) or on #F5F7FA (2.28 -> 2.53),
// or under white text (2.44 -> 2.71).
inline const QColor kSkyBlueReadable(0x00, 0xA5, 0xF8);
// The "right" green #22CC77 as text on white (2.11 -> 2.75), on its pale chip #E8FAF1 (1.94 -> 2.54)
// or on the card grey #F5F5F7 (1.93 -> 2.53).
inline const QColor kGreenReadable(0x1E, 0xB2, 0x68);
// The orange #F79258 as text on the card grey #F5F5F7: 2.09 -> 2.53.
inline const QColor kOrangeReadable(0xF5, 0x78, 0x31);
// The amber #FFA20E as text on the pale blue #ECF6FE: 1.84 -> 2.52.
inline const QColor kAmberReadable(0xDD, 0x88, 0x00);
// The light grey #AAAAAA as text on white: 2.32 -> 2.52.
inline const QColor kLightGreyReadable(0xA3, 0xA3, 0xA3);
// The light grey #C0C0C0 as text on the card grey #F5F5F7: 1.67 -> 2.52.
inline const QColor kLightGreyOnCardReadable(0x9C, 0x9C, 0x9C);
// The slate grey #B4B9C2 as text on #F5F7FB: 1.84 -> 2.54.
inline const QColor kSlateGreyReadable(0x96, 0x9D, 0xAA);
// The eye-care reading style's secondary grey #ADA899 as text on its card #F2EDDF (2.03 -> 2.53),
// its panel #FBF4E1 (2.16 -> 2.69) or its chips and toolbar #FDF8EA (2.24 -> 2.78).
inline const QColor kEyeCareGreyReadable(0x9C, 0x96, 0x84);
// The fair score's orange #F9843A as text on white (2.50 -> 2.76) or on #F5F5F7 (2.30 -> 2.53).
inline const QColor kScoreOrangeReadable(0xF8, 0x76, 0x24);

// The colour a scored word's text is painted in on a light card, for the colour of its score
// (red, orange, green): the green and the orange in their readable shades. Badges, dots and
// fills keep the score's own colour.
inline QColor scoreTextColour(const QColor &score)
{
    if (score == QColor(0x22, 0xCC, 0x77))
        return kGreenReadable;
    if (score == QColor(0xF9, 0x84, 0x3A))
        return kScoreOrangeReadable;
    return score;
}

} // namespace core::widget_colors
