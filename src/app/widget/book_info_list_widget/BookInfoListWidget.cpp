/*
 * Shows one book as a tappable row: cover, name, stars, counts, description, tags and, for a
 * collected book, a button that cancels the collection. The book record is the only source of what
 * is shown, and each change to it, or to the login state, goes through rebuild(), which replaces
 * the whole content widget. Text, stars, counts and tags are pieces added to one canvas and placed
 * by ordinary layouts, while the cover and button are real widgets. Cancelling runs from the login
 * check through a confirmation dialog to the request, and the row changes only once the request is
 * accepted.
 */
#include "BookInfoListWidget.h"

#include "common/controller/UserInfoController.h"
#include "common/navigation/Navigator.h"
#include "common/route/RoutePages.h"
#include "core/extension/SizeExtension.h"
#include "common/controller/BookController.h"
#include "widget/AssetIconView.h"
#include "widget/list_row/PaintedPiece.h"
#include "widget/AssetPainter.h"
#include "widget/TextViews.h"
#include "widget/WholeItemsRow.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/list_row/ListRowParts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace browse {

using core::SizeExtension;

namespace {

const QColor kNameColor(0x19, 0x1D, 0x31);
const QColor kStarColor(0xFF, 0xD0, 0x00);
const QColor kStarEmpty(0xE2, 0xE4, 0xEA);
const QColor kDescColor(0xA7, 0xAE, 0xC1);
const QColor kTagColor(0xFF, 0xAA, 0x00);
const QColor kButtonText(0x1B, 0x88, 0xEE);
const QColor kButtonGround(0xE1, 0xEE, 0xFF);

constexpr double kRowHeight = 140;
constexpr double kRowGap = 16;
constexpr double kCoverWidth = 100;
constexpr double kCoverRadius = 10;

int px(double value) { return int(std::lround(value)); }

} // namespace

