#pragma once

// Modal dialogs as popup routes of a navigator: a barrier over the page with the dialog in
// its centre. A click on the barrier closes the dialog when it is dismissible.

#include "common/navigation/Route.h"

#include <QColor>
#include <QWidget>

namespace core {

inline const QColor kDialogBarrierColor(0, 0, 0, 138); // 54 % black

// The barrier with the dialog in its centre; the route's widget.
class DialogBarrier : public QWidget {
    Q_OBJECT
public:
    DialogBarrier(QWidget *dialog, bool dismissible, QWidget *parent = nullptr);
    QWidget *dialog() const { return m_dialog; }

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_dialog;
    bool m_dismissible;
};

// Pushes `dialog` as a dialog route on the root navigator of `context`; the future settles
// with the result the dialog was closed with (null for a barrier click).
Future<QVariant> showDialog(QWidget *context, QWidget *dialog, bool barrierDismissible = true,
                            RouteType type = RouteType::dialog);

// Closes the dialog route that holds `dialogWidget`, with `result`.
void closeDialog(QWidget *dialogWidget, const QVariant &result = {});

} // namespace core
