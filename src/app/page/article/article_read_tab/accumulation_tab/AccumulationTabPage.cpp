/*
 * Shows an article's key words, phrases and sentence patterns as inner pages. The constructor
 * builds tabs, pages and cards from the extras held by the controller, and the phrase and sentence
 * cards point into those extras. A phrase tap first updates the selected and playing indexes and
 * then rebuilds the touched cards, since a card takes its look from these fields when it is made.
 * The phrase cards share one loop animation, which stopPlayingMark halts on a pause or at the end
 * of the audio. A change of inner tab waits for the audio pause before the pages slide.
 */
#include "page/article/article_read_tab/accumulation_tab/AccumulationTabPage.h"
#include "widget/SeeThroughScroll.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationCards.h"
#include "page/article/article_read_tab/accumulation_tab/AccumulationWordPage.h"
#include "widget/AssetPainter.h"
#include "widget/HorizontalPager.h"
#include "widget/MovingPicture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace article {

using core::Future;
using core::SizeExtension;
using model::sw_book_read_other_detail::SwBookReadOtherDetail;

namespace {

// Rounds to the nearest pixel where a plain cast would cut off: 12.6 gives 13, not 12.
int px(double value)
{
    return int(std::lround(value));
}

// The white ground under the tabs and pages, rounded at its top corners and square at the bottom.
class WhitePanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = SizeExtension::dr(20, 20);
        QPainterPath path;
        // The path reaches one radius below the widget, and the clip cuts that part off. With a
        // radius of 20 and a height of 600 the path ends at 620, so its lower curves start at 600
        // and stay out of sight.
        path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
        painter.setClipRect(rect());
        painter.fillPath(path, Qt::white);
    }
};

// Makes a vertical list for cards and hands its layout back through `column`, so that the caller
// can fill it later. The scroll area has no parent yet; the pager it is added to takes it in.
QScrollArea *listArea(const QString &name, QVBoxLayout **column)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *cards = new QVBoxLayout(content);
    *column = cards;
    followScreen(content, [cards]() {
        const int side = px(SizeExtension::dw(16, 12));
        cards->setContentsMargins(side, 0, side, px(SizeExtension::dh(16, 16)));
        cards->setSpacing(px(SizeExtension::dh(12, 12)));
    });
    scroll->setWidget(content);
    // On the tab's white panel.
    core::letContentShowThrough(scroll);
    return scroll;
}

