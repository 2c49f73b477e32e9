/*
 * Plays a video under on-screen controls and moves it between a page and a full-screen page.
 * ChewieController holds the play, speed and full-screen state and emits changed(), from which the
 * views redraw themselves and createPlayer()'s listener switches the window. The page's view and
 * the full-screen view share one controller and one video surface, which is reparented to the view
 * that claims it. Leaving by Escape runs in timed steps: the window is restored first, then the
 * page is popped.
 */
#include "ChewiePlayer.h"

#include "common/audio/VideoPlayerController.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/utils/LogUtils.h"
#include "core/utils/TextUtils.h"
#include "core/utils/Toast.h"
#include "widget/media/SeekBar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace media {

namespace {

namespace names = core::channel::names;

// The pauses of the mobile layouts between restoring the orientation and the system bars;
// kept so the page leaves only after the window has settled.
constexpr int kRestoreOrientationMs = 250;
constexpr int kRestoreBarsMs = 50;

// Resolves after `ms` milliseconds. The timer is bound to `context`, so if that object is
// destroyed first the future stays unresolved and the steps chained to it do not run.
core::Future<void> after(QObject *context, int ms)
{
    core::Promise<void> done;
    QTimer::singleShot(ms, context, [done] { done.resolve(); });
    return done.future();
}

void paintBlack(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
}

} // namespace

core::Future<void> setImmersive(bool immersive)
{
    return core::channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kWindowManager), QStringLiteral("setFullScreen"),
                      QVariantMap{{QStringLiteral("isFullScreen"), immersive}})
        .toVoid();
}

const QList<double> ChewieController::kPlaybackSpeeds = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};

ChewieController::ChewieController(VideoPlayerController *video, QObject *parent) : QObject(parent), m_video(video)
{
    if (!video)
        return;
    // The glyph turns at a click, before the host answers, so it follows every state the host
    // tells rather than only the video's own changes (a pause told right after a play from the
    // end changes nothing there).
    connect(video, &VideoPlayerController::playingReported, this, [this](bool playing) {
        // After togglePlay() the flag already holds the new value, so the host's matching report
        // stops here and views are not redrawn twice.
        if (playing == m_playing)
            return;
        m_playing = playing;
        emit changed();
    });
    connect(video, &VideoPlayerController::positionChanged, this, &ChewieController::progressChanged);
    connect(video, &VideoPlayerController::durationChanged, this, &ChewieController::progressChanged);
}

std::chrono::milliseconds ChewieController::position() const
{
    // m_video is a QPointer, so a deleted video reads as zero here and in duration(); the callers
    // below take a zero duration as length not known.
    return m_video ? m_video->position() : std::chrono::milliseconds(0);
}

std::chrono::milliseconds ChewieController::duration() const
{
    return m_video ? m_video->duration() : std::chrono::milliseconds(0);
}

void ChewieController::seekTo(std::chrono::milliseconds position)
{
    if (!m_video)
        return;
    position = std::max(position, std::chrono::milliseconds(0));
    // The upper bound applies only once the length is known; otherwise a duration of 0 would pull
    // each seek back to the start. With a length of 60000 ms, 75000 becomes 60000 and -500 becomes
    // 0.
    if (duration() > std::chrono::milliseconds(0))
        position = std::min(position, duration());
    m_video->seekTo(position);
}

void ChewieController::enterFullScreen()
{
    if (m_fullScreen)
        return;
    // The flag changes before the signal, because the slots read isFullScreen() to decide what to
    // do.
    m_fullScreen = true;
    emit changed();
}

void ChewieController::exitFullScreen()
{
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    emit changed();
}

void ChewieController::togglePlay()
{
    // The flag flips first and then picks the command. At position 60000 of 60000 a play seeks to
    // 0 before starting; the test for a duration above zero keeps a video of unknown length, where
    // 0 >= 0 would hold, from counting as ended.
    m_playing = !m_playing;
    if (m_video) {
        if (!m_playing) {
            m_video->pause();
        } else {
            // An ended video starts again from the beginning, as a replay.
            if (duration() > std::chrono::milliseconds(0) && position() >= duration())
                m_video->seekTo(std::chrono::milliseconds(0));
            m_video->play();
        }
    }
    emit changed();
}

void ChewieController::setSpeed(double speed)
{
    m_speed = speed;
    if (m_video)
        m_video->setPlaybackSpeed(speed);
    emit changed();
}

