/*
 * Builds the word-study screen around a WordDetailPageState, which decides what is shown, while
 * the page creates the widgets and passes clicks back to it. showPhase replaces the whole body
 * when the phase changes or the window turns. Inside a studying body, refreshPages hands the pager
 * its pages and refresh updates tabs, step bar and move buttons. The first show starts the load,
 * and the first studying paint schedules the step views not built yet. Step views are kept in
 * m_stepViews rather than made anew per body, so buildStudying moves them into the new pager
 * before the old body is deleted.
 */
#include "page/word/word_detail/WordDetailPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/word/load_data_view/LoadDataView.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "page/word/word_detail/widget/learn/LearnView.h"
#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"
#include "page/word/word_detail/widget/practice/PracticeView.h"
#include "page/word/word_detail/widget/read/ReadView.h"
#include "page/word/word_detail/widget/spell/SpellView.h"
#include "page/word/word_detail/widget/top_right_config_view/TopRightConfigView.h"
#include "page/word/word_detail/widget/write/WriteView.h"
#include "widget/AssetIconView.h"
#include "core/widgets/ElidedLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kBackIcon = QStringLiteral("assets/svg/back.svg");
const QString kSettingIcon = QStringLiteral("assets/svg/icon/icon_setting.svg");

// The page title in one line, cut with "…" when the bar is too narrow for it.
QLabel *titleLabel(const QString &text, double size)
{
    auto *label = new core::ElidedLabel(text);
    label->setObjectName(QStringLiteral("pageTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(style::font(size, QFont::Medium));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(style::kTextDark.name()));
    return label;
}

// The portrait card that holds the step bar and the step pages.
class StudyCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SizeExtension::r(20);
        // The box reaches one radius below the widget, so the bottom corners are clipped away and
        // the card looks open at its lower edge. With a height of 600 and a radius of 20 the box
        // ends at 620 and its lower arcs start at 600, just out of view. The inset of 1 on the
        // other sides leaves room for half of the 1.5 wide pen.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, radius);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(255, 255, 255, 128));
        painter.drawRoundedRect(box, radius, radius);
    }
};

} // namespace

WordDetailPage::WordDetailPage(const WordDetailParam &param, QWidget *parent)
    : QWidget(parent), m_param(param), m_state(new WordDetailPageState(param, this))
{
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    m_landscape = SizeExtension::isLandscapeWindow();

    connect(m_state, &WordDetailPageState::phaseChanged, this, [this]() { showPhase(); });
    connect(m_state, &WordDetailPageState::changed, this, [this]() { refresh(); });
    connect(m_state, &WordDetailPageState::tabRequested, this, [this]() { refresh(); });
    connect(m_state, &WordDetailPageState::stepListChanged, this, [this]() { refreshPages(); });
    connect(m_state, &WordDetailPageState::stepPageRequested, this, [this](int page, bool animate) {
        // With no pager no move will run, so the end of the animation is reported at once;
        // otherwise the state would get no answer to its request.
        if (!m_pager) {
            m_state->pageAnimationFinished();
            return;
        }
        // The pager runs the callback when the move ends, which may be after the state is gone;
        // the guarded pointer then turns it into a no-op.
        QPointer<WordDetailPageState> state(m_state);
        m_pager->moveTo(page, animate, [state]() {
            if (state)
                state->pageAnimationFinished();
        });
    });
    connect(m_state, &WordDetailPageState::focusClearRequested, this, [this]() {
        QWidget *focused = QApplication::focusWidget();
        // Only focus held inside this page is cleared. isAncestorOf is false for the page itself
        // and for widgets in other windows, so those keep their focus.
        if (focused && isAncestorOf(focused))
            focused->clearFocus();
    });
    connect(m_state, &WordDetailPageState::sentenceSheetRequested, this,
            [this](const LearnBackBean &bean) { openSentenceSheet(bean); });
    m_state->keyboardOffset.watch(this, [this]() { placeMoveRow(); });
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // Only a change of orientation rebuilds the body, because the two arrangements use
        // different widgets. Other size changes are left to the followScreen callbacks, which
        // adjust the existing widgets.
        const bool landscape = SizeExtension::isLandscapeWindow();
        if (landscape != m_landscape) {
            m_landscape = landscape;
            showPhase();
        }
    });
    // The body for the state's initial phase is built here, before open() has run, so the page
    // already has content when it is first shown.
    showPhase();
}

WordDetailPage::~WordDetailPage()
{
    // The state is a child of the page and is deleted only in the base class destructor, so it is
    // still alive here and can be closed while the page's widgets exist too.
    m_state->close();
}

