/*
 * Builds the row of one article from a record whose fields may be missing, and turns a left click
 * on it into a callback. The constructor creates all the child widgets once and nothing updates
 * them later, so changed data needs a new row. The static height functions fix the row's size and
 * also let a list compute heights without creating rows. The text getters find the chips again by
 * the object names set in the constructor.
 */
#include "DailyUpdateItem.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/list_row/ListRowParts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

using core::SizeExtension;

namespace {

const QColor kTitleColor(0x19, 0x1D, 0x31);
const QColor kGrey(0x8E, 0x8F, 0x9A);
const QColor kWordChip(0xF7, 0x92, 0x58);
const QColor kCategoryChip(0x1B, 0x88, 0xEE);
const QColor kLearningColor(0xFF, 0x8D, 0x4C);
const QColor kFinishedColor(0x22, 0xCC, 0x77);

int px(double value) { return int(std::lround(value)); }

// A window whose shorter side is at least 600 shows the titles in normal weight.
bool isLargeWindow()
{
    const QSizeF window = core::ScreenAdaptation::instance().windowSize();
    return std::min(window.width(), window.height()) >= 600;
}

// Takes the colour by value, so the shared constant passed in keeps its own alpha.
QColor tint(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

std::optional<QString> studyBadgeText(const std::optional<std::int64_t> &studyStatus)
{
    // An empty optional compares unequal to 1 and to 2, so a missing status falls through to no
    // badge without a separate check.
    if (studyStatus == 1)
        return DailyUpdateItem::kLearning;
    if (studyStatus == 2)
        return DailyUpdateItem::kFinished;
    return std::nullopt;
}

int DailyUpdateItem::rowHeight() { return px(SizeExtension::dr(90, 94)); }

// A given margin is scaled here, so pass it unscaled; 0 means no space below, which differs from
// nullopt, the layout's default. Before scaling, a portrait row without a margin is 94 + 16 = 110
// high, and a landscape row with 14 is 90 + 14 = 104.
int DailyUpdateItem::heightWith(std::optional<double> bottomMargin)
{
    return rowHeight() + px(bottomMargin ? SizeExtension::r(*bottomMargin) : SizeExtension::dr(20, 16));
}

DailyUpdateItem::DailyUpdateItem(model::sw_book_list_by_time::BookInfoList bookInfo, std::function<void()> onTap,
                                 std::optional<double> bottomMargin, QWidget *parent)
    : QWidget(parent), m_book(std::move(bookInfo)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("dailyUpdateItem"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(heightWith(bottomMargin));

    auto *outer = new QVBoxLayout(this);
    // The bottom margin is the difference of the two rounded heights, which leaves exactly
    // rowHeight() for the box above it.
    outer->setContentsMargins(0, 0, 0, heightWith(bottomMargin) - rowHeight());
    outer->setSpacing(0);
    auto *rowBox = new QWidget;
    rowBox->setFixedHeight(rowHeight());
    // Qt applies this to the box's children too, so presses on the cover, texts and chips land on
    // the row itself, where the tap is detected.
    rowBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(rowBox);
    auto *row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::dr(12, 10)));

    core::CustomNetworkImage::Options options;
    const double coverWidth = SizeExtension::dr(144, 130);
    options.fit = core::BoxFit::cover;
    options.fadeInMs = 500;
    auto *cover = new RoundedCover(m_book.bookImg.value_or(QString()), SizeExtension::dr(10, 5), options);
    cover->setObjectName(QStringLiteral("articleCover"));
    cover->setFixedSize(px(coverWidth), rowHeight());
    row->addWidget(cover);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::r(2)));
    row->addLayout(column, 1);

    const int titleWeight = isLargeWindow() ? QFont::Normal : QFont::Medium;
    auto *cn = new RowText(m_book.bookCnName.value_or(QString()),
                           {core::widgetFont(SizeExtension::dr(15, 14), titleWeight), kTitleColor, 2, 1.3, 0.28});
    cn->setObjectName(QStringLiteral("articleCnName"));
    column->addWidget(cn);
    auto *en = new RowText(m_book.bookEnName.value_or(QString()),
                           {core::widgetFont(SizeExtension::dr(12, 11), QFont::Normal, true), kGrey, 1});
    en->setObjectName(QStringLiteral("articleEnName"));
    column->addWidget(en);
    // Takes up the spare height, keeping the titles at the top and the chips and date at the
    // bottom.
    column->addStretch(1);

    const QFont chipFont = core::widgetFont(SizeExtension::r(10));
    auto *chips = new QHBoxLayout;
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(px(SizeExtension::r(6)));
    RowChip::Style wordStyle;
    wordStyle.font = chipFont;
    wordStyle.textColor = kWordChip;
    wordStyle.outline = kWordChip;
    wordStyle.iconAsset = QStringLiteral("assets/svg/article/word_number.svg");
    wordStyle.iconSize = SizeExtension::r(12);
    wordStyle.hPadding = SizeExtension::r(6);
    wordStyle.vPadding = SizeExtension::r(1);
    // The word chip is made even without a count and then shows 0, unlike the category chip, date
    // and badge, which are left out when their value is missing.
    auto *wordChip = new RowChip(QString::number(m_book.wordNum.value_or(0)) + QStringLiteral("词"), wordStyle);
    wordChip->setObjectName(QStringLiteral("wordChip"));
    chips->addWidget(wordChip);
    if (m_book.kindParentName) {
        // Starting from the word chip's style keeps font, icon size and padding equal, so a change
        // to those above affects both chips.
        RowChip::Style categoryStyle = wordStyle;
        categoryStyle.textColor = kCategoryChip;
        categoryStyle.outline = kCategoryChip;
        categoryStyle.iconAsset = QStringLiteral("assets/svg/article/classify.svg");
        categoryStyle.elide = true;
        auto *categoryChip = new RowChip(*m_book.kindParentName, categoryStyle);
        categoryChip->setObjectName(QStringLiteral("categoryChip"));
        // The stretch factor gives the category chip the width left over beside the word chip.
        chips->addWidget(categoryChip, 1);
    }
    chips->addStretch(0);
    column->addLayout(chips);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(px(SizeExtension::r(6)));
    if (m_book.createTime) {
        auto *date = new RowText(*m_book.createTime, {core::widgetFont(SizeExtension::r(11)), kGrey, 1});
        date->setObjectName(QStringLiteral("articleCreateTime"));
        date->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        bottom->addWidget(date);
    }
    if (const auto badge = studyBadgeText(m_book.studyStatus)) {
        // A badge exists just for states 1 and 2, so the second branch can only mean 2. Another
        // state added to studyBadgeText() would need its own colour here.
        const QColor colour = m_book.studyStatus == 1 ? kLearningColor : kFinishedColor;
        RowChip::Style style;
        style.font = core::widgetFont(SizeExtension::r(10));
        style.textColor = colour;
        // The background is the text colour at 16% opacity, so one colour sets both.
        style.fill = tint(colour, 0.16);
        style.radius = SizeExtension::r(4);
        style.hPadding = SizeExtension::r(5);
        style.vPadding = SizeExtension::r(1);
        auto *chip = new RowChip(*badge, style);
        chip->setObjectName(QStringLiteral("studyBadge"));
        bottom->addWidget(chip);
    }
    bottom->addStretch(1);
    column->addLayout(bottom);
}

