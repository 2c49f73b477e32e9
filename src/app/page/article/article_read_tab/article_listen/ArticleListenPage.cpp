/*
 * Builds the listening tab: a header of mode chips, a settings button and a translate menu above a
 * pager with three pages. Chips move the pager, and only when it settles does the page record the
 * new mode, pause the tab audio and switch the works page on or off. The listening page waits for
 * the stored reading settings and the follow-read page for the article detail, so controller
 * updates and finished loads both retry building them. Mode, font and countdown state live in the
 * handler. Closing the settings sheet reloads the settings before the shutdown countdown is
 * decided.
 */
#include "page/article/article_read_tab/article_listen/ArticleListenPage.h"

#include "common/local/LocalStorage.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/Clock.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/article_listen/ArticleFollowReadView.h"
#include "page/article/article_read_tab/article_listen/ArticleListenMode.h"
#include "page/article/article_read_tab/article_listen/ArticleSettingWidget.h"
#include "page/article/article_read_tab/article_listen/DubbingViews.h"
#include "page/article/article_read_tab/article_listen/ListenSettings.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/popup/PopupMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

#include <tuple>

namespace article {

using core::Future;
using core::SizeExtension;

namespace {

const QString kSettingsIcon = QStringLiteral("assets/svg/book/settings.svg");
const QColor kBlue(0x1B, 0x88, 0xEE);
const QColor kDark(0x1D, 0x1D, 0x1F);

// Layouts take whole pixels, so scaled sizes round to the nearest one instead of being cut off:
// 54.6 becomes 55, where a plain cast would give 54.
int px(double value)
{
    return int(std::lround(value));
}

// The white panel with rounded top corners that the tab sits on.
class ListenPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The rounded rectangle is made one radius taller than the widget and then clipped. With a
    // height of 600 and a radius of 20 it reaches down to 620, so its lower curves start at 600
    // and fall outside, leaving square bottom corners.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = SizeExtension::dr(20, 20);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
        painter.setClipRect(rect());
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

QString translateModeLabel(TranslateMode mode)
{
    switch (mode) {
    case TranslateMode::cn: return QStringLiteral("中文");
    case TranslateMode::eng: return QStringLiteral("英文");
    case TranslateMode::all: return QStringLiteral("双语");
    case TranslateMode::none: return QStringLiteral("隐藏");
    }
    // Reached only by a value outside the four enumerators; the caller then gets an empty label.
    return {};
}

QString translateModeIcon(TranslateMode mode)
{
    switch (mode) {
    case TranslateMode::cn: return QStringLiteral("assets/svg/article/cn_icon.svg");
    case TranslateMode::eng: return QStringLiteral("assets/svg/article/eng_icon.svg");
    case TranslateMode::all: return QStringLiteral("assets/svg/article/all_icon.svg");
    case TranslateMode::none: return QStringLiteral("assets/svg/article/none_icon.svg");
    }
    return {};
}

// The page is created without a parent, so the receiver has to place it in a widget tree. It keeps
// the handler pointer and reads and writes its settings through it.
QWidget *ListenTabHandler::buildContent()
{
    return new ArticleListenPage(controller(), this);
}

ArticleListenPage::ArticleListenPage(ArticleReadTabController *controller, ListenTabHandler *handler, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_handler(handler)
{
    setObjectName(QStringLiteral("articleListenPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new ListenPanel(this);
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(panel);
    header->setObjectName(QStringLiteral("listenHeader"));
    auto *headerRow = new QHBoxLayout(header);
    // The loop index doubles as the pager page index, so the labels must stay in the order in
    // which the pages are added below: listening, follow reading, works.
    for (int i = 0; i < kListenModeLabels.size(); ++i) {
        auto *chip = new TapBox(BoxStyle{}, header);
        chip->setObjectName(QStringLiteral("listenModeChip"));
        chip->setTappable(true);
        // A layout constructed with a widget installs itself there, which is why chip->layout()
        // can be used here and in the resize code.
        new QHBoxLayout(chip);
        auto *label = plainLabel(kListenModeLabels[i], core::widgetFont(SizeExtension::dr(14, 14)), kDark, chip);
        label->setObjectName(QStringLiteral("chipLabel"));
        // The label covers most of the chip; letting mouse events through makes the chip itself
        // receive the tap.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        chip->layout()->addWidget(label);
        connect(chip, &TapBox::clicked, this, [this, i]() { selectMode(i); });
        headerRow->addWidget(chip);
        m_chips << chip;
    }
    headerRow->addStretch(1);
    auto *settings = new core::AssetIconButton(kSettingsIcon, QSizeF(0, 0), header);
    settings->setObjectName(QStringLiteral("listenSettingsButton"));
    connect(settings, &core::AssetIconButton::clicked, this, [this]() { showReadMenuButton(); });
    m_settingsButton = settings;
    headerRow->addWidget(settings);
    // Remembers which mode the menu is built for. refreshHeader compares it with the handler's
    // mode to tell when the menu is out of date, so it has to match what buildTranslateMenu draws.
    m_menuMode = m_handler->translateMode;
    m_translateMenu = buildTranslateMenu();
    headerRow->addWidget(m_translateMenu);
    m_headerActions = headerRow;
    column->addWidget(header);
    // The chips' fonts and corners follow in refreshHeader.
    followScreen(header, [this, header, headerRow, settings]() {
        header->setFixedHeight(px(SizeExtension::dh(55, 55)));
        const int side = px(SizeExtension::dw(16, 12));
        headerRow->setContentsMargins(side, 0, side, 0);
        headerRow->setSpacing(px(SizeExtension::dw(10, 8)));
        for (TapBox *chip : std::as_const(m_chips)) {
            chip->setFixedHeight(px(SizeExtension::dh(30, 32)));
            chip->layout()->setContentsMargins(px(SizeExtension::dw(14, 12)), 0, px(SizeExtension::dw(14, 12)), 0);
        }
        const double icon = SizeExtension::dr(24, 24);
        settings->setIconSize(QSizeF(icon, icon));
    });
    // The menu's icon, font and margin sizes are computed once when it is built, so a screen
    // change needs a new menu rather than a resize.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        replaceTranslateMenu();
        refreshHeader();
    });

    m_pager = new ArticleTabPager(panel);
    m_pager->setObjectName(QStringLiteral("listenModes"));
    // Empty holders take pages 0 and 1 at once, while their contents may come later and in either
    // order. This keeps the page indexes fixed.
    m_listenHolder = new QWidget;
    m_listenHolder->setObjectName(QStringLiteral("listenModeHolder"));
    new QVBoxLayout(m_listenHolder);
    m_listenHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_followHolder = new QWidget;
    m_followHolder->setObjectName(QStringLiteral("followReadHolder"));
    new QVBoxLayout(m_followHolder);
    m_followHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_pager->addPage(m_listenHolder);
    m_pager->addPage(m_followHolder);
    m_works = new ArticleDubbingWorksTab(m_controller, false);
    m_pager->addPage(m_works);
    connect(m_pager, &ArticleTabPager::settled, this, [this](int index) { onModeSettled(index); });
    column->addWidget(m_pager, 1);

    if (m_controller)
        connect(m_controller, &core::Controller::updated, this, [this]() {
            ensureModePages();
            refreshHeader();
        });
    // Whatever is already available is built now, such as the follow-read page when the detail is
    // there; the load started below brings the listening page.
    ensureModePages();
    refreshHeader();
    loadReadPreference();
}

ArticleListenPage::~ArticleListenPage()
{
    // The handler belongs to the controller; when the screen closes, the controller may go
    // first, and its countdown with it.
    if (m_controller)
        m_handler->cancelTimer();
}

// Draws a snapshot of the handler's mode: the trigger shows its icon and the matching item is bold
// and blue. Nothing here follows later changes, so replaceTranslateMenu builds the menu anew.
QWidget *ArticleListenPage::buildTranslateMenu()
{
    const double icon = SizeExtension::dr(24, 24);
    auto *trigger = new core::AssetIconView(translateModeIcon(m_handler->translateMode), QSizeF(icon, icon));
    trigger->setObjectName(QStringLiteral("translateTrigger"));
    QList<QWidget *> items;
    for (TranslateMode mode : kTranslateMenu) {
        auto *item = new TapBox(BoxStyle{});
        item->setObjectName(QStringLiteral("translateItem"));
        item->setProperty("mode", int(mode));
        item->setTappable(true);
        auto *row = new QHBoxLayout(item);
        const int margin = px(SizeExtension::dr(6, 6));
        row->setContentsMargins(margin, margin, margin, margin);
        row->setSpacing(px(SizeExtension::dr(4, 4)));
        auto *view = new core::AssetIconView(translateModeIcon(mode), QSizeF(icon * 0.8, icon * 0.8), item);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(view);
        const bool current = mode == m_handler->translateMode;
        auto *label = plainLabel(translateModeLabel(mode),
                                 core::widgetFont(SizeExtension::dr(13, 13), current ? QFont::Bold : QFont::Normal),
                                 current ? kBlue : kDark, item);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label);
        connect(item, &TapBox::clicked, this, [this, mode]() { chooseTranslateMode(mode); });
        items << item;
    }
    auto *menu = new interaction::VerticalPopupMenu(trigger, items, {});
    menu->setObjectName(QStringLiteral("listenTranslateMenu"));
    return menu;
}

// Without a login the method returns before the mode changes or the menu is popped. The trigger
// icon is not touched here; it changes when refreshHeader next finds that the handler's mode
// differs from m_menuMode.
void ArticleListenPage::chooseTranslateMode(TranslateMode mode)
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    m_handler->updateTranslateMode(mode);
    interaction::PopupMenu::pop(this);
}

void ArticleListenPage::selectMode(int index)
{
    // Both indexes must match before a tap is ignored. During a change the pager's index and the
    // last settled mode can differ, and a tap must then still be able to direct the pager.
    if (index == m_pager->currentIndex() && index == m_lastModeIndex)
        return;
    m_pager->animateTo(index);
}

// Runs when the pager comes to rest. Landing on the same page again, as after a drag that springs
// back, only redraws the header and leaves the audio playing.
void ArticleListenPage::onModeSettled(int index)
{
    if (index == m_lastModeIndex) {
        refreshHeader();
        return;
    }
    // Stored before the pause starts, because the continuation reads this field rather than the
    // index argument. If page 2 settles and then page 0 before the first pause ends, both
    // continuations see 0 and the works page stays inactive.
    m_lastModeIndex = index;
    QPointer<ArticleListenPage> self(this);
    auto paused = m_controller ? m_controller->pauseAllTabAudios() : Future<void>::resolved();
    paused.then(this, [this]() {
        if (m_works)
            m_works->setActive(m_lastModeIndex == 2);
        refreshHeader();
    });
}

// The chips follow the pager's rounded position, so 0.6 already marks chip 1, while the settings
// button and translate menu follow the last settled mode and show only for mode 0.
void ArticleListenPage::refreshHeader()
{
    const int selected = m_pager ? int(std::lround(m_pager->position())) : m_lastModeIndex;
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool on = i == selected;
        m_chips[i]->setBoxStyle(on ? BoxStyle{{}, std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF)),
                                             false, {}, 1, SizeExtension::dr(8, 8)}
                                   : BoxStyle{QColor(0x1B, 0x88, 0xEE, 41), {}, false, {}, 1, SizeExtension::dr(8, 8)});
        if (auto *label = m_chips[i]->findChild<QLabel *>(QStringLiteral("chipLabel"))) {
            label->setFont(core::widgetFont(SizeExtension::dr(14, 14), on ? QFont::Medium : QFont::Normal));
            setLabelColor(label, on ? Qt::white : QColor(0x19, 0x1D, 0x31));
        }
        m_chips[i]->setProperty("selected", on);
    }
    const bool listening = m_lastModeIndex == 0;
    m_settingsButton->setVisible(listening);
    if (m_menuMode != m_handler->translateMode) {
        // The trigger shows the current mode; the items mark it.
        m_menuMode = m_handler->translateMode;
        // m_menuMode is updated before the replacement, so the next refresh finds the two equal
        // and does not build another menu.
        replaceTranslateMenu();
    }
    m_translateMenu->setVisible(listening);
}

