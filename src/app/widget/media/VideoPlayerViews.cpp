/*
 * Shows videos in boxes that keep the picture's aspect ratio, with a spinner until there is
 * something to show. DesktopVideoPlayer owns its controller: each initialisation makes a new one,
 * and a generation counter lets late answers be told apart from current ones. The views of the
 * shared chapter player own no controller; they watch its values, and the picture is asked for
 * over the service channel by player id. In both cases the answer arrives asynchronously as a
 * QObject that must turn out to be a widget, and it replaces the picture shown before.
 */
#include "VideoPlayerViews.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/audio/AudioChannelProtocol.h"
#include "common/audio/PlatformAudioPlayer.h"
#include "common/audio/VideoPlayerController.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace media {

namespace {

constexpr double kFailureFontSize = 14;

void paintBlack(QWidget *widget)
{
    // Without auto-fill a plain child widget would not paint its palette's window colour.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
}

QWidget *centred(QWidget *child)
{
    // A stacked layout stretches its current widget over the whole area, so the holder takes that
    // size and the child keeps its own in the middle. The holder has no parent until the caller
    // adds it to a layout.
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return holder;
}

QLabel *failureLabel()
{
    auto *label = new QLabel(kVideoLoadFailedText);
    QFont font = label->font();
    // At least 1, because QFont rejects a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(core::SizeExtension::r(kFailureFontSize))));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

double aspectRatioFor(int width, int height, double current)
{
    // 1920 by 1080 gives about 1.78, while 0 by 0, a size not known or a sound without picture,
    // leaves the current ratio.
    if (width <= 0 || height <= 0)
        return current;
    const double ratio = double(width) / double(height);
    return std::isfinite(ratio) && ratio > 0 ? ratio : current;
}

AspectRatioBox::AspectRatioBox(QWidget *content, double aspectRatio, QWidget *parent)
    : QWidget(parent), m_content(content), m_aspectRatio(aspectRatio)
{
    if (m_content)
        m_content->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AspectRatioBox::setAspectRatio(double aspectRatio)
{
    // An unusable ratio falls back to the default here, unlike in aspectRatioFor, which keeps the
    // current one. This keeps zero and NaN out of the divisions in heightForWidth and
    // placeContent.
    if (!std::isfinite(aspectRatio) || aspectRatio <= 0)
        aspectRatio = kDefaultVideoAspectRatio;
    if (aspectRatio == m_aspectRatio)
        return;
    m_aspectRatio = aspectRatio;
    // The preferred height depends on the ratio, so the parent layout must ask again; the content
    // is also placed directly because the box's own size may stay the same and bring no resize
    // event.
    updateGeometry();
    placeContent();
}

int AspectRatioBox::heightForWidth(int width) const
{
    return qRound(width / m_aspectRatio);
}

void AspectRatioBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void AspectRatioBox::placeContent()
{
    if (!m_content)
        return;
    // Full width is tried first, then full height if that is too tall. At 16:9 in 800 by 300, the
    // first box would be 450 high, so it becomes about 533 by 300 with some 133 pixels free on
    // each side.
    QSizeF box(width(), width() / m_aspectRatio);
    if (box.height() > height())
        box = QSizeF(height() * m_aspectRatio, height());
    const QPointF origin((width() - box.width()) / 2, (height() - box.height()) / 2);
    m_content->setGeometry(QRectF(origin, box).toRect());
}

DesktopVideoPlayer::DesktopVideoPlayer(QString url, std::optional<double> speed, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_speed(speed)
{
    auto *surface = new QWidget;
    paintBlack(surface);
    m_stack = new QStackedLayout(surface);
    m_spinner = centred(new core::LoadingArticleSkeletonizer);
    m_failure = failureLabel();
    m_videoHolder = new QWidget;
    new QVBoxLayout(m_videoHolder);
    m_videoHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_failure);
    m_stack->addWidget(m_videoHolder);

    // The box becomes the parent of the surface, which had none until now.
    m_box = new AspectRatioBox(surface, kDefaultVideoAspectRatio, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    // Comes last because it already uses the box and the stack.
    initialize();
}

DesktopVideoPlayer::~DesktopVideoPlayer()
{
    // Only the current controller is disposed of here; a replaced one still waiting for its
    // release is a child of this widget and is deleted with it.
    release(m_controller);
}

void DesktopVideoPlayer::setParameters(const QString &url, std::optional<double> speed)
{
    // A change of speed alone also builds a new controller and loads the video again.
    if (url == m_url && speed == m_speed)
        return;
    m_url = url;
    m_speed = speed;
    initialize();
}

void DesktopVideoPlayer::initialize()
{
    const int generation = ++m_generation;
    // The replaced controller is kept until the new one has settled, whether it loads or fails,
    // and is released in the finally step below. It is null the first time, which release()
    // accepts.
    QPointer<VideoPlayerController> previous = m_controller;
    m_controller = new VideoPlayerController(m_url, this);
    showPhase(Phase::initializing);
    // A guarded pointer, because a later call to initialize() may have this controller deleted
    // before its callbacks run.
    QPointer<VideoPlayerController> controller = m_controller;
    // An older initialisation that settles late finds a newer generation and changes nothing.
    const auto isCurrent = [this, generation] { return generation == m_generation; };
    m_controller->initialize()
        .then(this,
              [this, controller, isCurrent] {
                  if (!isCurrent() || !controller)
                      return;
                  // A video that reports no usable size keeps the ratio the box already has.
                  m_box->setAspectRatio(aspectRatioFor(controller->size().width(), controller->size().height(),
                                                       m_box->aspectRatio()));
                  controller->setLooping(false);
                  controller->play();
                  if (m_speed)
                      controller->setPlaybackSpeed(*m_speed);
                  showPhase(Phase::playing);
                  // The playing phase is shown before the view arrives, so the black surface
                  // stands in until then. The generation is checked again because the parameters
                  // may have changed in between.
                  controller->takeView().then(this, [this, isCurrent](QObject *view) {
                      if (isCurrent())
                          showVideo(view);
                  });
              })
        .onFailed(this,
                  [this, isCurrent](const core::Failure &) {
                      if (isCurrent())
                          showPhase(Phase::failed);
                  })
        .finally(this, [this, previous] { release(previous); });
}

void DesktopVideoPlayer::showPhase(Phase phase)
{
    m_phase = phase;
    switch (phase) {
    case Phase::initializing: m_stack->setCurrentWidget(m_spinner); break;
    case Phase::failed: m_stack->setCurrentWidget(m_failure); break;
    case Phase::playing: m_stack->setCurrentWidget(m_videoHolder); break;
    }
}

void DesktopVideoPlayer::showVideo(QObject *surface)
{
    // An answer that is no widget leaves the holder as it was.
    auto *video = qobject_cast<QWidget *>(surface);
    if (!video)
        return;
    // Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
    // here, the widget first because it is reached through the item.
    QLayoutItem *old = m_videoHolder->layout()->takeAt(0);
    if (old)
        delete old->widget();
    delete old;
    m_videoHolder->layout()->addWidget(video);
}

void DesktopVideoPlayer::release(VideoPlayerController *controller)
{
    if (!controller)
        return;
    controller->dispose();
    // Deleted through the event loop, since this can run inside a callback of the controller's own
    // future.
    controller->deleteLater();
}

TencentVideoPlayerPage::TencentVideoPlayerPage(const QString &url, double speed, QWidget *parent)
    : QWidget(parent), m_player(new DesktopVideoPlayer(url, speed))
{
    paintBlack(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_player);
}

AdaptiveTxPlayerView::AdaptiveTxPlayerView(TxVodPlayerGetController *player, QWidget *parent)
    : QWidget(parent), m_player(player ? player : TxVodPlayerGetController::to())
{
    m_stack = new QStackedLayout(this);
    m_spinner = centred(new core::LoadingArticleSkeletonizer);
    m_video = new QWidget;
    paintBlack(m_video);
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_video);
    // A new url means new media, so the state is read again; the call after this covers media that
    // was already loaded.
    if (m_player)
        m_player->url.watch(this, [this] { refresh(); });
    refresh();
}

bool AdaptiveTxPlayerView::showsVideo() const
{
    // True as soon as the media is ready, even while the area is still black for want of a
    // picture.
    return m_stack->currentWidget() == m_video;
}

void AdaptiveTxPlayerView::refresh()
{
    // Always read from the player, so a signal from an earlier chapter's media only re-checks the
    // present one.
    VodMediaController *media = m_player ? m_player->videoController() : nullptr;
    const bool ready = media && media->value().isInitialized;
    m_stack->setCurrentWidget(ready ? m_video : m_spinner);
    // This may run many times before the media is ready; the unique connection keeps one signal
    // from causing several refreshes.
    if (media && !ready)
        connect(media, &VodMediaController::valueChanged, this, &AdaptiveTxPlayerView::refresh, Qt::UniqueConnection);
    // Only media played over the channel has a player id to ask a picture for.
    if (auto *channelMedia = qobject_cast<ChannelVodMediaController *>(media); ready && channelMedia)
        takePicture(channelMedia->player()->id());
}

void AdaptiveTxPlayerView::takePicture(const QString &playerId)
{
    if (playerId == m_pictureOf)
        return;
    // Set before the request, so refreshes during the wait do not ask again. A failed request is
    // not repeated for the same id either.
    m_pictureOf = playerId;
    namespace names = core::channel::names;
    core::channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kAudioPlayer), protocol::player::kView,
                      QVariantMap{{protocol::kPlayerId, playerId}})
        .then(this, [this, playerId](const QVariant &answer) {
            auto *picture = qobject_cast<QWidget *>(answer.value<QObject *>());
            if (!picture)
                return;
            // Another player took over while this answer was on its way, so its picture is dropped
            // instead of replacing the newer one.
            if (playerId != m_pictureOf) {
                delete picture;
                return;
            }
            if (!m_video->layout()) {
                auto *layout = new QVBoxLayout(m_video);
                layout->setContentsMargins(0, 0, 0, 0);
            }
            // The previous picture stays up until its successor is here, then is removed together
            // with its layout item.
            while (QLayoutItem *old = m_video->layout()->takeAt(0)) {
                delete old->widget();
                delete old;
            }
            m_video->layout()->addWidget(picture);
        })
        // Without a picture (sound only, or a host that renders none) the area stays black.
        .recover(this, [](const core::Failure &) {});
}

AdaptiveVideoAspectRatio::AdaptiveVideoAspectRatio(QWidget *content, TxVodPlayerGetController *player,
                                                   QWidget *parent)
    : AspectRatioBox(content, kDefaultVideoAspectRatio, parent),
      m_player(player ? player : TxVodPlayerGetController::to())
{
    if (!m_player)
        return;
    // Called once directly for the ratio the player already has, then on each change;
    // setAspectRatio turns an unusable value into 16:9.
    const auto follow = [this] { setAspectRatio(m_player->aspectRatio()); };
    m_player->aspectRatio.watch(this, follow);
    follow();
}

} // namespace media
