/*
 * Opens the article screen and drives its app bar, pager and background. A tap on a label or the
 * PDF button goes through animateToTab to the pager, which reports when a page has settled; swipes
 * arrive by the same report. onTabSettled then pauses the registered audio and only afterwards
 * moves the controller's index. Header and background are recomputed from the pager's position and
 * the controller's index and page style, so position and index can differ while a move is under
 * way.
 */
#include "page/article/article_read_tab/ArticleReadTabView.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/PlaceholderPages.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleColors.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace article {

using core::SizeExtension;

namespace {
const QString kBackIcon = QStringLiteral("assets/svg/back.svg");
const QString kPdfIcon = QStringLiteral("assets/svg/article/pdf.svg");
const QString kUnderIcon = QStringLiteral("assets/svg/article/under_icon.svg");
// Doubles as the number of labelled tabs: buildAppBar reads the labels of handlers 0 to 3, so the
// PDF handler has to stay at index 4, behind them.
constexpr int kPdfTabIndex = 4;
} // namespace

QWidget *ArticleReadTabRoute::page() const
{
    return new ArticleReadTabView;
}

// With both optional arguments left empty, isPastExam() is false for the new screen. Without a
// current navigator nothing is pushed and the future resolves at once with an invalid QVariant.
core::Future<QVariant> ArticleReadTabRoute::toPage(qint64 bookId)
{
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    if (!navigator)
        return core::Future<QVariant>::resolved(QVariant());
    return navigator->pushNamed(kName, ArticleRouteArguments{bookId, std::nullopt, std::nullopt}.toVariant());
}

// ---- tab bar ----

ArticleTabBar::ArticleTabBar(const QStringList &labels, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("articleTabBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto *item = new QWidget(this);
        item->setCursor(Qt::PointingHandCursor);
        item->setProperty("tabIndex", i);
        item->installEventFilter(this);
        auto *column = new QVBoxLayout(item);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch();
        auto *label = new QLabel(labels.at(i), item);
        label->setAlignment(Qt::AlignCenter);
        // Label and mark let the mouse through, so presses land on the item, which carries the
        // event filter and the tab index.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label);
        auto *mark = new core::AssetIconView(kUnderIcon, QSizeF(0, 0), item);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The mark keeps its room when hidden, so the labels do not jump.
        QSizePolicy policy = mark->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(policy);
        column->addWidget(mark, 0, Qt::AlignHCenter);
        column->addStretch();
        row->addWidget(item, 1);
        m_labels << label;
        m_marks << mark;
        // The labels' fonts follow in setState.
        followScreen(item, [column, mark]() {
            column->setSpacing(int(SizeExtension::dh(1, 2)));
            mark->setIconSize(QSizeF(SizeExtension::dw(16, 18), SizeExtension::dh(5, 5)));
        });
    }
}

// Font sizes are worked out again on each call, so this has to run after a screen change too;
// buildAppBar sees to that in its followScreen callback. An index without a label, such as 4 for
// the PDF page, leaves all marks hidden.
void ArticleTabBar::setState(int activeIndex, const QColor &active, const QColor &inactive)
{
    m_active = activeIndex;
    for (int i = 0; i < m_labels.size(); ++i) {
        const bool on = i == activeIndex;
        m_labels[i]->setFont(core::widgetFont(on ? SizeExtension::dr(18, 22) : SizeExtension::dr(16, 18),
                                              on ? QFont::DemiBold : QFont::Normal));
        QPalette palette = m_labels[i]->palette();
        palette.setColor(QPalette::WindowText, on ? active : inactive);
        m_labels[i]->setPalette(palette);
        m_labels[i]->setForegroundRole(QPalette::WindowText);
        m_marks[i]->setVisible(on);
    }
}

bool ArticleTabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *item = qobject_cast<QWidget *>(watched);
        // A tap counts only when the left button is let go inside the item, so sliding off before
        // the release cancels it.
        if (item && mouse->button() == Qt::LeftButton && item->rect().contains(mouse->position().toPoint()))
            emit tabTapped(item->property("tabIndex").toInt());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- view ----

ArticleReadTabView::ArticleReadTabView() = default;
ArticleReadTabView::~ArticleReadTabView() = default;

