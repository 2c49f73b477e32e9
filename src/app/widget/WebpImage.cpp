#include "widget/WebpImage.h"

#include "widget/AnimatedFrames.h"
#include "widget/AssetPainter.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace core {

WebpImage::WebpImage(QString assetPath, std::function<void()> onFinished, double width, QWidget *parent)
    : QWidget(parent), m_assetPath(std::move(assetPath)), m_onFinished(std::move(onFinished)), m_width(width)
{
    setFixedWidth(int(std::lround(width)));
    // Decoding waits for the event loop, so a view closed at once never starts playing.
    QMetaObject::invokeMethod(this, &WebpImage::loadFrames, Qt::QueuedConnection);
}

WebpImage::~WebpImage()
{
    if (m_animation) {
        m_animation->disconnect(this);
        m_animation->stop();
    }
}

void WebpImage::loadFrames()
{
    m_frames = animated_frames::decodeAsset(m_assetPath);
    if (m_frames.isEmpty())
        return;
    const QImage &first = m_frames.first();
    setFixedHeight(int(std::lround(m_width * first.height() / std::max(1, first.width()))));
    updateGeometry();

    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(animated_frames::durationMs(m_frames.size()));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this]() { update(); });
    connect(m_animation, &QVariantAnimation::finished, this, [this]() {
        if (m_onFinished)
            m_onFinished();
    });
    m_animation->start();
    emit framesLoaded();
    update();
}

qsizetype WebpImage::currentFrameIndex() const
{
    if (!m_animation)
        return -1;
    return animated_frames::frameIndexAt(m_animation->currentValue().toDouble(), m_frames.size());
}

QSize WebpImage::sizeHint() const
{
    return QSize(int(std::lround(m_width)), minimumHeight());
}

void WebpImage::paintEvent(QPaintEvent *)
{
    const qsizetype index = currentFrameIndex();
    if (index < 0)
        return;
    QPainter painter(this);
    paintImage(painter, m_frames.at(index), QRectF(rect()), BoxFit::cover);
}

} // namespace core
