/*
 * Publishes the end of a sound to the views through the registered controller.
 */
#include "page/word/word_detail/WordVoiceController.h"

#include "core/base/ControllerRegistry.h"
#include "core/utils/RandomUtils.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"

namespace wordstudy {

int nextChangeMarker(int current)
{
    int next = current;
    // From 42, another 42 is drawn again, while 17 is returned.
    while (next == current)
        next = core::RandomUtils::instance().randomInt(100);
    return next;
}

WordVoiceController *WordVoiceController::to()
{
    return core::ControllerRegistry::instance().find<WordVoiceController>();
}

void WordVoiceController::refreshVoiceState(const WordVoiceState &state)
{
    // Reset first, so views reacting to `voiceState` already find `other`.
    TypeMap::typeMap()[1] = WordVoiceType::other;
    voiceState.set(state);
}

void WordVoiceController::refreshStopAllGif()
{
    stopAllGif.set(nextChangeMarker(stopAllGif.value()));
}

} // namespace wordstudy