// Empties a card column completely. The widgets are hidden at once but deleted later, because a
// card's own tap may have led here and its code is still running.
void clearColumn(QVBoxLayout *column, QList<QWidget *> &widgets)
{
    for (QWidget *widget : std::as_const(widgets)) {
        widget->hide();
        widget->deleteLater();
    }
    widgets.clear();
    // Goes by the layout as well, since stretches and the "no phrases" label are not in `widgets`.
    // takeAt gives up ownership of the item, so it is deleted here, which does not delete its
    // widget. A second deleteLater on a card already handled above does no harm.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace

QWidget *AccumulationTabHandler::buildContent()
{
    return new AccumulationTabPage(controller());
}

AccumulationTabPage::AccumulationTabPage(ArticleReadTabController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_player(new media::DefaultVoiceUtils(this)),
      m_animation(core::makeLoopDriver(600, this))
{
    setObjectName(QStringLiteral("accumulationTabPage"));
    SwBookReadOtherDetail *other = m_controller ? m_controller->mutableReadOtherDetail() : nullptr;
    // Decided once, at construction. Without patterns there are two tabs and two pages, and
    // m_sentenceColumn stays null, which rebuildSentences takes as its sign to do nothing. Labels
    // and pages must agree in number and order, as a tab's index is also its page's index.
    const bool hasPatterns = other && other->sentenceList && !other->sentenceList->empty();
    m_labels = {QStringLiteral("重点单词"), QStringLiteral("重点短语")};
    if (hasPatterns)
        m_labels << QStringLiteral("重点句型");

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new WhitePanel(this);
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    auto *tabs = new QHBoxLayout;
    for (int i = 0; i < m_labels.size(); ++i) {
        auto *tab = new TapBox(BoxStyle{}, panel);
        tab->setObjectName(QStringLiteral("accumulationInnerTab"));
        tab->setTappable(true);
        auto *row = new QHBoxLayout(tab);
        row->setContentsMargins(0, 0, 0, 0);
        auto *label = plainLabel(m_labels[i], core::widgetFont(SizeExtension::dr(14, 15)), QColor(0x19, 0x1D, 0x31), tab);
        label->setObjectName(QStringLiteral("innerTabLabel"));
        label->setAlignment(Qt::AlignCenter);
        // Lets a click on the text reach the TapBox beneath, which is what reports it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label);
        connect(tab, &TapBox::clicked, this, [this, i]() { handleTabChange(i); });
        tabs->addWidget(tab, 1);
        m_tabs << tab;
    }
    column->addLayout(tabs);
    // The labels' fonts and the tabs' corners follow in refreshTabs.
    followScreen(panel, [this, column, tabs]() {
        column->setContentsMargins(0, px(SizeExtension::dh(14, 14)), 0, 0);
        column->setSpacing(px(SizeExtension::dh(12, 12)));
        const int side = px(SizeExtension::dw(16, 12));
        tabs->setContentsMargins(side, 0, side, 0);
        tabs->setSpacing(px(SizeExtension::dr(12, 12)));
        for (TapBox *tab : std::as_const(m_tabs))
            tab->setFixedHeight(px(SizeExtension::dh(32, 36)));
    });

    m_pages = new core::HorizontalPager(panel);
    m_pages->setObjectName(QStringLiteral("accumulationPages"));
    // Only the inner tabs move the pages.
    m_pages->setSwipeEnabled(false);
    m_pages->setSlideDuration(kSlideMs);
    m_pages->setSlideCurve(QEasingCurve::OutCubic);
    // The word page works on the controller's own list through this pointer, so the notebook marks
    // it writes land in the article's extras. An article without a word list passes null.
    m_wordPage = new AccumulationWordPage(m_controller, other && other->wordList ? &*other->wordList : nullptr);
    m_pages->addPage(m_wordPage);
    m_phrasePage = listArea(QStringLiteral("phraseList"), &m_phraseColumn);
    m_pages->addPage(m_phrasePage);
    if (hasPatterns) {
        m_sentencePage = listArea(QStringLiteral("sentencePatternList"), &m_sentenceColumn);
        m_pages->addPage(m_sentencePage);
    }
    column->addWidget(m_pages, 1);

    if (m_controller)
        m_controller->registerAudioPauseHandler(this, [this]() { return pauseAudio(); });
    m_player->playerEventStream().listen(this, [this](const QVariantMap &event) {
        // The end of the phrase's audio.
        if (media::player_event::codeOf(event) == media::player_event::kEnded)
            stopPlayingMark();
    });
    m_player->positionStream().listen(this, [this](const std::chrono::milliseconds &position) {
        // The length must be above zero, or a position of 0 with a length not yet known (0) would
        // count as the end. This and the ended event may both report the same end; the second call
        // finds no playing phrase and rebuilds nothing.
        const qint64 duration = m_player->currentDuration().count();
        if (duration > 0 && position.count() == duration)
            stopPlayingMark();
    });
    refreshTabs();
    rebuildPhrases();
    rebuildSentences();
    // A turned window: the same pages, on the same inner tab with the same open phrase; the
    // cards are made again in its sizes.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        refreshTabs();
        QList<int> phrases;
        for (int i = 0; i < m_phraseCards.size(); ++i)
            phrases << i;
        // With no cards the column holds the "no phrases" label. replacePhraseCards would find 0
        // phrases and 0 cards, see nothing to do and leave the label in its old size, so the
        // column is rebuilt instead.
        if (phrases.isEmpty())
            rebuildPhrases();
        else
            replacePhraseCards(phrases);
        for (int i = 0; i < m_sentenceCards.size(); ++i)
            replaceSentenceCard(i);
    });
}

AccumulationTabPage::~AccumulationTabPage()
{
    // The registered handler captures this page, so it has to go before the page does. The
    // controller may already be gone, which the QPointer tells.
    if (m_controller)
        m_controller->unregisterAudioPauseHandler(this);
    m_animation->stop();
    m_player->disposeAllSources();
}

QWidget *AccumulationTabPage::pageAt(int index) const
{
    return m_pages->page(index);
}

// Sets the look that depends on m_current and on the screen's sizes, so it runs after a tab change
// and after a turn of the window. The chosen tab gets the gradient with white medium text, the
// others a pale fill with dark text.
void AccumulationTabPage::refreshTabs()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool on = i == m_current;
        m_tabs[i]->setBoxStyle(on ? BoxStyle{{}, std::make_pair(QColor(0x18, 0xBD, 0xFF), QColor(0x05, 0x9F, 0xFF)),
                                            false, {}, 1, SizeExtension::dr(8, 8)}
                                  : BoxStyle{QColor(0x1B, 0x88, 0xEE, 41), {}, false, {}, 1, SizeExtension::dr(8, 8)});
        m_tabs[i]->setProperty("selected", on);
        if (auto *label = m_tabs[i]->findChild<QLabel *>(QStringLiteral("innerTabLabel"))) {
            label->setFont(core::widgetFont(SizeExtension::dr(14, 15), on ? QFont::Medium : QFont::Normal));
            setLabelColor(label, on ? Qt::white : QColor(0x19, 0x1D, 0x31));
        }
    }
}

