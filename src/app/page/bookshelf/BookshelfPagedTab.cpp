/*
 * Runs the load cycle and the re-layout of a paged list on behalf of its subclasses. A subclass's
 * refreshList or loadMoreList asks beginRefresh or beginLoadMore for a generation, sends its
 * request only if it gets one, and passes the outcome to refreshArrived, moreArrived or
 * requestFailed, which end the load and rebuild the view. The loading flag keeps two loads from
 * overlapping, and the generation tells an answer for the present list from an overtaken one.
 * Window changes take their own path, through scheduleRelayout and relayoutIfStale to
 * buildStateWrapper.
 */
#include "page/bookshelf/BookshelfPagedTab.h"

#include "common/controller/UserInfoController.h"
#include "common/service/DesktopWindowService.h"
#include "core/base/RefreshController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "common/controller/BookController.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/PageStateViews.h"
#include "widget/SmartRefreshWidget.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace bookshelf {

using Phase = core::RefreshController::Phase;

// Calls none of the pure virtuals itself, as the subclass does not exist yet; the callbacks set
// here reach them later, and start() does the first build.
BookshelfPagedTab::BookshelfPagedTab(int bookType, bool isActive, QWidget *parent)
    : QWidget(parent), m_bookType(bookType), m_isActive(isActive)
{
    _refreshController = new core::RefreshController(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(m_scroll);
    core::SmartRefreshOptions options;
    options.onRefresh = [this] { refreshList(); };
    options.onLoadMore = [this] { loadMoreList(); };
    options.clampingPhysics = true;
    m_refreshWidget = new core::SmartRefreshWidget(_refreshController, m_scroll, options, this);
    layout->addWidget(m_refreshWidget);
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this,
            &BookshelfPagedTab::scheduleRelayout);
}

void BookshelfPagedTab::scheduleRelayout()
{
    // The list's width is known once the turned window has laid its pages out, so the check
    // waits for that; the rows held are laid out again, the scroll place kept.
    if (m_relayoutPending)
        return;
    // Several change signals before the timer fires share one check.
    m_relayoutPending = true;
    QTimer::singleShot(0, this, &BookshelfPagedTab::relayoutIfStale);
}

void BookshelfPagedTab::relayoutIfStale()
{
    // Cleared before the rebuild, so a change signalled from here on queues a new check.
    m_relayoutPending = false;
    // A long list is laid out once for the turned window, not for each size the window passes
    // through while it turns, nor while the tab is out of sight.
    if (core::DesktopWindowService::instance().isSwitching()) {
        // Set again while polling, so that further change signals do not start a second chain of
        // timers.
        m_relayoutPending = true;
        QTimer::singleShot(kSwitchPollMs, this, &BookshelfPagedTab::relayoutIfStale);
        return;
    }
    if (!isVisible()) {
        m_relayoutOnShow = true;
        return;
    }
    // Width counts only for a tab that measures its columns from it: going from 800 to 900 wide at
    // the same shape and scale rebuilds that tab and leaves the others alone.
    if (!laidOutForNow() || (laysOutByWidth() && layoutNow().width != m_laidOutFor.width))
        buildStateWrapper();
}

void BookshelfPagedTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_relayoutOnShow) {
        m_relayoutOnShow = false;
        scheduleRelayout();
    }
}

void BookshelfPagedTab::noteLaidOut() { m_laidOutFor = layoutNow(); }

bool BookshelfPagedTab::laidOutForNow() const
{
    const LaidOutFor now = layoutNow();
    return now.landscape == m_laidOutFor.landscape && now.scale == m_laidOutFor.scale;
}

BookshelfPagedTab::LaidOutFor BookshelfPagedTab::layoutNow() const
{
    // Before the viewport has a width, the tab's own stands in for it.
    const int width = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : this->width();
    return {core::SizeExtension::isLandscapeWindow(), core::SizeExtension::r(1), width};
}

void BookshelfPagedTab::start()
{
    // The user and the login flag change one after the other; either change is handled, and a
    // refresh started by the first is not repeated while it runs.
    auto onUser = [this] {
        if (!loggedIn()) {
            resetListState();
            buildStateWrapper();
        } else {
            scheduleRefresh();
        }
    };
    if (auto *user = core::UserInfoController::to()) {
        user->user.watch(this, onUser);
        user->isLogin.watch(this, onUser);
    }
    if (auto *books = reader::BookController::to())
        books->collectSignal.watch(this, [this] { scheduleRefresh(); });
    // Built before loading, because tryLoadInitialData returns at once for a logged-out or
    // inactive tab, which would then have no content.
    buildStateWrapper();
    tryLoadInitialData();
}

bool BookshelfPagedTab::loggedIn()
{
    auto *user = core::UserInfoController::to();
    return user && user->isLogin.value() && user->user.value().has_value();
}

