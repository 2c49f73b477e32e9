/*
 * Picks the folder, shows the widget, waits for it to hold still and saves what it grabs as a PNG.
 */
#include "WidgetSnapshot.h"

#include "ShotStill.h"

#include "widget/ScrollBarStyle.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

QString saveSnapshot(QWidget *widget, const QString &name)
{
    QString dir = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    // Pictures show the application's look, which its start-up puts on every window.
    core::ScrollBarStyle::install();
    // The widget stays shown afterwards. Showing comes before holdStill, which does not wait for
    // transitions on hidden widgets.
    if (!widget->isVisible())
        widget->show();
    widget->ensurePolished();
    QApplication::processEvents();
    holdStill(widget);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(path) ? path : QString();
}

} // namespace testsupport
