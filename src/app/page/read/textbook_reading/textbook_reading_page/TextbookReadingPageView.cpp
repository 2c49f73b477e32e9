/*
 * Puts together the textbook reading page: the app bar, the stack of tab bodies, the unit drawer
 * and the entry points for settings and error reports. The controller holds the state. Callbacks
 * from the widgets write to it, its observables fire, and rebuild() carries the new values back
 * into the bodies. The content host lends the controller two hooks, one to pause audio and one to
 * drop the bodies, and takes them back when destroyed. When a unit has played to its end, the host
 * asks the controller for another and then starts the listen body that exists by that time.
 */
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageView.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/api/ReadApi.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookListenTab.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookPracticeTab.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookReadingSheets.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookWordsTab.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/InputDialogWidget.h"
#include "widget/PositionedList.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/dialog/PlatformDialog.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace textbook {

namespace {

using core::SizeExtension;

// Widget geometry takes whole pixels, so scaled sizes are rounded here; 10.5 becomes 11.
int px(double value)
{
    return qRound(value);
}

// Gives dr the same number twice, where the dh calls below give it two different ones. The result
// stays fractional for painting and fonts; layout code wraps it in px().
double d(double value)
{
    return SizeExtension::dr(value, value);
}

const QString kBackIcon = QStringLiteral("assets/svg/back.svg");
const QString kUnderIcon = QStringLiteral("assets/svg/article/under_icon.svg");
const QString kSettingIcon = QStringLiteral("assets/svg/icon/icon_setting.svg");
const QColor kPanel(Qt::white);
const QColor kGreyRow(0x66, 0x66, 0x66);
// About 0.827 of the window width, so a window 1000 wide gets a panel of 827.
constexpr double kDrawerShare = 310.0 / 375.0;

// A unit without a name and a unit with an empty name both end up with the default title.
QString courseTitle(const TextbookReadingPageController *controller)
{
    const QString name = controller->courseName().value_or(QString());
    return name.isEmpty() ? kDefaultCourseTitle : name;
}

// The side panel route from the right edge, over a dimmed page that closes it when tapped.
class SideSheet : public QWidget {
public:
    explicit SideSheet(QWidget *panel) : m_panel(panel)
    {
        setObjectName(QStringLiteral("textbookSideSheet"));
        setProperty("layoutOverlay", true);
        // Reparenting makes the sheet the owner, so the panel is destroyed together with it.
        panel->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The share is taken of the window, then cut to the sheet's own width so that the left
        // edge never goes below zero. With both 1000 wide the panel is 827 wide at x 173; in a
        // sheet of 600 it is 600 wide at x 0.
        const int width = qRound(window()->width() * kDrawerShare);
        m_panel->setGeometry(this->width() - std::min(width, this->width()), 0, std::min(width, this->width()), height());
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 0x66)); }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // A press that the panel's own widgets leave unhandled travels up to the sheet as well, so
        // the position is tested before closing; otherwise a tap on an empty spot of the panel
        // would close it.
        if (!m_panel->geometry().contains(event->position().toPoint()))
            core::closeDialog(this);
    }

private:
    QWidget *m_panel;
};

// One tab title of the app bar.
class TabTitle : public TapArea {
public:
    explicit TabTitle(const QString &text) : m_text(text)
    {
        setObjectName(QStringLiteral("tabTitle_") + text);
        setFixedHeight(px(SizeExtension::dh(40, 44)));
        setMinimumWidth(px(d(56)));
    }
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }
    bool isCurrent() const { return m_current; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_current ? 1.0 : 0.5);
        painter.setFont(core::widgetFont(m_current ? d(18) : d(15), m_current ? QFont::Bold : QFont::Medium));
        painter.setPen(QColor(0x19, 0x1D, 0x31));
        // The text box stops 8 units above the bottom for every title, selected or not, so the
        // text keeps its centre when the mark appears. Before scaling, the mark spans from 10 to 2
        // units above the bottom edge.
        const QRectF text(0, 0, width(), height() - d(8));
        painter.drawText(text, Qt::AlignCenter, m_text);
        if (m_current)
            core::paintAsset(painter, kUnderIcon, QRectF(width() / 2.0 - d(14), height() - d(10), d(28), d(8)));
    }

