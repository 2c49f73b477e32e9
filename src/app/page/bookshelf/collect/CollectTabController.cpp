/*
 * Handles taps on collected phrases and supplies the shared paged list with the fetch call for
 * phrases or sentence patterns. A tap sets the selection and playing marks, restarts the animation
 * and starts playback, whose end clears the playing mark. The view learns of these changes through
 * onUpdate.
 */
#include "page/bookshelf/collect/CollectTabController.h"

namespace bookshelf {

namespace {

constexpr int kPlayingCycleMs = 600;

} // namespace

PhraseTabController::PhraseTabController(QVariantAnimation *playingAnimation, bool isActive,
                                         std::function<void()> onUpdate)
    : CollectTabController(
          [](const net::Json &body) { return net::SwCollectApi::instance().getPhraseCollectList(body); }, isActive,
          std::move(onUpdate)),
      _playingAnimation(playingAnimation), _voiceUtils(new media::DefaultVoiceUtils(&m_context))
{
}

PhraseTabController::~PhraseTabController()
{
    // Drops the listeners and outdates running requests before the rest is torn down; the base
    // destructor's second dispose() then returns at once.
    dispose();
    if (_playingAnimation)
        _playingAnimation->stop();
    _voiceUtils->disposeAllSources();
}

void PhraseTabController::initState()
{
    CollectTabController::initState();
    (void)_voiceUtils->ensureInitialized();
}

void PhraseTabController::handlePhraseTap(int index, const PhraseList &phrase)
{
    (void)_voiceUtils->stopPlay();
    const QString url = phrase.voiceUrl.value_or(QString());
    _selectedIndex = index;
    // Tapping index 2 without a recording gives selected 2 and playing -1, so no card is marked as
    // playing.
    _playingIndex = url.isEmpty() ? -1 : index;
    ++m_tap;
    if (url.isEmpty() && _playingAnimation)
        _playingAnimation->stop();
    // Without a URL, _handlePhraseVoiceTap returns before its own onUpdate, so this queued one
    // shows the new selection.
    QTimer::singleShot(0, &m_context, [this] {
        if (onUpdate)
            onUpdate();
    });
    _handlePhraseVoiceTap(phrase);
}

void PhraseTabController::_handlePhraseVoiceTap(const PhraseList &phrase)
{
    const QString url = phrase.voiceUrl.value_or(QString());
    if (url.isEmpty())
        return;
    if (_playingAnimation) {
        // start() has no effect on a running animation, so it is stopped first to begin a new
        // cycle.
        _playingAnimation->stop();
        _playingAnimation->setDuration(kPlayingCycleMs);
        _playingAnimation->setLoopCount(-1);
        _playingAnimation->start();
    }
    if (onUpdate)
        onUpdate();
    const quint64 tap = m_tap;
    (void)_voiceUtils->playNetUrl(url, 1.0, [this, tap]() {
        // The end of an earlier tap's recording leaves the newer one's mark alone.
        if (tap != m_tap)
            return;
        if (_playingAnimation)
            _playingAnimation->stop();
        _playingIndex = -1;
        if (onUpdate)
            onUpdate();
    });
}

SentenceTabController::SentenceTabController(bool isActive, std::function<void()> onUpdate)
    : CollectTabController(
          [](const net::Json &body) { return net::SwCollectApi::instance().sentenceCollectList(body); }, isActive,
          std::move(onUpdate))
{
}

core::Future<void> SentenceTabController::onRefresh()
{
    // A successful _refreshList ends only the refreshing phase, so a footer still in its loading
    // phase is closed here.
    if (refreshController && refreshController->phase() == core::RefreshController::Phase::loading)
        refreshController->loadComplete();
    return _refreshList();
}

} // namespace bookshelf
