/*
 * Shows what the learner has collected as four pages side by side, phrases, sentences, articles
 * and books, under a row of source pills. A tapped pill goes through _onCollectTypeChanged to
 * showPage, which moves the pager; a finished swipe comes back through _onCollectPageChanged,
 * which moves the pill. showPage makes a page on its first visit, keeps it afterwards, and leaves
 * only the shown one active. The article and book pages are paged tabs: their answers are filtered
 * into one list of books, and buildStateWrapper turns that list into rows, adding to those already
 * built where it can.
 */
#include "page/bookshelf/UserCollectBookPage.h"

#include "common/controller/UserInfoController.h"
#include "common/repository/api/BookshelfApi.h"
#include "core/base/RefreshController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "page/bookshelf/BookshelfSourceTabBar.h"
#include "page/bookshelf/collect/CollectTabViews.h"
#include "common/controller/BookController.h"
#include "widget/SeeThroughScroll.h"
#include "widget/AssetPainter.h"
#include "widget/BackControls.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"
#include "widget/book_info_list_widget/BookInfoListWidget.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/dialog/PlatformDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace bookshelf {

using core::SizeExtension;

namespace {

int px(double v) { return qRound(v); }

using Phase = core::RefreshController::Phase;

} // namespace

// ---- collected articles and books ----

UserCollectTabPage::UserCollectTabPage(int bookType, bool isActive, QWidget *parent)
    : BookshelfPagedTab(bookType, isActive, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->setObjectName(QStringLiteral("collect_list_%1").arg(bookType));
    m_scroll->viewport()->setAutoFillBackground(false);
    // Builds and may load at once through this class's overrides, so it comes after the scroll
    // area is set up.
    start();
}

void UserCollectTabPage::appendRows(const std::vector<net::book_shelf::BookShelf> &answer)
{
    // The list can grow by less than the answer holds: of 16 rows with 3 of another type, 13 are
    // added, while refreshArrived is still told 16 and leaves the list open for more.
    for (const auto &book : answer)
        if (book.bookType == bookType())
            _books.push_back(book);
}

void UserCollectTabPage::_refreshCollectBookList()
{
    // On success the books are already cleared and the loading state is shown, so the answer only
    // has to append.
    const auto generation = beginRefresh();
    if (!generation)
        return;
    net::BookshelfApi::instance()
        .getCollectBookList(bookType(), 1)
        .then(this,
              [this, generation](const std::vector<net::book_shelf::BookShelf> &answer) {
                  // Returns without touching the loading flag, which may by now belong to a newer
                  // request.
                  if (!isCurrent(*generation))
                      return;
                  appendRows(answer);
                  // The page size counts the server's rows before the type filter.
                  refreshArrived(answer.size());
              })
        .onFailed(this, [this, generation](const core::Failure &failure) { requestFailed(*generation, failure); });
}

void UserCollectTabPage::_loadMoreCollectBookList()
{
    const auto generation = beginLoadMore();
    if (!generation)
        return;
    // pageNo() still names the last page that arrived: with page 1 held this asks for page 2, and
    // moreArrived moves the number once rows have come. A failed request is therefore asked for
    // again under the same number.
    net::BookshelfApi::instance()
        .getCollectBookList(bookType(), pageNo() + 1)
        .then(this,
              [this, generation](const std::vector<net::book_shelf::BookShelf> &answer) {
                  if (!isCurrent(*generation))
                      return;
                  appendRows(answer);
                  moreArrived(answer.size());
              })
        .onFailed(this, [this, generation](const core::Failure &failure) { requestFailed(*generation, failure); });
}

void UserCollectTabPage::_removeCollectedItem(qint64 bookId)
{
    // Only the first match goes, and a book without an id counts as 0.
    auto it = std::find_if(_books.begin(), _books.end(),
                           [bookId](const auto &book) { return book.bookId.value_or(0) == bookId; });
    if (it == _books.end())
        return;
    _books.erase(it);
    // With one book fewer than rows built, appendToList refuses, so this is a full rebuild.
    buildStateWrapper();
}

