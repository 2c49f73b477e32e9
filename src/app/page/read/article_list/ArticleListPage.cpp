/*
 * Shows the category tabs and, in each, the sub-kind chips over a paged list of books. The tab set
 * is built at once from what the controller already holds and built again each time it reports a
 * change. Taps on the tab bar, choices in the categories sheet and finished swipes all meet in
 * showTab(), which keeps the tab bar, the pager and the categories button on the same index. The
 * tab pages, their controllers and the pager's pages run in parallel by that index. A tab's first
 * request goes out only when its page is made.
 */
#include "page/read/article_list/ArticleListPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/base/RefreshController.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/read/article_list/ArticleListController.h"
#include "page/read/article_list/ArticleTabChildController.h"
#include "page/read/article_list/BookRows.h"
#include "page/read/article_list/KindTabBar.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/HorizontalPager.h"
#include "widget/AssetPainter.h"
#include "widget/ShowAllCategoriesButton.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

const QString kBackground = QStringLiteral("assets/images/articleListBg.png");
const QString kBackIcon = QStringLiteral("assets/images/icon/back_1.png");
const QString kNoDataText = QStringLiteral("暂无数据");
const QColor kChipBlue(0x1B, 0x88, 0xEE);
const QColor kChipBorder(0xE2, 0xE4, 0xEA);
const QColor kChipText(0x19, 0x1D, 0x31);
// These sizes are unscaled; each goes through SizeExtension where it is used.
constexpr double kBarHeight = 65;
constexpr double kBackIconSize = 24;
constexpr double kBackTapSize = 48;
constexpr double kChipRowHeight = 41;
constexpr double kChipTextSize = 14;
constexpr double kChipRadius = 14;


// One sub-kind chip.
class SubKindChip : public TapArea {
public:
    SubKindChip(const QString &name, bool selected, QWidget *parent = nullptr)
        : TapArea(parent), m_name(name), m_selected(selected)
    {
        setObjectName(QStringLiteral("subKindChip"));
        // The font must be set before the size, because sizeHint() measures the name with it.
        setFont(core::widgetFont(SizeExtension::fs(kChipTextSize)));
        setFixedSize(sizeHint());
    }
    QString name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The extra 28 leaves 14 on each side of the centred name. The height is twice the corner
        // radius, which makes the ends half circles.
        return {metrics.horizontalAdvance(m_name) + px(SizeExtension::w(28)), px(SizeExtension::r(2 * kChipRadius))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SizeExtension::r(kChipRadius);
        if (m_selected) {
            QColor fill = kChipBlue;
            fill.setAlphaF(0.15);
            core::fillRoundedRect(painter, rect(), fill, radius);
        } else {
            painter.setPen(QPen(kChipBorder, 1));
            painter.setBrush(Qt::NoBrush);
            // A pen 1 wide is drawn centred on its path, so the inset of half a pixel keeps the
            // whole border inside the chip.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        painter.setPen(m_selected ? kChipBlue : kChipText);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, m_name);
    }

private:
    QString m_name;
    // Set once at construction; to move the mark, refreshChips() puts new chips in place of the
    // old ones.
    bool m_selected;
};

} // namespace

// ---- a tab ----

