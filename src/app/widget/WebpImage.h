#pragma once

// Plays the frames of an animated picture asset (WebP or GIF) once, 25 frames a second, and
// reports the end. Shows nothing until the frames are decoded.

#include "widget/MovingPicture.h"

#include <functional>

namespace core {

class WebpImage : public MovingPicture {
    Q_OBJECT
public:
    WebpImage(QString assetPath, std::function<void()> onFinished, double width, QWidget *parent = nullptr);

    // The frame on screen now; -1 before the frames are loaded.
    qsizetype currentFrameIndex() const { return currentFrame(); }
    // The play-through, absent until the frames are loaded.
    QVariantAnimation *animation() const { return driver(); }

    QSize sizeHint() const override;

private:
    void play();

    std::function<void()> m_onFinished;
    double m_width;
};

} // namespace core
