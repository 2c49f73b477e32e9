/*
 * Puts a dialog in the centre of a dimming barrier and shows that barrier as a route on the root
 * navigator. showDialog() builds barrier and route and returns the future of the push; a click
 * beside a dismissible dialog makes the barrier emit dismissed(), which removes the route without
 * a result. closeDialog() finds the route from a widget inside it and removes it with a result.
 */
#include "DialogRoute.h"

#include "common/navigation/Navigator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace core {

DialogBarrier::DialogBarrier(QWidget *dialog, bool dismissible, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_dismissible(dismissible)
{
    setObjectName(QStringLiteral("dialogBarrier"));
    setProperty("layoutOverlay", true); // dims the page below on purpose
    setProperty("layoutSeeThrough", true);
    // Escape closes what a tap beside the dialog closes; a dialog that must be answered stays.
    setProperty("escapeCloses", dismissible);
    auto *centre = new QVBoxLayout(this);
    // A dialog as large as the window (a picture preview) fits it exactly.
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setAlignment(Qt::AlignCenter);
    centre->addWidget(dialog, 0, Qt::AlignCenter);
}

void DialogBarrier::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kDialogBarrierColor);
}

void DialogBarrier::mousePressEvent(QMouseEvent *event)
{
    // Accepted whether or not it closes the dialog, so the click does not travel on to a parent
    // widget.
    event->accept();
    if (m_dismissible && !m_dialog->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

Future<QVariant> showDialog(QWidget *context, QWidget *dialog, bool barrierDismissible, RouteType type)
{
    Navigator *navigator = Navigator::rootOf(context);
    if (!navigator) {
        // showDialog() owns the dialog from the call on, so it is deleted here and the caller must
        // not use it after this failure.
        delete dialog;
        return Future<QVariant>::failed(Failure::of(QStringLiteral("no navigator"), QStringLiteral("no_navigator")));
    }
    auto *barrier = new DialogBarrier(dialog, barrierDismissible);
    QPointer<QWidget> ready(barrier);
    auto *route = new Route(type, RouteSettings{}, [ready](Route *) -> QWidget * { return ready; });
    QObject::connect(barrier, &DialogBarrier::dismissed, navigator, [navigator, route = QPointer<Route>(route)]() {
        if (route)
            navigator->removeRoute(route);
    });
    return navigator->push(route);
}

void closeDialog(QWidget *dialogWidget, const QVariant &result)
{
    Route *route = Route::of(dialogWidget);
    if (route && route->navigator())
        route->navigator()->removeRoute(route, result);
}

} // namespace core
