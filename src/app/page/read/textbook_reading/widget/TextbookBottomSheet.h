#pragma once

// The frame of the textbook sheets: a modal bottom sheet over the whole window, full width,
// white with round top corners, a handle bar and then the content. The choice sheets take
// exactly 80 % of the window's height; the reading page's sheets have a design height of
// their own. A tap on the dimmed page above it or a drag down closes it.

#include "core/async/Future.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace textbook {

class TextbookBottomSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.8;

    // Opens `content` in a sheet on the root navigator of `context`; the future settles when
    // the sheet has closed, whichever way.
    static core::Future<QVariant> open(QWidget *context, QWidget *content);
    // The same with a fixed design height (never taller than the window).
    static core::Future<QVariant> openFixed(QWidget *context, QWidget *content, double designHeight);
    // Closes the sheet that holds `content` (nothing when it is closed already).
    static void close(QWidget *content);

    explicit TextbookBottomSheet(QWidget *content, std::optional<double> designHeight = std::nullopt,
                                 QWidget *parent = nullptr);
    QWidget *panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static core::Future<QVariant> push(QWidget *context, QWidget *content, std::optional<double> designHeight);

    std::optional<double> m_designHeight;
    QWidget *m_panel;
    QColor m_barrier;
    double m_dragStartY = -1;
};

} // namespace textbook
