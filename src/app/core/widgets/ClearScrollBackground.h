#pragma once

// A scroll area that paints no background of its own, so the page's colour shows through it
// and its content. Done with the widgets' own background switches rather than a style sheet:
// a sheet set on the area would reach every label inside it and overrule the colours those
// labels take from their palettes.

class QAbstractScrollArea;

namespace core {

// Neither `area`, its viewport nor the widget a QScrollArea scrolls (now or set later) fills a
// background; the other children of the viewport keep theirs.
void clearScrollBackground(QAbstractScrollArea *area);

} // namespace core
