/*
 * Drives one host player through chains of futures: a play call stops the current sound, sets the
 * speed, loads the source, then starts it. Each player command waits for the set-up future made in
 * the constructor and is refused once the player is gone. Reports from the host come back as
 * signals, which update the current state and duration and are republished on the streams; a
 * completion also runs the one-time callback and starts the next playlist item. The request
 * counter and the list flag are shared by the play, stop and completion paths, and disposal ends
 * everything for good.
 */
#include "DefaultVoiceUtils.h"

#include "AudioChannelProtocol.h"
#include "MediaLog.h"
#include "PlatformAudioPlayer.h"
#include "common/utils/MediaDirectories.h"
#include "core/base_theme/AssetPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace media {

using core::Failure;
using core::Future;

namespace {

const QString kRecordingMimeType = QStringLiteral("audio/wav");
// Also matches "https". The match is case-sensitive, so an item starting with "HTTP" is taken for
// a local path.
const QString kUrlPrefix = QStringLiteral("http");
const QString kAssetPrefix = QStringLiteral("asset");
constexpr double kNormalRate = 1.0;

Failure releasedFailure()
{
    return Failure::of(QStringLiteral("The audio player has been released"), QStringLiteral("state"));
}

} // namespace

// With autoPlay off the future settles when the source is set, and nothing starts. The flag is
// read during the call, so changing it afterwards does not affect a load already under way.
core::Future<void> AudioplayersVoiceController::startVodPlay(const QString &url)
{
    auto loaded = m_player->setUrl(url);
    if (!m_autoPlay)
        return loaded;
    // The continuation holds the player and not this controller, because disposeAllSources
    // destroys the controller at once, while the player lives on until its deferred deletion.
    PlatformAudioPlayer *player = m_player;
    return loaded.then(player, [player]() { return player->play(); });
}

DefaultVoiceUtils::DefaultVoiceUtils(QObject *parent) : QObject(parent) { setUp(); }

DefaultVoiceUtils::~DefaultVoiceUtils() { disposeAllSources(); }

// The signals are connected before create is sent, so no report from the new player is missed.
// m_setUp is the future that afterSetUp chains every later command onto.
void DefaultVoiceUtils::setUp()
{
    if (m_isSetUp || m_released)
        return;
    m_player = new PlatformAudioPlayer(this);
    m_controller = std::make_unique<AudioplayersVoiceController>(m_player);
    connect(m_player, &PlatformAudioPlayer::stateChanged, this, &DefaultVoiceUtils::onPlatformState);
    connect(m_player, &PlatformAudioPlayer::completed, this, &DefaultVoiceUtils::onCompleted);
    connect(m_player, &PlatformAudioPlayer::positionChanged, this, &DefaultVoiceUtils::onPosition);
    connect(m_player, &PlatformAudioPlayer::durationChanged, this, &DefaultVoiceUtils::onDuration);
    m_setUp = m_player->create().then(this, [this]() { m_isSetUp = true; });
}

QString DefaultVoiceUtils::assetCopyFolder()
{
    return MediaDirectories::privateCache() + QStringLiteral("/asset_copies");
}

// Only playing also produces a player event; paused and stopped appear on the state stream alone.
// The end of a sound is announced by onCompleted, not by its "completed" state.
void DefaultVoiceUtils::onPlatformState(const QString &state)
{
    namespace pp = protocol::player;
    // Stopped, completed and anything else the platform reports all count as stopped.
    MediaPlayerState mapped = MediaPlayerState::stopped;
    if (state == pp::kStatePlaying)
        mapped = MediaPlayerState::playing;
    else if (state == pp::kStatePaused)
        mapped = MediaPlayerState::paused;
    m_currentState = mapped;
    m_stateStream.add(mapped);
    if (mapped == MediaPlayerState::playing)
        publishEvent(player_event::kPlaying);
}

