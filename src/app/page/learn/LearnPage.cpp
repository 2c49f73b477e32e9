/*
 * Draws the learning library: a bar of category tabs above a stack that shows the spinner, the
 * failure page or the library with its left column and paged book grid. Taps go to the controller,
 * whose changed signal leads to showPhase, which rebuilds the tabs and the body from the
 * controller's state. New books arrive separately through the pager's booksChanged signal and only
 * touch the grid. The widget lists hold plain pointers to widgets owned by their Qt parents, so a
 * list has to be emptied whenever its parent is deleted.
 */
#include "page/learn/LearnPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/base/RefreshController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/learn/LearnController.h"
#include "page/read/article_list/BookPager.h"
#include "page/read/book/info/BookInfoPage.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/BackControls.h"
#include "widget/CustomNetworkImage.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"
#include "widget/WidgetColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;
using net::book_shelf::BookShelf;

const QString kUnderline = QStringLiteral("assets/svg/read/titleUnderline.svg");
const QColor kTabCurrent(0x19, 0x1D, 0x31);
const QColor kTabOther(0x8E, 0x8F, 0x8A);
const QColor kEntryCurrent(0x1D, 0x1D, 0x1F);
const QColor kEntryOther(0x99, 0x99, 0x99);
// An alpha of 153 out of 255 is 60 %. The chosen entry of the left column and the right panel both
// use this colour, which makes them look like one surface.
const QColor kPanelColor(255, 255, 255, 153);
const QColor kNameColor(0x1D, 0x1D, 0x1F);
const QColor kWordsColor(0x77, 0x77, 0x77);
constexpr double kAppBarHeight = 46;
constexpr double kTabsWidthLess = 84;
constexpr double kActionGap = 16;
constexpr double kLeftWidth = 100;
constexpr double kEntryHeight = 48;
constexpr double kEntryBar = 3;
constexpr double kRowGap = 10;
constexpr double kCoverRadius = 10;


// One tab of the app bar: the kind's name, and under the chosen one the underline picture.
class LearnTab : public TapArea {
public:
    LearnTab(const QString &name, bool selected, QWidget *parent = nullptr) : TapArea(parent), m_selected(selected)
    {
        setObjectName(QStringLiteral("learnTab"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(SizeExtension::h(1)));
        // This stretch and the equal one at the end centre the name and the underline together in
        // the bar's height.
        column->addStretch(1);
        // A long kind name is cut with "…": the tabs share the app bar's width.
        auto *label = new core::ElidedLabel(name);
        label->setFont(core::widgetFont(SizeExtension::fs(selected ? 20 : 16), selected ? QFont::Bold : QFont::Normal));
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg((selected ? kTabCurrent : kTabOther).name()));
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("learnTabName"));
        column->addWidget(label, 0, Qt::AlignHCenter);
        // The underline under the chosen tab; the others keep its room so the names line up.
        auto *line = new core::AssetIconView(kUnderline, QSizeF(SizeExtension::r(18), SizeExtension::r(7)));
        line->setObjectName(QStringLiteral("learnTabUnderline"));
        if (!selected) {
            // A layout gives no room to a hidden widget unless its size policy retains it.
            // sizePolicy returns a copy, so the changed policy has to be set back.
            QSizePolicy keep = line->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            line->setSizePolicy(keep);
            line->hide();
        }
        column->addWidget(line, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    bool isSelected() const { return m_selected; }

private:
    bool m_selected;
};

// One entry of the left column.
class SubKindEntry : public TapArea {
public:
    SubKindEntry(const QString &name, bool selected, QWidget *parent = nullptr) : TapArea(parent), m_selected(selected)
    {
        setObjectName(QStringLiteral("subKindEntry"));
        setFixedHeight(px(SizeExtension::h(kEntryHeight)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(px(SizeExtension::w(6)), 0, px(SizeExtension::w(4)), 0);
        m_label = new core::ElidedLabel(name);
        m_label->setObjectName(QStringLiteral("subKindName"));
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setFont(core::widgetFont(SizeExtension::fs(13), selected ? QFont::Bold : QFont::Normal));
        m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                   .arg((selected ? kEntryCurrent : kEntryOther).name()));
        row->addWidget(m_label);
    }
    bool isSelected() const { return m_selected; }

protected:
    // An entry that is not chosen paints nothing and lets the page's background through. The
    // chosen one gets the panel's colour first and then the gradient bar over its left edge, so
    // the order of the two fills matters.
    void paintEvent(QPaintEvent *) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), kPanelColor);
        QLinearGradient bar(0, 0, 0, height());
        bar.setColorAt(0, core::widget_colors::kGradientStart);
        bar.setColorAt(1, core::widget_colors::kGradientEnd);
        painter.fillRect(QRectF(0, 0, SizeExtension::w(kEntryBar), height()), bar);
    }