void ArticleListenPage::replaceTranslateMenu()
{
    QWidget *old = m_translateMenu;
    m_translateMenu = buildTranslateMenu();
    // isVisibleTo the parent tells whether the old menu itself was hidden. Plain isVisible would
    // also be false whenever the whole page is not on screen, and the new menu would then wrongly
    // stay hidden.
    m_translateMenu->setVisible(old->isVisibleTo(old->parentWidget()));
    // replaceWidget keeps the menu's place in the row and hands back the old layout item, which
    // the caller owns; the widget in it is not deleted with it.
    delete m_headerActions->replaceWidget(old, m_translateMenu);
    old->hide();
    // Deferred deletion keeps the old menu alive until control is back in the event loop, so a
    // click handler of one of its items can still finish.
    old->deleteLater();
}

// Can be called any number of times: each page is built once, when what it needs has arrived, and
// the null checks prevent a second copy. The listening page waits until the stored settings are in
// the handler, so its first build already uses them.
void ArticleListenPage::ensureModePages()
{
    if (m_preferenceLoaded && !m_listenMode) {
        m_listenMode = new ArticleListenMode(m_controller, m_handler, m_listenHolder);
        m_listenHolder->layout()->addWidget(m_listenMode);
    }
    if (!m_followRead && m_controller && m_controller->readDetail()) {
        m_followRead = new ArticleListenFollowAndRead(*m_controller->readDetail(), m_controller, m_followHolder);
        m_followHolder->layout()->addWidget(m_followRead);
    }
}

