#pragma once

// Where the floating boxes of the reading pages go: the popup menu next to its trigger, and
// the bubble next to a phrase. Plain geometry, so the placing rules are tested without a
// screen; the views only measure and draw.

#include <QRectF>
#include <QSizeF>

namespace interaction {

// ---- Popup menu ----

// The side of the box that carries the arrow: `top` when the box is below its trigger.
enum class ArrowSide { top, bottom };

inline constexpr double kPopupScreenInset = 10; // the viewport's distance from the window's edges
inline constexpr double kPopupArrowEndGap = 15; // the arrow's least distance from the box's ends

struct PopupPlacement {
    QRectF box;          // the box (with the margin that holds the arrow), in window coordinates
    double maxHeight = 0;
    ArrowSide arrowSide = ArrowSide::bottom;
    double arrowOffset = 0;    // the arrow's left end inside the box
    QPointF scaleOrigin;       // fractions of the box the opening animation grows from
};

// The window inset by kPopupScreenInset on every side (inside its top and bottom insets).
QRectF popupViewport(const QSizeF &window, double topInset = 0, double bottomInset = 0);

// Places a box of `boxSize` (its full measured size) for `trigger`. `arrowWidth` is 0 when the
// menu shows no arrow.
PopupPlacement placePopup(const QRectF &trigger, const QRectF &viewport, const QSizeF &window, const QSizeF &boxSize,
                          double arrowWidth);

// ---- Bubble popup ----

struct BubbleMetrics {
    double arrowWidth = 10;
    double arrowHeight = 6;
    double arrowEndMargin = 10; // r
    double screenMargin = 16;   // m
    double anchorGap = 2;
};

struct BubblePlacement {
    QPointF topLeft;       // of the column holding the body and the arrow row
    bool below = false;    // the bubble under the anchor, arrow above the body pointing up
    double arrowLeft = 0;  // inside the bubble
};

// The bubble of `size` next to `anchor`, in an overlay of `overlay` size.
BubblePlacement placeBubble(const QRectF &anchor, const QSizeF &overlay, const QSizeF &size, const BubbleMetrics &metrics);

// The widest a bubble may be in a window `windowWidth` wide: between `minWidth` and the smaller
// of `preferredMax` and the window less `sideAllowance`.
double bubbleMaxWidth(double windowWidth, double minWidth, double preferredMax, double sideAllowance);

} // namespace interaction
