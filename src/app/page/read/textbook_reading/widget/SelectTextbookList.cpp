/*
 * Shows the textbooks for a chosen version and grade as a grid of covers, with a loading view or a
 * text in its place when there are none to show. The inputs held by SelectTextbookList drive
 * everything: setInputs replaces them, refreshes the two header names and has showBody rebuild the
 * body. The grid works out its columns and cover sizes from its own width and the window size, and
 * places the cells whenever it is resized. Taps on the header or a cover end in the callbacks held
 * in the inputs.
 */
#include "page/read/textbook_reading/widget/SelectTextbookList.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookTapDebounce.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace textbook {

namespace {

using core::SizeExtension;

const QString kUpIcon = QStringLiteral("assets/svg/icon/icon_top.svg");
const QString kDownIcon = QStringLiteral("assets/svg/icon/icon_bottom.svg");

int px(double value)
{
    return qRound(value);
}

double sidePadding()
{
    return SizeExtension::dr(16, 16);
}

// A tap area painted as a pill: the corner radius is half the height, so the ends stay round at
// any size.
class PaleArea : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), colors::kAccentPale, height() / 2.0);
    }
};

// Prefers the size kept by ScreenAdaptation. Until that has a window, the widget's top-level
// window is measured instead.
QSizeF windowSizeOf(const QWidget *widget)
{
    const auto &screen = core::ScreenAdaptation::instance();
    if (screen.hasWindow())
        return screen.windowSize();
    return widget->window() ? QSizeF(widget->window()->size()) : QSizeF(widget->size());
}

} // namespace

BookCoverCell::BookCoverCell(const BookItem &book, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_book(book), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("bookCoverCell"));
    m_cover = new RoundedNetworkImage(book.bookCover.value_or(QString()), SizeExtension::dr(6, 6), {}, this);
    // The cover fills the whole cell, so it has to let mouse events through for the release to
    // reach the cell itself. The name band does the same.
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (book.stageType) {
        m_band = new QWidget(this);
        m_band->setObjectName(QStringLiteral("bookNameBand"));
        // The band lies across the bottom of the cover on purpose.
        m_band->setProperty("layoutOverlay", true);
        m_band->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_band->setAttribute(Qt::WA_StyledBackground);
        const int radius = px(SizeExtension::dr(6, 6));
        // The selector names the band, so the style does not spread to the label inside it. The
        // one radius fills both %1 places and equals the cover's, so the lower corners line up. An
        // alpha of 204 out of 255 leaves the band 80% opaque.
        m_band->setStyleSheet(QStringLiteral("#bookNameBand { background: rgba(255,255,255,204);"
                                             " border-bottom-left-radius: %1px; border-bottom-right-radius: %1px; }")
                                  .arg(radius));
        auto *row = new QHBoxLayout(m_band);
        row->setContentsMargins(px(SizeExtension::dr(4, 4)), 0, px(SizeExtension::dr(4, 4)), 0);
        auto *name = new core::ElidedLabel(book.bookName.value_or(QString()),
                                    core::widgetFont(SizeExtension::dr(12, 12), QFont::Medium), colors::kTitle);
        name->setAlignment(Qt::AlignCenter);
        row->addWidget(name);
    }
}

void BookCoverCell::resizeEvent(QResizeEvent *event)
{
    // The cell has no layout: cover and band are placed by hand, the band as a strip of fixed
    // height along the bottom edge.
    QWidget::resizeEvent(event);
    m_cover->setGeometry(rect());
    if (m_band) {
        const int bandHeight = px(SizeExtension::dr(26, 26));
        m_band->setGeometry(0, height() - bandHeight, width(), bandHeight);
    }
}

void BookCoverCell::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the cell and released outside does not count as a tap.
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

