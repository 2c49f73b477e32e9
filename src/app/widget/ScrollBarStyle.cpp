/*
 * Draws the application's scroll bars as thin grey pills and decides, when a scroll area is
 * polished, which bars it may show. handleRect works out where the handle lies, and both the hit
 * areas of subControlRect and the painting of drawComplexControl use it, so a handle is grabbed
 * where it is seen. polish also gives a bar without a style sheet one that repeats the same
 * colours and sizes, so a change of look must reach both forms.
 */
#include "widget/ScrollBarStyle.h"

#include "widget/SidewaysStrip.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace core {

namespace {
const QColor kHandle(0xCC, 0xCC, 0xCC);
const QColor kHandleActive(0x9B, 0x9B, 0x9B);

// The same look as a style sheet of the bar's own. A style sheet of any ancestor that reaches
// the bar (a plain "background: white;" reaches every child) makes Qt draw the bar the
// style-sheet way, with a framed handle and arrow caps; the bar's own sheet outranks it.
QString ownScrollBarSheet()
{
    // Each arg call fills the places with the lowest number left, so the order of the calls must
    // follow %1 to %5. The radius is 6 / 2 - 1 = 2, half of the 4 pixels that the margins leave of
    // the bar's 6.
    return QStringLiteral("QScrollBar { background: transparent; border: none; margin: 0; }"
                          "QScrollBar:vertical { width: %1px; }"
                          "QScrollBar:horizontal { height: %1px; }"
                          "QScrollBar::handle { background: %2; border: none; border-radius: %3px; margin: 1px; }"
                          "QScrollBar::handle:vertical { min-height: %4px; }"
                          "QScrollBar::handle:horizontal { min-width: %4px; }"
                          "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %5; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(ScrollBarStyle::kThickness)
        .arg(kHandle.name())
        .arg(ScrollBarStyle::kThickness / 2 - 1)
        .arg(ScrollBarStyle::kMinimumHandle)
        .arg(kHandleActive.name());
}

// Where the handle lies along the whole bar (there are no buttons to leave room for).
QRect handleRect(const QStyleOptionSlider &bar)
{
    const QRect r = bar.rect;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    // Counted in 64 bits, as the difference of two ints, or a length times a page step, can pass
    // the int range.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int handle = length;
    // The handle takes the share of the bar that a page takes of the whole content: length 200,
    // range 0 to 800 and page step 200 give 200 * 200 / 1000 = 40. Without a range it fills the
    // bar.
    if (range > 0)
        handle = int(qint64(length) * bar.pageStep / std::max<qint64>(1, range + bar.pageStep));
    // The lower bound is cut to the bar's length because std::clamp needs its bounds in order: a
    // bar of 10 pixels gets a handle of 10, while one of 200 gets at least 24.
    handle = std::clamp(handle, std::min(ScrollBarStyle::kMinimumHandle, length), length);
    // The handle can travel only over what it leaves free: in the example above, position 400 of
    // 800 lies 80 into the 160 free pixels.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle,
                                                      bar.upsideDown);
    return horizontal ? QRect(r.x() + start, r.y(), handle, r.height()) : QRect(r.x(), r.y() + start, r.width(), handle);
}
} // namespace

ScrollBarStyle::ScrollBarStyle(const QString &baseStyleKey) : QProxyStyle(baseStyleKey) {}

void ScrollBarStyle::install()
{
    if (qobject_cast<ScrollBarStyle *>(QApplication::style()))
        return;
    // The base style is made afresh from the current style's name, not wrapped, since setStyle
    // deletes the style it replaces.
    QApplication::setStyle(new ScrollBarStyle(QApplication::style()->name()));
}

int ScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kThickness;
    case PM_ScrollBarSliderMin:
        return kMinimumHandle;
    case PM_ScrollView_ScrollBarSpacing:
    case PM_ScrollView_ScrollBarOverlap:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ScrollBarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ScrollBar_Transient:
    case SH_ScrollBar_ContextMenu:
        return 0;
    case SH_ScrollView_FrameOnlyAroundContents:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect ScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                     SubControl subControl, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect handle = handleRect(*bar);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect r = bar->rect;
    switch (subControl) {
    case SC_ScrollBarSlider:
        return handle;
    case SC_ScrollBarGroove:
        return r;
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(r.left(), r.top(), handle.left() - r.left(), r.height())
                          : QRect(r.left(), r.top(), r.width(), handle.top() - r.top());
    case SC_ScrollBarAddPage:
        // QRect's right and bottom are the last pixel inside, hence the + 1. With a handle over 80
        // to 119 in a bar of 200, this part starts at 120 and is 199 - 119 = 80 long.
        return horizontal ? QRect(handle.right() + 1, r.top(), r.right() - handle.right(), r.height())
                          : QRect(r.left(), handle.bottom() + 1, r.width(), r.bottom() - handle.bottom());
    default: // the arrow buttons and the first/last jumps are not there
        return {};
    }
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum)
        return;
    const bool active = (bar->state & State_Sunken) || ((bar->state & State_MouseOver) && bar->activeSubControls == SC_ScrollBarSlider);
    const QRectF handle = QRectF(handleRect(*bar)).adjusted(1, 1, -1, -1);
    const double radius = std::min(handle.width(), handle.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? kHandleActive : kHandle);
    painter->drawRoundedRect(handle, radius, radius);
    painter->restore();
}

void ScrollBarStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (auto *bar = qobject_cast<QScrollBar *>(widget)) {
        // Setting a sheet polishes the bar again; the sheet is no longer empty by then, so that
        // pass leaves it alone. A sheet set elsewhere is kept as well.
        if (bar->styleSheet().isEmpty())
            bar->setStyleSheet(ownScrollBarSheet());
        return;
    }
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area)
        return;
    // A row with both bars off still scrolls sideways by wheel and drag, and shows where it
    // cuts content.
    if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        SidewaysStrip::attach(area);
    // The property and the policies are read at this moment, so they have to be set before the
    // area is polished.
    if (area->property(kScrollsSideways).toBool())
        return;
    // A list that scrolls up and down fits its width; a sideways bar would only cover content.
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        area->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace core
