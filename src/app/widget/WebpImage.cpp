/*
 * Starts a one-time play-through from the event loop, fits the height to the first frame and calls
 * the finish callback when the animation ends; without an animation it returns early and the
 * callback is not called.
 */
#include "widget/WebpImage.h"

#include <cmath>

namespace core {

WebpImage::WebpImage(QString assetPath, std::function<void()> onFinished, double width, QWidget *parent)
    : MovingPicture(std::move(assetPath), Pace::Once, parent), m_onFinished(std::move(onFinished)), m_width(width)
{
    setFixedWidth(int(std::lround(width)));
    setFit(BoxFit::cover);
    // Decoding waits for the event loop, so a view closed at once never starts playing.
    QMetaObject::invokeMethod(this, &WebpImage::play, Qt::QueuedConnection);
}

void WebpImage::play()
{
    loadFrames();
    if (!animation())
        return;
    const QImage &first = frames().first();
    // Keeps the first frame's proportions: at width 100, a 200 by 50 frame gives height 25. The
    // max guards against dividing by zero.
    setFixedHeight(int(std::lround(m_width * first.height() / std::max(1, first.width()))));
    updateGeometry();
    connect(animation(), &QVariantAnimation::finished, this, [this]() {
        if (m_onFinished)
            m_onFinished();
    });
    animation()->start();
}

QSize WebpImage::sizeHint() const
{
    return QSize(int(std::lround(m_width)), minimumHeight());
}

} // namespace core
