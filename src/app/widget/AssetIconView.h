#pragma once

// An asset picture of a fixed size, optionally tinted, and the same as a tap area with an
// ink highlight while pressed. A moving asset (GIF or WebP) plays through a MovingPicture that
// fills the view, so a still frame of it is never shown.

#include "widget/AssetPainter.h"
#include "widget/MovingPicture.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace core {

class AssetIconView : public QWidget {
    Q_OBJECT
public:
    AssetIconView(QString assetPath, const QSizeF &size, QWidget *parent = nullptr);

    QString assetPath() const { return m_assetPath; }
    void setAssetPath(const QString &assetPath);
    void setIconSize(const QSizeF &size);
    void setTint(const std::optional<QColor> &tint);
    std::optional<QColor> tint() const { return m_tint; }
    void setFit(BoxFit fit);

    QSize sizeHint() const override;
    // The moving picture in view, when the asset moves.
    MovingPicture *movingPicture() const { return m_moving; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showMovingPicture();
    QRectF iconBox() const;

    QString m_assetPath;
    QPointer<MovingPicture> m_moving;
    QSizeF m_size;
    std::optional<QColor> m_tint;
    BoxFit m_fit = BoxFit::contain;
};

class AssetIconButton : public AssetIconView {
    Q_OBJECT
public:
    AssetIconButton(QString assetPath, const QSizeF &size, QWidget *parent = nullptr);

    // The highlight while pressed follows these corners.
    void setInkRadius(double radius) { m_inkRadius = radius; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_inkRadius = 0;
    bool m_pressed = false;
};

} // namespace core
