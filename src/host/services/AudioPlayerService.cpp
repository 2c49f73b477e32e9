/*
 * Plays media for the application through method calls and an event stream. AudioPlayerService
 * keeps one AudioPlayer per id and checks the arguments; commands such as play go straight to the
 * QMediaPlayer, while seek and prepare go through AudioPlayer because they may have to wait for
 * the media. AudioPlayer turns the player's signals into events that carry its id. Two optional
 * values hold the waiting work: m_pendingSeek until the media is seekable, m_pendingPrepare until
 * it is loaded or has failed.
 */
#include "AudioPlayerService.h"

#include "common/audio/AudioChannelProtocol.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"

#include <QAudioOutput>
#include <QDir>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSize>
#include <QVideoWidget>

namespace host {

using namespace core::channel;
namespace p = media::protocol;
namespace pp = media::protocol::player;

AudioPlayer::AudioPlayer(QString id, EventChannel *events, QObject *parent)
    : QObject(parent), m_id(std::move(id)), m_events(events), m_player(new QMediaPlayer(this)),
      m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &AudioPlayer::onPlaybackStateChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &AudioPlayer::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &AudioPlayer::onError);
    connect(m_player, &QMediaPlayer::positionChanged, this,
            [this](qint64 ms) { send(pp::kEventPosition, {{pp::kPositionMs, ms}}); });
    connect(m_player, &QMediaPlayer::durationChanged, this,
            [this](qint64 ms) { send(pp::kEventDuration, {{pp::kDurationMs, ms}}); });
    connect(m_player, &QMediaPlayer::metaDataChanged, this, &AudioPlayer::reportSize);
    connect(m_player, &QMediaPlayer::seekableChanged, this, &AudioPlayer::applyPendingSeek);
}

AudioPlayer::~AudioPlayer()
{
    // A caller still waiting for prepare gets an error instead of no answer.
    if (m_pendingPrepare)
        failPrepare(QStringLiteral("The player was released"));
    // Keeps stop() below from sending events for a player that is being released.
    m_player->disconnect(this);
    m_player->stop();
}

void AudioPlayer::send(const QString &type, QVariantMap payload)
{
    if (!m_events)
        return;
    // The service gives all its players the same channel, so the id tells the receiver whose event
    // it is.
    payload.insert(p::kPlayerId, m_id);
    payload.insert(pp::kType, type);
    m_events->send(payload);
}

void AudioPlayer::setSource(const QUrl &source)
{
    if (m_pendingPrepare)
        failPrepare(QStringLiteral("Another source was set"));
    // A position meant for the previous media must not move the new one.
    m_pendingSeek.reset();
    m_player->setSource(source);
}

void AudioPlayer::seekTo(qint64 positionMs)
{
    // Only the last position is kept: seeking to 5000 and then 9000 ms while the media loads moves
    // the player once, to 9000.
    m_pendingSeek = positionMs;
    applyPendingSeek();
}

// Runs after seekTo, on each status change and when the media's seekability changes; whichever
// call first finds the media ready performs the seek.
void AudioPlayer::applyPendingSeek()
{
    if (!m_pendingSeek)
        return;
    const auto status = m_player->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::NoMedia) {
        m_pendingSeek.reset();
        return;
    }
    // The player reports the media loaded before it can seek in it, and drops a position set
    // in between; the seek waits for both.
    if (status == QMediaPlayer::LoadingMedia || !m_player->isSeekable())
        return;
    const qint64 position = *m_pendingSeek;
    // Cleared first, because setPosition may emit signals that lead back here.
    m_pendingSeek.reset();
    m_player->setPosition(position);
}

void AudioPlayer::prepare(const QUrl &source, const MethodResult &result)
{
    // One prepare can wait at a time; the older one is answered with an error before its place is
    // taken.
    if (m_pendingPrepare)
        failPrepare(QStringLiteral("Another source was set"));
    const bool sameSource = m_player->source() == source;
    // Stored before setSource, as the status can change during that call.
    m_pendingPrepare = result;
    // With the same source a waiting seek stays, since it was meant for this media.
    if (!sameSource) {
        m_pendingSeek.reset();
        m_player->setSource(source);
    }
    // Setting the same source again changes nothing, so no status change would answer it.
    onMediaStatusChanged();
}

void AudioPlayer::onPlaybackStateChanged()
{
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        send(pp::kEventState, {{pp::kState, pp::kStatePlaying}});
        break;
    case QMediaPlayer::PausedState:
        send(pp::kEventState, {{pp::kState, pp::kStatePaused}});
        break;
    case QMediaPlayer::StoppedState:
        // The end of the media is told by the status change, with its completion event.
        if (m_player->mediaStatus() != QMediaPlayer::EndOfMedia)
            send(pp::kEventState, {{pp::kState, pp::kStateStopped}});
        break;
    }
}

void AudioPlayer::onMediaStatusChanged()
{
    const auto status = m_player->mediaStatus();
    const bool buffering =
        status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::BufferingMedia ||
        status == QMediaPlayer::StalledMedia;
    // Only a change is sent: going from loading to buffering sends nothing more, and reaching
    // BufferedMedia then sends false.
    if (buffering != m_buffering) {
        m_buffering = buffering;
        send(pp::kEventBuffering, {{pp::kBuffering, buffering}});
    }
    // Ahead of the prepare answer, so that media which is already seekable has been moved when the
    // caller hears it is ready.
    applyPendingSeek();
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        answerPrepare();
        break;
    case QMediaPlayer::InvalidMedia:
        failPrepare(QStringLiteral("The media cannot be played"));
        break;
    case QMediaPlayer::EndOfMedia:
        send(pp::kEventState, {{pp::kState, pp::kStateCompleted}});
        send(pp::kEventCompleted);
        break;
    default:
        break;
    }
}

