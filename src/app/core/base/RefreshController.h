#pragma once

// The pull-to-refresh state of one paged list. The page's controller owns it and ends each
// refresh or load-more on it; SmartRefreshWidget starts them and shows their progress.

#include <QObject>

namespace core {

class RefreshController : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, refreshing, loading };

    explicit RefreshController(QObject *parent = nullptr) : QObject(parent) {}

    Phase phase() const { return m_phase; }
    bool noMoreData() const { return m_noMore; }

    // Called by the list widget when the learner pulls; false while another one runs.
    bool beginRefresh() { return begin(Phase::refreshing); }
    bool beginLoad() { return m_noMore ? false : begin(Phase::loading); }

    // Called by the owner when its request has ended. A refresh resets "no more data".
    void refreshCompleted()
    {
        m_noMore = false;
        end();
    }
    void loadComplete() { end(); }
    void loadNoData()
    {
        m_noMore = true;
        end();
    }
    void resetNoData() { m_noMore = false; }

signals:
    void phaseChanged(core::RefreshController::Phase phase);

private:
    bool begin(Phase phase)
    {
        if (m_phase != Phase::idle)
            return false;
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
};

} // namespace core