// Copies the stored settings into the handler, at start and again after the settings sheet. A
// failed read counts as empty text, so the chain still reaches the end and the listening page is
// built anyway.
Future<void> ArticleListenPage::loadReadPreference()
{
    return core::LocalStorage::get(kArticleReadSettingKey)
        .recover(this, [](const core::Failure &) { return QString(); })
        .then(this, [this](const QString &text) {
            const auto before = std::make_tuple(m_handler->fontSize, m_handler->fontWeight, m_handler->pronunciation);
            applyListenSettings(text, *m_handler);
            // The listening list draws size and weight from the handler: it redraws at once
            // when the sheet changed them, not when the next sentence comes.
            if (m_controller && before != std::make_tuple(m_handler->fontSize, m_handler->fontWeight, m_handler->pronunciation))
                m_controller->update();
            m_preferenceLoaded = true;
            ensureModePages();
            refreshHeader();
            // Later loads pass here too, but the promise may be resolved only once.
            if (!m_preferenceDone.isSettled())
                m_preferenceDone.resolve();
        });
}

// A tap while a sheet is still running returns at once, so sheets do not stack. Otherwise the
// order is fixed: pause the audio, show the sheet, and apply the settings after it closes.
Future<void> ArticleListenPage::showReadMenuButton()
{
    if (m_settingsSheet.running())
        return Future<void>::resolved();
    return m_settingsSheet
        .run(this,
             [this]() {
                 auto paused = m_controller ? m_controller->pauseAllTabAudios() : Future<void>::resolved();
                 return paused.then(this, [this]() { return showArticleSettingSheet(this).toVoid(); });
             })
        .then(this, [this]() { return applySettingsAfterSheet(); });
}