WordTabBar *WordDetailPage::wordTabs() const { return m_tabs; }
StepBar *WordDetailPage::stepBar() const { return m_stepBar; }
StepPager *WordDetailPage::stepPager() const { return m_pager; }
WordMoveButton *WordDetailPage::previousButton() const { return m_previous; }
WordMoveButton *WordDetailPage::nextButton() const { return m_next; }
core::AssetIconButton *WordDetailPage::backButton() const { return m_back; }
core::AssetIconButton *WordDetailPage::settingsButton() const { return m_settings; }
LoadDataView *WordDetailPage::loadDataView() const { return m_loadView; }
TopRightConfigView *WordDetailPage::configView() const { return m_configView; }

core::Future<QVariant> WordDetailPage::push(QWidget *context, const WordDetailParam &param)
{
    return core::RouteUtils::push(context, new WordDetailPage(param));
}

// Qt sends a show event each time the page becomes visible again, for example after a page that
// covered it has closed. m_opened lets only the first one start the load. Until then loaded()
// returns the default-constructed future, so callers should ask for it after the first show.
void WordDetailPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_opened)
        return;
    // Opened once shown on its route, so the controllers it finds belong to that route.
    m_opened = true;
    m_loaded = m_state->open();
}

void WordDetailPage::paintEvent(QPaintEvent *)
{
    if (m_state->phase() == WordDetailPageState::Phase::studying && !m_remainingScheduled) {
        // The first study screen needs only its own step; the others follow once it is up.
        m_remainingScheduled = true;
        // A zero timer fires from the event loop, after this paint has returned, so building the
        // other views does not delay it. The flag set before it keeps later paints from queueing
        // the work again, and the timer is dropped if the page is destroyed first.
        QTimer::singleShot(0, this, [this]() { createRemainingStepViews(); });
    }
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, style::kPageTop);
    gradient.setColorAt(0.45, style::kPageMiddle);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);
}

// Swaps the body in a fixed order: the new one is built while the old one still exists, because
// buildStudying takes the step views out of the old pager. Only then is the old body hidden and
// released. deleteLater is used since the call may come from a signal raised by a widget inside
// that body.
void WordDetailPage::showPhase()
{
    QPointer<QWidget> old = m_body;
    if (old) // its sizes are no longer the page's concern
        QObject::disconnect(&core::ScreenAdaptation::instance(), nullptr, old, nullptr);
    if (m_state->phase() == WordDetailPageState::Phase::studying) {
        buildStudying();
    } else {
        const bool failed = m_state->phase() == WordDetailPageState::Phase::failed;
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, px(SizeExtension::dh(12, 12)), 0, 0);
        column->setSpacing(0);
        m_loadView = failed ? new LoadDataView(std::nullopt, m_param.title) : new LoadDataView(m_param.title, std::nullopt);
        column->addWidget(m_loadView);
        // The back icon lies over the title row's free left side.
        m_back = new core::AssetIconButton(kBackIcon, QSizeF(SizeExtension::dr(24, 24), SizeExtension::dr(24, 24)), body);
        m_back->setFixedSize(px(SizeExtension::dr(48, 44)), px(SizeExtension::dr(48, 44)));
        // Level with the title row of the load view.
        const double titleTop = SizeExtension::dh(12, 12) + SizeExtension::dh(16, 12);
        const double titleHeight = SizeExtension::dh(48, 44);
        // The button is not in the column layout, so its place is computed to centre it on the
        // title row. Taking the first number of each call unscaled, titleTop is 12 + 16 = 28, and
        // with a row and a button of 48 the correction is (48 - 48) / 2 = 0, so the top is 28.
        m_back->move(px(SizeExtension::dw(12, 8)), px(titleTop + (titleHeight - SizeExtension::dr(48, 44)) / 2));
        m_back->setProperty("layoutOverlay", true);
        m_back->raise();
        connect(m_back, &core::AssetIconButton::clicked, this, [this]() { core::RouteUtils::pop(this); });
        m_body = body;
        m_root->addWidget(body);
    }
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

