/*
 * Forwards short-voice playback to one DefaultVoiceUtils that is built on demand. Each forwarded
 * call goes through voice(), so asking for a stream or a stop also builds the player when there is
 * none.
 */
#include "TxVoiceUtils.h"

namespace media {

TxVoiceUtils &TxVoiceUtils::instance()
{
    static TxVoiceUtils shared;
    return shared;
}

DefaultVoiceUtils &TxVoiceUtils::voice()
{
    if (!m_voice)
        m_voice = std::make_unique<DefaultVoiceUtils>();
    return *m_voice;
}

core::Future<void> TxVoiceUtils::playNetUrl(const QString &url) { return voice().playNetUrl(url, 1.0); }
core::Future<void> TxVoiceUtils::playAsset(const QString &assetKey) { return voice().playAsset(assetKey); }
core::Future<void> TxVoiceUtils::stopPlay() { return voice().stopPlay(); }
core::Future<void> TxVoiceUtils::initVoice() { return voice().ensureInitialized(); }
ValueStream<MediaPlayerState> &TxVoiceUtils::playerStateStream() { return voice().playerStateStream(); }
ValueStream<QVariantMap> &TxVoiceUtils::playerEventStream() { return voice().playerEventStream(); }

void TxVoiceUtils::disposeAllSources()
{
    // Tests the pointer directly, because voice() would build a player just to drop it.
    if (!m_voice)
        return;
    m_voice->disposeAllSources();
    // Steps still queued for the old instance are dropped with it.
    m_voice.release()->deleteLater();
}

} // namespace media
