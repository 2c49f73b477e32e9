#include "main.h"

#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace app {

namespace names = core::channel::names;

void main(QWidget *contentView)
{
    auto *placeholder = new QLabel(QStringLiteral("Quorvane · 英语学习"), contentView);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setStyleSheet(QStringLiteral("background: white; font-size: 28px;"));
    if (contentView->layout())
        contentView->layout()->addWidget(placeholder);

    auto &registry = core::channel::ServiceRegistry::instance();
    const QVariantMap options{
        {QStringLiteral("title"), QStringLiteral("Quorvane")},
        {QStringLiteral("size"), QVariantMap{{QStringLiteral("width"), 1249}, {QStringLiteral("height"), 834}}},
        {QStringLiteral("center"), true}};
    const QString windowManager = names::methods(names::kWindowManager);
    registry.invokeMethod(windowManager, QStringLiteral("waitUntilReadyToShow"), options)
        .then(contentView, [windowManager, &registry](const QVariant &) {
            return registry.invokeMethod(windowManager, QStringLiteral("show"));
        })
        .then(contentView, [windowManager, &registry](const QVariant &) {
            return registry.invokeMethod(windowManager, QStringLiteral("focus"));
        });
}

} // namespace app