// Succeeds when the rows on screen are still the beginning of the book list, and then builds only
// the rest. With 5 and 8 built and 5, 8, 9 held, it adds 9; with 5, 9, 8 held it returns false and
// the caller rebuilds. Ids alone are compared, so a change in a book's other fields does not
// redraw its row.
bool UserCollectTabPage::appendToList()
{
    if (!m_listContent || m_scroll->widget() != m_listContent || !loggedIn() || _books.empty() ||
        _books.size() < m_builtIds.size())
        return false;
    if (bookType() == 2 ? !m_articleColumn : !m_bookGrid)
        return false;
    if (!laidOutForNow())
        return false;
    for (std::size_t i = 0; i < m_builtIds.size(); ++i)
        if (_books[i].bookId.value_or(0) != m_builtIds[i])
            return false;
    // The start index is read once, before addRow begins to lengthen m_builtIds.
    for (int index = int(m_builtIds.size()); index < int(_books.size()); ++index)
        addRow(index);
    return true;
}

void UserCollectTabPage::addRow(int index)
{
    const auto &book = _books[std::size_t(index)];
    QWidget *row;
    if (m_articleColumn) {
        row = _buildArticleCollectItem(book);
        // Before the stretch that closes the column.
        m_articleColumn->insertWidget(m_articleColumn->count() - 1, row);
    } else {
        row = _buildListItem(book);
        // Filled row by row: with two columns, index 5 lands in row 2, column 1.
        m_bookGrid->addWidget(row, index / m_builtColumns, index % m_builtColumns);
    }
    m_rows << row;
    // Grows together with the rows, so entry i is the id of row i; appendToList relies on that.
    m_builtIds.push_back(book.bookId.value_or(0));
}

void UserCollectTabPage::buildStateWrapper()
{
    // A page that arrived only adds its rows: a long list costs a page's rows per load, not
    // the whole list again.
    if (appendToList())
        return;
    // Read before the old content is taken out, as the bar loses its place with it.
    const int position = m_scroll->verticalScrollBar()->value();
    // Must come after appendToList, which compares the window with the layout noted for the rows
    // on screen.
    noteLaidOut();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rows.clear();
    m_builtIds.clear();
    // These point into the content about to be replaced. Left null by the message branch, they
    // make appendToList refuse until a list has been built again.
    m_listContent = nullptr;
    m_articleColumn = nullptr;
    m_bookGrid = nullptr;
    // An empty list that is still loading falls through to the list branches, so the text for no
    // collections appears only once a load has ended.
    if (!loggedIn() || (_books.empty() && !isLoading())) {
        QWidget *block = nullptr;
        if (!loggedIn()) {
            block = new core::EmptyPage(QString(), true);
        } else if (QWidget *failure = firstPageFailureBlock()) {
            block = failure;
        } else {
            auto *label = new QLabel(kNoCollectText);
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(
                QStringLiteral("color: #777777; font-size: %1px;").arg(px(SizeExtension::fs(14))));
            block = label;
        }
        block->setFixedHeight(px(SizeExtension::r(240)));
        layout->addWidget(block);
        layout->addStretch(1);
    } else if (bookType() == 2) {
        layout->setSpacing(0);
        // The stretch goes in before any row because addRow inserts at count() - 1: with three
        // rows the count is four, and the next row goes in at 3, above the stretch.
        layout->addStretch(1);
        m_articleColumn = layout;
        m_listContent = content;
        for (int index = 0; index < int(_books.size()); ++index)
            addRow(index);
    } else {
        auto *grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(px(SizeExtension::r(10)));
        grid->setVerticalSpacing(0);
        // Kept for the pages that arrive later, so that their rows continue the same grid.
        m_builtColumns = SizeExtension::isLandscapeWindow() ? 2 : 1;
        m_bookGrid = grid;
        m_listContent = content;
        for (int index = 0; index < int(_books.size()); ++index)
            addRow(index);
        layout->addLayout(grid);
        layout->addStretch(1);
    }
    // A row may be reporting its own change while the list is redrawn: the old rows go later.
    if (auto *old = m_scroll->takeWidget())
        old->deleteLater();
    core::setSeeThroughContent(m_scroll, content);
    // The bar clamps the value to its current range, so a shorter list cannot hold a place past
    // its end.
    m_scroll->verticalScrollBar()->setValue(position);
}