private:
    bool m_selected;
    core::ElidedLabel *m_label;
};

// The right panel's background: white at 60 % with only the top-left corner rounded.
class PanelBackground : public QWidget {
public:
    explicit PanelBackground(double corner, QWidget *parent = nullptr) : QWidget(parent), m_corner(corner)
    {
        setObjectName(QStringLiteral("learnPanel"));
        // The radius in design units is also kept as a dynamic property, readable through a plain
        // QWidget pointer by code that cannot name this local class.
        setProperty("panelCorner", corner);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = SizeExtension::r(m_corner);
        QPainterPath path;
        // The outline starts below the corner and runs clockwise. With r = 10 it goes from (0, 10)
        // along a quarter circle to (10, 0): Qt counts angles counter-clockwise from three
        // o'clock, so 180 is the left point and a sweep of -90 ends at the top. With r = 0 it
        // starts in the corner itself and the path is a plain rectangle.
        path.moveTo(0, r);
        if (r > 0)
            path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
        path.lineTo(width(), 0);
        path.lineTo(width(), height());
        path.lineTo(0, height());
        path.closeSubpath();
        painter.fillPath(path, kPanelColor);
    }

private:
    double m_corner;
};

// One book of the grid: the cover over the free height, the name, the word count.
class LibraryBookCell : public TapArea {
public:
    explicit LibraryBookCell(const BookShelf &book, QWidget *parent = nullptr) : TapArea(parent)
    {
        setObjectName(QStringLiteral("libraryBookCell"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(SizeExtension::h(4)));
        core::CustomNetworkImage::Options options;
        options.fit = core::BoxFit::cover;
        m_cover = new core::CustomNetworkImage(book.bookUrl.value_or(QString()), options);
        // The cover lies over most of the cell; letting mouse events pass through it is what makes
        // a tap on the picture reach the cell.
        m_cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only the cover has a stretch factor, so it takes the height that the two text lines
        // leave.
        column->addWidget(m_cover, 1);
        auto *name = new core::ElidedLabel(book.bookName.value_or(QString()));
        name->setObjectName(QStringLiteral("libraryBookName"));
        name->setFont(core::widgetFont(SizeExtension::fs(14)));
        name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kNameColor.name()));
        column->addWidget(name);
        // A book without a word count keeps the prefix and the unit with nothing between them,
        // rather than showing 0.
        const QString words = kWordCountPrefix + (book.wordNum ? QString::number(*book.wordNum) : QString()) +
                              QStringLiteral("词");
        auto *count = new core::ElidedLabel(words);
        count->setObjectName(QStringLiteral("libraryBookWords"));
        count->setFont(core::widgetFont(SizeExtension::fs(10)));
        count->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kWordsColor.name()));
        column->addWidget(count);
    }

protected:
    // Rounds the cover by masking it. Qt lets a widget's layout handle a resize before the
    // widget's own handler runs, so m_cover already has its new size here. The mask is in the
    // cover's coordinates and has to be made again for each size, or it would cut off a cover that
    // has grown.
    void resizeEvent(QResizeEvent *event) override
    {
        TapArea::resizeEvent(event);
        QPainterPath corners;
        const double r = SizeExtension::r(kCoverRadius);
        corners.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_cover->size())), r, r);
        m_cover->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    }

