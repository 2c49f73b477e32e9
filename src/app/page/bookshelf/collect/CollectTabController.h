#pragma once

// The logic of the collected phrases and sentence patterns pages: one paged list of the
// learner's collection entries with the bookshelf's loading rules (requests only while a
// learner is logged in and the page is in view; a login while out of view marks the page; a
// logout empties it), pull-down and pull-up, and the removal of an entry whose collection the
// learner cancelled. The phrase controller also plays a phrase's recording.
//
// Every reset and refresh bumps a generation number; an answer started under an older one is
// dropped without touching the list, the loading flag or the footer, so a logout while a
// request runs never shows the previous learner's entries.

#include "common/audio/DefaultVoiceUtils.h"
#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/repository/api/ArticleStudyApi.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "core/async/Future.h"
#include "core/base/RefreshController.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace bookshelf {

template <typename Entry>
class CollectTabController {
public:
    static constexpr int kPageSize = 16;
    using Fetch = std::function<core::Future<std::vector<Entry>>(const net::Json &body)>;

    CollectTabController(Fetch fetch, bool isActive, std::function<void()> onUpdate)
        : isActive(isActive), onUpdate(std::move(onUpdate)), m_fetch(std::move(fetch))
    {
    }
    virtual ~CollectTabController() { dispose(); }
    CollectTabController(const CollectTabController &) = delete;
    CollectTabController &operator=(const CollectTabController &) = delete;

    virtual void initState()
    {
        refreshController = new core::RefreshController(&m_context);
        _setupListeners();
        _tryLoadInitialData();
    }

    // The view's input changed: `isActive` already holds the new value.
    void onTabActivated(bool wasActive)
    {
        if (isActive && !wasActive && (_pendingRefresh || !_hasLoadedOnce)) {
            _pendingRefresh = false;
            _tryLoadInitialData(_hasLoadedOnce);
        }
    }

    virtual core::Future<void> onRefresh() { return _refreshList(); }

    void onLoading()
    {
        if (_isLoading || !_hasMore) {
            if (refreshController->phase() == core::RefreshController::Phase::loading)
                refreshController->loadNoData();
            refreshController->setNoMoreData(true);
            return;
        }
        const quint64 generation = m_generation;
        _isLoading = true;
        if (refreshController->phase() == core::RefreshController::Phase::idle)
            refreshController->beginLoad();
        const int nextPage = _pageNo + 1;
        m_fetch(net::Json{{"pageNo", nextPage}, {"pageSize", kPageSize}})
            .then(&m_context,
                  [this, generation, nextPage](std::vector<Entry> answer) {
                      if (generation != m_generation)
                          return;
                      markCollected(answer);
                      if (!answer.empty()) {
                          _pageNo = nextPage;
                          _hasMore = answer.size() >= std::size_t(kPageSize);
                          std::move(answer.begin(), answer.end(), std::back_inserter(_items));
                          if (refreshController->phase() == core::RefreshController::Phase::loading)
                              refreshController->loadComplete();
                          if (!_hasMore)
                              refreshController->setNoMoreData(true);
                      } else {
                          _hasMore = false;
                          if (refreshController->phase() == core::RefreshController::Phase::loading)
                              refreshController->loadNoData();
                          refreshController->setNoMoreData(true);
                      }
                      finish();
                  })
            .onFailed(&m_context, [this, generation](const core::Failure &) {
                if (generation != m_generation)
                    return;
                refreshController->failed();
                finish();
            });
    }

    // A card's cancel request succeeded: {"bookId", "orderNum"} of its entry.
    void onCancelCollect(const QVariantMap &item)
    {
        const qint64 bookId = item.value(QStringLiteral("bookId")).toLongLong();
        const qint64 orderNum = item.value(QStringLiteral("orderNum")).toLongLong();
        auto it = std::find_if(_items.begin(), _items.end(), [&](const Entry &entry) {
            return entry.bookId.value_or(0) == bookId && entry.orderNum.value_or(0) == orderNum;
        });
        if (it == _items.end())
            return;
        // The card that reported the cancel still points at its entry until the next redraw;
        // the entry is kept alive until then.
        m_removed.push_back(std::move(*it));
        _items.erase(it);
        QTimer::singleShot(0, &m_context, [this] {
            m_removed.clear();
            if (onUpdate)
                onUpdate();
        });
        if (_items.empty())
            _refreshList();
    }

    void dispose()
    {
        if (m_disposed)
            return;
        m_disposed = true;
        ++m_generation;
        for (const auto &connection : m_listeners)
            QObject::disconnect(connection);
        m_listeners.clear();
        delete refreshController;
        refreshController = nullptr;
    }

    const std::vector<Entry> &items() const { return _items; }
    std::vector<Entry> &mutableItems() { return _items; }
    int pageNo() const { return _pageNo; }
    bool hasMore() const { return _hasMore; }
    bool isLoading() const { return _isLoading; }
    bool hasLoadedOnce() const { return _hasLoadedOnce; }
    bool pendingRefresh() const { return _pendingRefresh; }

    static bool loggedIn()
    {
        auto *user = core::UserInfoController::to();
        return user && user->isLogin.value() && user->user.value().has_value();
    }

