/*
 * Runs one read-out at a time: synthesise the text, play the resulting file, then clear the marks
 * again. handleVoicePlay() and stopPlaying() both raise m_playGeneration, and the callbacks keep
 * the number of their own start, so a late one sees that it is outdated. disposeReadAloud() is the
 * last call, made while the owning controller closes.
 */
#include "page/spoken_ai/chat/ChatReadAloud.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "common/service/TtsManager.h"
#include "page/spoken_ai/chat/ChatController.h"

namespace spoken {

namespace {

ChatReadAloud::Synthesiser &synthesiser()
{
    static ChatReadAloud::Synthesiser fn;
    return fn;
}

core::Future<std::optional<QString>> synthesise(const QString &text)
{
    if (synthesiser())
        return synthesiser()(text);
    return media::TtsManager::instance().getVoiceAndPlay(text);
}

} // namespace

void ChatReadAloud::setSynthesiserForTesting(Synthesiser fn) { synthesiser() = std::move(fn); }

ChatReadAloud::ChatReadAloud(QObject *context) : m_context(context), m_voiceUtils(new media::DefaultVoiceUtils(context))
{
}

// Does not call readAloudChanged(); a caller that needs the page told does so itself, as
// handleVoicePlay() does.
void ChatReadAloud::stopPlaying()
{
    // Raised before the player stops, so an end callback fired during stopPlay() already counts as
    // outdated.
    ++m_playGeneration;
    isPlaying = false;
    m_voiceUtils->stopPlay();
    if (playingMessage)
        playingMessage->isPlaying = false;
    playingMessage.reset();
}

void ChatReadAloud::disposeReadAloud()
{
    if (isPlaying())
        stopPlaying();
    m_voiceUtils->disposeAllSources();
}

core::Future<void> ChatReadAloud::handleVoicePlay(const ChatMessagePtr &message)
{
    if (!message || message->text.isEmpty() || !message->isShowPlayButton())
        return core::Future<void>::resolved();
    if (isPlaying()) {
        // The tapped message may differ from the one playing; stopPlaying() clears the mark of the
        // latter.
        message->isPlaying = false;
        stopPlaying();
        readAloudChanged();
        return core::Future<void>::resolved();
    }
    if (chatController()->isVoiceRecording())
        return core::Future<void>::resolved();
    message->isPlaying = true;
    isPlaying = true;
    playingMessage = message;
    readAloudChanged();
    // With the counter at 4 this start takes 5; a stop makes it 6, and the file or sound end
    // belonging to 5 is then ignored.
    const int generation = ++m_playGeneration;
    auto clear = [this, message, generation]() {
        if (generation != m_playGeneration)
            return;
        isPlaying = false;
        message->isPlaying = false;
        if (playingMessage == message)
            playingMessage.reset();
        readAloudChanged();
    };
    return synthesise(message->text)
        .recover(m_context, [](const core::Failure &) { return std::optional<QString>(); })
        .then(m_context, [this, clear, generation](const std::optional<QString> &file) -> core::Future<void> {
            if (generation != m_playGeneration)
                return core::Future<void>::resolved();
            if (!file || file->isEmpty()) {
                // No audio to be had: nothing plays, so nothing stays marked as playing.
                clear();
                return core::Future<void>::resolved();
            }
            return m_voiceUtils->playLocalPath(*file, clear).onFailed(m_context, [clear](const core::Failure &) {
                clear();
            });
        });
}

} // namespace spoken
