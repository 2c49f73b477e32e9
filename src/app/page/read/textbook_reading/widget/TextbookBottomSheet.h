#pragma once

// The frame of the textbook choice sheets: a modal bottom sheet over the whole window, full
// width and exactly 80 % of the window's height, white with round top corners, a handle bar
// and then the content. A tap on the dimmed page above it or a drag down closes it.

#include "core/async/Future.h"

#include <QWidget>

namespace textbook {

class TextbookBottomSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeightShare = 0.8;

    // Opens `content` in a sheet on the root navigator of `context`; the future settles when
    // the sheet has closed, whichever way.
    static core::Future<QVariant> open(QWidget *context, QWidget *content);
    // Closes the sheet that holds `content` (nothing when it is closed already).
    static void close(QWidget *content);

    explicit TextbookBottomSheet(QWidget *content, QWidget *parent = nullptr);
    QWidget *panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_panel;
    double m_dragStartY = -1;
};

} // namespace textbook