// Moves to another inner tab: pause, then mark the tab, then slide. The returned future resolves
// when the slide has settled, or at once for the current tab or an index out of range.
Future<void> AccumulationTabPage::handleTabChange(int index)
{
    if (index == m_current || index < 0 || index >= m_labels.size())
        return Future<void>::resolved();
    auto paused = m_controller ? m_controller->pauseAllTabAudios() : pauseAudio();
    return paused.then(this, [this, index]() {
        // Changed only once the pause is through, so until then currentTabIndex() still gives the
        // old tab.
        m_current = index;
        refreshTabs();
        return slideToPage(index);
    });
}

Future<void> AccumulationTabPage::slideToPage(int index)
{
    core::Promise<void> settled;
    // The slot has to cut its own connection, which exists only after connect returns. The shared
    // pointer lets the lambda hold the place where it will be stored.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_pages, &core::HorizontalPager::settled, this, [settled, connection](int) {
        // Good for one slide only; otherwise each slide would leave a slot behind that fires again
        // on later ones.
        QObject::disconnect(*connection);
        settled.resolve();
    });
    // Started after the connection is made, so that a settled signal sent during this very call is
    // not missed.
    m_pages->animateTo(index);
    return settled.future();
}

void AccumulationTabPage::stopPlayingMark()
{
    m_animation->stop();
    if (m_playingPhrase != -1) {
        // Reset before the rebuild, because buildPhraseCard compares the index with
        // m_playingPhrase; in the other order the new card would again show the playing picture.
        const int playing = std::exchange(m_playingPhrase, -1);
        replacePhraseCards({playing});
    }
}

Future<void> AccumulationTabPage::pauseAudio()
{
    // The playing mark goes only after the player has reported its stop, and the returned future
    // resolves after both.
    return m_player->stopPlay().then(this, [this]() { stopPlayingMark(); });
}

// Selects the tapped phrase and plays its audio from the start. The fields are all set before the
// cards are made again, as the cards read them.
void AccumulationTabPage::handlePhraseTap(int index)
{
    SwBookReadOtherDetail *other = m_controller ? m_controller->mutableReadOtherDetail() : nullptr;
    if (!other || !other->phraseList || index < 0 || index >= int(other->phraseList->size()))
        return;
    m_player->stopPlay();
    // Noted before the fields change, so that the cards losing the selection or the playing mark
    // are rebuilt too. With 2 selected, nothing playing and a tap on 4 this is {2, -1, 4};
    // replacePhraseCards drops duplicates and passes over -1.
    const QList<int> touched{m_selectedPhrase, m_playingPhrase, index};
    m_selectedPhrase = index;
    const QString url = (*other->phraseList)[std::size_t(index)].voiceUrl.value_or(QString());
    // A phrase without audio opens at once and shows no playing state.
    m_playingPhrase = url.isEmpty() ? -1 : index;
    if (url.isEmpty()) {
        m_animation->stop();
    } else {
        m_animation->start();
        m_player->playNetUrl(url, 1.0);
    }
    replacePhraseCards(touched);
}

void AccumulationTabPage::rebuildPhrases()
{
    clearColumn(m_phraseColumn, m_phraseCards);
    SwBookReadOtherDetail *other = m_controller ? m_controller->mutableReadOtherDetail() : nullptr;
    const int count = other && other->phraseList ? int(other->phraseList->size()) : 0;
    // Keeps the selection within a list that may have become shorter: index 7 with 5 phrases
    // becomes 4.
    m_selectedPhrase = count == 0 ? 0 : std::clamp(m_selectedPhrase, 0, count - 1);
    if (count == 0) {
        auto *empty = plainLabel(kNoPhrasesText, core::widgetFont(SizeExtension::dr(14, 14)), QColor(0x99, 0x99, 0x99));
        empty->setObjectName(QStringLiteral("noPhrases"));
        empty->setAlignment(Qt::AlignCenter);
        m_phraseColumn->addStretch(1);
        m_phraseColumn->addWidget(empty);
        // Stretches of 1 above and 2 below leave the label with a third of the free height over
        // it.
        m_phraseColumn->addStretch(2);
        return;
    }
    for (int i = 0; i < count; ++i) {
        QWidget *card = buildPhraseCard(i);
        m_phraseColumn->addWidget(card);
        m_phraseCards << card;
    }
    m_phraseColumn->addStretch(1);
}

