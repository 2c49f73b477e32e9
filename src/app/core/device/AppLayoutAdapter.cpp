#include "core/device/AppLayoutAdapter.h"

#include "common/service/DesktopWindowService.h"
#include "core/device/ScreenAdaptation.h"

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

void AdaptiveAppHost::configureAdaptation()
{
    ScreenAdaptation::instance().configure(QSizeF(size()), AppLayoutAdapter::instance().designSize());
}

} // namespace core