// Word tabs take the title's place only in landscape with more than one word; portrait tabs are
// added by buildStudying below the bar. Exactly one of tabsRow and title is therefore set, and the
// resize callback has to test both.
QWidget *WordDetailPage::buildTopBar(bool landscape)
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setSpacing(0);
    m_back = new core::AssetIconButton(kBackIcon, QSizeF(SizeExtension::dr(24, 24), SizeExtension::dr(24, 24)));
    connect(m_back, &core::AssetIconButton::clicked, this, [this]() { core::RouteUtils::pop(this); });
    row->addWidget(m_back);
    QHBoxLayout *tabsRow = nullptr;
    QLabel *title = nullptr;
    if (landscape && !m_param.isSingleWord()) {
        auto *tabsBox = new QWidget;
        tabsRow = new QHBoxLayout(tabsBox);
        m_tabs = new WordTabBar([this](int index) { m_state->clickPreviousOrNext(WordDetailPageState::tabTap, index); });
        tabsRow->addWidget(m_tabs);
        row->addWidget(tabsBox, 1);
    } else {
        title = titleLabel(m_param.title, landscape ? SizeExtension::fs(18) : SizeExtension::dr(18, 17));
        row->addWidget(title, 1);
    }
    m_settings = new core::AssetIconButton(kSettingIcon, QSizeF(SizeExtension::dr(20, 20), SizeExtension::dr(20, 20)));
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    connect(m_settings, &core::AssetIconButton::clicked, this, [this]() { openSettings(); });
    row->addWidget(m_settings);
    // The bar keeps its layout's arrangement until the window turns; its sizes follow every
    // change of the window.
    core::followScreen(bar, [bar, row, tabsRow, title, landscape, back = m_back, settings = m_settings]() {
        bar->setFixedHeight(px(SizeExtension::dh(48, 44)));
        row->setContentsMargins(px(SizeExtension::dw(4, 4)), 0, px(SizeExtension::dw(4, 4)), 0);
        const QSize tapArea = QSizeF(SizeExtension::dr(48, 44), SizeExtension::dr(48, 44)).toSize();
        back->setIconSize(QSizeF(SizeExtension::dr(24, 24), SizeExtension::dr(24, 24)));
        back->setFixedSize(tapArea);
        settings->setIconSize(QSizeF(SizeExtension::dr(20, 20), SizeExtension::dr(20, 20)));
        settings->setFixedSize(tapArea);
        if (tabsRow)
            tabsRow->setContentsMargins(px(SizeExtension::dw(24, 24)), 0, px(SizeExtension::dw(24, 24)), 0);
        if (title)
            title->setFont(style::font(landscape ? SizeExtension::fs(18) : SizeExtension::dr(18, 17), QFont::Medium));
    });
    return bar;
}

// Returns a view without a parent; the caller must hide it and put it into the pager. Each view
// starts from the state's first word id, and only the learn view also needs the page's parameters.
QWidget *WordDetailPage::createStepView(StepType type)
{
    const qint64 first = m_state->firstWordsBasicId();
    switch (type) {
    case StepType::learn:
        return new LearnView(first, m_param);
    case StepType::read:
        return new ReadView(first);
    case StepType::practice:
        return new PracticeView(first);
    case StepType::spell:
        return new SpellView(first);
    case StepType::write:
        return new WriteView(first);
    }
    // Reached only for a value outside the cases above.
    return nullptr;
}

void WordDetailPage::createStepViews()
{
    // Only the step shown first is built with the page; the rest come after its first paint.
    if (!m_stepViews.isEmpty())
        return;
    // With no current step the learn view is built. The test above also makes a rebuild after a
    // turn of the window keep the views that exist, along with what they hold.
    const StepType shown = m_state->currentStep().value_or(StepType::learn);
    m_stepViews.insert(indexOf(shown), createStepView(shown));
}

void WordDetailPage::createRemainingStepViews()
{
    if (!m_pager)
        return;
    bool added = false;
    // The loop number serves both as the key in m_stepViews and as the StepType value, so
    // indexOf(StepType(i)) must equal i. A new step type has to keep to this and needs a case in
    // createStepView.
    for (int i = 0; i < kStepTypeCount; ++i) {
        if (m_stepViews.contains(i))
            continue;
        QWidget *view = createStepView(StepType(i));
        // An explicit hide keeps Qt from showing the view together with its new parent; which page
        // is visible is left to the pager.
        view->hide();
        view->setParent(m_pager);
        m_stepViews.insert(i, view);
        added = true;
    }
    if (!added)
        return;
    refreshPages();
    for (const QPointer<QWidget> &standIn : std::as_const(m_standIns))
        delete standIn;
    m_standIns.clear();
}