private:
    QString m_text;
    bool m_current = false;
};

// One unit of the drawer.
class UnitRow : public TapArea {
public:
    UnitRow(const QString &text, bool current) : m_current(current)
    {
        setObjectName(current ? QStringLiteral("currentUnitRow") : QStringLiteral("unitRow"));
        // The same height is given to setItems and used for the filler row in TextbookUnitDrawer;
        // change all three together.
        setFixedHeight(px(d(50)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(px(d(18)), 0, px(d(14)), 0);
        auto *label = new core::ElidedLabel(text, core::widgetFont(d(14), current ? QFont::DemiBold : QFont::Normal),
                                     current ? colors::kAccent : kGreyRow);
        label->setObjectName(QStringLiteral("unitRowText"));
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Other rows paint nothing and let the list's background show through.
        if (!m_current)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), colors::kAccentPale);
        painter.fillRect(QRectF(0, 0, d(4), height()), colors::kAccent);
    }

private:
    bool m_current;
};

} // namespace

// --- content host --------------------------------------------------------------------------

TextbookReadingContent::TextbookReadingContent(TextbookReadingPageController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_stack(new QStackedWidget(this)), m_cover(new QWidget(this))
{
    setObjectName(QStringLiteral("textbookReadingContent"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(d(6)), px(d(6)), px(d(6)), px(d(6)));
    layout->addWidget(m_stack);
    // The skeleton over the panel while an automatic unit change loads.
    m_cover->setObjectName(QStringLiteral("switchingCover"));
    m_cover->setProperty("layoutOverlay", true);
    m_cover->setAttribute(Qt::WA_StyledBackground, true);
    // Alpha 191 of 255 is about 75 % white, so the old content stays faintly visible. The id
    // selector keeps the rule from applying to the child widgets.
    m_cover->setStyleSheet(QStringLiteral("#switchingCover { background: rgba(255,255,255,191); }"));
    auto *coverLayout = new QVBoxLayout(m_cover);
    coverLayout->addWidget(new core::LoadingArticleSkeletonizer);
    m_cover->hide();

    // The hooks hold the host weakly: once it is gone, a pause counts as done at once and a reset
    // does nothing.
    controller->pauseAllTabAudioHook = [self = QPointer<TextbookReadingContent>(this)]() {
        return self ? self->pauseAllTabAudio() : core::Future<void>::resolved();
    };
    controller->resetContentHook = [self = QPointer<TextbookReadingContent>(this)]() {
        if (self)
            self->resetContentKeys();
    };
    // A change in one of these six values runs the whole rebuild(). unitInfo is not among them
    // because showUnitDrawer() reads it afresh at each opening.
    for (const core::ObservableSignal *signal :
         {controller->unitPages.notifier(), controller->tabIndex.notifier(), controller->settings.notifier(),
          controller->playMode.notifier(), controller->speed.notifier(), controller->isSwitchingUnit.notifier()})
        connect(signal, &core::ObservableSignal::changed, this, [this]() { rebuild(); });
    // The signals report later changes only, so the state the controller already has is taken over
    // once here.
    rebuild();
}

// The pointer is null if the controller went first, and then there are no hooks left to clear.
TextbookReadingContent::~TextbookReadingContent()
{
    if (m_controller) {
        m_controller->pauseAllTabAudioHook = nullptr;
        m_controller->resetContentHook = nullptr;
    }
}

// Creates the bodies on the first run that has sections and reconfigures them on later runs, so
// they live on across tab and settings changes. Without sections the existing bodies stay as they
// are and only the cover is updated.
void TextbookReadingContent::rebuild()
{
    if (!m_controller)
        return;
    auto *c = m_controller.data();
    const auto sections = c->sections();
    const QString title = courseTitle(c);
    if (!sections.empty()) {
        TextbookListenConfig listen;
        listen.title = title;
        listen.sections = sections;
        listen.isActiveTab = c->tabIndex() == 0;
        listen.textScale = c->settings().textScale;
        listen.playMode = c->playMode();
        listen.onPlayModeChanged = [c](media::PlayMode mode) { c->setPlayMode(mode); };
        listen.speed = c->speed();
        listen.onSpeedChanged = [c](double rate) { c->setSpeed(rate); };
        // The listen tab keeps these callbacks beyond this call, so the host is captured weakly; a
        // finished unit then answers false if the host is gone.
        QPointer<TextbookReadingContent> self(this);
        listen.onOpenUnitDrawer = [self]() {
            if (self)
                self->showUnitDrawer();
        };
        listen.onUnitPlaybackCompleted = [self](media::PlayMode mode) {
            return self ? self->handleUnitPlaybackCompleted(mode) : core::Future<bool>::resolved(false);
        };
        TextbookPracticeConfig practice{sections, c->settings().autoReplay, c->settings().textScale,
                                        c->currentBookUnitItem.unitId.value_or(0)};
        if (!m_listen) {
            m_listen = new TextbookListenTab(std::move(listen));
            // The fixed positions 0, 1 and 2 must match the tab indexes, as setCurrentIndex()
            // below uses tabIndex directly. The three bodies are made together and dropped
            // together, which keeps the positions right.
            m_stack->insertWidget(0, m_listen);
        } else {
            m_listen->setConfig(std::move(listen));
        }
        if (!m_practice) {
            m_practice = new TextbookPracticeTab(std::move(practice));
            m_stack->insertWidget(1, m_practice);
        } else {
            m_practice->setConfig(std::move(practice));
        }
        // This body gets its book, course and title only at construction. It takes on another unit
        // only after resetContentKeys() has dropped it.
        if (!m_words) {
            m_words = new TextbookWordsTab(c->bookId(), c->currentBookUnitItem.courseId.value_or(0), title);
            m_stack->insertWidget(2, m_words);
        }
        // An index out of range lands on the nearest tab: -1 shows the first and 5 the third.
        m_stack->setCurrentIndex(std::clamp(c->tabIndex(), 0, 2));
    }
    // Kept outside the test for sections so that the cover also follows isSwitchingUnit while
    // there are no pages.
    m_cover->setVisible(c->isSwitchingUnit());
    m_cover->raise();
}

void TextbookReadingContent::resetContentKeys()
{
    // New identities: the old bodies go with their players; the next build makes new ones.
    for (QWidget *tab : {static_cast<QWidget *>(m_listen.data()), static_cast<QWidget *>(m_practice.data()),
                         static_cast<QWidget *>(m_words.data())}) {
        if (!tab)
            continue;
        // removeWidget() neither hides nor deletes, and the tab stays a child of the stack, so
        // both follow by hand. deleteLater() waits for the event loop, which lets a callback of
        // the tab that is still running return first.
        m_stack->removeWidget(tab);
        tab->hide();
        tab->deleteLater();
    }
    // Deletion comes later, so the pointers would still be set for now. Clearing them makes the
    // next rebuild() create new bodies instead of configuring the ones on their way out.
    m_listen = nullptr;
    m_practice = nullptr;
    m_words = nullptr;
}

// Pauses the tabs that exist and resolves when all are done. Each pause recovers on its own, so
// one failing player does not fail the whole and hold up a tab change.
core::Future<void> TextbookReadingContent::pauseAllTabAudio()
{
    std::vector<core::Future<void>> pauses;
    for (TextbookTab *tab : {static_cast<TextbookTab *>(m_listen.data()), static_cast<TextbookTab *>(m_practice.data()),
                             static_cast<TextbookTab *>(m_words.data())})
        if (tab)
            pauses.push_back(tab->pausePlayback().recover(this, [](const core::Failure &) {}));
    return core::whenAll(pauses);
}

// Answers whether another unit took over. Only the Random mode picks at random; the other modes
// that reach this point go on in list order.
core::Future<bool> TextbookReadingContent::handleUnitPlaybackCompleted(media::PlayMode mode)
{
    if (!m_controller)
        return core::Future<bool>::resolved(false);
    return m_controller->moveToNextUnit(mode == media::PlayMode::Random)
        .then(this, [this](bool moved) -> core::Future<bool> {
            if (!moved)
                return core::Future<bool>::resolved(false);
            // After the next frame the new bodies exist.
            core::Promise<void> frame;
            // The empty timer runs on a later turn of the event loop, and the rest of the chain
            // hangs on it.
            QTimer::singleShot(0, this, [frame]() { frame.resolve(); });
            return frame.future().then(this, [this]() -> core::Future<bool> {
                // The unit has changed even if no listen body exists, for instance when it has no
                // pages, so the answer is still true.
                if (!m_listen)
                    return core::Future<bool>::resolved(true);
                return m_listen->playFirstSentence().then(this, []() { return true; });
            });
        });
}

core::Future<QVariant> TextbookReadingContent::showUnitDrawer()
{
    core::Navigator *navigator = core::Navigator::rootOf(this);
    if (!navigator || !m_controller)
        return core::Future<QVariant>::resolved(QVariant());
    auto *c = m_controller.data();
    std::vector<TextbookBookUnitItem> units;
    // Without unit info the list stays empty, and the drawer then shows its text for no units.
    if (c->unitInfo())
        units = c->unitInfo()->unitList;
    QPointer<TextbookReadingPageController> controller(c);
    auto *drawer = new TextbookUnitDrawer(units, c->currentBookUnitItem.unitId.value_or(0),
                                          [controller](const TextbookBookUnitItem &unit) {
                                              // A unit without an id is ignored. The result of
                                              // selectUnit() is not awaited here, since the
                                              // outcome reaches the page through the controller's
                                              // observables.
                                              if (controller && unit.unitId)
                                                  controller->selectUnit(unit);
                                          });
    // The sheet is built before the push and the route's builder only hands it out. The weak
    // pointer gives null if the sheet has been destroyed by then.
    QPointer<QWidget> sheet(new SideSheet(drawer));
    return navigator->push(new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                           [sheet](core::Route *) -> QWidget * { return sheet; }));
}

void TextbookReadingContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cover is not part of the layout, so it has to follow the size by hand.
    m_cover->setGeometry(rect());
}

void TextbookReadingContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The panel is inset by 4 units at the sides and the bottom, and the layout margins are 6, so
    // the bodies stay 2 units inside its edge there.
    core::fillRoundedRect(painter, QRectF(rect()).adjusted(d(4), 0, -d(4), -d(4)), kPanel, d(14));
}

// --- drawer --------------------------------------------------------------------------------

TextbookUnitDrawer::TextbookUnitDrawer(std::vector<TextbookBookUnitItem> units, qint64 currentUnitId,
                                       std::function<void(const TextbookBookUnitItem &)> onSelect, QWidget *parent)
    : QWidget(parent), m_units(std::move(units)), m_currentUnitId(currentUnitId), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("textbookUnitDrawer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(d(20)), 0, 0);
    // With no units the constructor ends here and m_list stays null, which positionCurrentUnit()
    // relies on its own empty check for.
    if (m_units.empty()) {
        auto *empty = new QLabel(kNoDrawerUnitsText);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFont(core::widgetFont(d(14)));
        empty->setStyleSheet(QStringLiteral("color: #999999;"));
        column->addWidget(empty);
        return;
    }
    m_list = new core::PositionedList;
    m_list->setObjectName(QStringLiteral("unitDrawerList"));
    fillScrollBackground(m_list, m_list->widget(), Qt::white);
    m_list->setProperty("layoutScrolls", true);
    // One more row after the units fills the rest of the panel, so that even the last units can
    // stand at the top when the drawer opens on them.
    m_list->setItems(
        int(m_units.size()) + 1,
        [this](int index) -> QWidget * {
            if (index == int(m_units.size())) {
                auto *filler = new QWidget;
                filler->setObjectName(QStringLiteral("unitDrawerFiller"));
                // The last unit and the filler together make up exactly one viewport: at a height
                // of 600 with rows of 50 the filler is 550. The lower bound of 0 covers a viewport
                // shorter than a row.
                filler->setFixedHeight(std::max(0, m_list->viewport()->height() - px(d(50))));
                return filler;
            }
            const auto &unit = m_units[std::size_t(index)];
            auto *row = new UnitRow(rowText(index, unit), unit.unitId && *unit.unitId == m_currentUnitId);
            // Only the index is captured; choose() looks the unit up in m_units, which does not
            // change after construction.
            connect(row, &TapArea::clicked, this, [this, index]() { choose(index); });
            return row;
        },
        px(d(50)));
    column->addWidget(m_list);
}