BookCoverGrid::BookCoverGrid(QWidget *parent) : QWidget(parent)
{
    // The height depends on the width, since both the number of columns and the height of a cover
    // follow from it. The policy tells the parent layout to ask heightForWidth.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The grid becomes the cell's parent and so its owner. Cells get their place in resizeEvent, not
// here, so they are added before the grid is laid out, as showBody does.
void BookCoverGrid::addCell(BookCoverCell *cell)
{
    cell->setParent(this);
    m_cells.append(cell);
    updateGeometry();
}

int BookCoverGrid::columns() const
{
    return columnsFor(width());
}

int BookCoverGrid::columnsFor(int width) const
{
    return coverColumns(windowSizeOf(this), width, SizeExtension::dr(kCoverGap, kCoverGap));
}

double BookCoverGrid::cellWidth(int width) const
{
    const int n = columnsFor(width);
    // The gaps lie between the columns, so there is one fewer than columns: a width of 320 with 3
    // columns and a gap of 10 gives (320 - 20) / 3 = 100. A width too small for the gaps gives 0
    // instead of a negative size. The division relies on at least one column.
    return std::max(0.0, (width - SizeExtension::dr(kCoverGap, kCoverGap) * (n - 1)) / n);
}

int BookCoverGrid::heightForWidth(int width) const
{
    if (m_cells.isEmpty())
        return 0;
    const int n = columnsFor(width);
    // Division rounded up: 7 covers at 3 a row give (7 + 2) / 3 = 3 rows. The height is then 3
    // covers and 2 gaps, rounded up so that the last row is not cut off.
    const int rows = (int(m_cells.size()) + n - 1) / n;
    return qCeil(rows * coverCellHeight(cellWidth(width)) + (rows - 1) * SizeExtension::dr(kCoverGap, kCoverGap));
}

QSize BookCoverGrid::sizeHint() const
{
    // The height of the hint has to match some width: the current one, or 300 when that is zero.
    const int width = this->width() > 0 ? this->width() : 300;
    return {width, heightForWidth(width)};
}

void BookCoverGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void BookCoverGrid::placeCells()
{
    const int n = columns();
    const double cell = cellWidth(width());
    const double gap = SizeExtension::dr(kCoverGap, kCoverGap);
    const double cellHeight = coverCellHeight(cell);
    // Positions stay fractional until the last step, so rounding errors do not add up along a row.
    // With cells of 100.4 and a gap of 10, the third column starts at 220.8 and lands on 221;
    // rounding the cell first would give 220.
    for (int i = 0; i < m_cells.size(); ++i) {
        const double x = (i % n) * (cell + gap);
        const double y = (i / n) * (cellHeight + gap);
        m_cells[i]->setGeometry(QRectF(x, y, cell, cellHeight).toRect());
    }
}

// The type name is read from m_inputs because the parameter has already been moved from. This
// depends on m_inputs being declared before m_selectedBookTypeName.
SelectTextbookList::SelectTextbookList(SelectTextbookListInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_selectedBookTypeName(m_inputs.typeName)
{
    setObjectName(QStringLiteral("selectTextbookList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::dr(12, 12)));
    column->addWidget(buildHeader());
    auto *bodyHost = new QWidget;
    m_body = new QStackedLayout(bodyHost);
    m_loading = sheetLoadingView();
    m_empty = sheetCentredText(kNoTextbooksText);
    // The scroll area starts without content; showBody fills it when there are books. All three
    // pages and the header labels exist before showBody runs.
    m_scroll = transparentScrollArea(nullptr);
    m_body->addWidget(m_loading);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_scroll);
    column->addWidget(bodyHost, 1);
    showBody();
}

QWidget *SelectTextbookList::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    const int pad = px(sidePadding());
    row->setContentsMargins(pad, 0, pad, 0);

    m_versionPill = new PaleArea;
    m_versionPill->setObjectName(QStringLiteral("versionPill"));
    auto *pillRow = new QHBoxLayout(m_versionPill);
    pillRow->setContentsMargins(px(SizeExtension::dr(12, 12)), px(SizeExtension::dr(6, 6)),
                                px(SizeExtension::dr(10, 10)), px(SizeExtension::dr(6, 6)));
    pillRow->setSpacing(px(SizeExtension::dr(4, 4)));
    m_versionName = new core::ElidedLabel(m_selectedBookTypeName, core::widgetFont(SizeExtension::dr(14, 14), QFont::Medium),
                                   colors::kAccent);
    m_versionName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pillRow->addWidget(m_versionName);
    const double icon = SizeExtension::dr(12, 12);
    pillRow->addWidget(new core::AssetIconView(kUpIcon, QSizeF(icon, icon)));
    connect(m_versionPill, &TapArea::clicked, this, [this]() {
        debounceTap(kBookTypeVersionClickKey, this, [this]() {
            // A copy: the action may give this view new inputs while it runs.
            if (const auto action = m_inputs.onVersionTap)
                action();
        });
    });
    row->addWidget(m_versionPill, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch();

    m_gradeItem = new TapArea;
    m_gradeItem->setObjectName(QStringLiteral("gradeItem"));
    auto *gradeRow = new QHBoxLayout(m_gradeItem);
    gradeRow->setContentsMargins(px(SizeExtension::dr(8, 8)), px(SizeExtension::dr(6, 6)), 0, px(SizeExtension::dr(6, 6)));
    gradeRow->setSpacing(px(SizeExtension::dr(4, 4)));
    m_gradeName = new core::ElidedLabel(m_inputs.gradeName, core::widgetFont(SizeExtension::dr(14, 14), QFont::Medium),
                                 colors::kTitle);
    m_gradeName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    gradeRow->addWidget(m_gradeName);
    gradeRow->addWidget(new core::AssetIconView(kDownIcon, QSizeF(icon, icon)));
    connect(m_gradeItem, &TapArea::clicked, this, [this]() {
        debounceTap(kGradeClickKey, this, [this]() {
            // A copy: the action may give this view new inputs while it runs.
            if (const auto action = m_inputs.onGradeTap)
                action();
        });
    });
    row->addWidget(m_gradeItem, 0, Qt::AlignRight | Qt::AlignVCenter);
    return header;
}

void SelectTextbookList::setInputs(SelectTextbookListInputs inputs)
{
    // Compared before the move below, which overwrites the old name.
    const bool typeChanged = inputs.typeName != m_inputs.typeName;
    m_inputs = std::move(inputs);
    if (typeChanged)
        m_selectedBookTypeName = m_inputs.typeName;
    m_versionName->setFullText(m_selectedBookTypeName);
    m_gradeName->setFullText(m_inputs.gradeName);
    showBody();
}

bool SelectTextbookList::isShowingLoading() const
{
    return m_body->currentWidget() == m_loading;
}

bool SelectTextbookList::isShowingEmpty() const
{
    return m_body->currentWidget() == m_empty;
}

// Rebuilds the body from m_inputs: loading comes first, even if books are present, then the empty
// text, then the covers. The old grid is dropped in each case, so pointers got from grid() or
// cells() do not outlast a call to setInputs.
void SelectTextbookList::showBody()
{
    auto *scroll = static_cast<QScrollArea *>(m_scroll);
    // The old covers may be handling the tap that led here: they go from the event loop.
    if (QWidget *old = scroll->takeWidget())
        old->deleteLater();
    // Cleared before the early returns, so grid() is null while loading or empty.
    m_grid = nullptr;
    if (m_inputs.isLoading) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    std::vector<BookItem> books;
    // Missing data, a missing book list and an empty one all end in the same empty text.
    if (m_inputs.textbookList && m_inputs.textbookList->sefBookList)
        books = *m_inputs.textbookList->sefBookList;
    if (books.empty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const int pad = px(sidePadding());
    column->setContentsMargins(pad, 0, pad, pad);
    m_grid = new BookCoverGrid;
    for (const BookItem &book : books) {
        // Each cell's callback keeps its own copy of the book, since the local list ends with this
        // method. The action is copied too, as it may replace m_inputs while it runs.
        m_grid->addCell(new BookCoverCell(book, [this, book]() {
            if (const auto action = m_inputs.onBookTap)
                action(book);
        }));
    }
    column->addWidget(m_grid);
    // Takes up the spare height, so a few covers stay at the top.
    column->addStretch();
    setTransparentContent(scroll, content);
    m_body->setCurrentWidget(m_scroll);
}

} // namespace textbook
