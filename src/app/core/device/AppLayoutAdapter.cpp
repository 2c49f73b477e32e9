#include "core/device/AppLayoutAdapter.h"

#include "common/service/DesktopWindowService.h"
#include "core/device/ScreenAdaptation.h"

#include <QEvent>
#include <QVBoxLayout>

namespace core {

AppLayoutAdapter &AppLayoutAdapter::instance()
{
    static AppLayoutAdapter adapter;
    return adapter;
}

QSizeF AppLayoutAdapter::designSize() const
{
    return DesktopWindowService::instance().usesLandscapeLayout() ? kLandscapeLayout.designSize
                                                                  : kPortraitLayout.designSize;
}

QWidget *AppLayoutAdapter::buildAdaptiveApp(QWidget *app, QWidget *parent) const
{
    return new AdaptiveAppHost(app, parent);
}

AdaptiveAppHost::AdaptiveAppHost(QWidget *app, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(app);
    connect(&DesktopWindowService::instance(), &DesktopWindowService::orientationChanged, this,
            &AdaptiveAppHost::configureAdaptation);
}

void AdaptiveAppHost::resizeEvent(QResizeEvent *event)
{
    // Configure before the children lay out, so they build with the new scale.
    configureAdaptation();
    QWidget::resizeEvent(event);
}

void AdaptiveAppHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (window() == this || window() == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window();
    m_window->installEventFilter(this);
}

bool AdaptiveAppHost::eventFilter(QObject *watched, QEvent *event)
{
    // Under a page pushed above the whole application this host is hidden, and Qt resizes a
    // hidden widget only when it shows again; the page on top still lays out with the scale,
    // so a turned window sets it here, before the page's own resize.
    if (watched == m_window && event->type() == QEvent::Resize && !isVisible())
        configureAdaptation();
    return QWidget::eventFilter(watched, event);
}

void AdaptiveAppHost::configureAdaptation()
{
    const QSize area = isVisible() || !m_window ? size() : m_window->size();
    ScreenAdaptation::instance().configure(QSizeF(area), AppLayoutAdapter::instance().designSize());
}

} // namespace core