QWidget *ArticleReadTabView::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    auto *row = new QHBoxLayout(bar);
    auto *back = new core::AssetIconButton(kBackIcon, QSizeF(0, 0), bar);
    back->setObjectName(QStringLiteral("articleBack"));
    connect(back, &core::AssetIconButton::clicked, this, [this]() { core::RouteUtils::pop(this); });
    row->addWidget(back);

    QStringList labels;
    if (auto *c = controller())
        for (int i = 0; i < kPdfTabIndex; ++i)
            labels << c->tabHandlers().at(std::size_t(i))->label();
    m_tabBar = new ArticleTabBar(labels, bar);
    connect(m_tabBar, &ArticleTabBar::tabTapped, this, [this](int index) { animateToTab(index); });
    row->addWidget(m_tabBar, 1);

    auto *pdf = new core::AssetIconButton(kPdfIcon, QSizeF(0, 0), bar);
    pdf->setObjectName(QStringLiteral("articlePdfButton"));
    connect(pdf, &core::AssetIconButton::clicked, this, [this]() { animateToTab(kPdfTabIndex); });
    row->addWidget(pdf);
    followScreen(bar, [this, bar, row, back, pdf]() {
        bar->setFixedHeight(int(SizeExtension::dh(46, 52)));
        row->setContentsMargins(int(SizeExtension::dw(8, 8)), 0, int(SizeExtension::dw(12, 12)), 0);
        row->setSpacing(int(SizeExtension::dw(8, 6)));
        const QSizeF iconSize(SizeExtension::dr(24, 24), SizeExtension::dr(24, 24));
        back->setIconSize(iconSize);
        pdf->setIconSize(iconSize);
        refreshChrome();
    });

    if (auto *c = controller())
        connect(c, &core::Controller::updated, this, [this]() { refreshChrome(); });
    refreshChrome();
    return bar;
}

QWidget *ArticleReadTabView::buildWidget()
{
    auto *c = controller();
    m_pager = new ArticleTabPager;
    m_pager->setObjectName(QStringLiteral("articleTabs"));
    for (const auto &handler : c->tabHandlers()) {
        if (handler->keepsPageAlive()) {
            m_pager->addPage(handler->buildContent());
        } else {
            // The builder runs again each time the pager needs the page, so it refers to the
            // handler itself, which the controller owns and which must outlive the pager.
            AbstractArticleReadTabHandler *builder = handler.get();
            m_pager->addTransientPage([builder]() { return builder->buildContent(); });
        }
    }
    // The jump comes before the signals are connected, so its settled report does not reach this
    // view; the explicit onTabSettled below stands in for it. A tab asked for before the pager
    // existed wins over the controller's index, which may still be the old one while audio pauses.
    m_pager->jumpTo(m_pendingIndex >= 0 ? m_pendingIndex : c->currentIndex());
    m_pendingIndex = -1;
    connect(m_pager, &ArticleTabPager::positionChanged, this, [this](double position) {
        if (position > 2 && position < 3)
            update();
        refreshChrome();
    });
    connect(m_pager, &ArticleTabPager::settled, this, [this](int index) { onTabSettled(index); });
    onTabSettled(m_pager->currentIndex());
    return m_pager;
}

void ArticleReadTabView::animateToTab(int index)
{
    if (m_pager) {
        m_pager->animateTo(index);
        return;
    }
    // Before the tabs exist the tab changes at once, as it would after settling.
    m_pendingIndex = index;
    onTabSettled(index);
}

double ArticleReadTabView::tabPosition() const
{
    if (m_pager)
        return m_pager->position();
    return controller() ? controller()->currentIndex() : 0;
}

void ArticleReadTabView::onTabSettled(int index)
{
    auto *c = controller();
    // Settling on the tab that is already current, as after a drag that springs back, leaves the
    // audio alone and only refreshes the header.
    if (!c || c->currentIndex() == index) {
        refreshChrome();
        return;
    }
    // The index changes only after the pause has finished, so until then currentIndex() still
    // names the tab being left. The controller is fetched again because it may be gone when the
    // callback runs.
    c->pauseAllTabAudios().then(this, [this, index]() {
        if (auto *c = controller())
            c->setTabIndex(index);
        refreshChrome();
        update();
    });
}

void ArticleReadTabView::refreshChrome()
{
    auto *c = controller();
    if (!c || !m_tabBar)
        return;
    // Colours follow the controller's index while the highlighted label follows the pager, so the
    // mark can already stand under the new label in the old tab's colours.
    const HeaderColors colors = headerColors(c->currentIndex(), c->pageStyle());
    // The mark switches halfway: position 1.4 rounds to label 1, 1.5 to label 2.
    const int active = m_pager ? int(std::lround(m_pager->position())) : c->currentIndex();
    m_tabBar->setState(active, colors.active, colors.inactive);
    if (auto *back = findChild<core::AssetIconButton *>(QStringLiteral("articleBack")))
        back->setTint(colors.active);
    update();
}

// Falls back to tab 0 in the light style while there is no controller. The colours are listed
// bottom first: colors[0] is both the plain fill and the lowest stop, colors[2] the top one.
core::PageDecoration ArticleReadTabView::pageDecoration() const
{
    auto *c = controller();
    const BackgroundColors colors =
        backgroundColors(c ? c->currentIndex() : 0, c ? c->pageStyle() : PageStyleEnum::light, tabPosition());
    // The decoration's gradient runs from the top.
    return core::PageDecoration{colors[0], {{0.0, colors[2]}, {0.5, colors[1]}, {1.0, colors[0]}}};
}

} // namespace article
