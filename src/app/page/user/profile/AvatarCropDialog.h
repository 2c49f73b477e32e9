#pragma once

// The desktop's avatar cropper ("裁剪头像"): the picture under a fixed square frame, which the
// learner moves by dragging and enlarges with the wheel or the slider. The frame always lies
// within the picture, so the crop is a square of real pixels. "确定" writes the square as a
// JPEG at full quality; "取消" yields nothing.

#include "core/async/Future.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;

namespace usercenter {

inline const QString kCropConfirmText = QStringLiteral("确定");
inline const QString kCropCancelText = QStringLiteral("取消");

// The picture and the frame: pans and zooms, always covering the frame.
class AvatarCropArea : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 4.0;

    explicit AvatarCropArea(QImage image, QWidget *parent = nullptr);

    // 1: the picture's shorter side fills the frame; up to kMaxZoom.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Moves the picture by a drag of `delta` screen pixels.
    void panBy(QPointF delta);
    // The square of the picture under the frame, in picture pixels.
    QRect cropRect() const;
    QImage croppedImage() const { return m_image.copy(cropRect()); }
    // The frame, in this widget's coordinates.
    QRectF frameRect() const;

signals:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double cropSide() const;
    void clampCentre();

    QImage m_image;
    double m_zoom = 1.0;
    QPointF m_centre; // the picture point under the frame's centre
    QPointF m_lastPointer;
};

class AvatarCropDialog : public QWidget {
    Q_OBJECT
public:
    // `output`: where "确定" writes the cropped JPEG.
    AvatarCropDialog(QImage image, QString output, QWidget *parent = nullptr);

    AvatarCropArea *area() const { return m_area; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Opens the cropper on `file` (turned upright) as a dialog over `context`: the written crop,
    // or nothing when cancelled, when the file cannot be read or the crop cannot be written.
    static core::Future<std::optional<QString>> crop(QWidget *context, const QString &file);

private:
    void confirm();
    // The sizes of the window's layout; again when the window turns.
    void applySizes();

    AvatarCropArea *m_area;
    QLabel *m_title;
    QHBoxLayout *m_buttons;
    QSlider *m_zoom;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    QString m_output;
};

} // namespace usercenter
