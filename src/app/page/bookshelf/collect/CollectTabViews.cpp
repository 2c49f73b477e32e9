#include "page/bookshelf/collect/CollectTabViews.h"

#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationCards.h"
#include "widget/SeeThroughScroll.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace bookshelf {

using core::SizeExtension;

namespace {

int px(double v) { return qRound(v); }

} // namespace

CollectListView::CollectListView(QString storageKey, QString emptyMessage, bool isActive, QWidget *parent)
    : QWidget(parent), m_storageKey(std::move(storageKey)), m_emptyMessage(std::move(emptyMessage)), m_active(isActive)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_loginView = new core::EmptyPage(QString(), true);
    m_stack->addWidget(m_loginView);
}

void CollectListView::setUpList(core::RefreshController *refreshController, std::function<void()> onRefresh,
                                std::function<void()> onLoading)
{
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(m_storageKey);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    core::SmartRefreshOptions options;
    options.onRefresh = std::move(onRefresh);
    options.onLoadMore = std::move(onLoading);
    options.clampingPhysics = true;
    m_refreshWidget = new core::SmartRefreshWidget(refreshController, m_scroll, options);
    m_stack->addWidget(m_refreshWidget);
}

void CollectListView::setActive(bool isActive)
{
    const bool wasActive = m_active;
    m_active = isActive;
    activate(wasActive);
}

QString CollectListView::emptyText() const
{
    if (showsLoginView() || !m_emptyView)
        return {};
    return m_emptyMessage;
}

bool CollectListView::showsLoginView() const { return m_stack->currentWidget() == m_loginView; }

void CollectListView::redraw()
{
    if (!m_scroll)
        return;
    if (!CollectTabController<PhraseCollectList>::loggedIn()) {
        m_stack->setCurrentWidget(m_loginView);
        m_cards.clear();
        m_emptyView = nullptr;
        if (auto *old = m_scroll->takeWidget())
            old->deleteLater();
        return;
    }
    m_stack->setCurrentWidget(m_refreshWidget);
    // The list keeps where the learner had scrolled to across redraws.
    const int position = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, px(SizeExtension::r(16)));
    column->setSpacing(px(SizeExtension::r(12)));
    m_cards.clear();
    m_emptyView = nullptr;
    if (listEmpty() && !listLoading()) {
        auto *empty = new core::EmptyPage(m_emptyMessage);
        empty->setMinimumHeight(px(SizeExtension::r(240)));
        column->addWidget(empty);
        m_emptyView = empty;
    } else {
        buildCards(column, m_cards);
    }
    column->addStretch(1);
    // A card may be reporting its own tap while the list is redrawn: the old cards go later.
    if (auto *old = m_scroll->takeWidget())
        old->deleteLater();
    core::setSeeThroughContent(m_scroll, content);
    m_scroll->verticalScrollBar()->setValue(position);
}

// ---- phrases ----

PhraseTabView::PhraseTabView(bool isActive, QWidget *parent)
    : CollectListView(QStringLiteral("collection_phrase_tab_list"), kNoPhrasesCollectedText, isActive, parent)
{
    _playingAnimation = new QVariantAnimation(this);
    _playingAnimation->setStartValue(0.0);
    _playingAnimation->setEndValue(1.0);
    QPointer<PhraseTabView> self(this);
    _phraseTabController = std::make_unique<PhraseTabController>(_playingAnimation, isActive, [self] {
        if (self)
            self->redraw();
    });
    _phraseTabController->initState();
    setUpList(
        _phraseTabController->refreshController, [this] { (void)_phraseTabController->onRefresh(); },
        [this] { _phraseTabController->onLoading(); });
    redraw();
}

PhraseTabView::~PhraseTabView()
{
    _phraseTabController->dispose();
    _phraseTabController.reset();
}

void PhraseTabView::activate(bool wasActive)
{
    _phraseTabController->isActive = isActive();
    _phraseTabController->onTabActivated(wasActive);
}

bool PhraseTabView::listEmpty() const { return _phraseTabController->items().empty(); }
bool PhraseTabView::listLoading() const { return _phraseTabController->isLoading(); }

void PhraseTabView::buildCards(QVBoxLayout *column, QList<QWidget *> &cards)
{
    auto *controller = _phraseTabController.get();
    auto &items = controller->mutableItems();
    for (int i = 0; i < int(items.size()); ++i) {
        auto &entry = items[std::size_t(i)];
        if (!entry.dataJson)
            continue;
        PhraseList *phrase = &*entry.dataJson;
        auto *voice = new article::PhraseVoiceWidget(i == controller->playingIndex(), _playingAnimation);
        auto *card = new article::PhraseCard(
            phrase, i == controller->selectedIndex(),
            [controller, i, phrase] { controller->handlePhraseTap(i, *phrase); }, voice, entry.bookId, entry.orderNum,
            [this] { redraw(); }, [controller](const QVariantMap &item) { controller->onCancelCollect(item); });
        column->addWidget(card);
        cards << card;
    }
}

// ---- sentence patterns ----

SentenceTabView::SentenceTabView(bool isActive, QWidget *parent)
    : CollectListView(QStringLiteral("accumulation_sentence_list"), kNoSentencesCollectedText, isActive, parent)
{
    QPointer<SentenceTabView> self(this);
    _sentenceTabController = std::make_unique<SentenceTabController>(isActive, [self] {
        if (self)
            self->redraw();
    });
    _sentenceTabController->initState();
    setUpList(
        _sentenceTabController->refreshController, [this] { (void)_sentenceTabController->onRefresh(); },
        [this] { _sentenceTabController->onLoading(); });
    redraw();
}

SentenceTabView::~SentenceTabView()
{
    _sentenceTabController->dispose();
    _sentenceTabController.reset();
}

void SentenceTabView::activate(bool wasActive)
{
    _sentenceTabController->isActive = isActive();
    _sentenceTabController->onTabActivated(wasActive);
}

bool SentenceTabView::listEmpty() const { return _sentenceTabController->items().empty(); }
bool SentenceTabView::listLoading() const { return _sentenceTabController->isLoading(); }

void SentenceTabView::buildCards(QVBoxLayout *column, QList<QWidget *> &cards)
{
    auto *controller = _sentenceTabController.get();
    for (auto &entry : controller->mutableItems()) {
        if (!entry.dataJson)
            continue;
        auto *card = new article::SentenceCard(
            &*entry.dataJson, entry.bookId, entry.orderNum, [this] { redraw(); },
            [controller](const QVariantMap &item) { controller->onCancelCollect(item); }, Qt::white, true);
        column->addWidget(card);
        cards << card;
    }
}

} // namespace bookshelf