void BookshelfPagedTab::setActive(bool isActive)
{
    const bool wasActive = m_isActive;
    // Set before the load below, since tryLoadInitialData and beginRefresh both refuse an inactive
    // tab.
    m_isActive = isActive;
    if (isActive && !wasActive && (_pendingRefresh || !_hasLoadedOnce)) {
        _pendingRefresh = false;
        // A tab that has loaded before comes here for a refresh it missed, so it forces one; a
        // first visit passes false and takes the load-once path.
        tryLoadInitialData(_hasLoadedOnce);
    }
}

void BookshelfPagedTab::tryLoadInitialData(bool forceRefresh)
{
    if (!loggedIn() || !m_isActive)
        return;
    if (!forceRefresh) {
        if (_hasLoadedOnce)
            return;
        _hasLoadedOnce = true;
    }
    refreshList();
}

void BookshelfPagedTab::scheduleRefresh()
{
    if (!loggedIn())
        return;
    if (m_isActive)
        refreshList();
    else
        _pendingRefresh = true;
}

void BookshelfPagedTab::resetListState()
{
    // The answer of a running request is dropped from here on, so nothing else will end that load:
    // the loading flag and the controller's phase have to be put back below, or beginRefresh would
    // keep refusing.
    ++m_generation;
    _pageNo = 1;
    clearItems();
    _hasMore = true;
    _isLoading = false;
    _pendingRefresh = false;
    _hasLoadedOnce = false;
    m_firstPageFailure.reset();
    if (_refreshController->phase() == Phase::refreshing)
        _refreshController->refreshCompleted(true);
    else if (_refreshController->phase() == Phase::loading)
        _refreshController->loadComplete();
    _refreshController->resetNoData();
}

// Refuses while a load-more is running too, not just another refresh. On nullopt nothing has been
// changed and the caller must send no request.
std::optional<quint64> BookshelfPagedTab::beginRefresh()
{
    if (_isLoading || !m_isActive)
        return std::nullopt;
    const quint64 generation = ++m_generation;
    // Set before buildStateWrapper, so the emptied list is drawn as loading and not as having no
    // entries.
    _isLoading = true;
    _pageNo = 1;
    _hasMore = true;
    clearItems();
    _hasLoadedOnce = true;
    m_firstPageFailure.reset();
    _refreshController->resetNoData();
    if (_refreshController->phase() == Phase::idle)
        _refreshController->beginRefresh();
    buildStateWrapper();
    return generation;
}

std::optional<quint64> BookshelfPagedTab::beginLoadMore()
{
    if (_isLoading || !_hasMore || !m_isActive)
        return std::nullopt;
    _isLoading = true;
    if (_refreshController->phase() == Phase::idle)
        _refreshController->beginLoad();
    // The generation is not bumped: the further page belongs to the list already shown, and a
    // reset in the meantime makes it stale.
    return m_generation;
}

void BookshelfPagedTab::setNoMore()
{
    _hasMore = false;
    _refreshController->setNoMoreData(true);
}

void BookshelfPagedTab::refreshArrived(std::size_t serverRows)
{
    if (_refreshController->phase() == Phase::refreshing)
        _refreshController->refreshCompleted(true);
    // 15 rows end the list at once. Exactly 16 leave it open, and the next request may then come
    // back with none.
    if (serverRows < std::size_t(kPageSize))
        setNoMore();
    _isLoading = false;
    buildStateWrapper();
}

void BookshelfPagedTab::moreArrived(std::size_t serverRows)
{
    if (serverRows == 0) {
        if (_refreshController->phase() == Phase::loading)
            _refreshController->loadNoData();
        setNoMore();
    } else {
        // Moves only when rows came: with page 2 held, an empty page 3 leaves it at 2.
        ++_pageNo;
        if (_refreshController->phase() == Phase::loading)
            _refreshController->loadComplete();
        if (serverRows < std::size_t(kPageSize))
            setNoMore();
    }
    _isLoading = false;
    buildStateWrapper();
}

void BookshelfPagedTab::requestFailed(quint64 generation, const core::Failure &failure)
{
    if (!isCurrent(generation))
        return;
    // A refresh empties the list when it begins: failing, it leaves nothing to show.
    if (_refreshController->phase() != Phase::loading)
        m_firstPageFailure = core::failureLook(failure);
    // Reported after the phase was read above, because the phase is what tells a failed load-more
    // from a failed first page.
    _refreshController->failed();
    _isLoading = false;
    buildStateWrapper();
}

QWidget *BookshelfPagedTab::firstPageFailureBlock()
{
    if (!m_firstPageFailure)
        return nullptr;
    // Stays empty when trying again cannot help. The block is returned without a parent, so the
    // caller has to place it.
    std::function<void()> retry;
    if (m_firstPageFailure->retryable)
        // After the click has ended: the pull rebuilds the content that holds the button.
        retry = [widget = m_refreshWidget]() { QTimer::singleShot(0, widget, [widget]() { widget->pullDown(); }); };
    auto *block = new core::ErrorStateView(m_firstPageFailure->message, std::move(retry));
    block->setObjectName(QStringLiteral("firstPageFailure"));
    return block;
}

} // namespace bookshelf
