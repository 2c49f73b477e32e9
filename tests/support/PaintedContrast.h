#pragma once

// What a learner can make out of a glyph: the contrast between a widget as it is drawn and what
// its window draws in the same place without it, both taken from the rendered window (so a
// background picture, a card or a dark page behind the glyph counts as it is painted).

class QWidget;

namespace testsupport {

// The WCAG contrast ratio (1 to 21) of the strongest pixel of `glyph` against the same pixel
// of its window rendered with `glyph` made invisible; 1 when the glyph draws nothing.
double paintedContrast(QWidget *glyph);

// A glyph is legible against what lies behind it from this ratio on (the WCAG figure for
// icons and large text).
constexpr double kLegibleContrast = 3.0;

} // namespace testsupport
