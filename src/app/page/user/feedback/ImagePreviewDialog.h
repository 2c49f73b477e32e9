#pragma once

// A screenshot shown whole over the page: the wheel zooms, dragging pans, a tap closes it. It
// covers whatever holds it (the dialog barrier) and follows its size when the window turns.

#include <QPoint>
#include <QWidget>

namespace core {
class CustomNetworkImage;
}

namespace usercenter {

class ImagePreviewDialog : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreviewDialog(const QString &url, const QSize &viewport, QWidget *parent = nullptr);

    static void show(QWidget *context, const QString &url);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void followHolder();

    core::CustomNetworkImage *m_image;
    double m_scale = 1.0;
    QPoint m_offset;
    QPoint m_pressAt;
    QPoint m_offsetAtPress;
    bool m_dragged = false;
};

} // namespace usercenter
