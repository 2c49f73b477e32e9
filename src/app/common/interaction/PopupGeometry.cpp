/*
 * Computes where popups and speech bubbles go, as plain arithmetic with y growing downwards and no
 * stored state. popupViewport gives the usable area that placePopup can take as its viewport.
 * placePopup prefers the space below the trigger and reduces the height to what fits, whereas
 * placeBubble prefers the space above and keeps the given size. Both first settle the box and then
 * place the arrow relative to its left edge.
 */
#include "PopupGeometry.h"

#include <algorithm>

namespace interaction {

QRectF popupViewport(const QSizeF &window, double topInset, double bottomInset)
{
    return QRectF(kPopupScreenInset, topInset + kPopupScreenInset, window.width() - 2 * kPopupScreenInset,
                  window.height() - topInset - bottomInset - 2 * kPopupScreenInset);
}

PopupPlacement placePopup(const QRectF &trigger, const QRectF &viewport, const QSizeF &window, const QSizeF &boxSize,
                          double arrowWidth)
{
    PopupPlacement placement;
    const double w = boxSize.width();
    const double spaceAbove = trigger.top() - viewport.top();
    const double spaceBelow = viewport.bottom() - trigger.bottom();
    // Capping at the larger space guarantees that one side can hold the box. With 300 above and
    // 200 below, a height of 400 becomes 300 and goes above, while 150 stays and goes below.
    placement.maxHeight = std::min(boxSize.height(), std::max(spaceAbove, spaceBelow));
    const double height = placement.maxHeight;

    double top = 0;
    if (placement.maxHeight > spaceBelow) { // above; a tie goes below
        top = trigger.top() - height;
        placement.arrowSide = ArrowSide::bottom;
        // The scale origin is a fraction of the box, so 1 is its bottom edge, the one that meets
        // the trigger.
        placement.scaleOrigin.setY(1);
    } else {
        top = trigger.bottom();
        placement.arrowSide = ArrowSide::top;
        placement.scaleOrigin.setY(0);
    }

    // t centres the box on the trigger; a box that would run past the viewport's right rests
    // kPopupScreenInset from the window's right edge.
    const double t = trigger.center().x() - w / 2;
    const bool pastRight = t + w > viewport.right();
    const double left = pastRight ? window.width() - kPopupScreenInset - w : std::max(t, kPopupScreenInset);
    placement.box = QRectF(left, top, w, height);

    // The arrow keeps pointing at the trigger's centre but stays clear of the box's ends.
    const double a = arrowWidth / 2;
    double finalLeft = std::max(t, viewport.left());
    // Shifts by the overrun: with a viewport ending at 310, width 100 and t = 250, the overrun is
    // 40 and the left edge becomes 210.
    if (pastRight)
        finalLeft -= t + w - viewport.right();
    double b = trigger.center().x() - finalLeft - a;
    if (a + b > w - kPopupArrowEndGap)
        b -= kPopupArrowEndGap;
    else if (b < kPopupArrowEndGap)
        b = kPopupArrowEndGap;
    placement.arrowOffset = b;
    // The horizontal origin is the arrow's centre; a box without width uses the middle to avoid
    // dividing by zero.
    placement.scaleOrigin.setX(w > 0 ? (b + a) / w : 0.5);
    return placement;
}

BubblePlacement placeBubble(const QRectF &anchor, const QSizeF &overlay, const QSizeF &size, const BubbleMetrics &metrics)
{
    const double m = metrics.screenMargin;
    const double needed = size.height() + metrics.arrowHeight + metrics.anchorGap;
    BubblePlacement placement;
    const bool fitsAbove = anchor.top() >= needed + m;
    const bool fitsBelow = anchor.bottom() + needed <= overlay.height() - m;
    // When neither side fits, the bubble stays above and its top is held at the screen margin.
    placement.below = !fitsAbove && fitsBelow;

    // std::clamp requires a lower bound no greater than the upper one, hence the inner max. A 120
    // wide bubble on a 100 wide overlay with margin 8 rests at 8.
    const double left = std::clamp(anchor.center().x() - size.width() / 2, m,
                                   std::max(m, overlay.width() - size.width() - m));
    const double top = placement.below ? std::min(overlay.height() - needed - m, anchor.bottom() + metrics.anchorGap)
                                       : std::max(m, anchor.top() - needed - metrics.anchorGap);
    placement.topLeft = QPointF(left, top);
    const double r = metrics.arrowEndMargin;
    // Measured from the final left edge, so the arrow still aims at the anchor after the bubble
    // has been pushed sideways.
    placement.arrowLeft = std::clamp(anchor.center().x() - left - metrics.arrowWidth / 2, r,
                                     std::max(r, size.width() - metrics.arrowWidth - r));
    return placement;
}

double bubbleMaxWidth(double windowWidth, double minWidth, double preferredMax, double sideAllowance)
{
    // The minimum is applied last and wins over a narrow window: with minimum 100, preferred 280
    // and allowance 40, a window of 300 gives 260 and one of 120 gives 100.
    return std::max(minWidth, std::min(preferredMax, windowWidth - sideAllowance));
}

} // namespace interaction
