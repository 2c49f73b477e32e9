#include "SmartRefreshWidget.h"

#include "core/extension/SizeExtension.h"
#include "core/utils/Clock.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QWheelEvent>

namespace core {

SmartRefreshWidget::SmartRefreshWidget(RefreshController *controller, QAbstractScrollArea *child,
                                       SmartRefreshOptions options, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_child(child), m_options(std::move(options))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_indicator = new QLabel(this);
    m_indicator->setAlignment(Qt::AlignCenter);
    showFailureLook(false);
    m_indicator->hide();
    m_markTimer = new QTimer(this);
    m_markTimer->setSingleShot(true);
    m_markTimer->setInterval(kMarkShownMs);
    connect(m_markTimer, &QTimer::timeout, m_indicator, &QWidget::hide);
    column->addWidget(child, 1);
    column->addWidget(m_indicator);
    child->viewport()->installEventFilter(this);
    connect(child->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > 0 && value == m_child->verticalScrollBar()->maximum())
            pullUp();
    });
    if (controller)
        connect(controller, &RefreshController::phaseChanged, this, &SmartRefreshWidget::showPhase);
}

bool SmartRefreshWidget::pullDown()
{
    if (!pullDownEnabled() || !m_controller || !m_controller->beginRefresh())
        return false;
    if (m_options.onRefresh)
        m_options.onRefresh();
    return true;
}

bool SmartRefreshWidget::pullUp()
{
    if (!pullUpEnabled() || !m_controller || !m_controller->beginLoad())
        return false;
    if (m_options.onLoadMore)
        m_options.onLoadMore();
    return true;
}

void SmartRefreshWidget::showPhase(RefreshController::Phase phase)
{
    const RefreshController::Phase ended = m_lastPhase;
    m_lastPhase = phase;
    m_markTimer->stop();
    showFailureLook(false);
    if (phase == RefreshController::Phase::refreshing) {
        m_indicator->setText(m_controller->headerText());
        m_indicator->show();
    } else if (phase == RefreshController::Phase::loading) {
        m_indicator->setText(m_controller->footerText());
        m_indicator->show();
    } else if ((ended == RefreshController::Phase::refreshing
                && m_controller->lastRefresh() != RefreshController::RefreshMark::none)
               || (ended == RefreshController::Phase::idle
                   && m_controller->lastRefresh() == RefreshController::RefreshMark::failed)) {
        // How the refresh ended stays in view for a moment; so does a reload that failed after
        // its indicator had already been closed.
        m_indicator->setText(m_controller->headerText());
        showFailureLook(m_controller->lastRefresh() == RefreshController::RefreshMark::failed);
        m_indicator->show();
        m_markTimer->start();
    } else if (ended == RefreshController::Phase::loading && m_controller->lastLoadFailed()) {
        // A failed page stays in view until the next pull-up asks for it again.
        m_indicator->setText(m_controller->footerText());
        showFailureLook(true);
        m_indicator->show();
    } else {
        m_indicator->hide();
    }
}

void SmartRefreshWidget::showFailureLook(bool failure)
{
    if (m_showsFailure == failure && !m_indicator->styleSheet().isEmpty())
        return;
    m_showsFailure = failure;
    m_indicator->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; padding: 6px;")
                                   .arg(failure ? QStringLiteral("#F56C6C") : QStringLiteral("#999999")));
}

void SmartRefreshWidget::wheelAtTop(int angle)
{
    const QDateTime now = Clock::current().now();
    if (!m_lastPullTurn.isValid() || m_lastPullTurn.msecsTo(now) > kPullGapMs) {
        m_pullAngle = 0;
        m_pullSpent = false;
    }
    m_lastPullTurn = now;
    if (m_pullSpent)
        return;
    m_pullAngle += angle;
    if (m_pullAngle < kPullAngle)
        return;
    m_pullSpent = true;
    pullDown();
}

QString SmartRefreshWidget::indicatorText() const { return m_indicator->isHidden() ? QString() : m_indicator->text(); }

// Upward turns at the very top add up to a pull-down (one reload per pull, however many
// notches follow); a turn down at the very end is a pull-up (lists too short to scroll never
// reach the valueChanged path).
// A drag that starts at the very top and is pulled down by kPullDistance is a pull-down; one at
// the very end pushed up as far, a pull-up. Presses on what lies in the list and ignores them
// (texts, empty and failure views) arrive here too.
bool SmartRefreshWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                m_dragStart = mouse->position();
            } else if (m_dragStart) {
                const qreal moved = mouse->position().y() - m_dragStart->y();
                m_dragStart.reset();
                QScrollBar *bar = m_child->verticalScrollBar();
                const qreal distance = SizeExtension::r(kPullDistance);
                if (moved >= distance && bar->value() == bar->minimum())
                    pullDown();
                else if (moved <= -distance && bar->value() == bar->maximum())
                    pullUp();
            }
        }
    }
    if (watched == m_child->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_child->verticalScrollBar();
        if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum())
            wheelAtTop(wheel->angleDelta().y());
        else if (wheel->angleDelta().y() < 0 && bar->value() == bar->maximum())
            pullUp();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace core
