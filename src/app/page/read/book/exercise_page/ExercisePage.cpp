/*
 * Shows one exercise card per sentence in a swipe-locked pager, with a player bar below it. The
 * controller's engine drives everything: the bar's buttons call the engine, the controller turns
 * its wishes into page requests, the pager slides, and the page it settles on goes back to the
 * controller, which moves the engine on and has the bar refreshed. The engine's dark-mode value
 * recolours the page, and keyboard events swap the bar for an empty strip. The controller's onInit
 * has to run before the body is built, because the page count and the cells come from the engine.
 */
#include "ExercisePage.h"

#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "helpers/SelectedWordsToSpaceHelper.h"
#include "helpers/TypingWordsHelper.h"
#include "widget/AssetIconView.h"
#include "widget/custom_key_board/CustomKeyboardTextField.h"
#include "widgets/ExerciseCells.h"
#include "widgets/ReadingSettingsBottomSheet.h"
#include "widgets/VoicePlayerControlWidget.h"

#include <QEasingCurve>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace reader {

using core::SizeExtension;

// The start page is clamped into range: with 5 pages a start of 7 opens page 4, and with no pages
// the index is 0.
ExercisePager::ExercisePager(int count, int initial, Builder builder, QWidget *parent)
    : core::HorizontalPager(parent), m_reported(std::clamp(initial, 0, std::max(0, count - 1)))
{
    setSwipeEnabled(false);
    setSlideDuration(kSlideMs);
    setSlideCurve(QEasingCurve::InOutCubic);
    // Each page gets its own copy of the builder and its index, so a cell can still be built long
    // after this constructor has returned.
    for (int i = 0; i < count; ++i)
        addLazyPage([builder, i]() { return builder(i); });
    jumpTo(m_reported);
    // m_reported holds the last page told to the outside. The exchange stores the new index and
    // compares it with the old one, so settling again on the same page emits nothing.
    connect(this, &core::HorizontalPager::settled, this, [this](int index) {
        if (index != std::exchange(m_reported, index))
            emit pageChanged(index);
    });
}

void ExercisePager::animateToPage(int index)
{
    if (index >= 0 && index < count())
        animateTo(index);
}

ExercisePage::ExercisePage(CatalogueDetailData catalogueDetailData, ExercisePageType type, int startIndex, QWidget *parent)
    : core::BaseState<ExercisePageController>(
          [catalogueDetailData, type, startIndex]() {
              return new ExercisePageController(catalogueDetailData, type, startIndex);
          },
          parent),
      m_type(type), m_startIndex(startIndex)
{
    // The keyboard toolbar reports through the event bus, not through this page's widgets, so the
    // subscription is kept and cancelled in the destructor.
    m_keyboardEvents = core::EventBusHelper::eventBus().on<core::CustomKeyboardEvent>(
        this, [this](const core::CustomKeyboardEvent &event) { onKeyboardEvent(event); });
}

ExercisePage::~ExercisePage() { m_keyboardEvents.cancel(); }

core::Future<QVariant> ExercisePage::push(QWidget *context, const CatalogueDetailData &catalogueDetailData,
                                          ExercisePageType type, int startIndex)
{
    return core::RouteUtils::push(context, new ExercisePage(catalogueDetailData, type, startIndex));
}

// Reads the engine's live value, not the stored setting, and answers false as long as there is no
// controller or engine. The title, icon and background colours follow from it.
bool ExercisePage::isDarkMode() const
{
    auto *c = controller();
    return c && c->helper() && c->helper()->darkMode();
}

std::optional<QColor> ExercisePage::titleColor() const
{
    return isDarkMode() ? QColor(Qt::white) : QColor(Qt::black);
}

core::PageDecoration ExercisePage::pageDecoration() const
{
    if (isDarkMode())
        return core::PageDecoration{Qt::black, {}};
    // The light gradient reaches its grey at the middle stop and keeps it to the end.
    return core::PageDecoration{Qt::white,
                                {{0.0, QColor(0xEE, 0xF7, 0xFF)}, {0.5, QColor(0xF5, 0xF5, 0xF7)}, {1.0, QColor(0xF5, 0xF5, 0xF7)}}};
}