// The order matters: listeners hear of the end first, then the callback runs, then the list goes
// on. A callback that calls stopPlay or playNetUrl clears m_listPlay before it is tested here, so
// its choice wins over the next list item.
void DefaultVoiceUtils::onCompleted()
{
    publishEvent(player_event::kEnded);
    // Taken before it runs: it belongs to this completion only, even if it starts a new sound.
    const Callback finished = std::exchange(whenFinished, Callback{});
    if (finished)
        finished();
    if (m_listPlay)
        playAudioList(m_playlist, m_nextIndex);
}

// The event pairs the position with the last positive duration reported, or 0 before there was
// one: 1500 ms into a one-minute sound gives 1500 and 60000.
void DefaultVoiceUtils::onPosition(Duration position)
{
    m_positionStream.add(position);
    publishEvent(player_event::kProgress, {{player_event::kProgressMs, qint64(position.count())},
                                           {player_event::kDurationMs, qint64(m_currentDuration.count())}});
}

void DefaultVoiceUtils::onDuration(Duration duration)
{
    // A zero report keeps the earlier duration and stays off the duration stream, though the event
    // below still goes out.
    if (duration.count() > 0) {
        m_currentDuration = duration;
        m_durationStream.add(duration);
    }
    // Pages that load a source without starting it wait for this code, even for zero.
    publishEvent(player_event::kDuration);
}

void DefaultVoiceUtils::publishEvent(int code, QVariantMap extra)
{
    extra.insert(player_event::kEvent, code);
    extra.insert(player_event::kCode, code);
    m_eventStream.add(extra);
}

// The live check runs when the step's turn comes, not when it is queued, because the page may
// dispose of this object while set-up is still pending.
Future<void> DefaultVoiceUtils::afterSetUp(std::function<Future<void>()> step)
{
    return m_setUp.then(this, [this, step = std::move(step)]() { return requireLive(step); });
}

Future<void> DefaultVoiceUtils::requireLive(std::function<Future<void>()> step)
{
    // m_player is null only after disposeAllSources, so this stops a late step from using a player
    // that is gone.
    if (!m_player)
        throw std::logic_error("The audio player has been released");
    return step();
}

// Failures come in two ways: thrown while the steps are being started, or carried by the future
// they return. The catch turns the first kind into the second, so a single recover handles both.
Future<void> DefaultVoiceUtils::guardedPlay(const char *operation, std::function<Future<void>()> steps,
                                            bool clearWhenFinished)
{
    Future<void> running;
    try {
        running = steps();
    } catch (const std::exception &error) {
        running = Future<void>::failed(Failure::of(QString::fromUtf8(error.what()), QStringLiteral("exception")));
    }
    const QString prefix = QStringLiteral("DefaultVoiceUtils--%1--播放失败: ").arg(QLatin1String(operation));
    return running.recover(this, [this, prefix, clearWhenFinished](const Failure &failure) {
        // The sound never played, so its callback must not stay behind and run at the completion
        // of some later sound.
        if (clearWhenFinished)
            whenFinished = {};
        logMediaFailure(prefix + failure.message);
    });
}

// Loading and starting are separate steps, and both the caller's wish and the player are checked
// again between them, since either may have changed while the source loaded.
Future<void> DefaultVoiceUtils::playSource(const QString &source, bool isUrl, const QString &mimeType,
                                           std::function<bool()> stillWanted)
{
    return requireLive([this, source, isUrl, mimeType, stillWanted]() {
        auto loaded = isUrl ? m_player->setUrl(source) : m_player->setFile(source, mimeType);
        return loaded.then(this, [this, stillWanted]() {
            if (stillWanted && !stillWanted())
                return Future<void>::resolved();
            return requireLive([this]() { return m_player->play(); });
        });
    });
}

// The callback is stored only after the stop, so a completion of the previous sound that arrives
// before then cannot use it up. On a released object stopPlay still succeeds, but setSpeed fails,
// so the call ends as a log line and the caller sees normal completion.
Future<void> DefaultVoiceUtils::playNetUrl(const QString &url, double speed, Callback finished)
{
    return guardedPlay(
        "playNetUrl",
        [=, this]() {
            return stopPlay()
                .then(this, [=, this]() {
                    whenFinished = finished;
                    return setSpeed(speed);
                })
                .then(this, [=, this]() { return playSource(url, true); });
        },
        true);
}

