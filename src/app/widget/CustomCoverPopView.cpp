/*
 * Builds a white rounded panel with three text rows and sends each row's click through choose(),
 * which reports a picked source and then pops the dialog. show() is the usual way in: it creates
 * the view and hands it to showDialog, while the constructor only builds the panel.
 */
#include "widget/CustomCoverPopView.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace core {

namespace {

const QColor kDivider(0xEE, 0xEE, 0xEE);
const QColor kRowText(0x19, 0x1D, 0x31);
constexpr double kCornerRadius = 12;

// Rounds to the nearest whole pixel where a plain cast would cut: 60.6 becomes 61, not 60.
int px(double value)
{
    return int(std::lround(value));
}

QPushButton *row(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(px(SizeExtension::dh(64, 60)));
    button->setFont(widgetFont(SizeExtension::dr(16, 15)));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:pressed { background: rgba(0, 0, 0, 16); }")
                              .arg(kRowText.name()));
    return button;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(kDivider.name()));
    return line;
}

} // namespace

CustomCoverPopView::CustomCoverPopView(std::function<void(int)> onChoice, QWidget *parent)
    : QWidget(parent), m_onChoice(std::move(onChoice))
{
    setFixedSize(px(SizeExtension::dw(250, 301)), px(SizeExtension::dh(200, 185)));
    QPushButton *camera = row(QStringLiteral("拍摄"));
    QPushButton *library = row(QStringLiteral("从相册中选择"));
    QPushButton *cancel = row(QStringLiteral("取消"));
    connect(camera, &QPushButton::clicked, this, [this]() { choose(kCamera); });
    connect(library, &QPushButton::clicked, this, [this]() { choose(kPhotoLibrary); });
    // Cancel passes no value, because 0 already means the camera.
    connect(cancel, &QPushButton::clicked, this, [this]() { choose(std::nullopt); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one at the end share the height that the rows and the two 1 px dividers
    // leave, which keeps the group centred.
    column->addStretch();
    column->addWidget(camera);
    column->addWidget(divider());
    column->addWidget(library);
    column->addWidget(divider());
    column->addWidget(cancel);
    column->addStretch();
}

CustomCoverPopView *CustomCoverPopView::show(QWidget *context, std::function<void(int)> onChoice)
{
    auto *view = new CustomCoverPopView(std::move(onChoice));
    showDialog(context, view);
    return view;
}

void CustomCoverPopView::choose(std::optional<int> choice)
{
    // The first test asks whether a value is present, not whether it is non-zero, so the camera's
    // 0 is reported too. An empty callback is skipped.
    if (choice && m_onChoice)
        m_onChoice(*choice);
    // Reached for every row, with or without a report. The callback must leave this view alive,
    // since it is still used here.
    RouteUtils::pop(this);
}

void CustomCoverPopView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, kCornerRadius);
}

} // namespace core
