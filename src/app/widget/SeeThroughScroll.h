#pragma once

// Scroll areas whose content lies on the page's own background (a picture, a gradient, a
// translucent panel).

class QScrollArea;
class QWidget;

namespace core {

// Puts `content` into `scroll` so that what lies behind the scroll area shows through both.
// QScrollArea::setWidget turns the content's background fill on; a content that is also marked
// translucent then counts as opaque without painting a background, so stale pixels stay under
// it: black in a fresh window, the cards of an earlier list after a rebuild.
void setSeeThroughContent(QScrollArea *scroll, QWidget *content);
// The same for a scroll area whose content is already in place.
void letContentShowThrough(QScrollArea *scroll);

} // namespace core
