/*
 * Plays the word-study sounds through one player made on demand, and tells WordVoiceController
 * when a sound has ended. Starting or stopping a sound first writes a tag under key 1 of a shared
 * map; onPlayerEvent reads it back to decide which voice state to refresh, so the tag has to be in
 * place before the player is called. Ends are heard only after initVoice has subscribed, and that
 * must be done again for a player made after disposeAllSources.
 */
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "page/word/word_detail/WordVoiceController.h"

namespace wordstudy {

namespace {
constexpr double kSlowRate = 0.7;
}

QHash<int, WordVoiceType> &TypeMap::typeMap()
{
    static QHash<int, WordVoiceType> map{{1, WordVoiceType::other}};
    return map;
}

TxVoiceUtils &TxVoiceUtils::instance()
{
    static TxVoiceUtils *utils = new TxVoiceUtils;
    return *utils;
}

media::DefaultVoiceUtils *TxVoiceUtils::player()
{
    if (!m_player) {
        m_player = new media::DefaultVoiceUtils(this);
        // An id left from an earlier player would make initVoice take the new one for subscribed,
        // and its ends would go unheard.
        m_subscription = 0;
    }
    return m_player;
}

core::Future<void> TxVoiceUtils::initVoice()
{
    media::DefaultVoiceUtils *voice = player();
    return voice->ensureInitialized().then(this, [this, voice = QPointer<media::DefaultVoiceUtils>(voice)]() {
        // The player may have been disposed or replaced during the wait, and of two overlapping
        // initVoice calls only the first may subscribe.
        if (!voice || voice != m_player || m_subscription != 0)
            return;
        m_subscription = voice->playerEventStream().listen(this, [this](const QVariantMap &event) { onPlayerEvent(event); });
    });
}

void TxVoiceUtils::onPlayerEvent(const QVariantMap &event)
{
    if (media::player_event::codeOf(event) != media::player_event::kEnded)
        return;
    WordVoiceController *voices = WordVoiceController::to();
    if (!voices)
        return;
    // This comes before the tag check, so sounds tagged `other` stop the animations too.
    voices->refreshStopAllGif();
    const WordVoiceType tag = TypeMap::typeMap().value(1, WordVoiceType::other);
    if (tag == WordVoiceType::other)
        return;
    voices->refreshVoiceState(WordVoiceState{tag});
}

core::Future<void> TxVoiceUtils::playNetUrl(WordVoiceType tag, const QString &url)
{
    TypeMap::typeMap()[1] = tag;
    return player()->playNetUrl(url, 1.0);
}

core::Future<void> TxVoiceUtils::playAsset(WordVoiceType tag, const QString &assetPath)
{
    TypeMap::typeMap()[1] = tag;
    return player()->playAsset(assetPath);
}

core::Future<void> TxVoiceUtils::stopPlay()
{
    // Clearing the tag first means an end reported because of the stop refreshes no voice state.
    TypeMap::typeMap()[1] = WordVoiceType::other;
    return player()->stopPlay();
}

core::Future<void> TxVoiceUtils::playFilePath(const QString &filePath)
{
    TypeMap::typeMap()[1] = WordVoiceType::other;
    return player()->playFilePath(filePath);
}

core::Future<void> TxVoiceUtils::playSpeedNetUrl(const QString &url)
{
    TypeMap::typeMap()[1] = WordVoiceType::other;
    return player()->playSpeedNetUrl(url, kSlowRate);
}

core::Future<void> TxVoiceUtils::playAudioList(const QStringList &items)
{
    TypeMap::typeMap()[1] = WordVoiceType::other;
    return player()->playAudioList(items, 0, 1.0);
}

void TxVoiceUtils::disposeAllSources()
{
    if (!m_player)
        return;
    if (m_subscription != 0)
        m_player->playerEventStream().cancel(m_subscription);
    // The cancel above still needs the player; from here on m_player is emptied at once, as
    // deleteLater() alone would let player() hand out the dying one.
    m_subscription = 0;
    m_player->disposeAllSources();
    m_player->deleteLater();
    m_player = nullptr;
}

} // namespace wordstudy
