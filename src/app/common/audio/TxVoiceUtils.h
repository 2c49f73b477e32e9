#pragma once

#include "DefaultVoiceUtils.h"

namespace media {

// The process-wide player for short word voices. It holds at most one DefaultVoiceUtils,
// made on first use; disposeAllSources drops it, and the next use makes a fresh one, so
// listeners subscribe again after a word list or dialog reopens.
class TxVoiceUtils {
public:
    static TxVoiceUtils &instance();

    core::Future<void> playNetUrl(const QString &url);
    core::Future<void> playAsset(const QString &assetKey);
    core::Future<void> stopPlay();
    core::Future<void> initVoice();
    ValueStream<MediaPlayerState> &playerStateStream();
    ValueStream<QVariantMap> &playerEventStream();
    void disposeAllSources();

    // The shared instance, made when there is none.
    DefaultVoiceUtils &voice();
    bool hasVoice() const { return m_voice != nullptr; }

private:
    TxVoiceUtils() = default;
    TxVoiceUtils(const TxVoiceUtils &) = delete;
    TxVoiceUtils &operator=(const TxVoiceUtils &) = delete;

    std::unique_ptr<DefaultVoiceUtils> m_voice;
};

} // namespace media