// Makes a card from the current selection and playing state. The controller and the index are not
// checked here: the callers come this far only with a phrase count above zero, which needs a live
// controller.
QWidget *AccumulationTabPage::buildPhraseCard(int index)
{
    SwBookReadOtherDetail *other = m_controller->mutableReadOtherDetail();
    const std::optional<qint64> bookId = std::optional<qint64>(m_controller->bookId());
    auto *voice = new PhraseVoiceWidget(index == m_playingPhrase, m_animation);
    // The card gets the address of the list's element, so its collect mark is written into the
    // article's extras. The last callback then rebuilds just this card to show the new mark.
    return new PhraseCard(&(*other->phraseList)[std::size_t(index)], index == m_selectedPhrase,
                          [this, index]() { handlePhraseTap(index); }, voice, bookId, std::nullopt,
                          [this, index]() { replacePhraseCards({index}); });
}

void AccumulationTabPage::replacePhraseCards(QList<int> indexes)
{
    SwBookReadOtherDetail *other = m_controller ? m_controller->mutableReadOtherDetail() : nullptr;
    const int count = other && other->phraseList ? int(other->phraseList->size()) : 0;
    if (count != m_phraseCards.size()) {
        // The article's extras came anew: every card shows another phrase now.
        rebuildPhrases();
        return;
    }
    std::sort(indexes.begin(), indexes.end());
    // A tap on the phrase that is both selected and playing gives the same index three times; its
    // card should be built once.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int index : std::as_const(indexes)) {
        // QList::value gives null for an index out of range, which covers the -1 that stands for
        // "nothing playing".
        QWidget *old = m_phraseCards.value(index);
        if (!old)
            continue;
        QWidget *card = buildPhraseCard(index);
        // replaceWidget returns the layout item of the old card, which now belongs to the caller.
        // Deleting it leaves the old card itself alive.
        delete m_phraseColumn->replaceWidget(old, card);
        m_phraseCards[index] = card;
        // Later: the card may be reporting its own tap.
        old->hide();
        old->deleteLater();
    }
}

void AccumulationTabPage::rebuildSentences()
{
    if (!m_sentenceColumn)
        return;
    clearColumn(m_sentenceColumn, m_sentenceCards);
    SwBookReadOtherDetail *other = m_controller ? m_controller->mutableReadOtherDetail() : nullptr;
    const int count = other && other->sentenceList ? int(other->sentenceList->size()) : 0;
    for (int i = 0; i < count; ++i) {
        QWidget *card = buildSentenceCard(i);
        m_sentenceColumn->addWidget(card);
        m_sentenceCards << card;
    }
    // Takes up the spare height, so that a few cards stay at the top instead of spreading out.
    m_sentenceColumn->addStretch(1);
}

// As with the phrases, the card points into the controller's list and asks for its own replacement
// when its mark changes. It needs a live controller and a valid index, which both callers have
// made sure of.
QWidget *AccumulationTabPage::buildSentenceCard(int index)
{
    SwBookReadOtherDetail *other = m_controller->mutableReadOtherDetail();
    return new SentenceCard(&(*other->sentenceList)[std::size_t(index)], std::optional<qint64>(m_controller->bookId()),
                            std::nullopt, [this, index]() { replaceSentenceCard(index); }, {},
                            QColor(0xF5, 0xF5, 0xF7), false);
}

void AccumulationTabPage::replaceSentenceCard(int index)
{
    SwBookReadOtherDetail *other = m_controller ? m_controller->mutableReadOtherDetail() : nullptr;
    const int count = other && other->sentenceList ? int(other->sentenceList->size()) : 0;
    // A different count means the cards no longer match the list, so all of them are made again.
    // This also covers a controller that has gone, where the count is 0.
    if (count != m_sentenceCards.size()) {
        rebuildSentences();
        return;
    }
    QWidget *old = m_sentenceCards.value(index);
    if (!old)
        return;
    QWidget *card = buildSentenceCard(index);
    delete m_sentenceColumn->replaceWidget(old, card);
    m_sentenceCards[index] = card;
    // Later: the card may be reporting its own collect tap.
    old->hide();
    old->deleteLater();
}

} // namespace article
