#include "page/bookshelf/collect/CollectTabViews.h"

#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationCards.h"
#include "widget/SeeThroughScroll.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"

#include <QLabel>
#include <QMultiHash>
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
    core::clearScrollBackground(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    core::SmartRefreshOptions options;
    options.onRefresh = std::move(onRefresh);
    options.onLoadMore = std::move(onLoading);
    options.clampingPhysics = true;
    m_refreshWidget = new core::SmartRefreshWidget(refreshController, m_scroll, options);
    m_stack->addWidget(m_refreshWidget);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, px(SizeExtension::r(16)));
    m_column->setSpacing(px(SizeExtension::r(12)));
    core::setSeeThroughContent(m_scroll, m_content);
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
    const bool loggedIn = CollectTabController<PhraseCollectList>::loggedIn();
    m_stack->setCurrentWidget(loggedIn ? static_cast<QWidget *>(m_refreshWidget) : m_loginView);
    // The list keeps where the learner had scrolled to across redraws.
    const int position = m_scroll->verticalScrollBar()->value();
    const bool empty = loggedIn && listEmpty() && !listLoading();
    const std::vector<Card> wanted = loggedIn && !empty ? cardsNow() : std::vector<Card>();
    // A tap, the end of a recording or a collect change touches one or two cards: the others
    // are taken over as they are.
    QMultiHash<QString, QWidget *> before;
    for (int i = 0; i < m_cards.size(); ++i)
        before.insert(m_cardLooks.at(i), m_cards.at(i));
    QList<QWidget *> cards;
    QStringList looks;
    for (const Card &card : wanted) {
        QWidget *widget = before.take(card.look);
        cards << (widget ? widget : card.build());
        looks << card.look;
    }
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    // A card may be reporting its own tap while the list is redrawn: the old cards go later.
    const auto drop = [](QWidget *widget) {
        widget->hide();
        widget->deleteLater();
    };
    for (QWidget *gone : std::as_const(before))
        drop(gone);
    if (m_emptyView && !empty) {
        drop(m_emptyView);
        m_emptyView = nullptr;
    } else if (!m_emptyView && empty) {
        auto *view = new core::EmptyPage(m_emptyMessage);
        view->setMinimumHeight(px(SizeExtension::r(240)));
        m_emptyView = view;
    }
    if (m_emptyView)
        m_column->addWidget(m_emptyView);
    for (QWidget *card : std::as_const(cards))
        m_column->addWidget(card);
    m_column->addStretch(1);
    m_cards = cards;
    m_cardLooks = looks;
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

std::vector<CollectListView::Card> PhraseTabView::cardsNow()
{
    auto *controller = _phraseTabController.get();
    auto &items = controller->mutableItems();
    std::vector<Card> cards;
    for (int i = 0; i < int(items.size()); ++i) {
        auto &entry = items[std::size_t(i)];
        if (!entry.dataJson)
            continue;
        PhraseList *phrase = &*entry.dataJson;
        const bool playing = i == controller->playingIndex();
        const bool selected = i == controller->selectedIndex();
        // The card points at the item and taps by its place: a card stays only while both do.
        const QString look = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                                 .arg(quintptr(phrase), 0, 16)
                                 .arg(i)
                                 .arg(entry.bookId.value_or(-1))
                                 .arg(entry.orderNum.value_or(-1))
                                 .arg(phrase->phrEn.value_or(QString()))
                                 .arg(phrase->collectStatus.value_or(0))
                                 .arg(int(selected))
                                 .arg(int(playing));
        cards.push_back({look, [this, controller, i, phrase, playing, selected, &entry]() -> QWidget * {
                             auto *voice = new article::PhraseVoiceWidget(playing, _playingAnimation);
                             return new article::PhraseCard(
                                 phrase, selected, [controller, i, phrase] { controller->handlePhraseTap(i, *phrase); },
                                 voice, entry.bookId, entry.orderNum, [this] { redraw(); },
                                 [controller](const QVariantMap &item) { controller->onCancelCollect(item); });
                         }});
    }
    return cards;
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

std::vector<CollectListView::Card> SentenceTabView::cardsNow()
{
    auto *controller = _sentenceTabController.get();
    std::vector<Card> cards;
    for (auto &entry : controller->mutableItems()) {
        if (!entry.dataJson)
            continue;
        auto *sentence = &*entry.dataJson;
        const QString look = QStringLiteral("%1|%2|%3|%4|%5")
                                 .arg(quintptr(sentence), 0, 16)
                                 .arg(entry.bookId.value_or(-1))
                                 .arg(entry.orderNum.value_or(-1))
                                 .arg(sentence->patternSenEn.value_or(QString()))
                                 .arg(sentence->collectStatus.value_or(0));
        cards.push_back({look, [this, controller, sentence, &entry]() -> QWidget * {
                             return new article::SentenceCard(
                                 sentence, entry.bookId, entry.orderNum, [this] { redraw(); },
                                 [controller](const QVariantMap &item) { controller->onCancelCollect(item); }, Qt::white,
                                 true);
                         }});
    }
    return cards;
}

} // namespace bookshelf
