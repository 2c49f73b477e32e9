/*
 * Paints the small textbook views and builds the pieces that the sheets share. The text views
 * measure in sizeHint with the same font that paintEvent uses, so the two must change together. A
 * ChoiceChip runs a callback it was given, while a PillButton leaves its taps to TapArea. The
 * builder functions return widgets without a parent, so the caller has to place them in a layout
 * or own them.
 */
#include "page/read/textbook_reading/widget/TextbookWidgets.h"

#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "core/widgets/PageStateViews.h"
#include "widget/SeeThroughScroll.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace textbook {

namespace {

using core::SizeExtension;

int px(double value)
{
    return qRound(value);
}

} // namespace

// `fontSize` is not passed through dr here, unlike in ChoiceChip, so callers hand in a size that
// is scaled already; PillButton works the same way.
CountTag::CountTag(const QString &text, double fontSize, QWidget *parent)
    : QWidget(parent), m_text(text), m_font(core::widgetFont(fontSize))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CountTag::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    const double padX = SizeExtension::dr(6, 6);
    const double padY = SizeExtension::dr(2, 2);
    // The padding counts on both sides: with scaled paddings of 6 and 2, a text 50 wide and 14
    // high gives 62 by 18.
    return {px(metrics.horizontalAdvance(m_text) + 2 * padX), px(metrics.height() + 2 * padY)};
}

void CountTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(rect()), colors::kTagBackground, SizeExtension::dr(4, 4));
    painter.setFont(m_font);
    painter.setPen(colors::kTagText);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

ChoiceChip::ChoiceChip(const QString &text, bool marked, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_text(text), m_marked(marked), m_onTap(std::move(onTap)),
      m_font(core::widgetFont(SizeExtension::dr(14, 14), QFont::Medium))
{
    setCursor(Qt::PointingHandCursor);
    // The width may differ from the hint, since chips in a row share the space; paintEvent
    // shortens a text that no longer fits.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Changes the look only and does not run the tap callback, so it can be called from that callback
// without a loop.
void ChoiceChip::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

QSize ChoiceChip::sizeHint() const
{
    return {px(QFontMetrics(m_font).horizontalAdvance(m_text) + SizeExtension::dr(24, 24)), px(SizeExtension::dr(38, 40))};
}

void ChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = SizeExtension::dr(8, 8);
    // A pen 1 wide is centred on the outline, so without this inset half of the border would fall
    // outside the widget and be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_marked) {
        core::fillRoundedRect(painter, box, colors::kAccent, radius);
    } else {
        painter.setPen(QPen(colors::kAccent, 1));
        painter.setBrush(colors::kAccentPale);
        painter.drawRoundedRect(box, radius, radius);
    }
    painter.setFont(m_font);
    painter.setPen(m_marked ? QColor(Qt::white) : colors::kTitle);
    const QRect textBox = rect().adjusted(px(SizeExtension::dr(6, 6)), 0, -px(SizeExtension::dr(6, 6)), 0);
    painter.drawText(textBox, Qt::AlignCenter, QFontMetrics(m_font).elidedText(m_text, Qt::ElideRight, textBox.width()));
}

// A release outside the chip does nothing, which lets a press be taken back by sliding off. The
// chip does not mark itself; that is left to setMarked.
void ChoiceChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

PillButton::PillButton(const QString &text, double fontSize, QWidget *parent)
    : TapArea(parent), m_text(text), m_font(core::widgetFont(fontSize, QFont::Medium))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PillButton::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // The paddings are totals: 14 design units at each side, and 6 above and below.
    return {px(metrics.horizontalAdvance(m_text) + SizeExtension::dr(28, 28)),
            px(metrics.height() + SizeExtension::dr(12, 12))};
}

void PillButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, core::widget_colors::kGradientStart);
    gradient.setColorAt(1, core::widget_colors::kGradientEnd);
    // A radius of half the height makes both ends full half circles at any height.
    core::fillRoundedRect(painter, QRectF(rect()), gradient, height() / 2.0);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

RoundedNetworkImage::RoundedNetworkImage(const QString &url, double radius, Options options, QWidget *parent)
    : CustomNetworkImage(url, std::move(options), parent), m_radius(radius)
{
}

void RoundedNetworkImage::resizeEvent(QResizeEvent *event)
{
    CustomNetworkImage::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // The mask clips whatever the base class paints. It is tied to the current size, so it has to
    // be rebuilt at each resize; a stale one would cut off a picture that has grown.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QWidget *sheetLoadingView()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new core::LoadingArticleSkeletonizer, 0, Qt::AlignCenter);
    return box;
}

QWidget *sheetCentredText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(core::widgetFont(SizeExtension::dr(14, 14)));
    label->setStyleSheet(QStringLiteral("color: #999999;"));
    return label;
}

// An empty `iconAsset` leaves the icon out. The tap is not connected here: the caller gets the
// button through `chooseButton`, which may be null. The header owns the button, so that pointer is
// good only while the header lives.
QWidget *sheetHeader(const QString &iconAsset, const QString &title, PillButton **chooseButton)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    const int pad = px(SizeExtension::dr(16, 16));
    row->setContentsMargins(pad, 0, pad, 0);
    row->setSpacing(px(SizeExtension::dr(6, 6)));
    if (!iconAsset.isEmpty()) {
        const double side = SizeExtension::dr(20, 20);
        row->addWidget(new core::AssetIconView(iconAsset, QSizeF(side, side)));
    }
    auto *titleText = new QLabel(title);
    titleText->setFont(core::widgetFont(SizeExtension::dr(16, 16), QFont::DemiBold));
    titleText->setStyleSheet(QStringLiteral("color: %1;").arg(colors::kTitle.name()));
    row->addWidget(titleText);
    // Pushes the button to the right edge.
    row->addStretch();
    auto *choose = new PillButton(kChooseText, SizeExtension::dr(14, 14));
    choose->setObjectName(QStringLiteral("chooseButton"));
    row->addWidget(choose);
    if (chooseButton)
        *chooseButton = choose;
    return header;
}

QScrollArea *transparentScrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width; otherwise it would keep its own size, and with
    // the horizontal bar off there would be no bar to reach the rest.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    // Null is allowed: the area then starts empty and can be filled later through
    // setTransparentContent.
    if (content)
        setTransparentContent(scroll, content);
    return scroll;
}

void setTransparentContent(QScrollArea *scroll, QWidget *content)
{
    core::setSeeThroughContent(scroll, content);
}

} // namespace textbook