void AudioPlayer::onError()
{
    const QString message = m_player->errorString();
    send(pp::kEventError, {{pp::kCode, pp::kErrorMedia}, {pp::kMessage, message}});
    // One failure may bring both an error and InvalidMedia; the first of them answers the prepare
    // and the other finds nothing pending.
    failPrepare(message);
}

void AudioPlayer::reportSize()
{
    const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (size.isValid())
        send(pp::kEventSize, {{pp::kWidth, size.width()}, {pp::kHeight, size.height()}});
}

void AudioPlayer::answerPrepare()
{
    if (!m_pendingPrepare)
        return;
    const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
    // Copied and cleared before answering, so each prepare is answered once even if the answer
    // leads to another call into this player.
    const MethodResult result = *m_pendingPrepare;
    m_pendingPrepare.reset();
    result.success(QVariantMap{{pp::kDurationMs, m_player->duration()},
                               {pp::kWidth, size.isValid() ? size.width() : 0},
                               {pp::kHeight, size.isValid() ? size.height() : 0}});
}

void AudioPlayer::failPrepare(const QString &message)
{
    if (!m_pendingPrepare)
        return;
    const MethodResult result = *m_pendingPrepare;
    m_pendingPrepare.reset();
    result.error(pp::kErrorMedia, message);
}

AudioPlayerService::AudioPlayerService(EventChannel *events, QObject *parent)
    : QObject(parent), m_events(events)
{
}

void AudioPlayerService::registerWith(ServiceRegistrar *registrar)
{
    auto *events = registrar->eventChannel(names::events(registrar->name()));
    // The service lives as long as its event stream, which the registry owns.
    auto *service = new AudioPlayerService(events, events);
    // The handler is held by the registrar and may be called after the service is gone.
    QPointer<AudioPlayerService> guard(service);
    registrar->setMethodHandler(names::methods(registrar->name()),
                                [guard](const MethodCall &call, const MethodResult &result) {
                                    if (!guard)
                                        return result.error(pp::kErrorNoPlayer,
                                                            QStringLiteral("The player service is gone"));
                                    guard->handle(call, result);
                                });
}

// A file must have an absolute path and a URL must be http or https; a relative path such as
// music/a.mp3, an ftp URL or an unknown source type gives nullopt, which handle() turns into an
// error.
std::optional<QUrl> AudioPlayerService::sourceUrl(const QVariantMap &args)
{
    const QString source = args.value(pp::kSource).toString();
    const QString type = args.value(pp::kSourceType).toString();
    if (type == pp::kSourceFile) {
        if (!QDir::isAbsolutePath(source))
            return std::nullopt;
        return QUrl::fromLocalFile(source);
    }
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (type == pp::kSourceUrl && url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return std::nullopt;
}

// On null the error has already been sent, so the caller must return without answering again.
AudioPlayer *AudioPlayerService::playerFor(const QString &id, const MethodResult &result)
{
    AudioPlayer *player = m_players.value(id);
    if (!player)
        result.error(pp::kErrorNoPlayer, QStringLiteral("No player with this id"));
    return player;
}

void AudioPlayerService::handle(const MethodCall &call, const MethodResult &result)
{
    const QString id = call.arg(p::kPlayerId).toString();
    const QString &m = call.method;
    if (id.isEmpty())
        return result.error(pp::kErrorNoPlayer, QStringLiteral("No player id"));
    if (m == pp::kCreate) {
        // Creating an id twice succeeds and keeps the existing player with its state.
        if (!m_players.value(id))
            m_players.insert(id, new AudioPlayer(id, m_events, this));
        return result.success();
    }
    if (m == pp::kRelease) {
        // An unknown id yields null, and deleting null does nothing, so a repeated release
        // succeeds as well.
        delete m_players.take(id).data();
        return result.success();
    }
    AudioPlayer *player = playerFor(id, result);
    if (!player)
        return;
    QMediaPlayer *media = player->player();
    if (m == pp::kSetSource || m == pp::kPrepare) {
        const auto url = sourceUrl(call.args());
        if (!url)
            return result.error(pp::kErrorBadSource, QStringLiteral("Not a playable source"));
        // Prepare keeps the result and answers later; falling through to success() below would
        // answer twice.
        if (m == pp::kPrepare)
            return player->prepare(*url, result);
        player->setSource(*url);
    } else if (m == pp::kPlay) {
        media->play();
    } else if (m == pp::kPause) {
        media->pause();
    } else if (m == pp::kStop) {
        media->stop();
    } else if (m == pp::kSeek) {
        player->seekTo(call.arg(pp::kPositionMs).toLongLong());
    } else if (m == pp::kSetRate) {
        media->setPlaybackRate(call.arg(pp::kRate).toDouble());
    } else if (m == pp::kView) {
        // Chapter videos play here too, so their picture follows the same position events.
        auto *view = new QVideoWidget;
        media->setVideoOutput(view);
        return result.success(QVariant::fromValue<QObject *>(view));
    } else if (m == pp::kSetLooping) {
        media->setLoops(call.arg(pp::kLooping).toBool() ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    } else {
        return result.notImplemented();
    }
    // Reached by the commands that return no value; it means the command was passed on, while its
    // effect is told by events.
    result.success();
}

} // namespace host
