/*
 * Lays out the practice page and keeps its views in step with SentencePracticeController. The
 * skeleton is shown until the first request has ended, then the tab bar and the stack take its
 * place. A tap asks the controller first and reaches select() if it is allowed; a refused one
 * arrives there through tabResetRequested with the first tab. When the book's sentences change,
 * the follow-read and word views are thrown away and built anew on the controller's new objects.
 */
#include "page/spoken_ai/sentence_practice/SentencePracticePage.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/PageStateViews.h"
#include "page/spoken_ai/sentence_practice/AiModelController.h"
#include "page/spoken_ai/sentence_practice/AiModelView.h"
#include "page/spoken_ai/sentence_practice/SentenceFollowReadPage.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeRead.h"
#include "page/spoken_ai/sentence_practice/SentenceWordPage.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexView.h"
#include "page/spoken_ai/widget/AiDisclaimer.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/AssetIconView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace spoken {

using core::SizeExtension;

// The controller starts its first request while it is being constructed, before the watchers below
// are attached. The calls at the end of this constructor therefore draw the state as it stands by
// then.
SentencePracticePage::SentencePracticePage(SentencePracticeController::SceneBooks sceneBooks, int initialIndex,
                                           QWidget *parent)
    : QWidget(parent), m_controller(new SentencePracticeController(std::move(sceneBooks), initialIndex, this))
{
    setObjectName(QStringLiteral("sentencePracticePage"));
    installSpokenPageOpeners();
    installDisclaimerDialog();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Top bar: back, title, disclaimer. The title stays centred but takes what the two sides
    // leave free, so a book name is cut only when it truly does not fit.
    auto *bar = new QWidget(this);
    bar->setFixedHeight(int(SizeExtension::h(46)));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, int(SizeExtension::w(12)), 0);
    barRow->setSpacing(0);
    auto *back = new TapBox(QStringLiteral("practiceBack"), bar);
    back->setCursor(Qt::PointingHandCursor);
    auto *backRow = new QHBoxLayout(back);
    backRow->setContentsMargins(int(SizeExtension::w(12)), 0, 0, 0);
    const double arrow = SizeExtension::r(22);
    backRow->addWidget(new core::AssetIconView(QStringLiteral("assets/svg/icon/icon_left.svg"), QSizeF(arrow, arrow), back));
    backRow->addStretch();
    connect(back, &TapBox::clicked, this, [this]() { core::RouteUtils::pop(this); });
    m_title = new core::ElidedLabel(QString(), bar);
    m_title->setObjectName(QStringLiteral("practiceTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont;
    titleFont.setPixelSize(qMax(1, int(SizeExtension::fs(17))));
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    auto *right = new QWidget(bar);
    auto *rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    rightRow->addStretch();
    m_disclaimer = new AiDisclaimer(right);
    m_disclaimer->setObjectName(QStringLiteral("practiceDisclaimer"));
    rightRow->addWidget(m_disclaimer);
    barRow->setSpacing(int(SizeExtension::w(8)));
    barRow->addWidget(back);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(right);
    m_barBack = back;
    m_barRight = right;
    column->addWidget(bar);

    m_skeleton = new core::LoadingArticleSkeletonizer(this);
    column->addWidget(m_skeleton, 1);

    m_tabBar = new QWidget(this);
    m_tabBar->setObjectName(QStringLiteral("practiceTabBar"));
    auto *tabRow = new QHBoxLayout(m_tabBar);
    tabRow->setContentsMargins(0, int(SizeExtension::h(4)), 0, int(SizeExtension::h(4)));
    // The loop index doubles as the tab's number for the controller, for m_tabLabels and for the
    // stack, so the stack's pages have to be added in the order of the labels.
    for (int i = 0; i < SentencePracticeController::kTabLabels.size(); ++i) {
        auto *tab = new TapBox(QStringLiteral("practiceTab"), m_tabBar);
        tab->setCursor(Qt::PointingHandCursor);
        auto *tabLayout = new QHBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        auto *text = new QLabel(SentencePracticeController::kTabLabels[i], tab);
        text->setAlignment(Qt::AlignCenter);
        tabLayout->addWidget(text);
        m_tabLabels << text;
        connect(tab, &TapBox::clicked, this, [this, i]() { tapTab(i); });
        tabRow->addWidget(tab, 1);
    }
    column->addWidget(m_tabBar);
    m_stack = new QStackedWidget(this);
    m_stack->setProperty("layoutScrolls", true);
    column->addWidget(m_stack, 1);

    m_read = new SentencePracticeRead(m_controller->readLogic(), m_stack);
    // The slots stay in the stack for the page's life while the views inside them are replaced, so
    // the stack's indexes and its current page do not shift on a rebuild.
    m_followSlot = new QWidget(m_stack);
    new QVBoxLayout(m_followSlot);
    m_followSlot->layout()->setContentsMargins(0, 0, 0, 0);
    m_wordSlot = new QWidget(m_stack);
    new QVBoxLayout(m_wordSlot);
    m_wordSlot->layout()->setContentsMargins(0, 0, 0, 0);
    m_aiSlot = new QWidget(m_stack);
    new QVBoxLayout(m_aiSlot);
    m_aiSlot->layout()->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_read);
    m_stack->addWidget(m_followSlot);
    m_stack->addWidget(m_wordSlot);
    m_stack->addWidget(m_aiSlot);

    m_controller->currentIndex.watch(this, [this]() { updateTitle(); });
    m_controller->currentTab.watch(this, [this]() { updateTabBar(); });
    m_controller->firstLoadDone.watch(this, [this]() { showBodies(); });
    // This does not come back to tapTab(): the first tab needs no login, and select() tells the
    // controller through onTabChanged().
    connect(m_controller, &SentencePracticeController::tabResetRequested, this, [this]() { select(0); });
    connect(m_controller, &SentencePracticeController::sentencesChanged, this, [this]() {
        rebuildFollowRead();
        rebuildWords();
    });
    // The word view can be made at once because the controller has a word logic from the start;
    // the follow-read slot stays empty until sentences arrive.
    rebuildWords();
    updateTitle();
    updateTabBar();
    showBodies();
}