ArticleTabChildPage::ArticleTabChildPage(ArticleTabChildController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_list(new LazyRowList)
{
    setObjectName(QStringLiteral("articleTabChildPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_controller->chipNames().isEmpty())
        column->addWidget(buildChipRow());
    prepareBookRowList(m_list);
    BookPager *pager = m_controller->pager();
    core::SmartRefreshOptions options;
    options.onRefresh = [pager]() { pager->refresh(); };
    options.onLoadMore = [pager]() { pager->loadMore(); };
    m_refresh = new core::SmartRefreshWidget(pager->refreshController(), m_list, options);
    column->addWidget(m_refresh, 1);
    connect(pager, &BookPager::booksChanged, this, &ArticleTabChildPage::refreshBooks);
    connect(m_controller, &ArticleTabChildController::chipChanged, this, &ArticleTabChildPage::refreshChips);
    // Called once by hand, since the pager may report nothing until the controller is started.
    refreshBooks();
}

QWidget *ArticleTabChildPage::buildChipRow()
{
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("subKindChips"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(strip);
    strip->setFixedHeight(px(SizeExtension::h(kChipRowHeight)));
    core::clearScrollBackground(strip);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(px(SizeExtension::w(16)), 0, px(SizeExtension::w(16)), 0);
    layout->setSpacing(px(SizeExtension::w(10)));
    const QStringList names = m_controller->chipNames();
    for (int i = 0; i < names.size(); ++i) {
        auto *chip = new SubKindChip(names[i], i == m_controller->selectedChip());
        // The position is captured by value and is the same index chooseChip() uses for the
        // sub-kinds, so the chips must stay in the order of chipNames().
        connect(chip, &TapArea::clicked, this, [this, i]() { m_controller->chooseChip(i); });
        layout->addWidget(chip, 0, Qt::AlignVCenter);
        m_chips << chip;
    }
    // Takes up the spare width when the chips are narrower than the strip, so that they stay
    // together at the left.
    layout->addStretch(1);
    row->setFixedHeight(px(SizeExtension::h(kChipRowHeight)));
    row->adjustSize();
    strip->setWidget(row);
    strip->setWidgetResizable(true);
    // With both scroll bars off, this lets the strip be dragged with the left mouse button.
    QScroller::grabGesture(strip->viewport(), QScroller::LeftMouseButtonGesture);
    return strip;
}

// Replaces every chip by a new one with the same name and the current mark. The names and their
// number stay as buildChipRow() set them.
void ArticleTabChildPage::refreshChips()
{
    for (int i = 0; i < m_chips.size(); ++i) {
        auto *chip = static_cast<SubKindChip *>(m_chips[i]);
        auto *fresh = new SubKindChip(chip->name(), i == m_controller->selectedChip());
        connect(fresh, &TapArea::clicked, this, [this, i]() { m_controller->chooseChip(i); });
        // replaceWidget() hands back the layout item of the old chip, which the caller owns.
        // Deleting the item leaves the chip itself alive.
        delete chip->parentWidget()->layout()->replaceWidget(chip, fresh);
        // The old chip may be the one whose click led here through chooseChip() and chipChanged(),
        // so it must outlive this call.
        chip->deleteLater();
        m_chips[i] = fresh;
    }
}

void ArticleTabChildPage::refreshBooks()
{
    BookPager *pager = m_controller->pager();
    // m_shownVersion starts at the largest quint64, so the first call counts as a new list for any
    // other version number. A call with an unchanged version is an update of the list already
    // shown.
    const bool newList = pager->listVersion() != m_shownVersion;
    m_shownVersion = pager->listVersion();
    showBookRows(m_list, int(pager->books().size()), [pager](int index) -> QWidget * {
        const auto &books = pager->books();
        // The row is built from the pager's books at the time of the call, not from a copy, so the
        // index is checked against the current size.
        if (index < 0 || index >= int(books.size()))
            return nullptr;
        return makeBookRow(books[size_t(index)], [pager](qint64 bookId) { pager->markNotCollected(bookId); });
    }, newList);
}

// ---- the page ----

ArticleListPage::ArticleListPage(std::vector<model::home_data_info::AllKindList> kinds, qint64 index, QWidget *parent)
    : QWidget(parent), m_controller(new ArticleListController(std::move(kinds), index, this)), m_pages(new core::HorizontalPager)
{
    setObjectName(QStringLiteral("articleListPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar must exist before rebuildTabs(), which writes to the tab bar and adds the categories
    // button to the bar's row.
    column->addWidget(buildBar());
    column->addWidget(m_pages, 1);
    connect(m_controller, &ArticleListController::changed, this, &ArticleListPage::rebuildTabs);
    // With home kinds the labels can be shown before any answer arrives; without them this first
    // pass has no tabs and leaves the current index at -1.
    rebuildTabs();
    m_controller->initData();
    // The learner swipes between the tab pages; a tab's page is made as it slides into sight,
    // except the tabs a jump to a far tab only passes over (they would load for nothing).
    connect(m_pages, &core::HorizontalPager::positionChanged, this, [this](double position) {
        // At position 1.4 this covers tabs 1 and 2, both partly in sight. At exactly 2 both values
        // are 2, and the second call finds the page already made.
        for (const int index : {int(std::floor(position)), int(std::ceil(position))}) {
            if (!m_pages->isPassedOver(index))
                ensureTabPage(index);
        }
    });
    connect(m_pages, &core::HorizontalPager::settled, this, [this](int index) {
        // After a tap or a sheet choice m_current already holds this index, so only a swipe to
        // another tab gets through.
        if (index != m_current)
            showTab(index);
    });
}

QWidget *ArticleListPage::buildBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("articleListBar"));
    bar->setFixedHeight(px(SizeExtension::h(kBarHeight)));
    m_barRow = new QHBoxLayout(bar);
    m_barRow->setContentsMargins(0, 0, px(SizeExtension::w(12)), 0);
    m_barRow->setSpacing(0);

    auto *back = new TapArea;
    back->setObjectName(QStringLiteral("articleListBack"));
    const int tap = px(SizeExtension::r(kBackTapSize));
    back->setFixedSize(tap, tap);
    auto *icon = new core::AssetIconView(kBackIcon, QSizeF(SizeExtension::r(kBackIconSize), SizeExtension::r(kBackIconSize)), back);
    // Lets a press on the icon reach the tap area beneath it, which reports the click.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int iconSize = px(SizeExtension::r(kBackIconSize));
    // Centres the icon: before scaling, a 24 icon in a 48 area leaves 12 on each side.
    icon->setGeometry((tap - iconSize) / 2, (tap - iconSize) / 2, iconSize, iconSize);
    connect(back, &TapArea::clicked, this, [this]() { core::RouteUtils::pop(this); });
    m_back = back;
    m_barRow->addWidget(back, 0, Qt::AlignVCenter);

    m_tabBar = new KindTabBar;
    m_tabBar->setFixedHeight(px(SizeExtension::h(kBarHeight)));
    connect(m_tabBar, &KindTabBar::tapped, this, &ArticleListPage::showTab);
    // The stretch gives the tab bar the width left over by the back button and the categories
    // button.
    m_barRow->addWidget(m_tabBar, 1);
    return bar;
}

// The button takes its names and its chosen entry when constructed, so showTab() has a new one
// made for each change of tab.
void ArticleListPage::rebuildCategoriesButton()
{
    // The old button may be the one whose sheet is reporting the choice right now.
    if (m_categories) {
        // Hidden at once, because a layout gives a hidden widget no room; otherwise the old and
        // new buttons would stand side by side until the deletion.
        m_categories->hide();
        m_categories->deleteLater();
    }
    QList<core::CategoriesKind> categories;
    for (const QString &name : m_controller->categoryNames())
        categories.append(core::CategoriesKind{name});
    // Without a tab m_current is -1, which is raised to 0 here.
    m_categories = new core::ShowAllCategoriesButton(categories, [this](int chosen) { showTab(chosen); },
                                                     std::max(0, m_current));
    m_categories->setObjectName(QStringLiteral("allCategoriesButton"));
    m_barRow->addWidget(m_categories, 0, Qt::AlignVCenter);
}

void ArticleListPage::rebuildTabs()
{
    m_tabBar->setLabels(m_controller->tabLabels());
    // The pages are cleared before the controllers are deleted, since a tab page keeps bare
    // pointers to its controller and pager.
    m_pages->clear();
    qDeleteAll(m_tabControllers);
    m_tabControllers.clear();
    m_tabPages.clear();

    // The count comes from the labels, because tabs() is empty until the kinds arrive. Each label
    // then gets a no-data page.
    const int count = int(m_controller->tabLabels().size());
    const auto tabs = m_controller->tabs();
    for (int i = 0; i < count; ++i) {
        if (tabs.empty()) {
            m_pages->addPage(new core::EmptyPage(kNoDataText));
            // The null entry keeps the lists in step and tells ensureTabPage() that there is
            // nothing to make here.
            m_tabControllers.append(nullptr);
        } else {
            // The tab's page is made when it is first shown.
            auto *holder = new QWidget;
            // ensureTabPage() adds the tab page through this layout, so the holder needs one from
            // the start.
            auto *layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            m_pages->addPage(holder);
            m_tabControllers.append(new ArticleTabChildController(tabs[size_t(i)].info, tabs[size_t(i)].listType, this));
        }
        m_tabPages.append(nullptr);
    }
    // A tab chosen while the kinds were loading survives the rebuild if it still exists: tab 3 of
    // 5 stays tab 3. Otherwise the controller's initial tab is taken.
    const int start = m_current >= 0 && m_current < count ? m_current : m_controller->initialIndex();
    m_current = -1;
    if (start >= 0 && start < count)
        m_pages->jumpTo(start);
    // Also called with -1, when it clears the mark in the tab bar and still provides the
    // categories button.
    showTab(start);
}

void ArticleListPage::showTab(int index)
{
    const int count = m_pages->count();
    if (index < 0 || index >= count) {
        m_current = -1;
        m_tabBar->setCurrent(-1);
        rebuildCategoriesButton();
        return;
    }
    // Set before the pager moves, so that the settled signal for this index does not start
    // showTab() again.
    m_current = index;
    m_tabBar->setCurrent(index);
    ensureTabPage(index);
    // After a swipe the pager is already at this tab and needs no animation.
    if (index != m_pages->targetIndex())
        m_pages->animateTo(index);
    rebuildCategoriesButton();
}

void ArticleListPage::ensureTabPage(int index)
{
    // value() gives nullptr for an index outside the list, such as -1 from a position below 0, so
    // m_tabPages is read only with a valid index.
    ArticleTabChildController *controller = m_tabControllers.value(index);
    if (!controller || m_tabPages[index])
        return;
    auto *page = new ArticleTabChildPage(controller);
    m_pages->page(index)->layout()->addWidget(page);
    m_tabPages[index] = page;
    // Started last, once the page's constructor has connected to the pager, so that the page hears
    // of the first books.
    controller->start();
}

ArticleTabChildPage *ArticleListPage::tabPage(int index) const
{
    return index >= 0 && index < m_tabPages.size() ? m_tabPages[index].data() : nullptr;
}

void ArticleListPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The plain colour lies under the picture and shows wherever the picture does not cover it.
    painter.fillRect(rect(), QColor(0xF5, 0xF8, 0xFC));
    core::paintAsset(painter, kBackground, rect(), core::BoxFit::cover);
}

} // namespace browse
