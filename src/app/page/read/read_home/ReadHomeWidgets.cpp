/*
 * Draws the reading home's spinner and builds its kind cells and block cards. The spinner's
 * animation writes an angle that paintEvent reads, and it runs only while the widget is shown.
 * Cells and cards are built once in their constructors as a column of a picture over labels, with
 * design sizes scaled through SizeExtension at that moment. Their pictures let mouse events
 * through, so a press on a picture reaches the TapArea around it.
 */
#include "page/read/read_home/ReadHomeWidgets.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

const QColor kSpinnerColor(0x1B, 0x88, 0xEE);
const QColor kTitleColor(0x19, 0x1D, 0x31);
const QColor kSecondTitleColor(0x99, 0x99, 0x99);
constexpr double kSpinnerSize = 24;
constexpr double kKindPictureWidth = 46;
constexpr double kKindPictureHeight = 51;
constexpr double kKindNameSize = 13;
constexpr double kCardTitleSize = 13;
constexpr double kSecondTitleSize = 11;
constexpr double kCardCorner = 8;
constexpr double kBadgeWidth = 22;
constexpr double kBadgeHeight = 26;


} // namespace

SmallSpinner::SmallSpinner(QWidget *parent) : QWidget(parent), m_spin(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("smallSpinner"));
    // One turn takes a second and repeats without end; 360 and 0 are the same angle, so the loop
    // has no visible jump.
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
}

void SmallSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Starting here rather than in the constructor ties the animation to visibility: a hidden
    // spinner triggers no updates, and one shown again begins a fresh turn.
    m_spin->start();
}

void SmallSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_spin->stop();
}

void SmallSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = SizeExtension::r(kSpinnerSize);
    // The square is centred in whatever size the layout gives the widget.
    const QRectF box((width() - size) / 2, (height() - size) / 2, size, size);
    QPen pen(kSpinnerColor, std::max(2.0, SizeExtension::r(3)));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // drawArc counts in sixteenths of a degree and counter-clockwise, so the negated angle turns
    // the arc clockwise: at 90 degrees it starts at -1440. The 270 degree span leaves a quarter
    // open. Half the pen lies outside the arc's path, and the inset of 2 makes room for a pen up
    // to 4 wide.
    painter.drawArc(box.adjusted(2, 2, -2, -2), int(-m_angle * 16), 270 * 16);
}

KindCellView::KindCellView(const QString &name, const QString &networkPicture, const QString &asset, QWidget *parent)
    : TapArea(parent), m_name(name)
{
    setObjectName(QStringLiteral("kindCell"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::h(4)));
    const QSizeF picture(SizeExtension::r(kKindPictureWidth), SizeExtension::r(kKindPictureHeight));
    QWidget *image = nullptr;
    // A non-empty asset wins even when a network picture is given too, so callers must leave it
    // empty to get the network picture.
    if (!asset.isEmpty()) {
        image = new core::AssetIconView(asset, picture);
    } else {
        core::CustomNetworkImage::Options options;
        options.fit = core::BoxFit::contain;
        image = new core::CustomNetworkImage(networkPicture, options);
    }
    image->setFixedSize(px(picture.width()), px(picture.height()));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(image, 0, Qt::AlignHCenter);
    // A long kind name is cut with an ellipsis under its picture; taken at its full width it
    // widened its cell and pushed the other kinds aside.
    auto *label = new core::ElidedLabel(name);
    label->setObjectName(QStringLiteral("kindName"));
    // Ignored makes the layout disregard the width the text would like and hand the label what the
    // column has; the minimum width set below is the floor.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignHCenter);
    // The font has to be set before the minimum width, because fontMetrics() measures with the
    // font the label has at that moment.
    label->setFont(core::widgetFont(SizeExtension::fs(kKindNameSize), QFont::Medium));
    // Room for the usual four-character name ("全部分类") whatever the picture's width.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("全部分类")));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kTitleColor.name()));
    column->addWidget(label);
}

BlockCardView::BlockCardView(const model::home_data_info::BookInfoList &card, const Style &style, QWidget *parent)
    : TapArea(parent), m_badgeAsset(style.badgeAsset)
{
    setObjectName(QStringLiteral("blockCard"));
    const int width = px(SizeExtension::r(style.pictureWidth));
    const int height = px(SizeExtension::r(style.pictureHeight));
    // The whole card is as wide as its picture, so that width is also the limit at which the
    // titles are cut.
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::h(4)));

    auto *pictureBox = new QWidget;
    pictureBox->setFixedSize(width, height);
    core::CustomNetworkImage::Options options;
    options.fit = core::BoxFit::cover;
    auto *picture = new core::CustomNetworkImage(card.dataImage.value_or(QString()), options, pictureBox);
    // The picture is placed by hand inside pictureBox, which has no layout; this lets the badge
    // lie over it.
    picture->setGeometry(0, 0, width, height);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, width, height), SizeExtension::r(kCardCorner), SizeExtension::r(kCardCorner));
    // The rounded shape becomes a region of whole pixels: what lies outside is not drawn, and the
    // corners have hard edges because a region knows no partial transparency.
    picture->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!style.badgeAsset.isEmpty()) {
        // Being created after the picture under the same parent puts the badge on top of it; made
        // earlier, it would be covered.
        auto *badge = new core::AssetIconView(style.badgeAsset, QSizeF(SizeExtension::r(kBadgeWidth), SizeExtension::r(kBadgeHeight)),
                                              pictureBox);
        badge->setObjectName(QStringLiteral("rankBadge"));
        badge->setProperty("layoutOverlay", true);
        badge->setGeometry(0, 0, px(SizeExtension::r(kBadgeWidth)), px(SizeExtension::r(kBadgeHeight)));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    column->addWidget(pictureBox);

    m_title = new core::ElidedLabel(card.title.value_or(QString()));
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setFont(core::widgetFont(SizeExtension::fs(kCardTitleSize), QFont::Medium));
    m_title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kTitleColor.name()));
    column->addWidget(m_title);
    // The style alone decides: with secondTitle set, the label exists even for a card that has no
    // second title, and otherwise m_second stays null, which is what showsSecondTitle() reports.
    if (style.secondTitle) {
        m_second = new core::ElidedLabel(card.secondTitle.value_or(QString()));
        m_second->setObjectName(QStringLiteral("cardSecondTitle"));
        m_second->setFont(core::widgetFont(SizeExtension::fs(kSecondTitleSize)));
        m_second->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kSecondTitleColor.name()));
        column->addWidget(m_second);
    }
    // Spare height goes below the labels, so pictures and titles stay at the top when a card is
    // stretched taller than its content.
    column->addStretch(1);
}

} // namespace browse