core::Future<std::optional<ChewieInitResult>> ChewiePlayerUtils::createPlayer(const QString &url, QObject *owner)
{
    auto *video = new VideoPlayerController(url, owner);
    return video->initialize()
        .then(owner,
              [video, owner]() -> core::Future<std::optional<ChewieInitResult>> {
                  auto *player = new ChewieController(video, owner);
                  // One full-screen state per player: only a change of the flag reaches the window.
                  auto fullScreen = std::make_shared<bool>(false);
                  // changed() also fires for play and speed changes. The last value sent sits in a
                  // shared_ptr because the lambda outlives this call.
                  QObject::connect(player, &ChewieController::changed, player, [player, fullScreen] {
                      if (*fullScreen == player->isFullScreen())
                          return;
                      *fullScreen = player->isFullScreen();
                      setImmersive(*fullScreen);
                  });
                  // Playback starts before the surface arrives, which agrees with the controller's
                  // m_playing starting as true.
                  video->play();
                  // The result is handed out only after the surface is stored, so a view built
                  // from it can claim the surface on its first show. A view object that is not a
                  // QWidget is stored as null, and the player is still returned.
                  return video->takeView().then(player, [video, player](QObject *view) {
                      player->setSurface(qobject_cast<QWidget *>(view));
                      return std::optional(ChewieInitResult{video, player});
                  });
              })
        .recover(owner, [video](const core::Failure &failure) -> std::optional<ChewieInitResult> {
            core::showToast(kVideoLoadFailedText);
            core::printLog(failure);
            // The video was created before loading and belongs to `owner`, so a failed load has to
            // remove it here or it would stay as long as the owner does.
            video->deleteLater();
            return std::nullopt;
        });
}

ChewiePlayerView::ChewiePlayerView(ChewieController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_play(new QPushButton), m_time(new QLabel),
      m_seekBar(new VideoSeekBar), m_speed(new QPushButton), m_fullScreen(new QPushButton)
{
    paintBlack(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *video = new QWidget;
    // This container starts empty; claimSurface() fills it and compares the surface's parent with
    // it.
    m_videoLayout = new QVBoxLayout(video);
    m_videoLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(video, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_play);
    bar->addWidget(m_time);
    bar->addWidget(m_seekBar, 1);
    bar->addWidget(m_speed);
    bar->addWidget(m_fullScreen);
    layout->addLayout(bar);
    for (QPushButton *button : {m_play, m_speed, m_fullScreen}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("color: white;"));
    }
    m_time->setStyleSheet(QStringLiteral("color: white;"));
    m_seekBar->setCallbacks({}, {}, [this](Duration position) {
        if (m_controller)
            m_controller->seekTo(position);
    });
    connect(m_play, &QPushButton::clicked, this, [this] { m_controller->togglePlay(); });
    connect(m_speed, &QPushButton::clicked, this, &ChewiePlayerView::showSpeedMenu);
    connect(m_fullScreen, &QPushButton::clicked, this, [this] {
        m_controller->isFullScreen() ? m_controller->exitFullScreen() : m_controller->enterFullScreen();
    });
    if (m_controller) {
        connect(m_controller, &ChewieController::changed, this, &ChewiePlayerView::refresh);
        connect(m_controller, &ChewieController::progressChanged, this, &ChewiePlayerView::refreshProgress);
    }
    // The signals report later changes only, so the texts are filled once by hand.
    refresh();
    refreshProgress();
}

// The slider keeps the learner's drag value while a drag lasts; the time follows the player.
void ChewiePlayerView::refreshProgress()
{
    if (!m_controller)
        return;
    m_seekBar->setPositionData({m_controller->position(), m_controller->duration()});
    m_time->setText(core::TextUtils::formatDuration(m_controller->position()) + QStringLiteral(" / ") +
                    core::TextUtils::formatDuration(m_controller->duration()));
}

void ChewiePlayerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // This is how the full-screen view gets the surface, since refresh() claims it only for the
    // page's own view.
    claimSurface();
}

// The one video surface moves to whichever view is shown, the full-screen page or the page's own.
void ChewiePlayerView::claimSurface()
{
    QWidget *surface = m_controller ? m_controller->surface() : nullptr;
    // Adding the surface to this layout reparents it, which takes it out of the other view. The
    // parent test skips that when it is already here, as refresh() calls this on each change
    // outside full screen. Reparenting hides a widget, hence the show().
    if (surface && surface->parentWidget() != m_videoLayout->parentWidget()) {
        m_videoLayout->addWidget(surface);
        surface->show();
    }
}

