/*
 * Shows the learner's saved words grouped by day in a paged list, where a word can be tapped to
 * hear it, swiped to delete it or taken as the start of a study session. Loads go through
 * loadUserWordList: page 1 replaces the groups, later pages are merged into them, and redraw then
 * flattens the groups into rows that are built on demand. A reload raises m_generation, so answers
 * to earlier requests are dropped. The header and the list share m_state, which carries the count,
 * the loading flag, the cover mode, the selected word and the refresh phase.
 */
#include "page/bookshelf/BookShelfWordWidget.h"

#include "common/audio/TxVoiceUtils.h"
#include "common/repository/api/ReadApi.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/word/note_common/WordListParts.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/bean/WordDetailParam.h"
#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookView.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/BackControls.h"
#include "widget/dialog/PlatformDialog.h"

#include <QFrame>
#include <QHash>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace bookshelf {

using core::SizeExtension;
using Phase = core::RefreshController::Phase;

namespace {

// Layouts take whole pixels while scaled sizes may be fractions. Rounding turns 34.5 into 35,
// where a plain cast would give 34.
int px(double v) { return qRound(v); }

const QString kDeleteIcon = QStringLiteral("assets/svg/book/delete.svg");

// One opener is shared by all instances. It is handed out by reference so that setWordStudyOpener
// can replace it, and while it is empty startStudy pushes the word detail page itself.
BookShelfWordWidget::WordStudyOpener &studyOpener()
{
    static BookShelfWordWidget::WordStudyOpener opener;
    return opener;
}

// A plain tap target (the swipe action and the title bar's text button).
class TapTarget : public QWidget {
public:
    explicit TapTarget(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts only when the button is released inside the widget, so sliding off before
        // letting go cancels it.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Measuring and building a row both go through here, so the two work from the same texts. Missing
// texts become empty strings, but the id stays optional, which lets a row without an id be kept
// from looking selected.
notebook::WordRowData rowData(const NewWord &word)
{
    notebook::WordRowData data;
    data.wordsBasicId = word.wordsBasicId;
    data.wordName = word.wordName.value_or(QString());
    data.wordSymbolEn = word.wordSymbolEn.value_or(QString());
    data.wordVoiceEn = word.wordVoiceEn.value_or(QString());
    data.wordTranslateList = QStringList{word.wordTranslate.value_or(QString())};
    data.hasTranslations = true;
    return data;
}

// The white panel under the list: top corners rounded, bottom corners square.
class Panel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SizeExtension::r(10);
        // A faint warm shadow drawn by hand: a drop-shadow effect would render the whole list
        // again on every scrolled frame.
        painter.setClipRect(rect());
        // Three very faint layers (alpha 4 of 255) lie on top of each other. The white shape drawn
        // afterwards is inset by 1 pixel on the left and right, so the shade stays visible there
        // and around the top corners.
        for (int ring = 3; ring >= 1; --ring) {
            QPainterPath shade;
            shade.addRoundedRect(QRectF(rect()).adjusted(-ring + 1, ring, ring - 1, radius + ring), radius, radius);
            painter.fillPath(shade, QColor(0x67, 0x0B, 0x03, 4));
        }
        QPainterPath path;
        // The shape reaches one radius below the widget and is clipped there. With a radius of 10
        // its lower curves begin exactly at the widget's bottom edge, which leaves the bottom
        // corners square.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 0, -1, radius), radius, radius);
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

void BookShelfWordWidget::setWordStudyOpener(WordStudyOpener opener) { studyOpener() = std::move(opener); }

BookShelfWordWidget::BookShelfWordWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BookShelfWordWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *titleBar = new core::TopBackBarView(kNewWordBookTitle, QColor(0x19, 0x1D, 0x31), buildRightWidget());
    titleBar->setFixedHeight(px(SizeExtension::r(46)));
    column->addWidget(titleBar);

    auto *panelHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(panelHost);
    const int side = px(SizeExtension::r(12));
    hostLayout->setContentsMargins(side, 0, side, 0);
    auto *panel = new Panel;
    hostLayout->addWidget(panel);
    column->addWidget(panelHost, 1);

    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, px(SizeExtension::r(12)), 0, 0);
    inner->setSpacing(0);
    // The header and the list below are handed this same m_state, so later changes reach them
    // through it and not through calls on the widgets.
    m_state.countText.set(QStringLiteral("0"));
    m_header = new notebook::WordListHeader(m_state, [this](int mode) { setCoverMode(mode); }, nullptr,
                                            notebook::CoverOptionLook::whitePill);
    m_header->setFixedHeight(px(SizeExtension::dh(43, 32)) + px(SizeExtension::h(20)));
    inner->addWidget(m_header);
    inner->addSpacing(px(SizeExtension::dh(15, 8)));
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    inner->addWidget(divider);
    m_list = new notebook::WordListArea(
        m_state, [this] { (void)reloadFromFirstPage(); }, [this] { (void)loadMore(); });
    inner->addWidget(m_list, 1);
    // Scrolling the list closes an open row.
    QPointer<notebook::WordListArea> list = m_list;
    QObject::connect(m_list->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, m_list, [list]() {
        if (list)
            notebook::closeSwipeRows(list);
    });
    m_start = notebook::buildStartStudyButton(QStringLiteral("开始学习"), [this] { startStudy(); });
    m_start->setFixedSize(px(SizeExtension::r(150)), px(SizeExtension::r(40)));
    inner->addSpacing(px(SizeExtension::r(8)));
    inner->addWidget(m_start, 0, Qt::AlignHCenter);
    inner->addSpacing(px(SizeExtension::r(30)));

