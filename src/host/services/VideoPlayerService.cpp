/*
 * Plays network videos for channel calls, one VideoPlayer for each id. The service checks the
 * call, finds or creates the player and passes controls on, while the player reports position,
 * duration and state as events. Loading is asynchronous: initialize keeps its answer in
 * m_pendingInitialize until the media status, an error, another initialize or the destructor
 * settles it through finishInitialize. A seek waits in a similar way in m_pendingSeek until the
 * player can carry it out.
 */
#include "VideoPlayerService.h"

#include "common/audio/VideoChannelProtocol.h"
#include "core/channel/ChannelNames.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QVideoWidget>

#include <functional>

namespace host {

using namespace core::channel;
namespace vp = media::protocol::video;

namespace {
// Used for calls refused before they reach a player; load_failed is for an initialize whose video
// did not load.
const QString kBadArguments = QStringLiteral("bad_arguments");
const QString kLoadFailed = QStringLiteral("load_failed");
} // namespace

// The player and the audio output are children of this object. The view has no parent, because it
// may be handed to another owner, so the destructor has to deal with it.
VideoPlayer::VideoPlayer(QString id, EventChannel *events, QObject *parent)
    : QObject(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this)), m_view(new QVideoWidget),
      m_id(std::move(id)), m_events(events)
{
    m_player->setAudioOutput(m_output);
    m_player->setVideoOutput(m_view.data());
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &VideoPlayer::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &VideoPlayer::onPlaybackStateChanged);
    // Seekability can arrive after the loaded status, so both signals try the waiting seek.
    connect(m_player, &QMediaPlayer::seekableChanged, this, &VideoPlayer::applyPendingSeek);
    connect(m_player, &QMediaPlayer::positionChanged, this,
            [this](qint64 ms) { send(vp::kEventPosition, {{vp::kPosition, ms}}); });
    connect(m_player, &QMediaPlayer::durationChanged, this,
            [this](qint64 ms) { send(vp::kEventDuration, {{vp::kDuration, ms}}); });
    // Settles a load that is still waiting; with none pending, finishInitialize returns at once.
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this] { finishInitialize(false, m_player->errorString()); });
}

VideoPlayer::~VideoPlayer()
{
    // A caller still waiting for its load gets an answer before the player goes.
    finishInitialize(false, QStringLiteral("The player was released"));
    // Disconnecting before the stop keeps the resulting state change from calling back into an
    // object under destruction.
    m_player->disconnect(this);
    m_player->stop();
    // A view that was taken belongs to its taker. One that was already destroyed elsewhere reads
    // as null here, and deleting null does nothing.
    if (!m_viewTaken)
        delete m_view.data();
}

void VideoPlayer::send(const QString &type, QVariantMap payload)
{
    // The channel can be absent from the start or disappear later; the event is dropped then.
    if (!m_events)
        return;
    payload.insert(vp::kId, m_id);
    payload.insert(vp::kType, type);
    m_events->send(payload);
}

// The end of the media still counts as loaded, so a seek back from the end is carried out.
bool VideoPlayer::isLoaded() const
{
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::EndOfMedia:
        return true;
    default:
        return false;
    }
}

void VideoPlayer::seekTo(qint64 positionMs)
{
    // Only the latest target is kept: seeks to 5000 and then 9000 while loading end in one seek to
    // 9000.
    m_pendingSeek = positionMs;
    applyPendingSeek();
}

void VideoPlayer::applyPendingSeek()
{
    // The player reports the video loaded before it can seek in it, and drops a position set
    // in between; the seek waits for both.
    if (!m_pendingSeek || !isLoaded() || !m_player->isSeekable())
        return;
    const qint64 position = *m_pendingSeek;
    // Cleared before the position is set, because that may raise signals which lead back here and
    // would repeat the seek.
    m_pendingSeek.reset();
    m_player->setPosition(position);
}

// Reduces the player's three states to playing and paused. A stop counts as paused, except at the
// end of the video, where onMediaStatusChanged sends the completed state.
void VideoPlayer::onPlaybackStateChanged()
{
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        send(vp::kEventState, {{vp::kState, vp::kStatePlaying}});
        break;
    case QMediaPlayer::PausedState:
        send(vp::kEventState, {{vp::kState, vp::kStatePaused}});
        break;
    case QMediaPlayer::StoppedState:
        // The end is told by the status change.
        if (m_player->mediaStatus() != QMediaPlayer::EndOfMedia)
            send(vp::kEventState, {{vp::kState, vp::kStatePaused}});
        break;
    }
}

void VideoPlayer::initialize(const QUrl &source, const MethodResult &result)
{
    // An earlier load still waiting is answered as failed first, since there is room for only one
    // pending answer.
    finishInitialize(false, QStringLiteral("Another video was set"));
    // A seek meant for the previous video must not be applied to the new one.
    m_pendingSeek.reset();
    // Stored before the source is set, because setSource can raise signals that already settle the
    // load.
    m_pendingInitialize = result;
    m_player->setSource(source);
    // Setting the same source again may bring no status signal, so the current status is looked at
    // directly. If the load was already settled, no second answer is sent.
    onMediaStatusChanged();
}