BookInfoListWidget::BookInfoListWidget(net::book_shelf::BookShelf bookShelf, CollectChanged onCollectChanged,
                                       QWidget *parent)
    : QWidget(parent), m_book(std::move(bookShelf)), m_onCollectChanged(std::move(onCollectChanged))
{
    setObjectName(QStringLiteral("bookInfoListWidget"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *outer = new QVBoxLayout(this);
    // The gap to the next row is part of this widget, as a bottom margin, and is counted in
    // sizeHint().
    outer->setContentsMargins(0, 0, 0, px(SizeExtension::r(kRowGap)));
    outer->setSpacing(0);
    // A change of the logged-in learner rebuilds the row (the watch ends with the row).
    if (auto *user = core::UserInfoController::to())
        user->isLogin.watch(this, [this]() { rebuild(); });
    rebuild();
}

void BookInfoListWidget::setBookShelf(net::book_shelf::BookShelf bookShelf)
{
    m_book = std::move(bookShelf);
    rebuild();
}

// A missing status counts as 0, so only an explicit 1 shows the button.
bool BookInfoListWidget::showsCancelButton() const { return m_book.collectStatus.value_or(0) == 1; }

QSize BookInfoListWidget::sizeHint() const
{
    // Height and gap are rounded separately, just as the content height and the margin are. At
    // 144.2 and 16.48 that gives 144 + 16 = 160, where rounding the sum would give 161.
    return QSize(px(SizeExtension::r(320)), px(SizeExtension::r(kRowHeight)) + px(SizeExtension::r(kRowGap)));
}

void BookInfoListWidget::rebuild()
{
    // The old content leaves the layout and is hidden at once, but is deleted later from the event
    // loop, so a handler of one of its children that is still running can finish.
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    const double rowHeight = SizeExtension::r(kRowHeight);
    auto *canvas = new PieceCanvas(this);
    m_content = canvas;
    m_content->setFixedHeight(px(rowHeight));
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::r(15)));

    // Cover: the placeholder picture without an address, never a request for nothing.
    const QString url = m_book.bookUrl.value_or(QString());
    const QSizeF coverSize(SizeExtension::r(kCoverWidth), rowHeight);
    QWidget *cover;
    if (url.isEmpty()) {
        auto *placeholder = new core::AssetIconView(kPlaceholderCover, coverSize);
        placeholder->setObjectName(QStringLiteral("bookPlaceholderCover"));
        cover = placeholder;
    } else {
        core::CustomNetworkImage::Options options;
        // These are the unscaled design sizes, unlike the radius and the fixed size set below,
        // which go through SizeExtension::r.
        options.width = kCoverWidth;
        options.height = kRowHeight;
        options.fit = core::BoxFit::cover;
        options.fadeInMs = 500;
        auto *image = new RoundedCover(url, SizeExtension::r(kCoverRadius), options);
        image->setObjectName(QStringLiteral("bookCover"));
        cover = image;
    }
    cover->setFixedSize(px(coverSize.width()), px(coverSize.height()));
    // Presses on the cover pass through to what lies beneath, so they count as taps on the row.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(cover);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, px(SizeExtension::r(8)), 0, 0);
    column->setSpacing(0);
    row->addLayout(column, 1);

    const RowText::Style nameStyle{core::widgetFont(SizeExtension::r(15), QFont::Medium, true), kNameColor, 1};
    auto *name = canvas->addLook(RowTextLook(m_book.bookName.value_or(QString()), nameStyle), RowText::policyFor(nameStyle));
    m_stars = canvas->addLook(StarsLook(int(m_book.startNums.value_or(0)), SizeExtension::r(12)));

    auto *counts = new QHBoxLayout;
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(px(SizeExtension::r(20)));
    // The old entries came from the canvas just discarded and must not be read again.
    m_counts.clear();
    // This order is also the order of shownCounts(). A missing count is shown as 0.
    const std::pair<const char *, std::optional<qint64>> statistics[] = {
        {"assets/images/icon/add_1.png", m_book.wordNum},
        {"assets/images/icon/eye_1.png", m_book.clickNum},
        {"assets/images/icon/love_1.png", m_book.collectNum}};
    for (const auto &[icon, count] : statistics) {
        m_counts.push_back(canvas->addLook(core::StatisticLook(QString::fromLatin1(icon), int(count.value_or(0)))));
        counts->addItem(m_counts.back());
    }
    counts->addStretch();

    const RowText::Style descStyle{core::widgetFont(SizeExtension::r(12)), kDescColor, 2, 1.3};
    auto *desc = canvas->addLook(RowTextLook(m_book.bookDesc.value_or(QString()), descStyle), RowText::policyFor(descStyle));

    // Tags that do not fit beside the button are left out whole.
    auto *bottom = new core::WholeItemsRow(0);
    // The row's spacing is 0 because each tag's box already includes the gap to its right. Tags
    // keep the list's order, so the later ones are the first to be left out.
    for (const QString &tag : m_book.bookTagList)
        bottom->addItem(canvas->addLook(core::TagLook(tag, kTagColor), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed),
                                        Qt::AlignVCenter));
    if (showsCancelButton()) {
        auto *button = new QPushButton(kCancelCollectText);
        button->setObjectName(QStringLiteral("cancelCollectButton"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(core::widgetFont(SizeExtension::r(12), QFont::Bold));
        // Rounded before the radius is taken from it, so the ends are half circles: 24 gives 12.
        // Integer halving keeps the radius within half the height, as 25 also gives 12.
        const int height = px(SizeExtension::r(24));
        button->setFixedHeight(height);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; "
                                             "border-radius: %3px; padding: 0 %4px; }")
                                  .arg(kButtonText.name(), kButtonGround.name())
                                  .arg(height / 2)
                                  .arg(px(SizeExtension::r(10))));
        // The button accepts its own mouse events, so clicking it does not also open the detail
        // page.
        connect(button, &QPushButton::clicked, this, &BookInfoListWidget::cancelCollect);
        bottom->setTrailingWidget(button);
        m_cancelButton = button;
    }

    // The entries spread evenly over the column's height.
    column->addItem(name);
    // Four equal stretches share the free height. Unscaled, the column has 140 - 8 = 132; entries
    // totalling 92 leave 40, which is 10 between neighbours.
    column->addStretch(1);
    column->addItem(m_stars);
    column->addStretch(1);
    column->addLayout(counts);
    column->addStretch(1);
    column->addItem(desc);
    column->addStretch(1);
    column->addLayout(bottom);

    // The cast relies on the constructor having installed a QVBoxLayout as this widget's layout.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_content);
    update();
}

