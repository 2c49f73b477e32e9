#pragma once

// What the bookshelf's paged tabs (recently read, collected) share: a list in a pull-to-refresh
// scroll area that loads 16 at a time for the logged-in learner, only while its tab is in view,
// reloads when the learner or a book's collect state changes, and drops answers that a reset or
// a newer refresh has overtaken.

#include "core/async/Future.h"
#include "core/base/FailureLook.h"

#include <QWidget>

#include <cstddef>
#include <optional>

class QScrollArea;

namespace core {
class RefreshController;
class SmartRefreshWidget;
} // namespace core

namespace bookshelf {

class BookshelfPagedTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 16;

    // The owner's new inputs: whether this tab is now the page in view.
    void setActive(bool isActive);

    int bookType() const { return m_bookType; }
    bool isActive() const { return m_isActive; }
    int pageNo() const { return _pageNo; }
    bool hasMore() const { return _hasMore; }
    bool isLoading() const { return _isLoading; }
    bool pendingRefresh() const { return _pendingRefresh; }
    core::RefreshController *refreshController() const { return _refreshController; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refreshWidget; }

protected:
    BookshelfPagedTab(int bookType, bool isActive, QWidget *parent);
    // Called at the end of the subclass's constructor: shows the first state and loads.
    void start();

    virtual void refreshList() = 0;
    virtual void loadMoreList() = 0;
    virtual void clearItems() = 0;
    virtual void buildStateWrapper() = 0;

    static bool loggedIn();
    // A refresh from page 1 may start: returns its generation, the list already cleared.
    std::optional<quint64> beginRefresh();
    // A further page may be asked for: returns the generation it belongs to.
    std::optional<quint64> beginLoadMore();
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // Page 1 arrived with `serverRows` rows (before any filter).
    void refreshArrived(std::size_t serverRows);
    // A further page arrived; an empty one means there is no more.
    void moreArrived(std::size_t serverRows);
    // The request of `generation` failed; the list keeps what it has. A first page that
    // failed leaves the list empty: the tab then shows the failure, never its empty text.
    void requestFailed(quint64 generation, const core::Failure &failure);
    // The block of a first page that failed (what failed, and a retry that pulls the list
    // again unless trying again cannot help); nullptr when the first page did not fail.
    QWidget *firstPageFailureBlock();

    // The list is being laid out for the window as it is now (called as a list is built).
    void noteLaidOut();
    // The list shown was laid out for the window's shape and scale as they are now. A turned
    // window lays the list out again from the rows held, once the list has its new width.
    bool laidOutForNow() const;
    bool laidOutLandscape() const { return m_laidOutFor.landscape; }
    // Whether the list shown is laid out for the width it had then (columns measured from it):
    // a window resized within its layout lays that list out again too.
    virtual bool laysOutByWidth() const { return false; }

    void showEvent(QShowEvent *event) override;

    QScrollArea *m_scroll = nullptr;

private:
    static constexpr int kSwitchPollMs = 50;
    void scheduleRelayout();
    void relayoutIfStale();
    struct LaidOutFor {
        bool landscape = false;
        double scale = 0;
        int width = 0;
        bool operator==(const LaidOutFor &) const = default;
    };
    LaidOutFor layoutNow() const;

    void tryLoadInitialData(bool forceRefresh = false);
    void scheduleRefresh();
    void resetListState();
    void setNoMore();

    int m_bookType;
    bool m_isActive;
    core::RefreshController *_refreshController = nullptr;
    core::SmartRefreshWidget *m_refreshWidget = nullptr;
    int _pageNo = 1;
    bool _isLoading = false;
    bool _hasMore = true;
    bool _hasLoadedOnce = false;
    bool _pendingRefresh = false;
    std::optional<core::FailureLook> m_firstPageFailure;
    // Bumped by every reset and refresh: an answer started under an older value is dropped
    // without touching the list or the loading state.
    quint64 m_generation = 0;
    LaidOutFor m_laidOutFor;
    bool m_relayoutPending = false;
    bool m_relayoutOnShow = false;
};

} // namespace bookshelf
