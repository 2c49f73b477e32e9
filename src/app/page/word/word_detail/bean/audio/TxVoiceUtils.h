#pragma once

// The one player of the word-study screens. Every sound is tagged with the view that started
// it (`TypeMap::typeMap()[1]`), so the end of a word-card sound reaches the word card and the
// end of any sound stops every playing animation. This is not the process-wide word voice of
// media::TxVoiceUtils: the two never share a player.

#include "core/async/Future.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace media {
class DefaultVoiceUtils;
}

namespace wordstudy {

// Key 1 holds the tag of the sound started (or stopped) last.
struct TypeMap {
    static QHash<int, WordVoiceType> &typeMap();
};

class TxVoiceUtils : public QObject {
    Q_OBJECT
public:
    static TxVoiceUtils &instance();

    // Waits for the player's set-up, then follows its ends (once per player).
    core::Future<void> initVoice();
    core::Future<void> playNetUrl(WordVoiceType tag, const QString &url);
    core::Future<void> playAsset(WordVoiceType tag, const QString &assetPath);
    core::Future<void> stopPlay();
    core::Future<void> playFilePath(const QString &filePath);
    // Slow playback (0.7) of an example sentence.
    core::Future<void> playSpeedNetUrl(const QString &url);
    core::Future<void> playAudioList(const QStringList &items);
    // Releases the player; the next call makes a new one.
    void disposeAllSources();

    // The player of the moment (made on first use); tests look at it.
    media::DefaultVoiceUtils *player();
    bool isFollowingEnds() const { return m_subscription != 0; }

private:
    TxVoiceUtils() = default;
    void onPlayerEvent(const QVariantMap &event);

    QPointer<media::DefaultVoiceUtils> m_player;
    int m_subscription = 0;
};

} // namespace wordstudy