int BookInfoListWidget::shownStars() const { return m_stars ? m_stars->look().filled() : 0; }

QStringList BookInfoListWidget::shownCounts() const
{
    QStringList counts;
    for (const auto *count : m_counts)
        counts << count->look().countText();
    return counts;
}

void BookInfoListWidget::openDetail()
{
    // A book without an id has no page to open, so the tap does nothing.
    if (!m_book.bookId)
        return;
    if (core::Navigator *navigator = core::Navigator::rootOf(this))
        navigator->pushNamed(core::kBookInfoRouteName, QVariantMap{{QStringLiteral("bookId"), qint64(*m_book.bookId)}});
}

void BookInfoListWidget::cancelCollect()
{
    // Also ignores clicks while an earlier request is still unanswered.
    if (!m_book.bookId || m_cancelling)
        return;
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // The row may be destroyed while the dialog is open; the guarded pointer then reads as null
    // and the confirmation is dropped.
    QPointer<BookInfoListWidget> self(this);
    core::PlatformDialog::show(
        this,
        [self]() {
            if (self)
                self->confirmCancel();
        },
        kCancelCollectText);
}

void BookInfoListWidget::confirmCancel()
{
    // Checked again because the dialog was open in between: the book may have been replaced or
    // another request started.
    auto *books = reader::BookController::to();
    if (!books || !m_book.bookId || m_cancelling)
        return;
    m_cancelling = true;
    const qint64 bookId = *m_book.bookId;
    books->cancelCollectBook(bookId).subscribe(
        this,
        [this, bookId](bool accepted) {
            // Cleared on acceptance, refusal and failure alike, so the user can try again after
            // the last two.
            m_cancelling = false;
            if (!accepted)
                return;
            // Makes showsCancelButton() false, so the rebuild that follows leaves the button out.
            m_book.collectStatus = 0;
            rebuild();
            // Told last, when the row already shows its new state; nothing of the row is touched
            // after the call.
            if (m_onCollectChanged)
                m_onCollectChanged(bookId, false);
        },
        [this](const core::Failure &) { m_cancelling = false; });
}

void BookInfoListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void BookInfoListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs both press and release of the left button here; dragging off the row before
    // letting go cancels it.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    if (tapped)
        openDetail();
}

void BookInfoListWidget::paintEvent(QPaintEvent *)
{
    // A parent paints before its children, so this tint lies beneath the content.
    if (!m_pressed || !m_content)
        return;
    // The rounded ink response while pressed.
    QPainter painter(this);
    core::fillRoundedRect(painter, QRectF(m_content->geometry()), QColor(0, 0, 0, 16), SizeExtension::r(kCoverRadius));
}

// Draws five stars, the first ones in the filled colour. Counts outside the range are clamped: 7
// fills all five and -1 none.
StarsLook::StarsLook(int filled, double starSize) : m_filled(std::clamp(filled, 0, 5)), m_starSize(starSize) {}

QSize StarsLook::sizeHint() const
{
    // With a star size of 12 the gap is 3, so the width is 5 * 12 + 4 * 3 = 72. paint() must use
    // the same gap to stay within this size.
    const double gap = m_starSize / 4;
    return QSize(int(std::ceil(5 * m_starSize + 4 * gap)), int(std::ceil(m_starSize)));
}

void StarsLook::paint(QPainter &painter, const QRect &box) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double gap = m_starSize / 4;
    const double outer = m_starSize / 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < 5; ++i) {
        const QPointF centre(box.x() + i * (m_starSize + gap) + outer, box.y() + box.height() / 2.0);
        QPainterPath star;
        for (int k = 0; k < 10; ++k) {
            // Ten points, 36 degrees apart, alternate between tip and notch. The start at -90
            // degrees points up because y grows downwards; for size 12 the radii are 6 and 2.7.
            const double angle = -M_PI / 2 + k * M_PI / 5;
            const double radius = (k % 2 == 0) ? outer : inner;
            const QPointF point = centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
            if (k == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        painter.setBrush(i < m_filled ? kStarColor : kStarEmpty);
        painter.drawPath(star);
    }
}

} // namespace browse
