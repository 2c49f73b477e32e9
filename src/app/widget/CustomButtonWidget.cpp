/*
 * Draws the rounded gradient itself and lays a transparent QPushButton over the whole of it, so
 * the look comes from this widget and the clicks from the button. The short constructor forwards
 * to the full one with default options. The full one fixes the size, puts either the text or the
 * given view on the button and connects the click to the callback.
 */
#include "widget/CustomButtonWidget.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace core {

namespace {

const QColor kShadow(5, 159, 255, 70);
constexpr double kShadowBlur = 10;
constexpr double kShadowDrop = 4;

double cornerRadius(const QSize &size)
{
    // Half the height is the cap, so the ends become at most half circles: a button 40 high gets a
    // radius of 20 or less.
    return std::min(SizeExtension::r(30), size.height() / 2.0);
}

} // namespace

CustomButtonWidget::CustomButtonWidget(const QString &label, const QSize &size, std::function<void()> onPressed,
                                       QWidget *parent)
    : CustomButtonWidget(label, size, std::move(onPressed), Options{}, parent)
{
}

CustomButtonWidget::CustomButtonWidget(const QString &label, const QSize &size, std::function<void()> onPressed,
                                       Options options, QWidget *parent)
    : QWidget(parent), m_button(new QPushButton)
{
    setFixedSize(size);
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // name() yields #rrggbb, so an alpha value in labelColor has no effect on the text.
    m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                           "QPushButton:pressed { background: rgba(255, 255, 255, 40); }")
                                .arg(options.labelColor.name()));
    if (options.labelView) {
        auto *inner = new QVBoxLayout(m_button);
        inner->setContentsMargins(0, 0, 0, 0);
        // Adding the view to this layout makes it a child of the button, which then deletes it.
        inner->addWidget(options.labelView, 0, Qt::AlignCenter);
        // The view lies above the button; with this attribute mouse events pass through it and
        // still press the button.
        options.labelView->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        m_button->setText(label);
        m_button->setFont(widgetFont(options.fontSize.value_or(SizeExtension::dr(24, 16)), QFont::DemiBold, true));
    }
    connect(m_button, &QPushButton::clicked, this, [onPressed = std::move(onPressed)]() { onPressed(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(kShadow);
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(0, kShadowDrop);
    // A widget holds one graphics effect at a time and owns it: setting another one deletes this
    // shadow.
    setGraphicsEffect(shadow);
}

void CustomButtonWidget::paintEvent(QPaintEvent *)
{
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, widget_colors::kGradientStart);
    gradient.setColorAt(1, widget_colors::kGradientEnd);
    QPainter painter(this);
    const double radius = cornerRadius(size());
    core::fillRoundedRect(painter, QRectF(rect()), gradient, radius);
}

} // namespace core