Future<void> DefaultVoiceUtils::playSpeedNetUrl(const QString &url, double speed)
{
    return playNetUrl(url, speed);
}

Future<void> DefaultVoiceUtils::playLocalPath(const QString &path, Callback callback)
{
    whenFinished = callback;
    return guardedPlay(
        "playLocalPath",
        [=, this]() {
            return stopPlay()
                .then(this, [=, this]() {
                    whenFinished = callback;
                    // This also resets m_lastRate: after a URL played at 1.5, a playlist without
                    // its own speed would run at 1.5, but after this call it runs at 1.0.
                    return setSpeed(kNormalRate);
                })
                .then(this, [=, this]() { return playSource(path, false); });
        },
        true);
}

// Takes no callback and leaves whenFinished alone, so one the page has set beforehand runs when
// the recording ends.
Future<void> DefaultVoiceUtils::playFilePath(const QString &path)
{
    return guardedPlay("playFilePath", [=, this]() {
        return stopPlay()
            .then(this, [this]() { return setSpeed(kNormalRate); })
            .then(this, [=, this]() { return playSource(path, false, kRecordingMimeType); });
    });
}

Future<void> DefaultVoiceUtils::playAsset(const QString &assetKey)
{
    return guardedPlay("playAsset", [=, this]() {
        // The path is known only once the first continuation has made the copy; the shared string
        // carries it to the second one.
        auto copy = std::make_shared<QString>();
        return stopPlay()
            .then(this, [=, this]() {
                *copy = copyAssetToTemp(assetKey);
                return setSpeed(kNormalRate);
            })
            .then(this, [=, this]() { return playSource(*copy, false); });
    });
}

Future<void> DefaultVoiceUtils::playAudioList(const QStringList &list, int index, std::optional<double> speed)
{
    // Loading a source can take long, so two quick requests may settle in either order: only
    // the latest one may go on, and one that a later play or stop overtook starts nothing.
    const quint64 request = ++m_playRequest;
    // Two quick calls take, say, requests 1 and 2; when the first one's stop or load settles it
    // finds 1 != 2 and resolves without starting anything.
    auto current = [this, request]() { return request == m_playRequest; };
    // An index outside the list ends list play and, through the counter above, drops a request
    // still loading, but it does not stop a sound already playing.
    if (index < 0 || index >= list.size()) {
        m_listPlay = false;
        return Future<void>::resolved();
    }
    return guardedPlay("playAudioList", [=, this]() {
        // The player is stopped directly, because stopPlay would raise m_playRequest and make this
        // very request out of date.
        return afterSetUp([this]() { return m_player->stop(); })
            .then(this, [=, this]() {
                if (!current())
                    return Future<void>::resolved();
                return setSpeed(speed.value_or(m_lastRate));
            })
            .then(this, [=, this]() {
                if (!current())
                    return Future<void>::resolved();
                m_listPlay = true;
                m_playlist = list;
                // Fixed now: switching singleCycle later affects the item after next.
                m_nextIndex = singleCycle ? index : index + 1;
                // In a list of three, index 2 gives next index 3, so the list ends with this item;
                // with singleCycle the next index stays 2 and the item repeats.
                if (m_nextIndex >= list.size())
                    m_listPlay = false;
                return playListItem(list.at(index), current);
            });
    });
}

// The prefixes are tested before the disk, so a relative file whose name starts with "http" or
// "asset" is never looked up as a file.
Future<void> DefaultVoiceUtils::playListItem(const QString &item, std::function<bool()> stillWanted)
{
    if (item.startsWith(kUrlPrefix))
        return playSource(item, true, {}, stillWanted);
    if (item.startsWith(kAssetPrefix))
        return playSource(copyAssetToTemp(item), false, {}, stillWanted);
    if (QFileInfo::exists(item))
        return playSource(item, false, {}, stillWanted);
    // A missing file plays nothing, so no completion moves the list on.
    return Future<void>::resolved();
}

