/*
 * Puts the navigation bar over the whole page and floats the mini player above it. One table,
 * tabs(), feeds the four lists the bar needs, so a hidden tab disappears from all of them
 * together. The floating player depends on the login and player state: each watched change calls
 * refreshFloatingSlot, which asks miniPlayerWanted, makes the button on first need and later only
 * shows or hides it. Resizes and screen adaptation changes go through applySizes, which places the
 * bar and the button.
 */
#include "page/tab_page/TabPage.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/controller/UserInfoController.h"
#include "core/base/ControllerRegistry.h"
#include "core/base_theme/AssetPath.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_index/ArticleIndexRoute.h"
#include "page/bookshelf/BookShelfPage.h"
#include "page/read/ReadPage.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexRoute.h"
#include "page/tab_page/DraggableFloatingActionButton.h"
#include "page/tab_page/MiniPlayer.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/user/UserPage.h"

#include <QPainter>
#include <QResizeEvent>

namespace core {

namespace {

const QList<int> kHiddenSpokenChannels = {8, 11};
const QColor kInactiveTabColor(0x71, 0x78, 0x82);
// The place of the spoken tab in the table of tabs(), counted from 0; it must follow any
// reordering there.
constexpr int kSpokenTabIndex = 2;
constexpr double kTabIconSize = 20;
constexpr double kMiniPlayerHeight = 46;
constexpr double kMiniPlayerLeft = 20;

} // namespace

// One tab's row in the table; page is a maker, so building the table creates no page.
struct TabPage::Tab {
    QString label;
    std::function<QWidget *()> page;
    QString icon;
    QString activeIcon;
};

TabPage::TabPage(int appBrandIndex, QWidget *parent)
    : QWidget(parent), m_appBrandIndex(appBrandIndex), m_background(QPixmap::fromImage(readAssetImage(assetResourcePath(QStringLiteral("assets/images/userBg.png")))))
{
    setObjectName(QStringLiteral("tabPage"));
    // Registered before the bar exists, because the bar makes its first page while it is
    // constructed.
    registerTabControllers();
    m_navigation = new NavigationBarWidget(tabItems(), tabLabels(), tabIcons(), tabActiveIcons(), kInactiveTabColor,
                                           SizeExtension::r(kTabIconSize), SizeExtension::r(kTabIconSize), this);
    connect(&ScreenAdaptation::instance(), &ScreenAdaptation::changed, this, &TabPage::applySizes);

    if (auto *user = UserInfoController::to())
        user->isLogin.watch(this, [this]() { refreshFloatingSlot(); });
    if (auto *player = media::TxVodPlayerGetController::to()) {
        player->showFloatingButton.watch(this, [this]() { refreshFloatingSlot(); });
        player->videoDurationStream().listen(this, [this](const auto &) { refreshFloatingSlot(); });
    }
    // The watchers report changes; this call covers a state that already holds at the start.
    refreshFloatingSlot();
}

QList<TabPage::Tab> TabPage::tabs() const
{
    QList<Tab> all = {
        {QStringLiteral("阅读"), [] { return new browse::ReadPage; }, QStringLiteral("assets/images/tab/read-no.png"),
         QStringLiteral("assets/images/tab/read-sel.png")},
        {QStringLiteral("时文"), [] { return new browse::ArticleIndexView; },
         QStringLiteral("assets/images/tab/leaning-no.png"), QStringLiteral("assets/images/tab/leaning-sel.png")},
        {QStringLiteral("口语"), [] { return new spoken::SpokenAiIndexView; },
         QStringLiteral("assets/images/tab/spoken_ai-no.png"), QStringLiteral("assets/images/tab/spoken_ai.png")},
        {QStringLiteral("书架"), [] { return new bookshelf::BookShelfPage; },
         QStringLiteral("assets/images/tab/bookshelf-no.png"), QStringLiteral("assets/images/tab/bookshelf-sel.png")},
        {QStringLiteral("我的"), [] { return new usercenter::UserPage; }, QStringLiteral("assets/images/tab/user-no.png"),
         QStringLiteral("assets/images/tab/user-sel.png")},
    };
    // Removed by position, after which the later tabs move up: the bookshelf goes from 3 to 2 and
    // the bar has four tabs.
    if (hideSpokenModule())
        all.removeAt(kSpokenTabIndex);
    return all;
}

bool TabPage::hideSpokenModule() const { return kHiddenSpokenChannels.contains(m_appBrandIndex); }

QStringList TabPage::tabLabels() const
{
    QStringList labels;
    for (const Tab &tab : tabs())
        labels.append(tab.label);
    return labels;
}

QList<std::function<QWidget *()>> TabPage::tabItems() const
{
    QList<std::function<QWidget *()>> pages;
    for (const Tab &tab : tabs())
        pages.append(tab.page);
    return pages;
}

QStringList TabPage::tabIcons() const
{
    QStringList icons;
    for (const Tab &tab : tabs())
        icons.append(tab.icon);
    return icons;
}

QStringList TabPage::tabActiveIcons() const
{
    QStringList icons;
    for (const Tab &tab : tabs())
        icons.append(tab.activeIcon);
    return icons;
}

// The AI home and the article home look their controllers up when they are first shown.
void TabPage::registerTabControllers()
{
    auto &registry = ControllerRegistry::instance();
    registry.lazyPut<spoken::SpokenAiIndexController>([] { return new spoken::SpokenAiIndexController; });
    registry.lazyPut<browse::ArticleIndexControllerController>(
        [] { return new browse::ArticleIndexControllerController; });
}

DraggableFloatingActionButton *TabPage::floatingSlot() const
{
    // isVisible is also false while the page itself is hidden, so the result is nullptr then too.
    return m_floating && m_floating->isVisible() ? m_floating : nullptr;
}

void TabPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
}

void TabPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applySizes();
}

// m_floating and m_miniPlayer are set together, so one test covers both. The player is sized
// first, the button then fits itself to it, and the resting place is computed from the new page
// size.
void TabPage::applySizes()
{
    m_navigation->setGeometry(rect());
    m_navigation->setIconSize(SizeExtension::r(kTabIconSize), SizeExtension::r(kTabIconSize));
    if (m_floating) {
        m_miniPlayer->applySizes(width());
        m_floating->adjustSize();
        m_floating->setInitialOffset(miniPlayerRestingOffset());
    }
}

// Missing controllers, a logged-out user, a cleared flag or a duration of zero each keep the
// player away. The pointers are tested first because the later calls use them.
bool TabPage::miniPlayerWanted() const
{
    const auto *user = UserInfoController::to();
    const auto *player = media::TxVodPlayerGetController::to();
    if (!user || !player || !user->isLogin() || !player->showFloatingButton())
        return false;
    return player->duration().count() > 0;
}

QPointF TabPage::miniPlayerRestingOffset() const
{
    return {SizeExtension::w(kMiniPlayerLeft),
            DraggableFloatingActionButton::lowestTop(height(), SizeExtension::h(kMiniPlayerHeight))};
}

// Called once, by refreshFloatingSlot, after miniPlayerWanted has found a player controller. It
// also sets m_miniPlayer, which applySizes relies on.
DraggableFloatingActionButton *TabPage::floatingActionButton()
{
    m_miniPlayer = new MiniPlayer(media::TxVodPlayerGetController::to());
    m_miniPlayer->applySizes(width());
    auto *button = new DraggableFloatingActionButton(m_miniPlayer, miniPlayerRestingOffset(), this);
    button->adjustSize();
    return button;
}

// The button is kept when no longer wanted and only hidden, so showing it again needs no new
// widget. Raising it keeps it above the bar, which covers the whole page.
void TabPage::refreshFloatingSlot()
{
    const bool wanted = miniPlayerWanted();
    if (wanted && !m_floating)
        m_floating = floatingActionButton();
    if (m_floating) {
        m_floating->setVisible(wanted);
        m_floating->raise();
    }
}

} // namespace core
