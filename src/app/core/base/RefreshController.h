#pragma once

// The pull-to-refresh state of one paged list. The page's controller owns it and ends each
// refresh or load-more on it; SmartRefreshWidget starts them and shows their progress.
//
// Header: "下拉刷新" while idle, "刷新中" during a refresh, then "刷新完成" or "刷新失败" by how
// the last refresh ended. Footer: "上划加载" while more may be loaded, "加载中" during a
// load-more, "没有更多数据了" once the list has ended, "加载失败" after a load-more that did not
// arrive (the next pull-up asks for the same page again). Owners that only know that "the
// request" failed end it with failed(), which tells a refresh from a load-more itself.

#include <QObject>
#include <QString>

namespace core {

class RefreshController : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, refreshing, loading };
    // How the last refresh ended (none before the first one has ended).
    enum class RefreshMark { none, completed, failed };

    static inline const QString kHeaderIdle = QStringLiteral("下拉刷新");
    static inline const QString kHeaderRelease = QStringLiteral("松手刷新");
    static inline const QString kHeaderRefreshing = QStringLiteral("刷新中");
    static inline const QString kHeaderCompleted = QStringLiteral("刷新完成");
    static inline const QString kHeaderFailed = QStringLiteral("刷新失败");
    static inline const QString kFooterIdle = QStringLiteral("上划加载");
    static inline const QString kFooterLoading = QStringLiteral("加载中");
    static inline const QString kFooterNoMore = QStringLiteral("没有更多数据了");
    static inline const QString kFooterFailed = QStringLiteral("加载失败");

    explicit RefreshController(QObject *parent = nullptr) : QObject(parent) {}

    Phase phase() const { return m_phase; }
    bool noMoreData() const { return m_noMore; }
    RefreshMark lastRefresh() const { return m_mark; }
    // The last load-more did not arrive and no page has arrived since.
    bool lastLoadFailed() const { return m_loadFailed; }

    // Called by the list widget when the learner pulls; false while another one runs.
    bool beginRefresh()
    {
        if (!begin(Phase::refreshing))
            return false;
        m_mark = RefreshMark::none;
        return true;
    }
    bool beginLoad() { return m_noMore ? false : begin(Phase::loading); }

    // Called by the owner when its request has ended. A completed refresh resets "no more
    // data" unless the owner keeps the footer as it is.
    void refreshCompleted(bool resetFooter = true)
    {
        if (resetFooter)
            m_noMore = false;
        m_loadFailed = false;
        m_mark = RefreshMark::completed;
        end();
    }
    // The refresh did not arrive: the list keeps what it had, the footer stays as it was.
    void refreshFailed()
    {
        m_mark = RefreshMark::failed;
        end();
    }
    void loadComplete()
    {
        m_loadFailed = false;
        end();
    }
    void loadNoData()
    {
        m_noMore = true;
        m_loadFailed = false;
        end();
    }
    // The page did not arrive: the footer says "加载失败" and the same page may be asked for
    // again.
    void loadFailed()
    {
        m_noMore = false;
        m_loadFailed = true;
        end();
    }
    // The running refresh or load-more failed, whichever it is; nothing while idle.
    void failed()
    {
        if (m_phase == Phase::refreshing)
            refreshFailed();
        else if (m_phase == Phase::loading)
            loadFailed();
    }
    void resetNoData() { m_noMore = false; }
    // Sets the footer's end without ending anything (a first page told whether more follow).
    void setNoMoreData(bool noMore) { m_noMore = noMore; }

    QString headerText() const
    {
        if (m_phase == Phase::refreshing)
            return kHeaderRefreshing;
        switch (m_mark) {
        case RefreshMark::completed:
            return kHeaderCompleted;
        case RefreshMark::failed:
            return kHeaderFailed;
        case RefreshMark::none:
            break;
        }
        return kHeaderIdle;
    }
    QString footerText() const
    {
        if (m_phase == Phase::loading)
            return kFooterLoading;
        if (m_noMore)
            return kFooterNoMore;
        return m_loadFailed ? kFooterFailed : kFooterIdle;
    }

signals:
    void phaseChanged(core::RefreshController::Phase phase);

private:
    bool begin(Phase phase)
    {
        if (m_phase != Phase::idle)
            return false;
        if (phase == Phase::loading)
            m_loadFailed = false;
        m_phase = phase;
        emit phaseChanged(phase);
        return true;
    }
    void end()
    {
        m_phase = Phase::idle;
        emit phaseChanged(m_phase);
    }

    Phase m_phase = Phase::idle;
    bool m_noMore = false;
    bool m_loadFailed = false;
    RefreshMark m_mark = RefreshMark::none;
};

} // namespace core
