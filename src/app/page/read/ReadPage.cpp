/*
 * Shows the reading home: a fixed header over a stack that holds the spinner, a failure page or
 * the scrolled content. The controller loads the data and reports changes; showPhase turns its
 * phase into the visible page and rebuilds the content only when it is out of date. A rebuild
 * throws the old content away as a whole, except for the carousel, which moves to the new one. The
 * window's orientation, noted at the rebuild, decides the layout and where the textbook card goes.
 */
#include "page/read/ReadPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/read/article_list/ArticleListPage.h"
#include "page/read/read_home/ReadCarousel.h"
#include "page/read/read_home/ReadHomeController.h"
#include "page/read/read_home/ReadHomeNavigation.h"
#include "page/read/read_home/ReadHomeRules.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "page/read/read_home/ReadTitleViews.h"
#include "page/read/search/SearchPage.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryController.h"
#include "page/read/textbook_reading/entry_widget/TextbookReadingEntryWidget.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/AssetIconView.h"
#include "widget/SearchTextField.h"
#include "widget/StatePages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;
using model::home_data_info::HomeKindList;

const QString kLogoAsset = QStringLiteral("assets/images/icon/paperLark.png");
const QString kAllTypeAsset = QStringLiteral("assets/images/read/allTypeIcon.png");
constexpr double kHeaderHeight = 92;
constexpr double kLogoHeight = 28;
constexpr double kLogoWidth = 28;
constexpr double kSearchHeight = 36;
constexpr double kLandscapeMargin = 16;
constexpr double kPortraitMargin = 12;
constexpr double kGap = 12;
constexpr double kSmallGap = 10;
constexpr double kCardGap = 10;
constexpr double kBottomGap = 24;
constexpr double kLandscapeCardHeight = 120;


// Picks a card's style by its block's kind. `position` counts from 0 in the strip and matters for
// hot articles alone, where it picks the badge. The last return is a fallback: addBlocks passes
// over blocks of kind none before a strip is built.
BlockCardView::Style cardStyle(const HomeKindList &block, int position)
{
    switch (blockKind(block)) {
    case BlockKind::hotArticles:
        return {95, 95, false, rankBadgeAsset(position)};
    case BlockKind::classics:
        return {99, 133, false, {}};
    case BlockKind::speechInterview:
        return {161, 100, showsSecondTitle(block), {}};
    case BlockKind::none:
        break;
    }
    return {95, 95, false, {}};
}

// A horizontal strip of cards that the learner drags or wheels sideways.
QScrollArea *horizontalStrip(QWidget *row)
{
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("cardStrip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(strip);
    // The row keeps its natural width, which may exceed the strip's; made resizable, it would
    // follow the viewport's size instead.
    strip->setWidgetResizable(false);
    core::clearScrollBackground(strip);
    // The row has to hold its cards already: its height is settled here, and the strip's fixed
    // height is read from it.
    row->adjustSize();
    strip->setWidget(row);
    strip->setFixedHeight(row->height());
    QScroller::grabGesture(strip->viewport(), QScroller::LeftMouseButtonGesture);
    return strip;
}

} // namespace