// Both key forms lead to one file: ":/assets/a/b.mp3" loses its first two characters and becomes
// "assets/a/b.mp3". The lookup table is keyed by the text as given, so each form has its own
// entry. Throws when the key is not a relative path, or when the asset cannot be read or written.
QString DefaultVoiceUtils::copyAssetToTemp(const QString &assetKey)
{
    const auto cached = m_assetCopies.constFind(assetKey);
    if (cached != m_assetCopies.cend())
        return *cached;
    // The copy keeps the asset's whole path, so two assets with the same file name in
    // different folders never share a copy.
    // Keys come as "assets/..." or as the resource path ":/assets/...".
    QString relative = QDir::cleanPath(assetKey);
    if (relative.startsWith(QLatin1String(":/")))
        relative.remove(0, 2);
    // cleanPath has already folded inner steps, so a key that climbs out shows it at the front:
    // "assets/../../x" becomes "../x" and is refused, which keeps copies inside the cache folder.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1String("..")))
        throw std::invalid_argument("Not an asset key");
    const QString path = assetCopyFolder() + QLatin1Char('/') + relative;
    if (!QFileInfo::exists(path)) {
        QFile asset(core::assetResourcePath(relative));
        if (!asset.open(QIODevice::ReadOnly))
            throw std::runtime_error("The asset does not exist: " + relative.toStdString());
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile puts the file in place only on commit, so a failed write leaves no partial
        // copy for the existence check above to accept next time.
        QSaveFile copy(path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(asset.readAll()) < 0 || !copy.commit())
            throw std::runtime_error("The asset could not be copied: " + relative.toStdString());
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_assetCopies.insert(assetKey, absolute);
    return absolute;
}

Future<void> DefaultVoiceUtils::stopPlay()
{
    if (m_released)
        return Future<void>::resolved();
    // Both changes happen at once, before the host is asked, so a playlist request still loading
    // is already overtaken when its load settles.
    ++m_playRequest;
    m_listPlay = false;
    return afterSetUp([this]() {
        return m_player->stop().then(this, [this]() {
            m_currentState = MediaPlayerState::stopped;
            // The object may have been disposed of while the stop was on its way, which closes the
            // streams.
            if (!m_stateStream.isClosed())
                m_stateStream.add(MediaPlayerState::stopped);
        });
    });
}

// After release, pause, play and stopPlay quietly succeed, whereas setSpeed and toSeek fail.
Future<void> DefaultVoiceUtils::pause()
{
    if (m_released)
        return Future<void>::resolved();
    return afterSetUp([this]() { return m_player->pause(); });
}

Future<void> DefaultVoiceUtils::play()
{
    if (m_released)
        return Future<void>::resolved();
    return afterSetUp([this]() { return m_player->play(); });
}

Future<void> DefaultVoiceUtils::setSpeed(double rate)
{
    if (m_speedStream.isClosed())
        return Future<void>::failed(releasedFailure());
    // The rate is published and remembered before the host answers, so listeners and the next
    // playlist see it even while set-up is pending.
    m_speedStream.add(rate);
    m_lastRate = rate;
    return afterSetUp([this, rate]() { return m_player->setRate(rate); });
}

Future<void> DefaultVoiceUtils::toSeek(Duration position)
{
    if (m_released)
        return Future<void>::failed(releasedFailure());
    // Seeking ends list play: the current item carries on, but its completion starts no next one.
    m_listPlay = false;
    return afterSetUp([this, position]() {
        return m_player->seek(position).then(this, [this, position]() {
            if (!m_positionStream.isClosed())
                m_positionStream.add(position);
        });
    });
}

// Can be called repeatedly: the destructor calls it again after a page has done so, and the flag
// makes the second call return.
void DefaultVoiceUtils::disposeAllSources()
{
    if (m_released)
        return;
    m_released = true;
    m_isSetUp = false;
    m_listPlay = false;
    if (m_player) {
        // Disconnecting comes first, so no late report reaches the closed streams; release is sent
        // while the player object still exists, and its deletion waits for the event loop.
        m_player->disconnect(this);
        m_player->release();
        m_player->deleteLater();
        m_player = nullptr;
    }
    m_controller.reset();
    m_stateStream.close();
    m_eventStream.close();
    m_positionStream.close();
    m_durationStream.close();
    m_speedStream.close();
}

} // namespace media