QWidget *UserCollectTabPage::_buildListItem(const net::book_shelf::BookShelf &book)
{
    // The row's callback may outlive the tab; the guarded pointer is then null and the report is
    // ignored.
    QPointer<UserCollectTabPage> self(this);
    return new browse::BookInfoListWidget(book, [self](qint64 bookId, bool collected) {
        // The removal rebuilds the list, including the row that is making this call, which is why
        // buildStateWrapper defers deleting the old rows.
        if (self && !collected)
            self->_removeCollectedItem(bookId);
    });
}

// Copies the collected book into the model that the daily update row takes, with bookUrl going in
// as its image, and gives the row a tap action that opens the article.
QWidget *UserCollectTabPage::_buildArticleCollectItem(const net::book_shelf::BookShelf &book)
{
    model::sw_book_list_by_time::BookInfoList info;
    info.bookCnName = book.bookName;
    info.bookEnName = book.bookEnName;
    info.bookId = book.bookId;
    info.bookImg = book.bookUrl;
    info.clickNum = book.clickNum;
    info.collectStatus = book.collectStatus;
    info.createTime = book.createTime;
    info.kindName = book.kindName;
    info.kindParentName = book.kindParentName;
    info.wordNum = book.wordNum;
    info.studyStatus = book.studyStatus;
    const qint64 bookId = book.bookId.value_or(1);
    auto *row = new browse::DailyUpdateItem(info, {});
    QPointer<QWidget> context(row);
    row->setTapAction([context, bookId] {
        // The row serves as the context of the login check; without a row or a login, nothing
        // opens.
        if (!context || !core::PlatformDialog::checkLogin(context))
            return;
        article::ArticleReadTabRoute::toPage(bookId);
    });
    return row;
}

// ---- the collections page ----

UserCollectBookPage::UserCollectBookPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(kUserCollectBookPageName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *titleBar = new core::TopBackBarView(kMyCollectTitle, QColor(0x19, 0x1D, 0x31));
    column->addWidget(titleBar);

    auto *body = new QWidget;
    body->setAttribute(Qt::WA_TranslucentBackground);
    auto *bodyLayout = new QVBoxLayout(body);
    // A turned window lays the page out anew in place, on the list the learner is at.
    core::followScreen(this, [titleBar, bodyLayout]() {
        titleBar->setFixedHeight(px(SizeExtension::r(46)));
        const int side = px(SizeExtension::r(12));
        bodyLayout->setContentsMargins(side, 0, side, 0);
        bodyLayout->setSpacing(px(SizeExtension::r(16)));
    });
    m_tabBar = new BookshelfSourceTabBar(kMyCollectKey, _collectType, [this](int type) { _onCollectTypeChanged(type); });
    bodyLayout->addWidget(m_tabBar);
    m_pages = new core::HorizontalPager;
    m_pages->setAttribute(Qt::WA_TranslucentBackground);
    // The holders are added up front so that a pager index always means the same slot, in whatever
    // order the pages are visited.
    for (int i = 0; i < 4; ++i) {
        // Each page is made when it first comes into view; until then an empty holder stands.
        auto *holder = new QWidget;
        holder->setAttribute(Qt::WA_TranslucentBackground);
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        m_slots[std::size_t(i)] = holder;
        m_pages->addPage(holder);
    }
    connect(m_pages, &core::HorizontalPager::settled, this, [this](int index) { _onCollectPageChanged(index); });
    bodyLayout->addWidget(m_pages, 1);
    column->addWidget(body, 1);
    // Needs the holders and the pager, so it closes the set-up.
    showPage(0);
}

