#pragma once

// Plays the frames of an animated picture asset (WebP or GIF) once, 25 frames a second, and
// reports the end. Shows nothing until the frames are decoded.

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace core {

class WebpImage : public QWidget {
    Q_OBJECT
public:
    WebpImage(QString assetPath, std::function<void()> onFinished, double width, QWidget *parent = nullptr);
    ~WebpImage() override;

    qsizetype frameCount() const { return m_frames.size(); }
    // The frame on screen now; -1 before the frames are loaded.
    qsizetype currentFrameIndex() const;
    // The play-through, absent until the frames are loaded.
    QVariantAnimation *animation() const { return m_animation; }

    QSize sizeHint() const override;

signals:
    void framesLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loadFrames();

    QString m_assetPath;
    std::function<void()> m_onFinished;
    double m_width;
    QList<QImage> m_frames;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace core