void ChewiePlayerView::refresh()
{
    if (!m_controller)
        return;
    m_play->setText(m_controller->isPlaying() ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    m_speed->setText(QStringLiteral("%1x").arg(m_controller->speed()));
    m_fullScreen->setText(m_controller->isFullScreen() ? QStringLiteral("退出全屏") : QStringLiteral("全屏"));
    // The view inside the full-screen page listens to the same controller; without the
    // m_isFullScreenView test it would open another page from within itself.
    if (m_controller->isFullScreen() && !m_isFullScreenView && isVisible())
        openFullScreenPage();
    if (!m_controller->isFullScreen() && !m_isFullScreenView)
        claimSurface();
}

void ChewiePlayerView::showSpeedMenu()
{
    QMenu menu(this);
    menu.addSection(ChewieController::kSpeedMenuTitle);
    for (double speed : ChewieController::kPlaybackSpeeds) {
        QAction *action = menu.addAction(QStringLiteral("%1x").arg(speed));
        action->setCheckable(true);
        // The offered speeds are multiples of 0.25, which a double holds exactly, so == finds the
        // one chosen from this menu.
        action->setChecked(speed == m_controller->speed());
        connect(action, &QAction::triggered, this, [this, speed] { m_controller->setSpeed(speed); });
    }
    menu.addSeparator();
    menu.addAction(ChewieController::kCancelText);
    // exec() returns once the menu closes, so the menu can live on the stack. The button's
    // geometry is relative to this view, so this view does the mapping.
    menu.exec(mapToGlobal(m_speed->geometry().topLeft()));
}

void ChewiePlayerView::openFullScreenPage()
{
    auto *page = new QWidget;
    paintBlack(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new ChewiePlayerView(m_controller);
    // Set after the constructor, which has already run refresh() once. That run opens no page
    // because the new view is not visible yet, and claims no surface because the controller is in
    // full screen.
    view->m_isFullScreenView = true;
    layout->addWidget(view);
    // The wrapper may call back after the controller is gone, so the lambda holds a guarded
    // pointer rather than a raw one.
    QPointer<ChewieController> controller = m_controller;
    auto *wrapper = new ChewieFullScreenWrapper(page, [controller] {
        if (controller)
            controller->exitFullScreen();
    });
    // Runs when the page's route finishes. It clears the flag, which does nothing if it is already
    // off, and brings the surface back to this view.
    core::RouteUtils::push(this, wrapper).then(this, [this](const QVariant &) {
        if (m_controller)
            m_controller->exitFullScreen();
        claimSurface();
    });
}

ChewieFullScreenWrapper::ChewieFullScreenWrapper(QWidget *content, std::function<void()> onExit, QWidget *parent)
    : QWidget(parent), m_onExit(std::move(onExit))
{
    paintBlack(this);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 1, Qt::AlignCenter);
}

ChewieFullScreenWrapper::~ChewieFullScreenWrapper()
{
    // Covers a page destroyed without a safe exit, so the window does not stay full screen; after
    // a safe exit the request is simply repeated.
    setImmersive(false);
}

void ChewieFullScreenWrapper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Key events go to the focused widget, so without this Escape might not reach keyPressEvent().
    setFocus();
    // A page that is hidden and shown again does not ask for full screen a second time.
    if (m_dependenciesResolved)
        return;
    m_dependenciesResolved = true;
    setImmersive(true);
}

void ChewieFullScreenWrapper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        requestBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ChewieFullScreenWrapper::requestBack()
{
    if (m_exiting)
        return true;
    safeExit();
    return false;
}

core::Future<void> ChewieFullScreenWrapper::safeExit()
{
    // Set before the first asynchronous step, so a second Escape during the pauses, 250 + 50 = 300
    // ms, is ignored by requestBack().
    m_exiting = true;
    return setImmersive(false)
        .recover(this, [](const core::Failure &) {})
        .then(this, [this] { return after(this, kRestoreOrientationMs); })
        .then(this, [this] { return after(this, kRestoreBarsMs); })
        .then(this, [this] {
            core::Navigator *root = core::Navigator::rootOf(this);
            // pop() removes the top route, so it is called only while that route is this page's;
            // otherwise a page opened above it would be closed instead. If nothing was popped and
            // the page still shows, m_onExit turns the controller's flag off as a fallback.
            const bool popped = isVisible() && root && root->routeOf(this) == root->topRoute() && root->pop();
            if (!popped && isVisible() && m_onExit)
                m_onExit();
        })
        .onFailed(this, [](const core::Failure &failure) { core::printLog(failure); })
        .finally(this, [this] { m_exiting = false; });
}

} // namespace media
