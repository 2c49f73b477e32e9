#pragma once

// A check of the colours a learner sees on a rendered screen, next to the layout check
// (LayoutCheck.h). For every visible label and button that shows a text:
//
// - Painted as named: the colour its palette names for its text (the text role its code set,
//   else the role it paints with, in the colour group it paints in) is the colour of its glyphs
//   in the rendered picture. A label takes its painting role from its background role, which it
//   inherits: inside a list's viewport (background Base) it paints with Text, whatever its
//   WindowText says. The
//   glyph colour is the most common colour among the text's strongest pixels, so anti-aliased
//   edges do not count; a text colour with transparency is compared blended over what is
//   behind it. A palette colour that a style sheet above the widget overrules shows here.
// - Readable: the painted text keeps a contrast of at least kReadableContrast against the colour
//   painted behind it (the most common colour of its text box). A disabled control, a text
//   covered on purpose (drawn in its background's own colour, or transparent) and a text on a
//   picture or a gradient (no colour behind it covers a third of its box) are not judged.
// - One way to colour: a widget whose palette names a text colour set by code while a style
//   sheet is set on it or on a widget above it, and no style sheet on the way declares a text
//   colour. Qt's style sheet engine keeps such a palette only until the widget is polished
//   again (a later palette change is dropped at once), so the colour depends on the order of
//   calls; a widget takes its colours either from its palette or from a style sheet.
//
// Only what is drawn can be judged: a widget covered by a later sibling of itself or of one of
// its ancestors (a sheet, a barrier) is judged on the part left uncovered, or not at all.

#include <QColor>
#include <QStringList>

class QImage;
class QWidget;

namespace testsupport {

// WCAG contrast below which a pupil cannot be asked to read a text.
constexpr double kReadableContrast = 2.5;

// Every colour fault of `root` and its visible descendants, one line each naming the widget by
// its path from `root`, judged on `shot`: `root` rendered as it is shown (root->grab()), at any
// device pixel ratio. Empty when the colours are sound.
QStringList colourProblems(QWidget *root, const QImage &shot);

// Renders `root` itself and checks it, and every visible window it holds (a popup) on its own.
QStringList colourProblems(QWidget *root);

// Fails the running Qt Test with the list of colour faults when there are any.
void checkColours(QWidget *root);

// The colour the glyphs of a label's or a button's text are painted in, in its window as it is
// rendered now; invalid when it paints no text there. For a test that holds a text to the
// colour a screen gives it.
QColor paintedTextColour(QWidget *textWidget);

// The WCAG contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(QRgb a, QRgb b);

} // namespace testsupport