int UserCollectBookPage::currentPage() const { return m_current; }

QWidget *UserCollectBookPage::page(int index) const
{
    // Null also for a valid index whose page has not been visited yet.
    return index >= 0 && index < 4 ? m_made[std::size_t(index)] : nullptr;
}

int UserCollectBookPage::pageOfType(int type)
{
    switch (type) {
    case kSourcePhrases:
        return 0;
    case kSourceSentences:
        return 1;
    case kSourceArticles:
        return 2;
    case kSourceBooks:
        return 3;
    // A type without a page leads to the phrases.
    default:
        return 0;
    }
}

// The inverse of pageOfType for 0 to 3. Another index gives 0, which is none of the source types.
int UserCollectBookPage::typeOfPage(int index)
{
    switch (index) {
    case 0:
        return kSourcePhrases;
    case 1:
        return kSourceSentences;
    case 2:
        return kSourceArticles;
    case 3:
        return kSourceBooks;
    default:
        return 0;
    }
}

void UserCollectBookPage::_onCollectTypeChanged(int type)
{
    if (type == _collectType)
        return;
    // Set before the pager moves, so that its settled signal finds nothing left to do. Tapping
    // books on the phrase page stores type 1 and shows page 3; when the pager settles at 3, both
    // the type and m_current already agree.
    _collectType = type;
    m_tabBar->setSelectedType(type);
    showPage(pageOfType(type));
}

void UserCollectBookPage::_onCollectPageChanged(int index)
{
    const int type = typeOfPage(index);
    // After a swipe from page 0 to page 2 this makes or activates page 2; the check below then
    // moves the pill to the articles. A move begun by a pill has already set m_current and skips
    // this.
    if (index >= 0 && index < 4 && index != m_current)
        showPage(index);
    if (type != _collectType) {
        _collectType = type;
        m_tabBar->setSelectedType(type);
    }
}

void UserCollectBookPage::setPageActive(int index, bool active)
{
    QWidget *made = m_made[std::size_t(index)];
    // Nothing to switch yet: a page is made active when it is first shown.
    if (!made)
        return;
    if (auto *list = qobject_cast<CollectListView *>(made))
        list->setActive(active);
    else if (auto *tab = qobject_cast<UserCollectTabPage *>(made))
        tab->setActive(active);
}

void UserCollectBookPage::showPage(int index)
{
    // The others are switched off first, so a paged tab out of view puts off its refreshes until
    // it is shown again.
    for (int i = 0; i < 4; ++i)
        if (i != index)
            setPageActive(i, false);
    if (!m_made[std::size_t(index)]) {
        QWidget *made = nullptr;
        switch (index) {
        case 0:
            made = new PhraseTabView(true);
            break;
        case 1:
            made = new SentenceTabView(true);
            break;
        case 2:
            // Created as active, so its constructor starts the first load itself and no setActive
            // call is needed.
            made = new UserCollectTabPage(kSourceArticles, true);
            break;
        default:
            made = new UserCollectTabPage(kSourceBooks, true);
            break;
        }
        m_made[std::size_t(index)] = made;
        // The layout makes the holder the page's parent, which then owns it; m_made only points to
        // it.
        m_slots[std::size_t(index)]->layout()->addWidget(made);
    } else {
        // For a paged tab this reloads only if a refresh was missed or nothing was loaded yet;
        // otherwise the rows it holds stay.
        setPageActive(index, true);
    }
    // Stored before the animation, because _onCollectPageChanged compares against it when the
    // pager settles.
    m_current = index;
    // After a swipe the pager may already be heading for this page, and is then not sent there
    // again.
    if (index != m_pages->targetIndex())
        m_pages->animateTo(index);
}

void UserCollectBookPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::paintAsset(painter, QStringLiteral("assets/images/shelfBg.png"), rect(), core::BoxFit::fill);
}

} // namespace bookshelf
