/*
 * Loads the sentences of one dubbing work and plays their recordings as a list, keeping isPlaying,
 * currentIndex and the paused flag in step with the player. A load pauses playback, fetches the
 * detail, resets the play state and subscribes once to the player's streams. Starting a list
 * stores the sentence indexes in m_playOrder and hands the player the matching addresses; its end
 * events then move currentIndex along that order. Asynchronous steps check m_closed, since the
 * controller may close while they wait.
 */
#include "page/article/study_record/dubbing_detail/DubbingDetailController.h"

#include "core/utils/VariantNumbers.h"
#include "common/audio/TimerSource.h"
#include "common/repository/api/ArticleStudyApi.h"

#include <QUrl>

namespace browse {

namespace {
// Shared by all controllers and not owned here; null means the system timers, so a source that is
// set must stay alive while it is in use.
media::TimerSource *g_timerSource = nullptr;

media::TimerSource &timers()
{
    return g_timerSource ? *g_timerSource : media::TimerSource::system();
}
} // namespace

// Accepts http and https in any letter case, and only with a host, so an empty string or a bare
// file path is no recording. Surrounding blanks are ignored here, which is why startListAt trims
// the addresses too.
bool isRecordingUrl(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

void DubbingDetailController::setTimerSource(media::TimerSource *source)
{
    g_timerSource = source;
}

// The player helper is a child of the controller and is deleted with it.
DubbingDetailController::DubbingDetailController(QVariantMap arguments, QObject *parent)
    : core::BaseController(parent), m_arguments(std::move(arguments)), m_voiceUtils(new media::DefaultVoiceUtils(this))
{
}

DubbingDetailController::~DubbingDetailController() = default;

std::optional<qint64> DubbingDetailController::bookId() const
{
    return core::integerOf(m_arguments.value(QStringLiteral("bookId")));
}

int DubbingDetailController::sentenceCount() const
{
    const auto &list = dubbingDetail().senList;
    return list ? int(list->size()) : 0;
}

core::Future<void> DubbingDetailController::loadData()
{
    const auto id = bookId();
    return pausePlayback().then(this, [this, id]() -> core::Future<void> {
        // The page may have closed while the pause was pending; nothing is requested then.
        if (m_closed)
            return core::Future<void>::resolved();
        // Without an article there is nothing to ask for.
        if (!id)
            return core::Future<void>::failed(core::textFailure(core::kDefaultErrorText));
        showLoading();
        return net::ShadowingApi::instance()
            .loadUserShadowingReadBook(nlohmann::ordered_json{{"readBookId", *id}})
            .then(this, [this](const ShadowingDetailBean &bean) {
                if (m_closed)
                    return;
                // pausePlayback above may have set the paused flag. Left set, the next playOrPause
                // would resume the old list instead of starting the new one.
                m_isPaused = false;
                isPlaying = false;
                m_playOrder.clear();
                dubbingDetail.set(bean);
                dubbingDetail.refresh();
                currentIndex = -1;
                if (sentenceCount() > 0) {
                    subscribePlayEvents();
                    showSuccess();
                } else {
                    showEmpty();
                }
            });
    });
}

// loadData can run again, and a second subscription would handle each event twice.
void DubbingDetailController::subscribePlayEvents()
{
    if (m_subscribed || m_voiceUtils->isReleased())
        return;
    m_subscribed = true;
    m_eventSubscription =
        m_voiceUtils->playerEventStream().listen(this, [this](const QVariantMap &event) { onPlayEvent(event); });
    m_stateSubscription = m_voiceUtils->playerStateStream().listen(
        this, [this](const media::MediaPlayerState &state) { onPlayerState(state); });
}

void DubbingDetailController::onPlayEvent(const QVariantMap &event)
{
    const int code = media::player_event::codeOf(event);
    if (code == media::player_event::kPlaying) {
        m_stopPending = false;
        return;
    }
    if (code != media::player_event::kEnded || !isPlaying())
        return;
    m_stopPending = false;
    // The next sentence with a recording; sentences without one are passed over.
    for (int index : m_playOrder) {
        if (index > currentIndex()) {
            currentIndex = index;
            scrollToIndex(index);
            return;
        }
    }
    isPlaying = false;
    currentIndex = -1;
    m_isPaused = false;
}

void DubbingDetailController::onPlayerState(media::MediaPlayerState state)
{
    if (state != media::MediaPlayerState::stopped || !isPlaying())
        return;
    // A stop is also how each recording ends before its completion arrives; only a stop that
    // nothing follows ends list play.
    m_stopPending = true;
    // Each stop makes earlier timers stale. With stops at 0 and 600 ms, the timer due at 1000
    // finds a newer generation and does nothing; the one at 1600 ends list play if no playing or
    // ended event came in between.
    const int generation = ++m_stopGeneration;
    timers().singleShot(this, std::chrono::milliseconds(kStopGraceMs), [this, generation]() {
        if (m_stopPending && generation == m_stopGeneration && isPlaying())
            finishListPlay();
    });
}

// Leaves currentIndex alone, so the next playOrPause starts again from the sentence where the
// player stopped.
void DubbingDetailController::finishListPlay()
{
    m_stopPending = false;
    m_isPaused = false;
    isPlaying = false;
}

core::Future<void> DubbingDetailController::pausePlayback()
{
    if (!isPlaying())
        return core::Future<void>::resolved();
    // The state changes before the player is told, so stop or end events that arrive during the
    // pause are ignored.
    isPlaying = false;
    m_isPaused = true;
    m_stopPending = false;
    return m_voiceUtils->pause();
}

// Returns ascending indexes, as onPlayEvent needs. With recordings at 1, 3 and 4, starting from 2
// gives {3, 4}; a negative start counts as 0.
std::vector<int> DubbingDetailController::playableFrom(int from) const
{
    std::vector<int> order;
    const auto &list = dubbingDetail().senList;
    if (!list)
        return order;
    for (int i = std::max(from, 0); i < int(list->size()); ++i)
        if (isRecordingUrl((*list)[std::size_t(i)].voiceUrl.value_or(QString())))
            order.push_back(i);
    return order;
}

core::Future<void> DubbingDetailController::startListAt(int sentenceIndex)
{
    // Every sentence with a recording from the start on, so the list plays through to the end.
    m_playOrder = playableFrom(sentenceIndex);
    if (m_playOrder.empty())
        return core::Future<void>::resolved();
    QStringList addresses;
    const auto &list = *dubbingDetail().senList;
    // Address k belongs to sentence m_playOrder[k], so both lists must keep the same order and
    // length.
    for (int index : m_playOrder)
        addresses << list[std::size_t(index)].voiceUrl.value_or(QString()).trimmed();
    currentIndex = m_playOrder.front();
    scrollToIndex(m_playOrder.front());
    m_isPaused = false;
    m_stopPending = false;
    // Set before playback is requested, because the event handlers ignore ends and stops while
    // this is false.
    isPlaying = true;
    return m_voiceUtils->playAudioList(addresses, 0);
}

core::Future<void> DubbingDetailController::playOrPause()
{
    if (sentenceCount() == 0 || m_closed)
        return core::Future<void>::resolved();
    if (isPlaying())
        return pausePlayback();
    if (m_isPaused) {
        m_isPaused = false;
        isPlaying = true;
        return m_voiceUtils->play();
    }
    // After a full run currentIndex is -1, so play begins at the first sentence.
    const int start = currentIndex() < 0 ? 0 : currentIndex();
    return startListAt(start);
}

core::Future<void> DubbingDetailController::playFromIndex(int index)
{
    const auto &list = dubbingDetail().senList;
    if (m_closed || !list || index < 0 || index >= int(list->size()) ||
        !isRecordingUrl((*list)[std::size_t(index)].voiceUrl.value_or(QString())))
        return core::Future<void>::resolved();
    // A tap during playback or after a pause starts a new list from this sentence.
    return startListAt(index);
}

void DubbingDetailController::scrollToIndex(int index)
{
    if (index >= 0 && index < sentenceCount())
        emit scrollRequested(index);
}

void DubbingDetailController::onClose()
{
    // Set first, so that pending load steps do nothing when they complete.
    m_closed = true;
    if (m_subscribed && !m_voiceUtils->isReleased()) {
        m_voiceUtils->playerEventStream().cancel(m_eventSubscription);
        m_voiceUtils->playerStateStream().cancel(m_stateSubscription);
    }
    isPlaying = false;
    m_voiceUtils->stopPlay();
    m_voiceUtils->disposeAllSources();
    core::BaseController::onClose();
}

} // namespace browse
