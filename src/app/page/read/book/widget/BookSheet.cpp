/*
 * Shows a sheet over a dimming barrier that fills the route and positions the sheet inside itself.
 * showSheet() wraps the sheet in a SheetBarrier, pushes that as a route and returns the
 * navigator's future. A press beside the sheet emits dismissed(), which removes the route. place()
 * does the geometry on each resize and, for the right drawer, on each step of the slide animation
 * as well.
 */
#include "BookSheet.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "widget/dialog/DialogRoute.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace reader {

namespace {
const QColor kDrawerBarrier(0, 0, 0, 0x66);
} // namespace

SheetBarrier::SheetBarrier(QWidget *sheet, SheetSide side, double drawerWidth, QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_side(side), m_drawerWidth(drawerWidth)
{
    // The barrier becomes the sheet's parent, so the sheet is destroyed with it.
    sheet->setParent(this);
    setProperty("layoutOverlay", true);
    setProperty("layoutSeeThrough", true); // the dimmed page shows around the sheet
    if (side == SheetSide::right) {
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(int(kDrawerSlideIn.count()));
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        m_slide->setStartValue(0.0);
        m_slide->setEndValue(1.0);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this] { place(); });
    }
}

bool SheetBarrier::isSliding() const { return m_slide && m_slide->state() == QAbstractAnimation::Running; }

void SheetBarrier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Starts the slide just once: after it has finished, the current time stays at the end, so
    // showing the barrier again does not replay it.
    if (m_slide && m_slide->state() == QAbstractAnimation::Stopped && m_slide->currentTime() == 0)
        m_slide->start();
}

void SheetBarrier::place()
{
    if (m_side == SheetSide::right) {
        const int width = int(this->width() * m_drawerWidth);
        // Until the animation has advanced, the drawer waits just outside the right edge. In a
        // window 1000 wide with a share of 4/5 the drawer is 800 wide; its x is 1000 at the start,
        // 600 when the value is 0.5 and 200 at the end.
        const double shown = m_slide && m_slide->currentTime() > 0 ? m_slide->currentValue().toDouble() : 0.0;
        // From beyond the right edge to its place.
        const int x = this->width() - int(width * shown);
        m_sheet->setGeometry(x, 0, width, height());
        return;
    }
    const int wanted = m_sheet->hasHeightForWidth() ? m_sheet->heightForWidth(width()) : m_sheet->sizeHint().height();
    // The sheet gets at least its minimum height but no more than the window: a wanted 700 in a
    // window 600 high gives 600, starting at y = 0.
    const int h = std::min(height(), std::max(wanted, m_sheet->minimumSizeHint().height()));
    m_sheet->setGeometry(0, height() - h, width(), h);
}

void SheetBarrier::resizeEvent(QResizeEvent *) { place(); }

void SheetBarrier::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_side == SheetSide::right ? kDrawerBarrier : core::kDialogBarrierColor);
}

void SheetBarrier::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // A press inside the sheet that its own widgets did not take also arrives here and must not
    // close it.
    if (!m_sheet->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

core::Future<QVariant> showSheet(QWidget *context, QWidget *sheet, SheetSide side, double drawerWidth)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    if (!navigator) {
        // showSheet() owns `sheet` from the call on, so it has to free it when there is nowhere to
        // show it.
        delete sheet;
        return core::Future<QVariant>::failed(core::Failure::of(QStringLiteral("no navigator"), QStringLiteral("no_navigator")));
    }
    auto *barrier = new SheetBarrier(sheet, side, drawerWidth);
    QPointer<QWidget> ready(barrier);
    auto *route = new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                  [ready](core::Route *) -> QWidget * { return ready; });
    // The route is held weakly because it may already be gone when the signal arrives, for
    // instance after a second press.
    QObject::connect(barrier, &SheetBarrier::dismissed, navigator, [navigator, route = QPointer<core::Route>(route)]() {
        if (route)
            navigator->removeRoute(route);
    });
    return navigator->push(route);
}

void closeSheet(QWidget *widget) { core::closeDialog(widget); }

} // namespace reader
