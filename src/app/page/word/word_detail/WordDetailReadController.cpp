/*
 * Finds the registered read-step state and publishes its reset requests and playback flag.
 */
#include "page/word/word_detail/WordDetailReadController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

WordDetailReadController *WordDetailReadController::to()
{
    return core::ControllerRegistry::instance().find<WordDetailReadController>();
}

void WordDetailReadController::refreshReadInitState()
{
    readInitState.set(WordDetailReadInitState{});
}

void WordDetailReadController::refreshReadMyVoice(bool playing)
{
    // Unlike the reset above, this notifies through an explicit `refresh`.
    readMyVoice.edit() = playing;
    readMyVoice.refresh();
}

} // namespace wordstudy