    (void)media::TxVoiceUtils::instance().initVoice();
    // Needs m_list and m_start, so it can run only after both are created. With no words yet it
    // sets up an empty list and hides the start button until the first page arrives.
    redraw();
    m_state.loading.set(true);
    (void)loadUserWordList(1);
}

BookShelfWordWidget::~BookShelfWordWidget()
{
    // Marks the requests still under way as outdated, as a reload does.
    ++m_generation;
    media::TxVoiceUtils::instance().disposeAllSources();
}

// Fetches one page and stores it only if no reload has begun in the meantime. The generation is
// captured at the start and compared in both the success and the failure branch, so an outdated
// answer changes neither the words nor the loading state.
core::Future<void> BookShelfWordWidget::loadUserWordList(int pageNo)
{
    const quint64 generation = m_generation;
    if (pageNo > 1)
        m_loadingMore = true;
    QPointer<BookShelfWordWidget> self(this);
    return net::ReadApi::instance()
        .userNewWordPageList(pageNo, notebook::kWordPageSize)
        .then(this,
              [this, generation, pageNo](const UserNewWord &page) {
                  if (generation != m_generation)
                      return;
                  if (pageNo > 1)
                      m_loadingMore = false;
                  // Only the phase that is actually running is ended. A load started by the
                  // constructor or after a deletion need not come from a pull gesture, and then
                  // neither branch may apply.
                  if (m_state.refresh->phase() == Phase::refreshing)
                      m_state.refresh->refreshCompleted(true);
                  if (m_state.refresh->phase() == Phase::loading)
                      m_state.refresh->loadComplete();
                  const std::size_t received = page.wordList ? page.wordList->size() : 0;
                  // A page that is not full is taken as the last one. If the total is an exact
                  // multiple of the page size, the end shows only when one more pull-up brings an
                  // empty page.
                  if (received < std::size_t(notebook::kWordPageSize))
                      m_state.refresh->setNoMoreData(true);
                  // Moves on only after success. If page 3 fails, this stays at 2 and the next
                  // pull-up asks for page 3 again.
                  m_pageNo = pageNo;
                  m_lastPage = page;
                  // Page 1 starts the list afresh: the words shown until now give way only
                  // to an answer, so a reload that fails keeps them under its failure mark.
                  if (pageNo == 1) {
                      m_dateKeys.clear();
                      m_groups.clear();
                  }
                  merge(page);
                  m_state.loading.set(false);
                  redraw();
              })
        .onFailed(this, [this, generation, pageNo](const core::Failure &) {
            if (generation != m_generation)
                return;
            if (pageNo > 1)
                m_loadingMore = false;
            // The groups, the page number and the last page are left as they were, so the words
            // already loaded stay usable.
            m_state.refresh->failed();
            m_state.loading.set(false);
            redraw();
        });
}

// Starts over at page 1 and makes all earlier requests outdated. The words on screen stay until
// the new answer arrives.
core::Future<void> BookShelfWordWidget::reloadFromFirstPage()
{
    ++m_generation;
    // The outdated answer returns before it would clear this flag, so it has to be cleared here.
    // Otherwise loadMore would refuse every later pull-up.
    m_loadingMore = false;
    // For the same reason a pull-up still running has to be ended here, since its own answer will
    // no longer do it.
    if (m_state.refresh->phase() == Phase::loading)
        m_state.refresh->loadComplete();
    // Lifts the end mark left by an earlier short page, so that pages after the first can be asked
    // for again.
    m_state.refresh->resetNoData();
    m_state.loading.set(true);
    redraw();
    return loadUserWordList(1);
}

core::Future<void> BookShelfWordWidget::loadMore()
{
    // One page at a time: a pull-up while one runs asks for nothing more.
    if (m_loadingMore)
        return core::Future<void>::resolved();
    return loadUserWordList(m_pageNo + 1);
}

// Adds the words to the groups of their days and keeps the order in which days and words arrive.
// m_dateKeys and m_groups run in parallel: the day at index i owns the group at index i, so both
// must grow and be cleared together. Words without a day share the group with the empty key.
void BookShelfWordWidget::merge(const UserNewWord &page)
{
    if (!page.wordList)
        return;
    // A page of thousands of words in a hundred days: the day of each word is looked up, not
    // searched for.
    QHash<QString, int> indexOf;
    indexOf.reserve(m_dateKeys.size());
    for (int i = 0; i < m_dateKeys.size(); ++i)
        indexOf.insert(m_dateKeys[i], i);
    for (const auto &word : *page.wordList) {
        const QString date = word.showDateStr.value_or(QString());
        auto found = indexOf.constFind(date);
        // With days A and B known, a word of B from a later page joins group 1, while the first
        // word of a new day C opens group 2. A day split across two pages therefore stays one
        // group.
        if (found == indexOf.constEnd()) {
            m_dateKeys << date;
            m_groups.emplace_back();
            found = indexOf.insert(date, int(m_dateKeys.size()) - 1);
        }
        m_groups[std::size_t(*found)].push_back(word);
    }
}

// Returns a copy, so changing it does not affect the list. An unknown day gives an empty vector.
std::vector<NewWord> BookShelfWordWidget::group(const QString &date) const
{
    const int index = m_dateKeys.indexOf(date);
    return index < 0 ? std::vector<NewWord>{} : m_groups[std::size_t(index)];
}

// Counts the words loaded so far. The header shows the total reported by the server instead, which
// can be higher while pages remain.
int BookShelfWordWidget::wordCount() const
{
    int count = 0;
    for (const auto &words : m_groups)
        count += int(words.size());
    return count;
}

// Rows already built are adjusted in place; rows built later read the new mode from m_state.
void BookShelfWordWidget::setCoverMode(int mode)
{
    m_state.changeCoverIndex(mode);
    updateRowLooks();
}

// Marks the word as selected, which also makes it the starting point of startStudy, and plays its
// voice. The address is looked up in the loaded groups and stays empty if the word has none.
void BookShelfWordWidget::tapWord(qint64 wordsBasicId)
{
    m_state.selectedWordId.set(wordsBasicId);
    QString url;
    for (const auto &words : m_groups)
        for (const auto &word : words)
            if (word.wordsBasicId.value_or(0) == wordsBasicId)
                url = word.wordVoiceEn.value_or(QString());
    updateRowLooks();
    (void)media::TxVoiceUtils::instance().playNetUrl(url);
}

// The word is not cut out of the groups here. The list is fetched again from page 1, so the days
// and the total come from the server, and further pages must be pulled up again.
core::Future<void> BookShelfWordWidget::removeWord(qint64 wordsBasicId)
{
    QPointer<BookShelfWordWidget> self(this);
    return net::ReadApi::instance().cancelNewWord(wordsBasicId).then(this, [this](bool) {
        (void)reloadFromFirstPage();
        core::showToast(kDeleteDoneText);
    });
}

// Picks the word to study: the selected one first, then the first word with an id on the page
// loaded last. With pages 1 and 2 loaded and nothing tapped, that is a word of page 2, not the top
// of the list.
std::optional<qint64> BookShelfWordWidget::startWordId() const
{
    if (m_state.selectedWordId() != notebook::WordListState::kNoSelection)
        return m_state.selectedWordId();
    if (m_lastPage && m_lastPage->wordList)
        for (const auto &word : *m_lastPage->wordList)
            if (word.wordsBasicId)
                return *word.wordsBasicId;
    // The last page came back empty (a pull-up past the end): the first word shown.
    for (const auto &words : m_groups)
        for (const auto &word : words)
            if (word.wordsBasicId)
                return *word.wordsBasicId;
    return std::nullopt;
}

void BookShelfWordWidget::startStudy()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    const auto wordId = startWordId();
    // Words may be shown although none of them has an id. There is nothing to open in that case
    // either, so it is treated like an empty book.
    if (m_groups.empty() || !wordId) {
        core::showToast(kNewWordBookEmptyText);
        return;
    }
    const auto param = wordstudy::WordDetailParam::oneWord(kNewWordBookTitle, *wordId);
    auto opened = studyOpener() ? studyOpener()(this, param) : wordstudy::WordDetailPage::push(this, param);
    QPointer<BookShelfWordWidget> self(this);
    // Once the study page gives its result, the list is loaded afresh, but only if this widget
    // still exists and is visible.
    opened.then(this, [self](const QVariant &) {
        if (self && self->isVisible())
            (void)self->reloadFromFirstPage();
    });
}

