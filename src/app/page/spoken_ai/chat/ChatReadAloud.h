#pragma once

// Reading chat messages aloud, for the controllers of the pages that show a chat. A tap on a
// message's play button synthesises the message's text and plays it; the reader and the
// message stay marked as playing until the sound ends, fails or is stopped, and a tap while
// something plays only stops it. Only the latest tap counts: a synthesis that settles after a
// later tap or a stop plays nothing and leaves the marks alone.

#include "core/async/Future.h"
#include "core/base/Observable.h"
#include "page/spoken_ai/chat/ChatMessageModel.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace media {
class DefaultVoiceUtils;
}

namespace spoken {

class ChatController;

class ChatReadAloud {
public:
    // Tests replace speech synthesis (a file path, or nothing for no audio).
    using Synthesiser = std::function<core::Future<std::optional<QString>>(const QString &text)>;
    static void setSynthesiserForTesting(Synthesiser synthesiser);

    core::Observable<bool> isPlaying{false};
    ChatMessagePtr playingMessage;

    media::DefaultVoiceUtils *voiceUtils() const { return m_voiceUtils; }
    // Nothing is read while the chat records the learner's voice, nor a message without a play
    // button.
    core::Future<void> handleVoicePlay(const ChatMessagePtr &message);

    virtual ChatController *chatController() const = 0;

protected:
    // `context` is the controller itself: it owns the player, and every asynchronous step of
    // the reading names it.
    explicit ChatReadAloud(QObject *context);
    ~ChatReadAloud() = default;

    // Stops the sound and clears the marks; a synthesis still under way plays nothing.
    void stopPlaying();
    // Stops what plays and releases the player for good (the controller is closing).
    void disposeReadAloud();
    // Called after the marks changed by a tap or by the end of the sound.
    virtual void readAloudChanged() {}

private:
    QObject *m_context;
    media::DefaultVoiceUtils *m_voiceUtils;
    int m_playGeneration = 0;
};

} // namespace spoken