// Hands the view out once and gives up ownership with it; later calls yield null.
QVideoWidget *VideoPlayer::takeView()
{
    if (m_viewTaken)
        return nullptr;
    m_viewTaken = true;
    return m_view.data();
}

void VideoPlayer::onMediaStatusChanged()
{
    // A video that cannot be loaded will never take the seek, so it is dropped.
    if (m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
        m_pendingSeek.reset();
    // Runs before the load is answered, so a possible seek is already under way when the caller
    // hears of success.
    applyPendingSeek();
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        send(vp::kEventState, {{vp::kState, vp::kStateCompleted}});
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
        finishInitialize(true);
        break;
    case QMediaPlayer::InvalidMedia:
        finishInitialize(false, m_player->errorString());
        break;
    default:
        break;
    }
}

// Answers the waiting initialize exactly once; with nothing waiting it does nothing, so its
// callers need not check.
void VideoPlayer::finishInitialize(bool loaded, const QString &message)
{
    if (!m_pendingInitialize)
        return;
    // Copied and cleared before answering, so that a new initialize started from the answer finds
    // the slot free and is not wiped afterwards.
    const MethodResult result = *m_pendingInitialize;
    m_pendingInitialize.reset();
    if (!loaded) {
        result.error(kLoadFailed, message.isEmpty() ? QStringLiteral("The video could not be loaded") : message);
        return;
    }
    const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
    result.success(QVariantMap{{vp::kWidth, size.width()},
                               {vp::kHeight, size.height()},
                               {vp::kDuration, m_player->duration()}});
}

void VideoPlayerService::registerWith(ServiceRegistrar *registrar)
{
    auto *service = new VideoPlayerService;
    // The registry owns the service, and the service in turn owns its players.
    service->setParent(registrar->registry());
    service->m_events = registrar->eventChannel(names::events(registrar->name()));
    registrar->setMethodHandler(names::methods(names::kVideoPlayer),
                                [service = QPointer<VideoPlayerService>(service)](const MethodCall &call,
                                                                                  const MethodResult &result) {
                                    if (service)
                                        service->handle(call, result);
                                });
}

// Answers the error itself when there is no player, so a caller that gets null must return without
// answering again.
VideoPlayer *VideoPlayerService::playerFor(const QString &id, const MethodResult &result)
{
    VideoPlayer *player = m_players.value(id);
    if (!player)
        result.error(kBadArguments, QStringLiteral("No video player with this id"));
    return player;
}

void VideoPlayerService::handle(const MethodCall &call, const MethodResult &result)
{
    const QString id = call.arg(vp::kId).toString();
    if (id.isEmpty()) {
        result.error(kBadArguments, QStringLiteral("A video player id is required"));
        return;
    }
    if (call.method == vp::kInitialize) {
        const QString url = call.arg(vp::kUrl).toString();
        // Checked before the map is touched, so a refused address creates no player.
        if (!vp::isPlayableNetworkUrl(url)) {
            result.error(kBadArguments, QStringLiteral("Only http and https videos are played"));
            return;
        }
        // The entry is created empty when missing. It also reads as null if its player was
        // destroyed, and then a new player takes its place.
        QPointer<VideoPlayer> &player = m_players[id];
        if (!player)
            player = new VideoPlayer(id, m_events, this);
        // The answer is kept by the player and usually given later, when the load is settled.
        player->initialize(QUrl(url), result);
        return;
    }
    if (call.method == vp::kDispose) {
        // The entry goes at once, so the id can be used anew, while deletion waits for the event
        // loop in case one of the player's own signals is still being handled. An unknown id also
        // answers success.
        if (VideoPlayer *player = m_players.take(id))
            player->deleteLater();
        result.success();
        return;
    }
    VideoPlayer *player = playerFor(id, result);
    if (!player)
        return;
    if (call.method == vp::kView) {
        result.success(QVariant::fromValue<QObject *>(player->takeView()));
        return;
    }
    QMediaPlayer *media = player->player();
    // Only the entry matching the method name is run. Seeking goes through VideoPlayer instead of
    // the media player, since it may have to wait for the load.
    const QHash<QString, std::function<void()>> controls = {
        {vp::kPlay, [media] { media->play(); }},
        {vp::kPause, [media] { media->pause(); }},
        {vp::kSetSpeed, [media, call] { media->setPlaybackRate(call.arg(vp::kRate).toDouble()); }},
        {vp::kSetLooping,
         [media, call] { media->setLoops(call.arg(vp::kLooping).toBool() ? QMediaPlayer::Infinite : QMediaPlayer::Once); }},
        {vp::kSeekTo, [player, call] { player->seekTo(call.arg(vp::kPosition).toLongLong()); }},
    };
    const auto control = controls.constFind(call.method);
    if (control == controls.constEnd()) {
        result.notImplemented();
        return;
    }
    (*control)();
    // Success means that the command was passed on; a resulting change of state is told by events.
    result.success();
}

} // namespace host
