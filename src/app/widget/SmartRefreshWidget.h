#pragma once

// The pull-to-refresh and load-more wrapper of a paged list. Pulling past the top (wheel or
// drag) starts a refresh, reaching the end starts a load-more; each runs only when enabled,
// while the list's RefreshController is idle (and, for load-more, while more data exists).
// The indicator under the list shows the controller's header text during a refresh and for a
// moment after it ends ("刷新完成" / "刷新失败"), and its footer text during a load-more and,
// after a failed one, "加载失败" until the next pull-up. Failures are drawn in red.

#include "core/base/RefreshController.h"

#include <QDateTime>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QLabel;
class QTimer;

namespace core {

struct SmartRefreshOptions {
    std::optional<bool> pullDownEnabled; // empty counts as true
    std::optional<bool> pullUpEnabled;   // empty counts as true
    std::function<void()> onRefresh;
    std::function<void()> onLoadMore;
    bool clampingPhysics = false; // no overscroll bounce
};

class SmartRefreshWidget : public QWidget {
    Q_OBJECT
public:
    SmartRefreshWidget(RefreshController *controller, QAbstractScrollArea *child, SmartRefreshOptions options = {},
                       QWidget *parent = nullptr);

    bool pullDownEnabled() const { return m_options.pullDownEnabled.value_or(true); }
    bool pullUpEnabled() const { return m_options.pullUpEnabled.value_or(true); }
    QAbstractScrollArea *child() const { return m_child; }
    RefreshController *controller() const { return m_controller; }

    // What a pull past the top or the end does (also used by tests).
    bool pullDown();
    bool pullUp();

    // The indicator's text ("" while hidden).
    QString indicatorText() const;
    // The indicator shows how a refresh or load-more failed.
    bool indicatorShowsFailure() const { return !indicatorText().isEmpty() && m_showsFailure; }

    static constexpr int kMarkShownMs = 1000;
    // A pull by wheel: upward turns at the very top adding up to this much (three notches of
    // 120) start one refresh; turns more than kPullGapMs apart begin a new pull, and a pull
    // that has refreshed refreshes no more however long it goes on.
    static constexpr int kPullAngle = 360;
    static constexpr int kPullGapMs = 400;
    // How far (design units) a drag at the top or the end must pull to count.
    static constexpr double kPullDistance = 60;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPhase(RefreshController::Phase phase);
    void showFailureLook(bool failure);
    void wheelAtTop(int angle);

    QPointer<RefreshController> m_controller;
    QAbstractScrollArea *m_child;
    SmartRefreshOptions m_options;
    QLabel *m_indicator;
    QTimer *m_markTimer;
    RefreshController::Phase m_lastPhase = RefreshController::Phase::idle;
    bool m_showsFailure = false;
    // The wheel pull under way: how far it has been turned, whether it has refreshed, and
    // when its last turn came.
    int m_pullAngle = 0;
    bool m_pullSpent = false;
    QDateTime m_lastPullTurn;
    std::optional<QPointF> m_dragStart;
};

} // namespace core
