/*
 * Supplies the centred label that placeholder pages show, and a controller whose load finishes
 * without waiting for anything.
 */
#include "core/base/PlaceholderPages.h"

#include "common/style/AppTextStyles.h"
#include "core/extension/SizeExtension.h"

#include <QVBoxLayout>

namespace core {

QLabel *placeholderContent(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("placeholderContent"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = AppTextStyles::english();
    // Truncates to whole pixels and never goes below 12: a scaled 14.7 gives 14, while 9.6 gives 9
    // and is raised to 12.
    font.setPixelSize(std::max(12, int(SizeExtension::dr(18, 18))));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #717882; background: transparent;"));
    return label;
}

Future<void> PlaceholderController::loadData()
{
    showSuccess();
    return Future<void>::resolved();
}

PlaceholderWidget::PlaceholderWidget(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(placeholderContent(title, this));
}

} // namespace core
