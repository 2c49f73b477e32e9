#include "ClearScrollBackground.h"

#include <QChildEvent>
#include <QPointer>
#include <QScrollArea>

namespace core {

namespace {

// QScrollArea::setWidget makes the widget a child of the viewport and then turns its background
// on; the switch goes off again as the next thing the event loop does, before anything is
// painted. Other children of the viewport (an overlay) keep theirs.
class ScrolledWidgetClear : public QObject {
public:
    explicit ScrolledWidgetClear(QScrollArea *area) : QObject(area->viewport()), m_area(area) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The area takes the widget as its own only after the child is added.
        if (event->type() != QEvent::ChildAdded)
            return QObject::eventFilter(watched, event);
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())) {
            QMetaObject::invokeMethod(
                child,
                [area = m_area, widget = QPointer<QWidget>(child)]() {
                    if (area && widget && area->widget() == widget)
                        widget->setAutoFillBackground(false);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QScrollArea> m_area;
};

} // namespace

void clearScrollBackground(QAbstractScrollArea *area)
{
    if (!area)
        return;
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto *scrollArea = qobject_cast<QScrollArea *>(area);
    if (!scrollArea)
        return;
    if (scrollArea->widget())
        scrollArea->widget()->setAutoFillBackground(false);
    QWidget *viewport = scrollArea->viewport();
    const char *watched = "scrolledWidgetBackgroundCleared";
    if (!viewport->property(watched).toBool()) {
        viewport->setProperty(watched, true);
        viewport->installEventFilter(new ScrolledWidgetClear(scrollArea));
    }
}

} // namespace core
