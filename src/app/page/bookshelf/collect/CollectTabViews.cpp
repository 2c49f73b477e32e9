/*
 * Shows a learner's collected phrases or sentence patterns as a pull-to-refresh list of cards,
 * with a login view and an empty message as the alternatives. Each view creates its controller,
 * starts it, then hands its refresh controller to the shared list. From then on controller updates
 * lead to redraw(), which asks the subclass for its current cards, compares their looks with the
 * last ones and gives the list row ids plus a builder. Card callbacks go back to the controller,
 * which changes the entries and triggers the next redraw.
 */
#include "page/bookshelf/collect/CollectTabViews.h"

#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationCards.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"
#include "widget/list_row/MeasuredRowList.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace bookshelf {

using core::SizeExtension;

namespace {

int px(double v) { return qRound(v); }

// The card a row holds (the row adds the gap below it).
QWidget *cardOf(QWidget *row)
{
    // The row may be null, as cards() asks for rows that are not built. Only direct children are
    // searched, so widgets inside the card are never returned in its place.
    return row ? row->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

CollectListView::CollectListView(QString storageKey, QString emptyMessage, bool isActive, QWidget *parent)
    : QWidget(parent), m_storageKey(std::move(storageKey)), m_emptyMessage(std::move(emptyMessage)), m_active(isActive)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // As the first widget in the stack, the login view is the current one until redraw() picks a
    // page.
    m_loginView = new core::EmptyPage(QString(), true);
    m_stack->addWidget(m_loginView);
}

void CollectListView::setUpList(core::RefreshController *refreshController, std::function<void()> onRefresh,
                                std::function<void()> onLoading)
{
    m_list = new browse::MeasuredRowList;
    m_list->setObjectName(m_storageKey);
    m_list->setEstimatedHeight(px(SizeExtension::r(96)));
    core::clearScrollBackground(m_list);
    m_end = new QWidget;
    m_endColumn = new QVBoxLayout(m_end);
    m_endColumn->setContentsMargins(0, 0, 0, 0);
    m_endColumn->setSpacing(0);
    // The empty message is placed in this footer, so an empty collection still shows the refresh
    // widget and its list rather than a third page of the stack.
    m_list->setFooter(m_end);
    core::SmartRefreshOptions options;
    options.onRefresh = std::move(onRefresh);
    options.onLoadMore = std::move(onLoading);
    options.clampingPhysics = true;
    m_refreshWidget = new core::SmartRefreshWidget(refreshController, m_list, options);
    m_stack->addWidget(m_refreshWidget);
}

void CollectListView::setActive(bool isActive)
{
    // The old value is kept because the controller reloads only on a change from out of view to in
    // view. m_active is set before activate(), whose overrides read it through isActive().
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

QList<QWidget *> CollectListView::cards() const
{
    QList<QWidget *> cards;
    if (!m_list)
        return cards;
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (QWidget *card = cardOf(m_list->rowWidget(row)))
            cards << card;
    return cards;
}

int CollectListView::cardCount() const { return m_list ? m_list->rowCount() : 0; }

QAbstractScrollArea *CollectListView::list() const { return m_list; }

void CollectListView::redraw()
{
    // The controller starts before setUpList() makes the list, so an update arriving in between
    // has nothing to draw; the constructor's closing redraw() catches up.
    if (!m_list)
        return;
    // The login check is static and does not depend on the entry type, so the phrase instantiation
    // also serves the sentence page.
    const bool loggedIn = CollectTabController<PhraseCollectList>::loggedIn();
    m_stack->setCurrentWidget(loggedIn ? static_cast<QWidget *>(m_refreshWidget) : m_loginView);
    // While a request runs, an empty list shows no message, since entries may still arrive.
    const bool empty = loggedIn && listEmpty() && !listLoading();
    m_wanted = loggedIn && !empty ? cardsNow() : std::vector<Card>();
    // A tap, the end of a recording or a collect change touches one or two cards: the others
    // keep their row, and with it their widget and measured height. Equal looks are told apart
    // by their order.
    QHash<QString, quintptr> ids;
    QHash<QString, int> seen;
    QList<browse::MeasuredRowList::Id> rows;
    rows.reserve(qsizetype(m_wanted.size()));
    for (const Card &card : m_wanted) {
        // Two cards with the same look A get the keys A#0 and A#1, so they never share a row id.
        const QString key = card.look + QLatin1Char('#') + QString::number(seen[card.look]++);
        // value() gives 0 for an unknown key, which is why ids start at 1. If looks A, B, C hold
        // ids 1, 2, 3 and B starts playing, its new look gets id 4 and the rows become 1, 4, 3:
        // only the middle card is rebuilt.
        quintptr id = m_rowIds.value(key);
        if (!id)
            id = m_nextRowId++;
        ids.insert(key, id);
        rows << id;
    }
    // Only the looks of this redraw are kept, so the map does not grow with past states; a look
    // that returns later gets a new id.
    m_rowIds = std::move(ids);

    if (m_emptyView && !empty) {
        // The list may be redrawn while the view handles an event of its own: it goes later.
        m_emptyView->hide();
        m_emptyView->deleteLater();
        m_emptyView = nullptr;
    } else if (!m_emptyView && empty) {
        auto *view = new core::EmptyPage(m_emptyMessage);
        view->setMinimumHeight(px(SizeExtension::r(240)));
        m_endColumn->addWidget(view);
        m_emptyView = view;
    }
    // The room below the last card (each card brings the gap below it).
    const int gap = px(SizeExtension::r(12));
    const int bottom = px(SizeExtension::r(16));
    // At a scale of 1 the last card already brings 12 of the 16 below it, so 4 are added here;
    // without cards the full 16 are used.
    m_endColumn->setContentsMargins(0, 0, 0, m_wanted.empty() ? bottom : std::max(0, bottom - gap));

    // The rows that stay keep where the learner had scrolled to.
    m_list->setRows(rows, [this, gap](int row) -> QWidget * {
        // The list calls this builder later, when a row comes near the view, and it reads m_wanted
        // as it is then; the check covers a row beyond the current cards.
        if (row < 0 || row >= int(m_wanted.size()))
            return nullptr;
        // The gap is part of the holder, so the row's measured height includes it. The card must
        // stay the holder's only direct child widget, as cardOf() takes the first one it finds.
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, gap);
        column->setSpacing(0);
        column->addWidget(m_wanted[std::size_t(row)].build());
        return holder;
    });
}

// ---- phrases ----

PhraseTabView::PhraseTabView(bool isActive, QWidget *parent)
    : CollectListView(QStringLiteral("collection_phrase_tab_list"), kNoPhrasesCollectedText, isActive, parent)
{
    // The animation is a child of the view, and the destructor resets the controller before child
    // objects are deleted, so the controller can still stop it. Duration and loop count are set by
    // the controller on a tap.
    _playingAnimation = new QVariantAnimation(this);
    _playingAnimation->setStartValue(0.0);
    _playingAnimation->setEndValue(1.0);
    QPointer<PhraseTabView> self(this);
    _phraseTabController = std::make_unique<PhraseTabController>(_playingAnimation, isActive, [self] {
        if (self)
            self->redraw();
    });
    // Creates the refreshController passed to setUpList() below, so this call must come first.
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
    // onTabActivated() reads isActive as the new value, so it is assigned before the call.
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
        // Skipped entries still count in i. With no data in entry 1, entry 2 becomes row 1 but
        // keeps i = 2, the number that taps and the playing and selected marks use.
        if (!entry.dataJson)
            continue;
        PhraseList *phrase = &*entry.dataJson;
        const bool playing = i == controller->playingIndex();
        // Before any tap the selected index is 0 and the playing index -1, so entry 0 is drawn
        // selected and none as playing.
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
        // Runs only when the row is built and reads the entry through a reference, so whatever
        // moves or removes entries must be followed by a redraw that replaces these cards.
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
    // As on the phrase page, the refreshController that setUpList() needs exists only after this
    // call.
    _sentenceTabController->initState();
    setUpList(
        _sentenceTabController->refreshController, [this] { (void)_sentenceTabController->onRefresh(); },
        [this] { _sentenceTabController->onLoading(); });
    redraw();
}

SentenceTabView::~SentenceTabView()
{
    // Ends listeners and outdates running requests while the view's own members still exist, so no
    // late answer redraws a half-destroyed view.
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
        // Unlike a phrase card, this look has no place, selection or playing part, because its
        // callbacks do not use an index. The item's address is included since the card keeps a
        // pointer to it.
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