core::Future<void> BookShelfWordWidget::openBatchRemove()
{
    const QVariantMap arguments{{QStringLiteral("notebookId"), 0},
                                {QStringLiteral("type"), 2},
                                {QStringLiteral("title"), QStringLiteral("默认生词本")}};
    // The result is not examined: the list is reloaded whenever the removal page answers.
    return notebook::WordsBatchRemoveRoute::toPage(this, arguments).then(this, [this]() {
        (void)reloadFromFirstPage();
    });
}

void BookShelfWordWidget::redraw()
{
    // The total comes from the page received last and is 0 before the first answer or when the
    // page carries no total.
    m_state.countText.set(QString::number(m_lastPage ? m_lastPage->allWordNum.value_or(0) : 0));
    buildWordDateList();
    m_start->setVisible(!m_groups.empty());
}

// Entries hold positions in m_groups, not the words themselves. Whenever the groups change, this
// has to run again, or the row callbacks would look up positions that no longer fit.
void BookShelfWordWidget::buildWordDateList()
{
    // One list row per word, in group order; the words of a group are parted by a thin line
    // (none after a group's last word). Each row is measured from its word and built only
    // while near the viewport.
    m_entries.clear();
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (std::size_t i = 0; i < m_groups[g].size(); ++i)
            m_entries.push_back({g, i});
    m_list->setRows(
        int(m_entries.size()),
        [this](int position) {
            const Entry entry = m_entries[std::size_t(position)];
            // In a group of three words, rows 0 and 1 get one extra pixel for the line and row 2
            // gets none. buildWordRow must draw the line under the same condition, or the measured
            // height would not match the row.
            const bool divided = entry.index + 1 < m_groups[entry.group].size();
            return notebook::WordRowView::sizingFor(rowData(m_groups[entry.group][entry.index]), false, divided ? 1 : 0);
        },
        [this](int position) { return buildWordRow(position); });
}