void WordDetailPage::buildStudying()
{
    createStepViews();
    // The old body is still alive at this point, so guarded pointers into it have not become null
    // by themselves. They are cleared here so that refresh cannot reach an old tab bar, and m_tabs
    // stays null when a single word is studied.
    m_loadView = nullptr;
    m_tabs = nullptr;
    const bool landscape = m_landscape;
    const bool single = m_param.isSingleWord();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(0);

    m_stepBar = new StepBar;
    m_pager = new StepPager;
    // The pager keeps every step view, also those the settings switch off.
    for (QWidget *view : std::as_const(m_stepViews)) {
        // Giving the views the new pager as parent takes them out of the old one, which showPhase
        // is about to delete with all its children.
        view->hide();
        view->setParent(m_pager);
    }
    connect(m_pager, &StepPager::pageReported, this, [this](int page) { m_state->onPageReported(page); });

    if (landscape) {
        column->setContentsMargins(0, 12, 0, 0);
        column->addWidget(buildTopBar(true));
        auto *barRow = new QHBoxLayout;
        barRow->addStretch();
        // The bar takes the width up to 850 and the stretches on both sides share the rest, which
        // centres it. A row 1000 wide leaves 75 on each side.
        m_stepBar->setMaximumWidth(850);
        barRow->addWidget(m_stepBar, 10);
        barRow->addStretch();
        column->addLayout(barRow);
        column->addWidget(m_pager, 1);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(buildTopBar(false));
        QHBoxLayout *tabsRow = nullptr;
        if (single) {
            addScaledSpacing(column, body, []() { return SizeExtension::h(8); });
        } else {
            m_tabs = new WordTabBar([this](int index) { m_state->clickPreviousOrNext(WordDetailPageState::tabTap, index); });
            tabsRow = new QHBoxLayout;
            tabsRow->addWidget(m_tabs);
            column->addLayout(tabsRow);
        }
        auto *card = new StudyCard;
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setSpacing(0);
        cardColumn->addWidget(m_stepBar);
        cardColumn->addWidget(m_pager, 1);
        auto *cardRow = new QHBoxLayout;
        cardRow->addWidget(card);
        column->addLayout(cardRow, 1);
        core::followScreen(body, [tabsRow, cardColumn, cardRow]() {
            if (tabsRow)
                tabsRow->setContentsMargins(px(SizeExtension::w(12)), 0, px(SizeExtension::w(12)), 0);
            cardColumn->setContentsMargins(px(SizeExtension::w(8)), px(SizeExtension::h(8)), px(SizeExtension::w(8)), 0);
            cardRow->setContentsMargins(px(SizeExtension::w(10)), px(SizeExtension::h(8)), px(SizeExtension::w(10)), 0);
        });
    }

    // The previous/next row sits over its holder, lifted by the keyboard's room.
    m_moveRowHolder = new QWidget;
    // The holder is an empty widget that reserves room in the column, while the visible row is a
    // free child of the body and can rise over the pages. The filter reports when the layout moves
    // or resizes the holder, so that the row follows.
    m_moveRowHolder->installEventFilter(this);
    m_moveRow = new QWidget(body);
    m_moveRow->setProperty("layoutOverlay", true); // lifted over the pages by an open keyboard
    auto *buttons = new QHBoxLayout(m_moveRow);
    // Cleared for the same reason as the tabs above. For a single word both stay null, and
    // placeMoveRow takes a null m_previous as the sign to hide the row.
    m_previous = nullptr;
    m_next = nullptr;
    if (!single) {
        m_previous = new WordMoveButton(kPreviousWordText);
        m_next = new WordMoveButton(kNextWordText);
        connect(m_previous, &QAbstractButton::clicked, this,
                [this]() { m_state->clickPreviousOrNext(WordDetailPageState::previousWord); });
        connect(m_next, &QAbstractButton::clicked, this,
                [this]() { m_state->clickPreviousOrNext(WordDetailPageState::nextWord); });
        buttons->addWidget(m_previous);
        buttons->addStretch();
        buttons->addWidget(m_next);
    }
    column->addWidget(m_moveRowHolder);
    addScaledSpacing(column, body, []() { return SizeExtension::dh(24, 20); });
    core::followScreen(body, [this, buttons, single, holder = m_moveRowHolder]() {
        const int side = px(SizeExtension::dw(48, 20));
        buttons->setContentsMargins(side, 0, side, 0);
        // The holder is taller than the row placed in it, which leaves a gap above the buttons.
        // With the first numbers unscaled it is 35 + 16 = 51 high for a row of 35, so the gap is
        // 16. A single word reserves no height.
        holder->setFixedHeight(single ? 0 : px(SizeExtension::dh(35, 40)) + px(SizeExtension::dh(16, 16)));
        placeMoveRow();
    });

    m_body = body;
    m_root->addWidget(body);
    // These calls need the widgets created above: refreshPages fills the pager and the step bar,
    // refresh fills the tabs and sets the buttons, and placeMoveRow then raises the row over the
    // rest. The layout may not have placed the holder yet; its later move or resize places the row
    // again.
    refreshPages();
    refresh();
    placeMoveRow();
}