private:
    core::CustomNetworkImage *m_cover;
};

// The two-column grid: cells keep their ratio of width to height at any width.
class BookGrid : public QWidget {
public:
    explicit BookGrid(QWidget *parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("libraryGrid")); }
    // Makes the cells children of the grid and places them. Calling it again with cells that are
    // already here is fine, but cells missing from the new list are not deleted: the caller has to
    // do that.
    void setCells(const QList<QWidget *> &cells)
    {
        m_cells = cells;
        for (QWidget *cell : m_cells) {
            cell->setParent(this);
            // Giving a widget a new parent hides it, so it has to be shown explicitly.
            cell->show();
        }
        relayout();
    }
    // Places the cells by hand, left to right and then down. In portrait at a scale of one pixel
    // per unit, a width of 275 gives cells of (275 - 24 - 12) / 2 = 119 by 119 * 210 / 150 = 166
    // pixels.
    void relayout()
    {
        const bool landscape = SizeExtension::isLandscapeWindow();
        const int side = px(SizeExtension::w(12));
        const int columnGap = px(SizeExtension::w(landscape ? 25 : 12));
        const int rowGap = px(SizeExtension::h(kRowGap));
        // The lower bound of 1 keeps the cell width positive while the grid is still narrower than
        // its margins and gap.
        const int cellWidth = std::max(1, (width() - 2 * side - columnGap) / 2);
        // The multiplication has to come first: in integer arithmetic 210 / 150 alone would be 1
        // and the cells would turn square.
        const int cellHeight = landscape ? cellWidth * 188 / 100 : cellWidth * 210 / 150;
        for (int i = 0; i < m_cells.size(); ++i) {
            const int row = i / 2;
            const int column = i % 2;
            m_cells[i]->setGeometry(side + column * (cellWidth + columnGap), side + row * (cellHeight + rowGap), cellWidth,
                                    cellHeight);
        }
        // Rounds up, so that an odd last book gets its own row: three books make (3 + 1) / 2 = 2
        // rows.
        const int rows = int((m_cells.size() + 1) / 2);
        // The grid has no layout to report a size, so this minimum is what tells the scroll area
        // how far it can scroll. Two rows of 166 with margins of 12 and a gap of 10 need 24 + 332
        // + 10 = 366 pixels.
        setMinimumHeight(2 * side + rows * cellHeight + std::max(0, rows - 1) * rowGap);
    }

protected:
    // The new minimum height can itself cause another resize. That one settles, because the cell
    // sizes depend on the width and not on the height.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        relayout();
    }

private:
    QList<QWidget *> m_cells;
};

} // namespace

LearnPage::LearnPage(QWidget *parent)
    : QWidget(parent), m_controller(new LearnController(this)), m_tabRow(nullptr), m_body(new QStackedWidget),
      m_spinner(new SmallSpinner)
{
    setObjectName(QStringLiteral("learnPage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#learnPage { background: #EEF4FB; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());
    m_body->addWidget(m_spinner);
    column->addWidget(m_body, 1);
    connect(m_controller, &LearnController::changed, this, &LearnPage::showPhase);
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // The bar's height, gaps and the tabs' fonts are in design units of the layout left.
        QWidget *old = m_appBar;
        // buildAppBar overwrites m_appBar and m_tabRow, which is why the old bar was remembered
        // beforehand; it can be deleted once the new one has its place in the layout.
        static_cast<QVBoxLayout *>(layout())->replaceWidget(old, buildAppBar());
        delete old;
        // The tabs were children of the old bar and went with it. Without this clear, rebuildTabs
        // would delete them a second time.
        m_tabs.clear();
        fitTabRow();
        rebuildTabs();
        // Before the first successful load there is no library to scale; it will be built with the
        // units in force at that time.
        if (m_library)
            rebuildLibrary();
    });
    m_controller->initData();
    // The controller starts in the loading phase, and initData emits changed only when it has to
    // switch to that phase, so the first display has to be asked for here.
    showPhase();
}

void LearnPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTabRow();
}

// A page 375 pixels wide at scale 1 leaves 375 - 84 = 291 for the tabs, and a very narrow one
// leaves 0. It has to run after each resize and after each new bar, whose tab row starts without a
// fixed width.
void LearnPage::fitTabRow()
{
    // The tabs share the page's width less the room of the back and music controls.
    m_tabRow->setFixedWidth(std::max(0, width() - px(SizeExtension::w(kTabsWidthLess))));
}

QWidget *LearnPage::currentBody() const { return m_body->currentWidget(); }

// Builds a new bar and points m_appBar and m_tabRow at it. The tab row comes out empty: the caller
// has to put the bar into the page's layout and have rebuildTabs fill it.
QWidget *LearnPage::buildAppBar()
{
    auto *bar = new QWidget;
    m_appBar = bar;
    bar->setObjectName(QStringLiteral("learnAppBar"));
    bar->setFixedHeight(px(SizeExtension::h(kAppBarHeight)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(px(SizeExtension::w(8)), 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new core::CustomBackButton, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_tabRow = new QWidget;
    m_tabRow->setObjectName(QStringLiteral("learnTabs"));
    new QHBoxLayout(m_tabRow);
    m_tabRow->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_tabRow);
    row->addSpacing(px(SizeExtension::w(kActionGap)));
    row->addWidget(new core::AnimatedSvgColor, 0, Qt::AlignVCenter);
    row->addSpacing(px(SizeExtension::w(kActionGap)));
    return bar;
}

void LearnPage::retry() { m_controller->initData(); }

// Runs for each change the controller announces, including a tap on a tab or an entry, so the
// selection is shown by building the widgets anew and not by updating them.
void LearnPage::showPhase()
{
    rebuildTabs();
    switch (m_controller->phase()) {
    case LearnController::Phase::loading:
        m_body->setCurrentWidget(m_spinner);
        return;
    case LearnController::Phase::noNetwork:
        // Made anew for each failure: whether a retry can help depends on what failed.
        delete m_noNetwork;
        m_noNetwork = core::EmptyPage::forFailure(m_controller->failure(), [this]() { retry(); });
        m_noNetwork->setObjectName(QStringLiteral("learnNoNetwork"));
        m_body->addWidget(m_noNetwork);
        m_body->setCurrentWidget(m_noNetwork);
        return;
    case LearnController::Phase::content:
        // This has to come before the switch, since the first call is what creates m_library and
        // adds it to the stack.
        rebuildLibrary();
        m_body->setCurrentWidget(m_library);
        return;
    }
}

void LearnPage::rebuildTabs()
{
    qDeleteAll(m_tabs);
    m_tabs.clear();
    const auto &kinds = m_controller->kinds();
    auto *layout = static_cast<QHBoxLayout *>(m_tabRow->layout());
    for (int i = 0; i < int(kinds.size()); ++i) {
        auto *tab = new LearnTab(kinds[size_t(i)].kindName.value_or(QString()), i == m_controller->selectedTopKind());
        // The position is captured by value and matches the kinds the tabs were built from;
        // chooseTab checks the range once more.
        connect(tab, &TapArea::clicked, this, [this, i]() { m_controller->chooseTab(i); });
        layout->addWidget(tab, 1);
        m_tabs << tab;
    }
}

void LearnPage::rebuildLibrary()
{
    // The outer widget and its connection to the pager are made once, while the contents are
    // replaced on each call. Connecting again each time would run refreshBooks several times for
    // one signal.
    const bool fresh = !m_library;
    if (fresh) {
        m_library = new QWidget;
        m_library->setObjectName(QStringLiteral("learnLibrary"));
        new QHBoxLayout(m_library);
        m_library->layout()->setContentsMargins(0, 0, 0, 0);
        m_library->layout()->setSpacing(0);
        m_body->addWidget(m_library);
        connect(m_controller->pager(), &BookPager::booksChanged, this, &LearnPage::refreshBooks);
    }
    // An item taken from a layout belongs to the caller and does not own its widget, so both have
    // to be deleted.
    while (QLayoutItem *item = m_library->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The entries and cells were descendants of the widgets just deleted, so the lists are only
    // emptied here; deleting their contents would free them twice.
    m_entries.clear();
    m_cells.clear();
    if (QWidget *left = buildLeftColumn())
        m_library->layout()->addWidget(left);
    m_library->layout()->addWidget(buildRightPanel());
    // The right panel was added last, so it is at index 1 beside a left column and at index 0
    // without one. Only it stretches, as the left column has a fixed width.
    static_cast<QHBoxLayout *>(m_library->layout())->setStretch(m_library->layout()->count() - 1, 1);
    // All bits set stands for no list shown yet, which makes refreshBooks take over the pager's
    // current version.
    m_shownVersion = ~quint64(0);
    refreshBooks();
}

// Returns null when the chosen kind has no sub-kinds; the right panel then fills the whole width.
QWidget *LearnPage::buildLeftColumn()
{
    const auto subKinds = m_controller->currentSubKinds();
    if (subKinds.empty())
        return nullptr;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("learnLeftColumn"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(px(SizeExtension::w(kLeftWidth)));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    core::clearScrollBackground(scroll);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < int(subKinds.size()); ++i) {
        auto *entry = new SubKindEntry(subKinds[size_t(i)].kindName.value_or(QString()), i == m_controller->selectedSubKind());
        connect(entry, &TapArea::clicked, this, [this, i]() { m_controller->chooseSubKind(i); });
        column->addWidget(entry);
        m_entries << entry;
    }
    // The list is resized to at least the height of the viewport, and this stretch takes the
    // surplus so that a few entries stay at the top.
    column->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

QWidget *LearnPage::buildRightPanel()
{
    auto *panel = new PanelBackground(m_controller->panelCorner());
    m_panel = panel;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("libraryScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    // refreshBooks casts the scroll area's widget to BookGrid without a check, so no other type
    // may be set here.
    scroll->setWidget(new BookGrid);
    m_gridScroll = scroll;
    BookPager *pager = m_controller->pager();
    core::SmartRefreshOptions options;
    // The callbacks hold the pager itself, which belongs to the controller and stays the same when
    // the panel is rebuilt.
    options.onRefresh = [pager]() { pager->refresh(); };
    options.onLoadMore = [pager]() { pager->loadMore(); };
    layout->addWidget(new core::SmartRefreshWidget(pager->refreshController(), scroll, options));
    return panel;
}

void LearnPage::refreshBooks()
{
    if (!m_gridScroll)
        return;
    auto *grid = static_cast<BookGrid *>(m_gridScroll->widget());
    const auto &books = m_controller->pager()->books();
    // While the version stays the same, the cells on show are kept and only the missing ones are
    // appended: with 20 cells and 40 books, cells 20 to 39 are built. A different version means
    // the old cells no longer match, so all are dropped.
    if (m_controller->pager()->listVersion() != m_shownVersion) {
        m_shownVersion = m_controller->pager()->listVersion();
        // The grid's own list still holds these pointers until setCells replaces it, so nothing
        // may lay out the grid in between.
        qDeleteAll(m_cells);
        m_cells.clear();
    }
    for (int i = int(m_cells.size()); i < int(books.size()); ++i)
        m_cells << buildCell(i);
    grid->setCells(m_cells);
}

QWidget *LearnPage::buildCell(int index)
{
    const BookShelf book = m_controller->pager()->books()[size_t(index)];
    auto *cell = new LibraryBookCell(book);
    // The tap keeps the book's id and not its index, so it does not depend on what the pager's
    // list holds later. A cell whose book has no id ignores taps.
    connect(cell, &TapArea::clicked, this, [this, id = book.bookId]() {
        if (id)
            core::RouteUtils::push(this, new reader::BookInfoPage(*id));
    });
    return cell;
}

} // namespace browse
