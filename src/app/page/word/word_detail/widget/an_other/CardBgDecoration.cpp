#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"

#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/WordDetailController.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

namespace {
const QColor kCardTop(0xF3, 0xF9, 0xFF);
const QColor kShadow(0x33, 0x33, 0x33, 8);
constexpr double kRadius = 50;
constexpr double kBorder = 2;
constexpr double kShadowBlur = 8;
constexpr double kShadowSpread = 5;
constexpr double kShadowOffsetY = 5;
} // namespace

CardBgDecoration *CardBgDecoration::addCardBgDecoration(QWidget *content, const QMargins &margin, const QMargins &padding)
{
    return new CardBgDecoration(content, margin, padding);
}

CardBgDecoration::CardBgDecoration(QWidget *content, const QMargins &margin, const QMargins &padding) : m_margin(margin)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin + padding);
    layout->addWidget(content);
    followSettings();
    if (WordDetailController *details = WordDetailController::to())
        details->wordDetailSettingState.watch(this, [this]() { followSettings(); });
}

void CardBgDecoration::followSettings()
{
    WordDetailController *details = WordDetailController::to();
    const auto &setting = details ? details->wordDetailSettingState.value().setting : std::nullopt;
    const bool decorated = setting && setting->showCard.value_or(false);
    if (decorated != m_decorated) {
        m_decorated = decorated;
        update();
    }
}

void CardBgDecoration::paintEvent(QPaintEvent *)
{
    if (!m_decorated)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(m_margin));
    const double radius = SizeExtension::r(kRadius);
    // A soft shadow: rings of the shadow colour around the card, growing outwards.
    const QRectF shadow = card.translated(0, SizeExtension::r(kShadowOffsetY));
    const int rings = 6;
    for (int i = rings; i >= 1; --i) {
        const double grow = SizeExtension::r(kShadowSpread) * i / rings + SizeExtension::r(kShadowBlur) * i / (2.0 * rings);
        QPainterPath path;
        path.addRoundedRect(shadow.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        QColor color = kShadow;
        color.setAlpha(std::max(1, kShadow.alpha() * (rings - i + 1) / rings));
        painter.fillPath(path, color);
    }
    QLinearGradient gradient(card.topLeft(), card.bottomLeft());
    gradient.setColorAt(0, kCardTop);
    gradient.setColorAt(0.5, Qt::white);
    gradient.setColorAt(1, Qt::white);
    QPainterPath path;
    path.addRoundedRect(card, radius, radius);
    painter.fillPath(path, gradient);
    painter.setPen(QPen(Qt::white, SizeExtension::r(kBorder)));
    painter.drawPath(path);
}

} // namespace wordstudy
