/*
 * Shows a block's title row, made of its logo or else its name, followed by an optional "更多" link.
 * MoreLink paints itself and emits clicked; the row answers by working out the destination from
 * its own copy of the block and opening it. A logo arrives asynchronously, so its label starts
 * empty and gets its picture and width later.
 */
#include "page/read/read_home/ReadTitleViews.h"

#include "core/extension/SizeExtension.h"
#include "page/read/read_home/ReadHomeNavigation.h"
#include "page/read/read_home/ReadHomeRules.h"
#include "widget/AssetPainter.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/NetworkImageLoader.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

const QColor kNameColor(0x19, 0x1D, 0x31);
const QColor kMoreColor(0x99, 0x99, 0x99);
const QColor kPressedColor(0, 0, 0, 20);
const QString kMoreIcon = QStringLiteral("assets/svg/read/moreIcon.svg");
constexpr double kNameSize = 17;
constexpr double kMoreSize = 12;
constexpr double kArrowSize = 6;
constexpr double kArrowGap = 2;
constexpr double kLogoHeight = 18;
constexpr double kGapBelow = 12;

} // namespace

MoreLink::MoreLink(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moreLink"));
    setCursor(Qt::PointingHandCursor);
    setFont(core::widgetFont(SizeExtension::fs(kMoreSize)));
}

QSize MoreLink::sizeHint() const
{
    const QFontMetrics metrics(font());
    const double arrow = SizeExtension::r(kArrowSize);
    const int padding = int(std::round(SizeExtension::r(4)));
    // These sums must match the positions used in paintEvent. With unscaled sizes the gap and
    // arrow take 2 + 6 and the padding 4 on each side, so the link is 16 wider than its text.
    return {metrics.horizontalAdvance(kMoreText) + int(std::ceil(SizeExtension::r(kArrowGap) + arrow)) + 2 * padding,
            metrics.height() + padding};
}

void MoreLink::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_pressed)
        core::fillRoundedRect(painter, rect(), kPressedColor, SizeExtension::r(4));
    const int padding = int(std::round(SizeExtension::r(4)));
    const QFontMetrics metrics(font());
    const double arrow = SizeExtension::r(kArrowSize);
    const QRect textBox(padding, 0, metrics.horizontalAdvance(kMoreText), height());
    painter.setPen(kMoreColor);
    painter.setFont(font());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, kMoreText);
    // QRect::right() is the last pixel inside the box, hence the + 1. With padding 4 and text 24
    // wide, right() is 27 and the arrow starts at 27 + 1 + 2 = 30.
    const QRectF arrowBox(textBox.right() + 1 + SizeExtension::r(kArrowGap), (height() - arrow) / 2, arrow, arrow);
    core::paintAsset(painter, kMoreIcon, arrowBox);
}

void MoreLink::mousePressEvent(QMouseEvent *event)
{
    // The base class ignores other buttons, so their presses go on to the parent. Handling the
    // left press here makes Qt send the matching release to this widget even when the pointer has
    // left it.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void MoreLink::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    // The flag is cleared and a repaint asked for before clicked() goes out, so the pressed look
    // does not linger while the slot opens a page. Releasing outside the link also clears it, but
    // emits nothing.
    m_pressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

ReadTitleToBoxAdapter::ReadTitleToBoxAdapter(model::home_data_info::HomeKindList block, double margin, bool showMore,
                                             QWidget *parent)
    : QWidget(parent), m_block(std::move(block))
{
    setObjectName(QStringLiteral("readTitle"));
    auto *row = new QHBoxLayout(this);
    const int side = int(std::round(SizeExtension::w(margin)));
    row->setContentsMargins(side, 0, side, int(std::round(SizeExtension::h(kGapBelow))));
    row->setSpacing(0);

    // A missing address and an empty one are treated alike: both show the name, and m_logo is then
    // left unused.
    const QString logoUrl = m_block.logoUrl.value_or(QString());
    if (logoUrl.isEmpty()) {
        // The server's block name can be long: it takes the row up to "更多" and is cut there
        // with an ellipsis instead of widening the page past the window.
        m_name = new core::ElidedLabel(m_block.kindName.value_or(QString()));
        m_name->setObjectName(QStringLiteral("blockName"));
        m_name->setFont(core::widgetFont(SizeExtension::fs(kNameSize), QFont::Medium));
        m_name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kNameColor.name()));
        row->addWidget(m_name, 1);
    } else {
        m_logo = new QLabel;
        m_logo->setObjectName(QStringLiteral("blockLogo"));
        m_logo->setFixedHeight(int(std::round(SizeExtension::r(kLogoHeight))));
        row->addWidget(m_logo);
        loadLogo(logoUrl);
        // The stretch does for the logo what factor 1 does for the name: it pushes the link to the
        // right edge.
        row->addStretch(1);
    }
    if (showMore) {
        m_more = new MoreLink;
        row->addWidget(m_more, 0, Qt::AlignVCenter);
        // The link is shown on showMore alone; if the block lacks the id its bookType needs, the
        // destination is none and a tap does nothing.
        connect(m_more, &MoreLink::clicked, this, [this]() { openDestination(this, moreDestination(m_block)); });
    }
}

void ReadTitleToBoxAdapter::loadLogo(const QString &url)
{
    const qreal ratio = screen() ? screen()->devicePixelRatio() : qApp->devicePixelRatio();
    const int height = m_logo->height();
    core::DecodeSize size;
    // The height asked for is in device pixels: a label 18 high at a ratio of 2 needs an image 36
    // high.
    size.height = int(std::round(height * ratio));
    // A logo that cannot be fetched or drawn leaves the label empty.
    core::NetworkImageLoader::shared().load(url, size).then(m_logo, [label = m_logo, height, ratio](const QImage &image) {
        if (image.isNull() || image.height() == 0)
            return;
        // The image is scaled, keeping its proportions, only if it did not come back at the
        // requested height.
        QImage scaled = image.height() == int(std::round(height * ratio))
                            ? image
                            : image.scaledToHeight(int(std::round(height * ratio)), Qt::SmoothTransformation);
        // Without the ratio the label would draw the 36 pixels as 36 logical units, twice its own
        // height.
        scaled.setDevicePixelRatio(ratio);
        label->setPixmap(QPixmap::fromImage(scaled));
        // The logical width is rounded up so that the last column is not cut: 101 pixels at a
        // ratio of 2 are 50.5 and give 51.
        label->setFixedWidth(int(std::ceil(scaled.width() / ratio)));
    });
}

} // namespace browse