ReadPage::ReadPage(QWidget *parent)
    : QWidget(parent), m_controller(new ReadHomeController(this)), m_body(new QStackedWidget),
      m_spinner(new SmallSpinner), m_scroll(new QScrollArea),
      m_margin(SizeExtension::isLandscapeWindow() ? kLandscapeMargin : kPortraitMargin)
{
    setObjectName(QStringLiteral("readPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(m_body, 1);

    m_scroll->setObjectName(QStringLiteral("readHomeContent"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(m_scroll);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    m_body->addWidget(m_spinner);
    m_body->addWidget(m_scroll);

    // Connected before initData so that a change reported during that call is not missed.
    connect(m_controller, &ReadHomeController::changed, this, &ReadPage::showPhase);
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // Sizes in the content were scaled when it was built, so it must be built anew. Outside
        // the content phase the cleared flag waits until the content is next shown.
        m_contentBuilt = false;
        showPhase();
    });
    m_controller->initData();
    schedulePostFrameStartup();
    showPhase();
}

textbook::TextbookReadingEntryController *ReadPage::textbookController() const { return m_controller->textbook(); }

// Searches the content now in the scroll area: null before the first build and where the layout
// has no card. A rebuild destroys the card, so the pointer must not be kept across one.
textbook::TextbookReadingEntryWidget *ReadPage::textbookCard() const
{
    return m_scroll->widget() ? m_scroll->widget()->findChild<textbook::TextbookReadingEntryWidget *>() : nullptr;
}

QLabel *ReadPage::sectionTitle() const
{
    if (!m_scroll->widget())
        return nullptr;
    // The hot article heading in landscape is the same type of view, so the text tells them apart.
    // The textbook heading is added only by the landscape row, beside the card.
    for (auto *title : m_scroll->widget()->findChildren<ReadTitleToBoxAdapter *>())
        if (title->nameLabel() && title->nameLabel()->text() == kTextbookSectionTitle)
            return title->nameLabel();
    return nullptr;
}

QWidget *ReadPage::currentBody() const { return m_body->currentWidget(); }

QWidget *ReadPage::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("readHeader"));
    header->setFixedHeight(px(SizeExtension::h(kHeaderHeight)));
    auto *column = new QVBoxLayout(header);
    const int side = px(SizeExtension::w(m_margin));
    column->setContentsMargins(side, px(SizeExtension::h(8)), side, px(SizeExtension::h(8)));
    column->setSpacing(px(SizeExtension::h(6)));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto *logo = new core::AssetIconView(kLogoAsset, QSizeF(SizeExtension::r(kLogoWidth), SizeExtension::r(kLogoHeight)));
    logo->setObjectName(QStringLiteral("readLogo"));
    top->addWidget(logo, 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addWidget(new core::AnimatedSvgColor, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto *search = new core::SearchTextField([this]() { core::RouteUtils::push(this, new SearchPage); });
    search->setObjectName(QStringLiteral("readSearchBox"));
    search->setFixedHeight(px(SizeExtension::h(kSearchHeight)));
    m_search = search;
    column->addWidget(search);
    return header;
}

// Run by the constructor and again by each retry. The zero timer waits for the event loop, and
// with the page as its context the call is dropped if the page goes first.
void ReadPage::schedulePostFrameStartup()
{
    // After the frame that shows the page has been drawn.
    QTimer::singleShot(0, this, [this]() { m_controller->runStartupDuties(); });
}

// Called from the failure page. Clearing the flag makes the next content come from the new data:
// showPhase does not compare data and would otherwise show content built earlier.
void ReadPage::retry()
{
    m_contentBuilt = false;
    m_controller->initData();
    schedulePostFrameStartup();
}

void ReadPage::showPhase()
{
    switch (m_controller->phase()) {
    case ReadHomeController::Phase::loading:
        m_body->setCurrentWidget(m_spinner);
        return;
    case ReadHomeController::Phase::noNetwork:
        // Made anew for each failure: whether a retry can help depends on what failed.
        delete m_noNetwork;
        m_noNetwork = core::EmptyPage::forFailure(m_controller->failure(), [this]() { retry(); });
        m_noNetwork->setObjectName(QStringLiteral("readNoNetwork"));
        m_body->addWidget(m_noNetwork);
        m_body->setCurrentWidget(m_noNetwork);
        return;
    case ReadHomeController::Phase::content:
        if (!m_contentBuilt || m_builtLandscape != SizeExtension::isLandscapeWindow() ||
            m_builtWithCard != m_controller->hasTextbookCard())
            rebuildContent();
        m_body->setCurrentWidget(m_scroll);
        return;
    }
}

void ReadPage::rebuildContent()
{
    // These three are set before building: addTop and addBlocks read m_builtLandscape, and
    // showPhase later compares them with the state of the moment.
    m_contentBuilt = true;
    m_builtLandscape = SizeExtension::isLandscapeWindow();
    m_builtWithCard = m_controller->hasTextbookCard();
    // The carousel keeps its banners across layouts: it loads them once.
    if (m_carousel)
        m_carousel->setParent(nullptr);
    else
        m_carousel = new ReadCarousel(m_margin);
    // The carousel must be out of the old content by now, or it would be deleted with it. On the
    // first build takeWidget gives null, which delete ignores.
    delete m_scroll->takeWidget();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("readHomeList"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    addTop(column);
    addBlocks(column);
    column->addSpacing(px(SizeExtension::h(kBottomGap)));
    column->addStretch(1);
    m_scroll->setWidget(content);
}

// Landscape sets the carousel and the kind grid side by side; portrait stacks them and adds the
// textbook card, which in landscape goes beside the hot articles. Adding the carousel to a layout
// here also gives it its new parent.
void ReadPage::addTop(QVBoxLayout *column)
{
    const bool hasKinds = !m_controller->homeData()->allKindList.value_or(std::vector<AllKindList>{}).empty();
    if (m_builtLandscape) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("readTopRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(m_carousel, 1, Qt::AlignTop);
        // The stretch in place of the grid keeps the carousel to its half of the row.
        if (hasKinds)
            layout->addWidget(buildKindGrid(), 1);
        else
            layout->addStretch(1);
        column->addWidget(row);
        column->addSpacing(px(SizeExtension::h(kGap)));
        return;
    }
    column->addWidget(m_carousel);
    column->addSpacing(px(SizeExtension::h(kGap)));
    if (hasKinds)
        column->addWidget(buildKindGrid());
    if (m_controller->hasTextbookCard()) {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        const int side = px(SizeExtension::w(m_margin));
        layout->setContentsMargins(side, px(SizeExtension::h(kGap)), side, px(SizeExtension::h(kGap)));
        layout->addWidget(buildTextbookCard());
        column->addWidget(box);
    }
}

// Lays the cells out in the rows that kindGridRows gives for the number of kinds. The click
// handlers each hold a copy of the kinds, so they stay valid after this method returns.
QWidget *ReadPage::buildKindGrid()
{
    const auto kinds = m_controller->homeData()->allKindList.value_or(std::vector<AllKindList>{});
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("kindGrid"));
    auto *rows = new QVBoxLayout(grid);
    const int side = px(SizeExtension::w(m_margin));
    rows->setContentsMargins(side, 0, side, 0);
    rows->setSpacing(px(SizeExtension::h(kGap)));
    const KindGridRows gridRows = kindGridRows(int(kinds.size()));
    // At least kKindsPerRow, so a lone row with few cells is centred at the usual cell width
    // instead of being spread over the whole page.
    const int columns = gridRows.empty() ? 0 : std::max(kKindsPerRow, int(gridRows.front().size()));
    for (const auto &cells : gridRows) {
        // Every cell sits in the middle of an equal column; a shorter row keeps the same
        // columns and is centred under the full one, half a column of space per missing cell
        // on either side, so it leaves no hole in the middle.
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The stretches count in half columns: with 5 columns and 3 cells, 2 are missing, which
        // gives 2 on either side and 2 per cell. That makes 2 + 6 + 2 = 10, the same total as 5
        // full cells, so the columns stay equally wide.
        const int missing = columns - int(cells.size());
        if (missing > 0)
            row->addStretch(missing);
        for (size_t i = 0; i < cells.size(); ++i) {
            const KindCell cell = cells[i];
            KindCellView *view = nullptr;
            // This cell stands for no single kind: it opens the article list at position 0, and
            // its kindIndex is not used.
            if (cell.isAllCategories()) {
                view = new KindCellView(kAllCategoriesText, {}, kAllTypeAsset);
                connect(view, &KindCellView::clicked, this,
                        [this, kinds]() { core::RouteUtils::push(this, new ArticleListPage(kinds, 0)); });
            } else {
                const AllKindList &kind = kinds[size_t(cell.kindIndex)];
                view = new KindCellView(kind.kindName.value_or(QString()), kind.kindImage.value_or(QString()), {});
                connect(view, &KindCellView::clicked, this, [this, kinds, position = cell.kindIndex]() {
                    core::RouteUtils::push(this, new ArticleListPage(kinds, position));
                });
            }
            auto *slot = new QWidget;
            auto *slotLayout = new QHBoxLayout(slot);
            slotLayout->setContentsMargins(0, 0, 0, 0);
            slotLayout->addWidget(view, 0, Qt::AlignCenter);
            row->addWidget(slot, 2);
        }
        if (missing > 0)
            row->addStretch(missing);
        rows->addLayout(row);
    }
    return grid;
}

// Adds the blocks in the order of the data. Each one shown ends with the larger gap, and classics
// and interviews also start with the small one, so two of them in a row are 12 + 10 = 22 design
// units apart.
void ReadPage::addBlocks(QVBoxLayout *column)
{
    const auto blocks = m_controller->homeData()->homeKindList.value_or(std::vector<HomeKindList>{});
    for (const HomeKindList &block : blocks) {
        switch (blockKind(block)) {
        case BlockKind::none:
            // Continues the loop rather than leaving the switch, so a skipped block adds no gap.
            continue;
        case BlockKind::hotArticles:
            if (m_builtLandscape) {
                column->addWidget(buildHotArticleRow(block));
            } else {
                column->addWidget(new ReadTitleSliverToBoxAdapter(block, m_margin));
                column->addWidget(buildStrip(block));
            }
            break;
        case BlockKind::classics:
        case BlockKind::speechInterview:
            column->addSpacing(px(SizeExtension::h(kSmallGap)));
            column->addWidget(new ReadTitleSliverToBoxAdapter(block, m_margin));
            column->addWidget(buildStrip(block));
            break;
        }
        column->addSpacing(px(SizeExtension::h(kGap)));
    }
}

// Used in landscape only. The hot articles share the width equally with the textbook card, or take
// all of it when there is no card.
QWidget *ReadPage::buildHotArticleRow(const HomeKindList &block)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("hotArticleRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *left = new QWidget;
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    leftColumn->addWidget(new ReadTitleToBoxAdapter(block, m_margin, true));
    leftColumn->addWidget(buildStrip(block));
    leftColumn->addStretch(1);
    layout->addWidget(left, 1);

    if (m_controller->hasTextbookCard()) {
        auto *right = new QWidget;
        right->setObjectName(QStringLiteral("textbookSection"));
        auto *rightColumn = new QVBoxLayout(right);
        rightColumn->setContentsMargins(0, 0, 0, 0);
        rightColumn->setSpacing(0);
        // A block made up here with just a name, so the textbook heading can use the same view as
        // the hot article one.
        HomeKindList section;
        section.kindName = kTextbookSectionTitle;
        rightColumn->addWidget(new ReadTitleToBoxAdapter(section, m_margin, false));
        auto *box = new QWidget;
        auto *boxLayout = new QVBoxLayout(box);
        const int side = px(SizeExtension::w(m_margin));
        boxLayout->setContentsMargins(side, 0, side, 0);
        auto *card = buildTextbookCard();
        // Fixed here only; in portrait the card's height is left to the layout.
        card->setFixedHeight(px(SizeExtension::h(kLandscapeCardHeight)));
        boxLayout->addWidget(card);
        rightColumn->addWidget(box);
        rightColumn->addStretch(1);
        layout->addWidget(right, 1);
    }
    return row;
}

QWidget *ReadPage::buildStrip(const HomeKindList &block)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("cardRow"));
    auto *layout = new QHBoxLayout(row);
    const int side = px(SizeExtension::w(m_margin));
    layout->setContentsMargins(side, 0, side, 0);
    layout->setSpacing(px(SizeExtension::w(kCardGap)));
    const auto cards = block.bookInfoList.value_or(std::vector<BookInfoList>{});
    for (size_t i = 0; i < cards.size(); ++i) {
        auto *view = new BlockCardView(cards[i], cardStyle(block, int(i)));
        // `block` refers to a list local to addBlocks, so the handler captures it and the card by
        // value to outlive it.
        connect(view, &BlockCardView::clicked, this,
                [this, block, card = cards[i]]() { openDestination(this, cardDestination(block, card)); });
        layout->addWidget(view, 0, Qt::AlignTop);
    }
    return horizontalStrip(row);
}

// Makes a new view for each build over the same textbook controller, so what that controller holds
// outlasts a rebuild.
textbook::TextbookReadingEntryWidget *ReadPage::buildTextbookCard()
{
    return new textbook::TextbookReadingEntryWidget(m_controller->textbook());
}

} // namespace browse