// Builds the row for one position, either as a bare swipe row or, when a line follows, as a holder
// with the swipe row and the line. updateRowLooks has to cope with both shapes.
QWidget *BookShelfWordWidget::buildWordRow(int position)
{
    const Entry entry = m_entries[std::size_t(position)];
    const auto &words = m_groups[entry.group];
    const NewWord &word = words[entry.index];
    const qint64 id = word.wordsBasicId.value_or(0);
    const qint64 marked = m_state.selectedWordId();
    // Rows are created while scrolling, often after a tap or a change of cover mode, so they take
    // both from m_state at this moment. A word without an id passes 0 to its callbacks but is
    // never shown as selected.
    auto *row = new notebook::WordRowView(rowData(word), true, m_state.coverIndex(), word.wordsBasicId && id == marked);
    QPointer<notebook::WordListArea> list = m_list;
    row->onTap = [this, id, list]() {
        if (list)
            notebook::closeSwipeRows(list);
        tapWord(id);
    };
    auto *swipe = new notebook::SwipeRow(row, buildEndActionPane(id));
    QObject::connect(swipe, &notebook::SwipeRow::opened, swipe, [swipe, list]() {
        if (list)
            notebook::closeSwipeRows(list, swipe);
    });
    if (entry.index + 1 >= words.size())
        return swipe;
    auto *holder = new QWidget;
    auto *rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(swipe, 1);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    auto *inset = new QHBoxLayout;
    const int margin = px(SizeExtension::r(10));
    inset->setContentsMargins(margin, 0, margin, 0);
    inset->addWidget(line);
    rows->addLayout(inset);
    return holder;
}

