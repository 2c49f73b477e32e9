/*
 * Plays decoded frames from a driver whose progress runs from 0 to 1: each value reaches follow(),
 * which picks a frame, and showFrame() repaints if it differs. loadFrames() fills the images and
 * delays, and has to run before a loop period can be computed. m_ownDriver and m_pace decide who
 * controls the driver: show, hide and the loop calls act only on an owned, looping one. A host's
 * driver is only listened to.
 */
#include "widget/MovingPicture.h"

#include "core/base_theme/AssetPath.h"
#include "widget/AnimatedFrames.h"

#include <QFile>
#include <QPainter>

#include <cmath>
#include <numeric>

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

MovingPicture::MovingPicture(QString assetPath, Pace pace, QWidget *parent)
    : QWidget(parent), m_assetPath(std::move(assetPath)), m_pace(pace)
{
    // A mark inside a button or a row: the press belongs to what holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

MovingPicture::MovingPicture(const QString &assetPath, const QSizeF &size, QWidget *parent)
    : MovingPicture(assetPath, size, nullptr, parent)
{
}

MovingPicture::MovingPicture(const QString &assetPath, const QSizeF &size, QVariantAnimation *driver, QWidget *parent)
    : MovingPicture(assetPath, Pace::Loop, parent)
{
    setFixedSize(int(std::lround(size.width())), int(std::lround(size.height())));
    // Loaded before the driver is set up, because the period below is the sum of the delays read
    // here.
    loadFrames();
    if (driver) {
        m_driver = driver;
        connect(driver, &QVariantAnimation::valueChanged, this, &MovingPicture::follow);
        // A host may stop its driver at any progress, so the rest on the first frame is tied to
        // the stop itself. An owned driver needs no such connection: hideEvent() and
        // resetToFirstFrame() call showFrame(0) themselves.
        connect(driver, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
            if (state == QAbstractAnimation::Stopped)
                showFrame(0);
        });
        return;
    }
    // Delays of 100, 200 and 100 ms give a loop of 400 ms. With no frames the sum is 0 and the
    // period becomes 1.
    const int period = std::max(1, std::accumulate(m_delaysMs.cbegin(), m_delaysMs.cend(), 0));
    ownDriver(makeLoopDriver(period, this));
}

MovingPicture::~MovingPicture()
{
    // An owned driver is a child object, deleted only after this class's members are gone. It is
    // cut off before the stop so that no signal reaches a half-destroyed widget. A host's driver
    // keeps running for its other listeners.
    if (m_driver && m_ownDriver) {
        m_driver->disconnect(this);
        m_driver->stop();
    }
}

void MovingPicture::ownDriver(QVariantAnimation *driver)
{
    m_driver = driver;
    m_ownDriver = true;
    connect(driver, &QVariantAnimation::valueChanged, this, &MovingPicture::follow);
}

void MovingPicture::loadFrames()
{
    QFile file(assetResourcePath(m_assetPath));
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly)) {
        animated_frames::Frames decoded = animated_frames::decodeWithDelays(file.readAll());
        m_frames = std::move(decoded.images);
        m_delaysMs = std::move(decoded.delaysMs);
    }
    // With no frames a play-through gets no driver, framesLoaded() is not emitted and paintEvent()
    // draws nothing.
    if (m_frames.isEmpty())
        return;
    // This driver is created but not started: showing, hiding and the loop calls all skip
    // Pace::Once.
    if (m_pace == Pace::Once) {
        // A play-through keeps the fixed pace whatever the file says, and ends on its last frame.
        auto *once = new QVariantAnimation(this);
        once->setStartValue(0.0);
        once->setEndValue(1.0);
        once->setDuration(animated_frames::durationMs(m_frames.size()));
        ownDriver(once);
        m_wantsToLoop = false;
    }
    emit framesLoaded();
    update();
}

void MovingPicture::setLoopsWhenShown(bool loops)
{
    // Under a host's driver or in a play-through the call changes nothing, not even what
    // isLooping() reports.
    if (!m_ownDriver || m_pace == Pace::Once)
        return;
    m_wantsToLoop = loops;
    if (loops)
        runWhileVisible();
    else
        resetToFirstFrame();
}

void MovingPicture::startLooping()
{
    if (!m_ownDriver || m_pace == Pace::Once)
        return;
    m_wantsToLoop = true;
    runWhileVisible();
}

void MovingPicture::resetToFirstFrame()
{
    if (m_ownDriver && m_pace == Pace::Loop) {
        m_wantsToLoop = false;
        m_driver->stop();
        // Stopping keeps the current time, so the driver is rewound to agree with the first frame.
        m_driver->setCurrentTime(0);
    }
    showFrame(0);
}

bool isMovingPictureAsset(const QString &assetPath)
{
    // The name alone decides, whatever its case: "mark.GIF" passes without the file being opened.
    return assetPath.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive) ||
           assetPath.endsWith(QLatin1String(".webp"), Qt::CaseInsensitive);
}

bool MovingPicture::isRunning() const
{
    return m_driver && m_driver->state() == QAbstractAnimation::Running;
}

void MovingPicture::setFit(BoxFit fit)
{
    m_fit = fit;
    update();
}

void MovingPicture::runWhileVisible()
{
    // On a hidden widget startLooping() therefore only records the wish, and showEvent() comes
    // back here to act on it.
    if (!m_wantsToLoop || !isVisible() || m_frames.isEmpty())
        return;
    if (m_driver->state() != QAbstractAnimation::Running)
        m_driver->start();
}

void MovingPicture::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_ownDriver && m_pace == Pace::Loop)
        runWhileVisible();
}

void MovingPicture::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Out of sight it stops; shown again, it starts over from its first frame.
    if (m_ownDriver && m_pace == Pace::Loop) {
        m_driver->stop();
        m_driver->setCurrentTime(0);
        showFrame(0);
    }
}

void MovingPicture::follow(const QVariant &value)
{
    const double progress = value.toDouble();
    // Under a host's driver the file's own delays are ignored: each frame gets a delay of 1, so
    // four frames are passed as 1, 1, 1, 1 and rows with equal frame counts stay in step.
    const qsizetype frame = m_pace == Pace::Once ? animated_frames::frameIndexAt(progress, m_frames.size())
                            : m_ownDriver        ? animated_frames::loopFrameAt(progress, m_delaysMs)
                                                 : animated_frames::loopFrameAt(progress, QList<int>(m_frames.size(), 1));
    // A negative index leaves the current frame in place.
    if (frame >= 0)
        showFrame(int(frame));
}

void MovingPicture::showFrame(int frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    update();
}

void MovingPicture::paintEvent(QPaintEvent *)
{
    if (m_frames.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintImage(painter, m_frames.at(std::clamp(m_frame, 0, int(m_frames.size()) - 1)), QRectF(rect()), m_fit);
}

} // namespace core