// The body runs before QObject deletes the children, so the controller and the views still exist
// here. The controller's destructor calls dispose() again, which then returns at once.
SentencePracticePage::~SentencePracticePage()
{
    // Read-aloud stops and the chat is released before the views go.
    m_controller->dispose();
}

void SentencePracticePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xEE, 0xF7, 0xFF));
    gradient.setColorAt(0.5, QColor(0xF5, 0xF5, 0xF7));
    gradient.setColorAt(1, QColor(0xF5, 0xF5, 0xF7));
    painter.fillRect(rect(), gradient);
}

void SentencePracticePage::showBodies()
{
    const bool done = m_controller->firstLoadDone();
    m_skeleton->setVisible(!done);
    m_tabBar->setVisible(done);
    m_stack->setVisible(done);
}

// On a refusal the controller has already sent the reset signal, and selecting the tapped index
// here would undo it.
void SentencePracticePage::tapTab(int index)
{
    if (!m_controller->tapTab(index, this))
        return;
    select(index);
}

void SentencePracticePage::select(int index)
{
    // Set before the controller is told, because a change of currentTab triggers updateTabBar(),
    // which picks the highlighted label by m_selected.
    m_selected = index;
    m_controller->onTabChanged(index);
    if (index == SentencePracticeController::aiTab) {
        // The AI tab's view is made anew each time the tab is shown; its chat stays.
        if (m_ai)
            m_ai->deleteLater();
        m_ai = new AiModelView(m_controller->aiModel(), m_aiSlot);
        m_aiSlot->layout()->addWidget(m_ai);
    } else if (m_ai) {
        // Leaving the tab removes the view alone; the chat model belongs to the controller and is
        // handed to the next view.
        m_ai->deleteLater();
        m_ai = nullptr;
    }
    // Before the first sentences there is no follow-read view; rebuildFollowRead() makes the same
    // call once one exists.
    if (index == SentencePracticeController::followReadTab && m_followRead)
        m_followRead->onShown();
    m_stack->setCurrentIndex(index);
    // After a tap the controller changed currentTab while m_selected still held the former tab, so
    // the bar is drawn again with the new one.
    updateTabBar();
}

// The old page is tied to the former book's controller, which is being deleted too, so it cannot
// be reused. The pointer is cleared first and stays null if the controller has no follow-read
// logic.
void SentencePracticePage::rebuildFollowRead()
{
    if (m_followRead)
        m_followRead->deleteLater();
    m_followRead = nullptr;
    if (auto *controller = m_controller->followRead()) {
        m_followRead = new SentenceFollowReadPage(controller, m_followSlot);
        m_followSlot->layout()->addWidget(m_followRead);
        // A book can change while this tab is in front. No select() follows then, so the new page
        // has to be told here that it is shown, or its controller would not be started.
        if (m_selected == SentencePracticeController::followReadTab)
            m_followRead->onShown();
    }
}

// The logic is fetched from the controller each time, because a change of book replaces that
// object.
void SentencePracticePage::rebuildWords()
{
    if (m_word)
        m_word->deleteLater();
    m_word = new SentenceWordPage(m_controller->wordLogic(), m_wordSlot);
    m_wordSlot->layout()->addWidget(m_word);
}

void SentencePracticePage::updateTabBar()
{
    for (int i = 0; i < m_tabLabels.size(); ++i) {
        QFont font;
        const bool selected = i == m_selected;
        font.setPixelSize(qMax(1, int(SizeExtension::fs(selected ? 20 : 16))));
        font.setBold(selected);
        m_tabLabels[i]->setFont(font);
        QPalette palette = m_tabLabels[i]->palette();
        palette.setColor(QPalette::WindowText, selected ? QColor(0x19, 0x1D, 0x31) : QColor(0x8E, 0x8F, 0x8A));
        m_tabLabels[i]->setPalette(palette);
        m_tabLabels[i]->setForegroundRole(QPalette::WindowText);
    }
    // Goes before fitBarSides(), which measures the right side by whether the disclaimer is
    // hidden.
    m_disclaimer->setVisible(m_controller->currentTab() == SentencePracticeController::aiTab);
    fitBarSides();
}

void SentencePracticePage::fitBarSides()
{
    // Both sides as wide as the wider one needs, which keeps the title centred on the bar.
    const int right = m_disclaimer->isHidden() ? 0 : m_barRight->sizeHint().width();
    // If the back side needs 34 and the disclaimer 80, both become 80; with the disclaimer hidden
    // both return to 34. isHidden() is asked and not isVisible(), which would also be false while
    // the page itself is not yet on screen.
    const int side = qMax(m_barBack->sizeHint().width(), right);
    m_barBack->setFixedWidth(side);
    m_barRight->setFixedWidth(side);
}

// Runs on every change of currentIndex, so a failed switch restores the former title by the same
// path that showed the new one.
void SentencePracticePage::updateTitle()
{
    m_title->setFullText(m_controller->title());
    if (m_read)
        m_read->refresh();
}

} // namespace spoken
