#pragma once

// The default views of a page that is loading, empty or failed.

#include "core/base/LoadState.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace core {

inline const QString kEmptyText = QStringLiteral("暂无数据");
inline const QString kLoadFailedText = QStringLiteral("加载失败");
inline const QString kReloadText = QStringLiteral("重新加载");

// A staggered-dots wave in #059FFF, centred; pages use it as their own loading indicator too.
class LoadingArticleSkeletonizer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignSize = 50;
    explicit LoadingArticleSkeletonizer(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_wave;
    int m_phase = 0;
};

// The default loading view: the skeletonizer with 16 of horizontal padding.
class PageLoadingWidget : public QWidget {
    Q_OBJECT
public:
    explicit PageLoadingWidget(QWidget *parent = nullptr);
};

// Simple painted icons of the state views (inbox, error outline).
class StateIcon : public QWidget {
    Q_OBJECT
public:
    enum class Kind { inbox, errorOutline };
    StateIcon(Kind kind, QColor color, int size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_color;
    int m_size;
};

// Inbox icon, gap 16, "暂无数据" in #757575 at 16.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    explicit EmptyStateView(QWidget *parent = nullptr);
};

// Red error icon, the message (or "加载失败"), and the "重新加载" button that runs onRetry;
// no button without onRetry.
class ErrorStateView : public QWidget {
    Q_OBJECT
public:
    ErrorStateView(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
    QString message() const;
    QPushButton *retryButton() const { return m_retry; }

private:
    QLabel *m_message;
    QPushButton *m_retry;
};

// The default view of a page in `state`: loading, empty, or the error with its retry;
// null once loaded, where the page shows its own content.
QWidget *stateViewFor(LoadState state, const QString &errorMessage, std::function<void()> onRetry);

} // namespace core