// The width is a preference that a layout may change; the height is the one fixed in the
// constructor.
QSize DailyUpdateItem::sizeHint() const { return QSize(px(SizeExtension::r(340)), height()); }

// This getter and the two below depend on the object names given in the constructor; renaming a
// chip there makes them report it as absent.
QString DailyUpdateItem::wordChipText() const
{
    auto *chip = findChild<RowChip *>(QStringLiteral("wordChip"));
    return chip ? chip->text() : QString();
}

std::optional<QString> DailyUpdateItem::categoryChipText() const
{
    auto *chip = findChild<RowChip *>(QStringLiteral("categoryChip"));
    // Returns nullopt, not an empty string, when the article has no category.
    return chip ? std::optional<QString>(chip->text()) : std::nullopt;
}

QString DailyUpdateItem::badgeText() const
{
    auto *chip = findChild<RowChip *>(QStringLiteral("studyBadge"));
    return chip ? chip->text() : QString();
}

void DailyUpdateItem::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button clears the flag, so that press cannot end as a tap.
    m_pressed = event->button() == Qt::LeftButton;
    // The base handler ignores the press, so Qt goes on to offer it to the parent widgets.
    QWidget::mousePressEvent(event);
}

void DailyUpdateItem::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs both the press and the release of the left button, with the release inside the
    // row; dragging off before letting go cancels it. The space below the row counts as inside.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset before the action runs, because no member may be touched once the action could have
    // deleted this row.
    m_pressed = false;
    if (tapped && m_onTap) {
        // The owner may rebuild the list (and so delete this row) from its tap action.
        auto action = m_onTap;
        action();
    }
}

} // namespace browse