// Applies the cover mode and the selection to the rows that exist now, without building them anew.
// The word view usually sits inside a swipe row or a holder, so it is searched for among the
// children when the widget itself is not one.
void BookShelfWordWidget::updateRowLooks()
{
    const int coverMode = m_state.coverIndex();
    const qint64 marked = m_state.selectedWordId();
    m_list->forEachBuiltRow([coverMode, marked](int, QWidget *widget) {
        auto *row = qobject_cast<notebook::WordRowView *>(widget);
        if (!row)
            row = widget->findChild<notebook::WordRowView *>();
        if (!row)
            return;
        const auto &id = row->data().wordsBasicId;
        row->setCovered(true, coverMode);
        row->setSelected(id && *id == marked);
    });
}

QWidget *BookShelfWordWidget::buildEndActionPane(qint64 wordsBasicId)
{
    auto *action = new TapTarget([this, wordsBasicId]() { (void)removeWord(wordsBasicId); });
    action->setObjectName(QStringLiteral("deleteAction"));
    // Qt fills the background from the palette's Window colour only when this is set; together
    // with the white below it gives the pane an opaque ground.
    action->setAutoFillBackground(true);
    QPalette ground = action->palette();
    ground.setColor(QPalette::Window, Qt::white);
    action->setPalette(ground);
    auto *box = new QVBoxLayout(action);
    auto *icon = new core::AssetIconView(kDeleteIcon, QSizeF(SizeExtension::r(24), SizeExtension::r(24)));
    // Lets mouse events pass through to the pane, so a press on the icon counts as a tap on the
    // whole target. The label in buildRightWidget is set up the same way.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(icon, 0, Qt::AlignCenter);
    return action;
}

// Called at the start of the constructor, before the list and the start button exist, so it may
// capture this but must not use those members yet.
QWidget *BookShelfWordWidget::buildRightWidget()
{
    auto *button = new TapTarget([this]() { (void)openBatchRemove(); });
    button->setObjectName(QStringLiteral("batchDelete"));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, px(SizeExtension::dw(16, 12)), 0);
    auto *label = new QLabel(kBatchDeleteText);
    label->setFont(core::widgetFont(SizeExtension::fs(15)));
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label);
    return button;
}

void BookShelfWordWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Decoded and scaled once per size, not on every frame.
    const qreal ratio = devicePixelRatioF();
    // The picture is rendered again when the widget is resized or moves to a screen with another
    // pixel ratio. The null check covers the first paint.
    if (m_background.isNull() || m_backgroundSize != size() || m_background.devicePixelRatio() != ratio) {
        m_background = core::renderAsset(QStringLiteral("assets/images/shelfBg.png"), QSizeF(size()), ratio);
        m_backgroundSize = size();
    }
    core::paintImage(painter, m_background, QRectF(rect()), core::BoxFit::fill);
}

} // namespace bookshelf
