/*
 * Lays a dimmed widget over its whole area with a white panel at the bottom, and shows it as a
 * modal route. Both open calls end in push, which wraps the content in this frame and returns the
 * navigator's future. Whether a design height is given picks the variant throughout: handle and
 * content offsets, barrier colour, object name and panel height. A press outside the panel reaches
 * the frame's own handler, while presses on the panel come through an event filter that measures a
 * drag; both lead to core::closeDialog.
 */
#include "page/read/textbook_reading/widget/TextbookBottomSheet.h"

#include "common/navigation/Navigator.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace textbook {

namespace {

using core::SizeExtension;

constexpr double kCornerRadius = 16;
constexpr double kHandleWidth = 36;
constexpr double kHandleHeight = 4;
// The choice sheets: the handle 8 below the top edge and 8 above the content.
constexpr double kHandleMargin = 8;
// The reading page's fixed-height sheets: the handle 6 below the top edge, the content at 16.
constexpr double kFixedHandleTop = 6;
constexpr double kFixedContentTop = 16;
const QColor kFixedBarrierColor(0, 0, 0, 128);
// A drag down by this share of the sheet's height closes it.
constexpr double kDragCloseShare = 0.15;
const QColor kHandleColor(0xD8, 0xDB, 0xE0);

double d(double value)
{
    return SizeExtension::dr(value, value);
}

class SheetPanel : public QWidget {
public:
    SheetPanel(QWidget *content, bool fixedHeight)
        : m_handleTop(fixedHeight ? kFixedHandleTop : kHandleMargin)
    {
        setObjectName(fixedHeight ? QStringLiteral("textbookFixedSheetPanel") : QStringLiteral("textbookSheetPanel"));
        auto *column = new QVBoxLayout(this);
        // The top margin is computed inside the callback, so each run uses the current scale. In
        // design units the content starts at 16 in a fixed sheet and at 8 + 4 + 8 = 20 in a choice
        // sheet.
        core::followScreen(this, [column, fixedHeight]() {
            const int top = fixedHeight ? qRound(d(kFixedContentTop))
                                        : qRound(d(kHandleMargin)) * 2 + qRound(d(kHandleHeight));
            column->setContentsMargins(0, top, 0, 0);
        });
        column->setSpacing(0);
        column->addWidget(content, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const double radius = SizeExtension::dr(kCornerRadius, kCornerRadius);
        // Round top corners only: the square bottom runs past the lower edge.
        core::fillRoundedRect(painter, QRectF(0, 0, width(), height() + radius), Qt::white, radius);
        const double handleWidth = SizeExtension::dr(kHandleWidth, kHandleWidth);
        const double handleHeight = SizeExtension::dr(kHandleHeight, kHandleHeight);
        // Centred by halving the spare width: on a panel 400 wide, a handle of 36 starts at x =
        // 182.
        const QRectF handle((width() - handleWidth) / 2, d(m_handleTop), handleWidth, handleHeight);
        core::fillRoundedRect(painter, handle, kHandleColor, handleHeight / 2);
    }

private:
    // Held in design units and scaled at each paint.
    double m_handleTop;
};

} // namespace

// The panel's layout takes `content` as a child of the panel, and the panel becomes a child of the
// sheet, so deleting the sheet deletes the content too.
TextbookBottomSheet::TextbookBottomSheet(QWidget *content, std::optional<double> designHeight, QWidget *parent)
    : QWidget(parent),
      m_designHeight(designHeight),
      m_panel(new SheetPanel(content, designHeight.has_value())),
      m_barrier(designHeight ? kFixedBarrierColor : core::kDialogBarrierColor)
{
    setObjectName(designHeight ? QStringLiteral("textbookFixedSheet") : QStringLiteral("textbookBottomSheet"));
    // The sheet lies over the page below it on purpose; the page shows around it.
    setProperty("layoutOverlay", true);
    setProperty("layoutSeeThrough", true);
    m_panel->setParent(this);
    // The panel has no mouse handling of its own; this filter is what turns a press and release on
    // it into a drag.
    m_panel->installEventFilter(this);
}

core::Future<QVariant> TextbookBottomSheet::open(QWidget *context, QWidget *content)
{
    return push(context, content, std::nullopt);
}

core::Future<QVariant> TextbookBottomSheet::openFixed(QWidget *context, QWidget *content, double designHeight)
{
    return push(context, content, designHeight);
}

// Takes over `content` in either case: without a navigator it is deleted here and the future
// fails, so the caller must not touch it after that.
core::Future<QVariant> TextbookBottomSheet::push(QWidget *context, QWidget *content, std::optional<double> designHeight)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    if (!navigator) {
        delete content;
        return core::Future<QVariant>::failed(
            core::Failure::of(QStringLiteral("no navigator"), QStringLiteral("no_navigator")));
    }
    // The route's lambda holds a guarded pointer, so a sheet destroyed before the route asks for
    // it comes back as null and not as a dangling pointer.
    QPointer<QWidget> sheet(new TextbookBottomSheet(content, designHeight));
    return navigator->push(new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                           [sheet](core::Route *) -> QWidget * { return sheet; }));
}

void TextbookBottomSheet::close(QWidget *content)
{
    if (content)
        core::closeDialog(content);
}

void TextbookBottomSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In a window 700 high a choice sheet gets 700 * 0.8 = 560 and starts at y = 140; a fixed
    // sheet whose scaled height is 900 is cut to 700 and starts at 0.
    const int sheetHeight = m_designHeight ? std::min(height(), qRound(d(*m_designHeight))) : qRound(height() * kHeightShare);
    m_panel->setGeometry(0, height() - sheetHeight, width(), sheetHeight);
}

void TextbookBottomSheet::paintEvent(QPaintEvent *)
{
    // The dimming also runs behind the panel, so its round corners show the dimmed page and not a
    // bright gap.
    QPainter(this).fillRect(rect(), m_barrier);
}

void TextbookBottomSheet::mousePressEvent(QMouseEvent *event)
{
    // Accepted wherever it lands, so the press does not travel on to a parent widget.
    event->accept();
    if (!m_panel->geometry().contains(event->position().toPoint()))
        core::closeDialog(this);
}

// Only press and release count: moves pass through, so the panel stays in place during a drag and
// the distance is judged at the end.
bool TextbookBottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Presses that no control inside the sheet took (handle, header, gaps) may drag it down.
    if (watched != m_panel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A value below zero means that no drag is under way.
        m_dragStartY = static_cast<QMouseEvent *>(event)->globalPosition().y();
        return true;
    case QEvent::MouseButtonRelease: {
        // The start is cleared before the check, so a release without a press of its own closes
        // nothing. On a panel 560 high the pointer must end about 84 or more below the press; an
        // upward drag gives a negative distance and leaves the sheet open.
        const double start = m_dragStartY;
        m_dragStartY = -1;
        if (start >= 0 && static_cast<QMouseEvent *>(event)->globalPosition().y() - start
                              >= m_panel->height() * kDragCloseShare) {
            core::closeDialog(this);
        }
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace textbook
