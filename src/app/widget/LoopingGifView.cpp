/*
 * Shows an animated asset by turning a driver's progress from 0 to 1 into a frame index. The
 * constructor decodes the whole asset up front; after that follow() only picks an index and asks
 * for a repaint, and paintEvent() draws that frame centred. Showing and hiding start and stop the
 * driver only when the view made it itself.
 */
#include "widget/LoopingGifView.h"

#include "widget/AnimatedFrames.h"

#include <QPainter>

#include <cmath>

namespace core {

QVariantAnimation *makeLoopDriver(int periodMs, QObject *parent)
{
    auto *driver = new QVariantAnimation(parent);
    driver->setStartValue(0.0);
    driver->setEndValue(1.0);
    driver->setDuration(periodMs);
    driver->setLoopCount(-1);
    return driver;
}

LoopingGifView::LoopingGifView(const QString &assetPath, const QSizeF &size, QVariantAnimation *driver, QWidget *parent)
    : QWidget(parent), m_frames(animated_frames::decodeAsset(assetPath)), m_driver(driver)
{
    setFixedSize(int(std::lround(size.width())), int(std::lround(size.height())));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!m_driver) {
        m_driver = makeLoopDriver(600, this);
        m_ownDriver = true;
    }
    connect(m_driver, &QVariantAnimation::valueChanged, this, &LoopingGifView::follow);
    // A stopped animation keeps its last value, so the return to the first frame hangs on the
    // state change. A paused driver leaves the current frame standing.
    connect(m_driver, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Stopped && m_frame != 0) {
            m_frame = 0;
            update();
        }
    });
}

void LoopingGifView::follow(const QVariant &value)
{
    if (m_frames.isEmpty())
        return;
    const int frame = int(animated_frames::frameIndexAt(value.toDouble(), m_frames.size()));
    if (frame != m_frame) {
        m_frame = frame;
        update();
    }
}

void LoopingGifView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_ownDriver && m_driver->state() != QAbstractAnimation::Running)
        m_driver->start();
}

void LoopingGifView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_ownDriver)
        m_driver->stop();
}

void LoopingGifView::paintEvent(QPaintEvent *)
{
    if (m_frames.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage &image = m_frames.at(std::clamp(m_frame, 0, int(m_frames.size()) - 1));
    // A 100x50 image in a 40x40 view becomes 40x20, drawn 10 pixels below the top edge.
    QSizeF fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRectF box((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.drawImage(box, image);
}

} // namespace core