QList<QWidget *> ExercisePage::appBarActions()
{
    auto *icon = new core::AssetIconButton(QStringLiteral("assets/svg/icon/icon_setting.svg"), QSizeF(20, 20));
    icon->setObjectName(QStringLiteral("settingsIcon"));
    icon->setTint(isDarkMode() ? QColor(Qt::white) : QColor(Qt::black));
    connect(icon, &core::AssetIconButton::clicked, this, [this]() { openSettings(); });
    // Kept so that applyDarkMode can tint the icon in place; the QPointer turns null if the app
    // bar drops the icon.
    m_settingsIcon = icon;
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    // A turned window sizes the icon anew in place.
    core::followScreen(holder, [icon, row]() {
        const double s = SizeExtension::r(20);
        icon->setIconSize(QSizeF(s, s));
        row->setContentsMargins(0, 0, int(SizeExtension::dr(15, 20)), 0);
    });
    row->addWidget(icon);
    return {holder};
}

ReadingSettingsBottomSheet *ExercisePage::openSettings()
{
    auto *c = controller();
    if (!c || !c->helper())
        return nullptr;
    const auto rows = c->sheetRows();
    std::function<void()> onDone;
    // Only kinds whose sheet has the dark-mode row need the callback, which copies the stored
    // value to the engine. The QPointer covers a sheet that finishes after the controller has
    // gone.
    if (rows.darkMode) {
        QPointer<ExercisePageController> controller = c;
        onDone = [controller]() {
            if (controller)
                controller->darkModeChanged();
        };
    }
    return ReadingSettingsBottomSheet::show(this, c->helper()->settingsKey, rows.autoPlayNext, rows.darkMode,
                                            rows.images, rows.interval, rows.repeatTimes, onDone);
}

// The casts are unchecked: they hold because ExercisePageController::onInit picks the engine from
// the same exercise kind. A new kind needs a matching case in both switches.
QWidget *ExercisePage::buildCell(int index)
{
    auto *c = controller();
    BaseWordHelper *helper = c->helper();
    const int count = helper->sentenceCount();
    switch (m_type) {
    case ExercisePageType::onlineDictation:
        return new OnlineDictationCellWidget(static_cast<TypingWordsHelper *>(helper), index, count);
    case ExercisePageType::inputWordsToSpace:
        return new KeyboardInputSpaceCellWidget(static_cast<TypingWordsHelper *>(helper), index, count);
    case ExercisePageType::wordToSpace:
        return new OnlineSelectWordCellWidget(static_cast<SelectedWordsToSpaceHelper *>(helper), index, count);
    case ExercisePageType::offlineDictation: {
        const auto &list = c->chapter().sentenceDtoList;
        // The cell takes a copy of the chapter's sentence; an index beyond the list gives it an
        // empty one.
        return new OfflineDictationCellWidget(static_cast<OfflineDictationHelper *>(helper),
                                              list && index < int(list->size()) ? (*list)[index]
                                                                                : model::catalogue_detail_data::SentenceDtoList{},
                                              index, count);
    }
    }
    return new QWidget;
}

QWidget *ExercisePage::buildWidget()
{
    auto *c = controller();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BaseWordHelper *helper = c->helper();
    m_pager = new ExercisePager(helper->sentenceCount(), helper->currentIndex(), [this](int index) { return buildCell(index); });
    column->addWidget(m_pager, 1);
    // These two connections close the loop. The engine's index changes only after a slide has
    // settled, so the cards and the engine agree on the sentence once a turn is complete.
    connect(c, &ExercisePageController::pageRequested, m_pager, &ExercisePager::animateToPage);
    connect(m_pager, &ExercisePager::pageChanged, c, &ExercisePageController::onPageChanged);
    m_barHolder = new QWidget;
    auto *barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_barHolder);
    // A spacer of height 0 that grows to the toolbar's height while a keyboard is open, which
    // keeps the cards above the toolbar.
    m_inset = new QWidget;
    m_inset->setFixedHeight(0);
    column->addWidget(m_inset);
    rebuildBar();
    // The controller signals an update after each settled page, and that is when the bar's
    // first/last state can change.
    connect(c, &core::Controller::updated, this, [this]() { refreshBar(); });
    helper->darkMode.watch(this, [this]() { applyDarkMode(); });
    return body;
}