// Reads the key a second time because loadReadPreference returns no text, only completion.
Future<void> ArticleListenPage::applySettingsAfterSheet()
{
    return loadReadPreference()
        .then(this, [this]() { return core::LocalStorage::get(kArticleReadSettingKey); })
        .then(this, [this](const QString &text) {
            // The running countdown ends before the new value is looked at, so picking no shutdown
            // stops it, and leaving the choice unchanged starts it again at full length from now.
            m_handler->cancelTimer();
            const auto hours = readShutdownHours(text);
            if (!hours || *hours <= 0)
                return;
            // Only the sheet's own choices start a countdown; any other stored number ("无" shown)
            // starts none.
            bool offered = false;
            // The comparison is exact, so a stored number starts a countdown only if it equals one
            // of the positive choices as a double; a near value does not count.
            for (double choice : kShutdownChoices)
                offered = offered || (choice > 0 && choice == *hours);
            if (!offered)
                return;
            // Holds the moment of shutdown in milliseconds since the epoch, not the time left, and
            // is set before the check starts.
            m_handler->shutdownTime =
                core::Clock::current().now().toMSecsSinceEpoch() + shutdownDurationMs(*hours);
            m_handler->startCountdownCheck();
            if (m_controller)
                m_controller->update();
        });
}

} // namespace article
