/*
 * Puts a rounded card with a soft shadow behind a content widget, as long as the word-detail
 * setting showCard is on. The setting is followed through its state and a change only triggers a
 * repaint; the content's layout is the same with and without the card. Painting normally copies a
 * picture kept in m_cardImage, which is redrawn when size, pixel ratio or screen scale change.
 * paintCard does the actual drawing, both into that picture and straight onto other targets.
 */
#include "page/word/word_detail/widget/an_other/CardBgDecoration.h"

#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/WordDetailController.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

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
    // The margin lies outside the card and leaves room for the shadow, the padding lies between
    // card and content; paintCard takes off the margin alone.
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
    // With no controller, no setting loaded or showCard unset, the card stays off.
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
    // Only a plain raster target at a whole-pixel offset takes the kept picture pixel for pixel;
    // anything else (a printer, a scaled grab) gets the card drawn directly.
    const QTransform &transform = painter.deviceTransform();
    const qreal ratio = devicePixelRatioF();
    const bool plain = painter.paintEngine()->type() == QPaintEngine::Raster && transform.type() <= QTransform::TxScale
                       && transform.m11() == ratio && transform.m22() == ratio
                       && transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy());
    if (!plain) {
        paintCard(painter);
        return;
    }
    painter.drawImage(QPointF(0, 0), cardImage(ratio));
}

const QImage &CardBgDecoration::cardImage(qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(size()) * devicePixelRatio).toSize();
    const double scale = SizeExtension::r(kRadius);
    // The scaled radius stands in for the screen scale, on which border and shadow depend too.
    // Without it a change of scale at the same size would keep an outdated card.
    if (m_cardImage.size() != pixels || m_cardImage.devicePixelRatio() != devicePixelRatio
        || m_cardImageScale != scale) {
        m_cardImageScale = scale;
        m_cardImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so paintCard can draw in widget coordinates: a widget of
        // 300 x 200 at ratio 1.5 fills 450 x 300 pixels.
        m_cardImage.setDevicePixelRatio(devicePixelRatio);
        // A new QImage holds undefined pixels, and those outside the card must stay clear.
        m_cardImage.fill(Qt::transparent);
        QPainter painter(&m_cardImage);
        paintCard(painter);
    }
    return m_cardImage;
}

void CardBgDecoration::paintCard(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(m_margin));
    const double radius = SizeExtension::r(kRadius);
    // A soft shadow: rings of the shadow colour around the card, growing outwards.
    const QRectF shadow = card.translated(0, SizeExtension::r(kShadowOffsetY));
    const int rings = 6;
    // The rings overlap, so the shade builds up towards the card. At scale 1 the outermost grows
    // by 9 with alpha 1, the innermost by 1.5 with alpha 8. The lower limit of 1 keeps a ring from
    // vanishing through integer division.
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
    // The pen is centred on the card's edge, so half of the border falls outside it, over the
    // shadow.
    painter.setPen(QPen(Qt::white, SizeExtension::r(kBorder)));
    painter.drawPath(path);
}

} // namespace wordstudy