    core::RefreshController *refreshController = nullptr;
    bool isActive;
    std::function<void()> onUpdate;

protected:
    core::Future<void> _refreshList()
    {
        if (_isLoading || !isActive)
            return core::Future<void>::resolved();
        const quint64 generation = ++m_generation;
        _isLoading = true;
        _pageNo = 1;
        core::Promise<void> done;
        m_fetch(net::Json{{"pageNo", 1}, {"pageSize", kPageSize}})
            .then(&m_context,
                  [this, generation, done](std::vector<Entry> answer) {
                      if (generation != m_generation) {
                          done.resolve();
                          return;
                      }
                      markCollected(answer);
                      _items = std::move(answer);
                      _hasMore = _items.size() >= std::size_t(kPageSize);
                      _hasLoadedOnce = true;
                      if (refreshController->phase() == core::RefreshController::Phase::refreshing)
                          refreshController->refreshCompleted(true);
                      refreshController->resetNoData();
                      if (!_hasMore)
                          refreshController->setNoMoreData(true);
                      finish();
                      done.resolve();
                  })
            .onFailed(&m_context, [this, generation, done](const core::Failure &) {
                if (generation == m_generation) {
                    refreshController->failed();
                    finish();
                }
                done.resolve();
            });
        return done.future();
    }

    QObject m_context;

private:
    void _setupListeners()
    {
        auto *user = core::UserInfoController::to();
        if (!user)
            return;
        // The user and the login flag change one after the other; either change is handled,
        // and a refresh started by the first is not repeated while it runs.
        auto onUser = [this] {
            if (!loggedIn()) {
                _resetListState();
                if (onUpdate)
                    onUpdate();
            } else {
                _scheduleRefresh();
            }
        };
        m_listeners.push_back(user->user.watch(&m_context, onUser));
        m_listeners.push_back(user->isLogin.watch(&m_context, onUser));
    }

    void _tryLoadInitialData(bool forceRefresh = false)
    {
        if (!loggedIn() || !isActive)
            return;
        if (!forceRefresh) {
            if (_hasLoadedOnce)
                return;
            _hasLoadedOnce = true;
        }
        _refreshList();
    }

    void _scheduleRefresh()
    {
        if (!loggedIn())
            return;
        if (isActive)
            _refreshList();
        else
            _pendingRefresh = true;
    }

    void _resetListState()
    {
        ++m_generation;
        _pageNo = 1;
        _items.clear();
        _hasMore = true;
        _isLoading = false;
        _pendingRefresh = false;
        _hasLoadedOnce = false;
        if (refreshController->phase() == core::RefreshController::Phase::refreshing)
            refreshController->refreshCompleted(true);
        else if (refreshController->phase() == core::RefreshController::Phase::loading)
            refreshController->loadComplete();
        refreshController->resetNoData();
    }

    void finish()
    {
        _isLoading = false;
        if (onUpdate)
            onUpdate();
    }

    static void markCollected(std::vector<Entry> &entries)
    {
        for (auto &entry : entries)
            if (entry.dataJson)
                entry.dataJson->collectStatus = 1;
    }

    Fetch m_fetch;
    std::vector<Entry> _items;
    std::vector<Entry> m_removed;
    std::vector<QMetaObject::Connection> m_listeners;
    int _pageNo = 1;
    bool _isLoading = false;
    bool _hasMore = true;
    bool _hasLoadedOnce = false;
    bool _pendingRefresh = false;
    bool m_disposed = false;
    quint64 m_generation = 0;
};

using model::sw_book_read_other_detail::PhraseCollectList;
using model::sw_book_read_other_detail::PhraseList;
using model::sw_book_read_other_detail::SentenceCollectList;

class PhraseTabController : public CollectTabController<PhraseCollectList> {
public:
    // `playingAnimation` belongs to the view and outlives this controller.
    PhraseTabController(QVariantAnimation *playingAnimation, bool isActive, std::function<void()> onUpdate);
    ~PhraseTabController() override;

    void initState() override;
    // Selects the card at `index` and plays its recording (the playback of an earlier tap
    // stops, and only the card tapped last is marked as playing).
    void handlePhraseTap(int index, const PhraseList &phrase);

    int selectedIndex() const { return _selectedIndex; }
    int playingIndex() const { return _playingIndex; }
    QVariantAnimation *playingAnimation() const { return _playingAnimation; }
    media::DefaultVoiceUtils *voiceUtils() const { return _voiceUtils; }

private:
    void _handlePhraseVoiceTap(const PhraseList &phrase);

    QPointer<QVariantAnimation> _playingAnimation;
    int _selectedIndex = 0;
    int _playingIndex = -1;
    // Bumped by every tap: a finished playback of an earlier tap changes nothing.
    quint64 m_tap = 0;
    media::DefaultVoiceUtils *_voiceUtils;
};

class SentenceTabController : public CollectTabController<SentenceCollectList> {
public:
    SentenceTabController(bool isActive, std::function<void()> onUpdate);
    core::Future<void> onRefresh() override;
};

} // namespace bookshelf