// The number counts from one and is padded to at least two digits: index 0 gives 01, index 11
// gives 12 and index 99 gives 100. A missing name leaves the number alone.
QString TextbookUnitDrawer::rowText(int index, const TextbookBookUnitItem &unit)
{
    return QStringLiteral("%1. ").arg(index + 1, 2, 10, QLatin1Char('0')) + unit.unitName.value_or(QString());
}

void TextbookUnitDrawer::choose(int index)
{
    if (index < 0 || index >= int(m_units.size()))
        return;
    // Closing the dialog can destroy the drawer and its members, so the unit and the callback are
    // copied first. After closeDialog() only these locals may be used.
    const TextbookBookUnitItem unit = m_units[std::size_t(index)];
    auto onSelect = m_onSelect;
    core::closeDialog(this);
    if (onSelect)
        onSelect(unit);
}

void TextbookUnitDrawer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

void TextbookUnitDrawer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    positionCurrentUnit();
}

// Scrolls once per current unit. Showing the drawer again leaves the list where the user scrolled
// it, because m_scrolledTo already equals the id; it starts empty, so the first show gets through.
void TextbookUnitDrawer::positionCurrentUnit()
{
    if (m_units.empty() || m_scrolledTo == m_currentUnitId)
        return;
    // Set before the search, so an id that is not in the list is not looked for again at each
    // show.
    m_scrolledTo = m_currentUnitId;
    const auto it = std::find_if(m_units.begin(), m_units.end(),
                                 [this](const TextbookBookUnitItem &unit) { return unit.unitId == m_currentUnitId; });
    if (it == m_units.end())
        return;
    const int index = int(it - m_units.begin());
    QPointer<TextbookUnitDrawer> self(this);
    // Waits one turn of the event loop so that pending layout work can size the list first. By
    // then the drawer may be hidden again, hence the visibility test.
    QTimer::singleShot(0, this, [this, index]() {
        if (m_list && m_list->isVisible())
            m_list->jumpTo(index, 0);
    });
}