QWidget *ExercisePage::playerBar() const { return m_bar; }

void ExercisePage::refreshBar()
{
    // A turn only moves the bar's state on; building it again (its speed menu with it) would
    // cost the turn's last frame.
    auto *c = controller();
    // The bar takes its colours when it is built, so a change of dark mode needs a new one. The
    // same path covers a bar that does not exist yet.
    if (!c || !c->helper() || !m_bar || m_bar->isDarkMode() != c->helper()->darkMode()) {
        rebuildBar();
        return;
    }
    BaseWordHelper *helper = c->helper();
    m_bar->showSentence(helper->isFirstSentence(), helper->isLastSentence(), helper->playSpeed());
}

void ExercisePage::rebuildBar()
{
    auto *c = controller();
    if (!c || !c->helper() || !m_barHolder)
        return;
    BaseWordHelper *helper = c->helper();
    // Deleted at once, not later, so the old bar has left the layout before the new one is added.
    // The QPointer is null until it is set again below.
    delete m_bar.data();
    PlayerControlOptions options;
    options.player = helper->player();
    // The callbacks hold the engine weakly, since it belongs to the controller and may go before
    // the bar does. They then do nothing.
    QPointer<BaseWordHelper> engine = helper;
    options.onPrevious = [engine]() {
        if (engine)
            engine->toPreSentence();
    };
    options.onNext = [engine]() {
        if (engine)
            engine->toNextSentence();
    };
    options.onPlayPause = [engine]() {
        if (engine)
            engine->pagePlayOrPause();
    };
    options.onSeekBack = [engine](int seconds) {
        if (engine)
            engine->seekBack(seconds);
    };
    options.onSpeedChanged = [engine](PlaySpeed speed) {
        if (engine)
            engine->setPlaySpeed(speed);
    };
    options.playSpeed = helper->playSpeed();
    options.isDarkMode = helper->darkMode();
    options.isFirstSentence = helper->isFirstSentence();
    options.isLastSentence = helper->isLastSentence();
    auto *bar = new VoicePlayerControlWidget(options);
    bar->setObjectName(QStringLiteral("playerBar"));
    m_bar = bar;
    m_barHolder->layout()->addWidget(bar);
    // A bar rebuilt while a keyboard toolbar is open, for example after a dark-mode change, must
    // stay hidden.
    m_barHolder->setVisible(m_keyboardInset == 0);
}

// Recolours the parts that already exist: the icon and title are changed in place, the bar is
// rebuilt, and update() repaints the background from pageDecoration.
void ExercisePage::applyDarkMode()
{
    if (m_settingsIcon)
        m_settingsIcon->setTint(isDarkMode() ? QColor(Qt::white) : QColor(Qt::black));
    if (auto *title = findChild<QLabel *>(QStringLiteral("appBarTitle")))
        title->setStyleSheet(QStringLiteral("color: %1;").arg(titleColor()->name()));
    rebuildBar();
    update();
}

void ExercisePage::onKeyboardEvent(const core::CustomKeyboardEvent &event)
{
    // Only the system keyboard's opening reserves space, at the toolbar height for a pad or for
    // other devices. Opening another keyboard type leaves the inset as it is, while closing either
    // sort resets it to 0.
    if (event.keyboardType == core::KeyboardType::system) {
        if (event.type == core::KeyboardEventType::open)
            setKeyboardInset(interaction::CustomKeyboardTextField::isPad(this)
                                 ? interaction::CustomKeyboardTextField::kPadToolbarHeight
                                 : interaction::CustomKeyboardTextField::kToolbarHeight);
        else if (event.type == core::KeyboardEventType::close)
            setKeyboardInset(0);
        return;
    }
    if (event.type == core::KeyboardEventType::close)
        setKeyboardInset(0);
}

// The bar and the strip trade places: an inset of 0 shows the bar, and another value hides it and
// gives the strip that height in whole pixels.
void ExercisePage::setKeyboardInset(double inset)
{
    m_keyboardInset = inset;
    if (m_barHolder)
        m_barHolder->setVisible(inset == 0);
    if (m_inset)
        m_inset->setFixedHeight(int(inset));
}

} // namespace reader