void WordDetailPage::refreshPages()
{
    // The step list can change while no studying body exists. Nothing is lost by returning, since
    // buildStudying calls this method once the pager is there.
    if (!m_pager)
        return;
    QList<QWidget *> pages;
    for (const StepBean &step : m_state->stepList()) {
        const int index = indexOf(step.type);
        QWidget *view = m_stepViews.value(index);
        if (!view) {
            QPointer<QWidget> &standIn = m_standIns[index];
            if (!standIn || standIn->parentWidget() != m_pager)
                standIn = new QWidget(m_pager);
            view = standIn;
        }
        pages.append(view);
    }
    // The index is a position in the step list, not the type's own index. If the list holds only
    // spell and write, write is page 1 whatever indexOf gives for it, so pages and steps must be
    // in the same order.
    m_pager->setPages(pages, m_state->currentStepIndex());
    if (m_stepBar)
        m_stepBar->setSteps(m_state->stepList(), m_state->currentStepIndex());
}

void WordDetailPage::refresh()
{
    // Change signals also arrive in the other phases, when the studying widgets are absent or
    // belong to a body being replaced.
    if (m_state->phase() != WordDetailPageState::Phase::studying)
        return;
    if (m_tabs) {
        // The word list is fixed for the visit: a bar built for it only moves its selection.
        if (m_tabs->count() != m_state->wordCount()) {
            QStringList names;
            names.reserve(m_state->wordCount());
            for (int i = 0; i < m_state->wordCount(); ++i)
                names << m_state->wordNameAt(i);
            m_tabs->setTabs(names, m_state->currentWordIndex(), m_state->hideWordName());
        } else {
            m_tabs->setCurrent(m_state->currentWordIndex(), m_state->hideWordName());
        }
    }
    if (m_stepBar)
        m_stepBar->setSteps(m_state->stepList(), m_state->currentStepIndex());
    if (m_previous)
        m_previous->setFilled(m_state->canMovePrevious());
    if (m_next)
        m_next->setFilled(m_state->canMoveNext());
}

void WordDetailPage::placeMoveRow()
{
    if (!m_moveRow || !m_moveRowHolder)
        return;
    if (!m_previous) { // the single word has no previous/next row
        m_moveRow->hide();
        return;
    }
    const QRect holder = m_moveRowHolder->geometry();
    const int height = px(SizeExtension::dh(35, 40));
    // The row sits at the holder's lower edge, lifted by the keyboard offset. QRect::bottom() is
    // one less than y plus height, hence the + 1. For a holder at y 600 with height 51 and a row
    // of 35, the top is 650 + 1 - 35 = 616, and an offset of 200 lifts it to 416.
    m_moveRow->setGeometry(holder.x(), holder.bottom() + 1 - height - m_state->keyboardOffset.value(), holder.width(), height);
    m_moveRow->raise();
    m_moveRow->show();
}

bool WordDetailPage::eventFilter(QObject *watched, QEvent *event)
{
    // placeMoveRow changes only the row, not the watched holder, so handling these events here
    // does not trigger them again. The event is then passed on to the base class and not consumed.
    if (watched == m_moveRowHolder && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeMoveRow();
    return QWidget::eventFilter(watched, event);
}

void WordDetailPage::openSettings()
{
    // The sheet's callback holds a guarded pointer, so a setting applied after the state is gone
    // is ignored. Closing the sheet is reported separately through sheetClosed, whether or not a
    // setting was changed.
    QPointer<WordDetailPageState> state(m_state);
    m_configView = new TopRightConfigView([state](const WordDetailSetting &setting, int kind, int restoreDefault) {
        if (state)
            state->onConfigChanged(setting, kind, restoreDefault);
    });
    showStudySheet(this, m_configView, 500, 600, [this]() { m_state->sheetClosed(); });
}

// Opened at the state's request with the sentence, its Chinese text and its voice address from the
// bean. As with the settings sheet, the state learns through sheetClosed that the sheet has gone.
void WordDetailPage::openSentenceSheet(const LearnBackBean &bean)
{
    showStudySheet(this, new SenEvaluatingView(bean.sentence, bean.chinese, bean.voiceUrl), 600, 400,
                   [this]() { m_state->sheetClosed(); });
}

} // namespace wordstudy