// --- page ----------------------------------------------------------------------------------

TextbookReadingPageView::TextbookReadingPageView(QWidget *parent) : BaseView(Factory(), parent)
{
    setObjectName(QStringLiteral("textbookReadingPage"));
}

core::PageDecoration TextbookReadingPageView::pageDecoration() const
{
    return core::PageDecoration{QColor(0xF3, 0xF7, 0xFC),
                                {{0.0, QColor(0xD6, 0xEC, 0xFF)}, {0.45, QColor(0xEE, 0xF6, 0xFF)}, {1.0, QColor(0xF3, 0xF7, 0xFC)}}};
}

QWidget *TextbookReadingPageView::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(px(SizeExtension::dh(48, 52)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(px(d(8)), 0, px(d(12)), 0);
    row->setSpacing(0);
    const QSizeF icon(d(24), d(24));
    auto *back = new core::AssetIconButton(kBackIcon, icon);
    back->setObjectName(QStringLiteral("textbookBack"));
    connect(back, &core::AssetIconButton::clicked, this, [this]() {
        if (core::Navigator *navigator = core::Navigator::of(this))
            navigator->pop();
    });
    row->addWidget(back);
    row->addStretch(1);
    // A newly built bar brings new title widgets, so pointers to those of an earlier bar must go.
    m_titles.clear();
    for (int i = 0; i < kTextbookTabTitles.size(); ++i) {
        auto *title = new TabTitle(kTextbookTabTitles[i]);
        // Overrides the minimum width set by TabTitle. With equal widths the titles keep their
        // places although the current one is drawn larger.
        title->setFixedWidth(px(d(64)));
        connect(title, &TapArea::clicked, this, [this, i]() { switchTopTab(i); });
        row->addWidget(title);
        m_titles << title;
    }
    row->addStretch(1);
    auto *settings = new core::AssetIconButton(kSettingIcon, icon);
    settings->setObjectName(QStringLiteral("textbookSettings"));
    // Hidden on "单词" without giving up its place, so the titles never move.
    QSizePolicy keep = settings->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    settings->setSizePolicy(keep);
    connect(settings, &core::AssetIconButton::clicked, this, [this]() { showSettings(); });
    row->addWidget(settings);
    m_settingsButton = settings;
    // The highlight follows tabIndex and not the tap, so a tap that switchTopTab() turns down
    // leaves the titles unchanged.
    if (auto *c = controller())
        c->tabIndex.watch(bar, [this]() { refreshTitles(); });
    // Titles start out as not current, so the first highlight is set by hand.
    refreshTitles();
    return bar;
}

void TextbookReadingPageView::refreshTitles()
{
    const int current = controller() ? controller()->tabIndex() : 0;
    // The cast holds because buildAppBar() alone fills m_titles, and only with TabTitle objects.
    for (int i = 0; i < m_titles.size(); ++i)
        static_cast<TabTitle *>(m_titles[i])->setCurrent(i == current);
    if (m_settingsButton)
        m_settingsButton->setVisible(current != 2);
}

QWidget *TextbookReadingPageView::buildWidget()
{
    // The host's constructor uses the controller straight away, so one must exist by now.
    m_content = new TextbookReadingContent(controller());
    return m_content;
}

// Pauses the audio first and changes the tab only when that has finished. Tapping the current tab
// does nothing.
void TextbookReadingPageView::switchTopTab(int index)
{
    auto *c = controller();
    if (!c || index == c->tabIndex())
        return;
    // The second and third tabs need a login; if the check fails, the current tab stays. The first
    // is open to everyone.
    if ((index == 1 || index == 2) && !core::PlatformDialog::checkLogin(this))
        return;
    core::Future<void> paused = c->pauseAllTabAudioHook ? c->pauseAllTabAudioHook() : core::Future<void>::resolved();
    // A failed pause is swallowed so that it cannot block the change. The controller is fetched
    // again because it may have gone while the pause was running.
    paused.recover(this, [](const core::Failure &) {}).then(this, [this, index]() {
        if (auto *controller = this->controller())
            controller->setTabIndex(index);
    });
}

void TextbookReadingPageView::showSettings()
{
    auto *c = controller();
    if (!c)
        return;
    // The sheet calls back after this function has returned, possibly when the page or its
    // controller no longer exists, so both are held weakly.
    QPointer<TextbookReadingPageController> controllerRef(c);
    QPointer<TextbookReadingPageView> self(this);
    TextbookReadingSheets::showSettings(
        this, c->settings(),
        [controllerRef](const TextbookReadingSettings &next) {
            if (controllerRef)
                controllerRef->updateSettings(next);
        },
        [self]() {
            if (!self)
                return;
            // Close the sheet, then open the report on the next turn of the event loop.
            if (core::Navigator *navigator = core::Navigator::rootOf(self))
                navigator->pop();
            QTimer::singleShot(0, self, [self]() {
                if (self)
                    self->showErrorReport();
            });
        });
}

void TextbookReadingPageView::showErrorReport()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // Book and unit are read when the text is sent, not when the dialog opens, so a report belongs
    // to the unit that is current at that moment. Without a unit id 0 is sent.
    QPointer<TextbookReadingPageController> c(controller());
    core::InputDialogWidget::show(
        this,
        [c](const QString &text) -> core::Future<void> {
            if (!c)
                return core::Future<void>::failed(core::Failure::of(core::InputDialogWidget::kFailureMessage));
            // Unsigned, as the server takes reports from anyone; success is told only once it
            // has answered.
            return net::ReadApi::instance()
                .addBookInfoWrong(c->bookId(), c->currentBookUnitItem.unitId.value_or(0), text)
                .toVoid();
        },
        kErrorReportHint);
}

} // namespace textbook
