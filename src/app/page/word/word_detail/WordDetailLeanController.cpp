/*
 * Wraps each command in a new LearnVoice and stores it in learnVoiceState; to() finds the instance
 * through the registry.
 */
#include "page/word/word_detail/WordDetailLeanController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

WordDetailLeanController *WordDetailLeanController::to()
{
    return core::ControllerRegistry::instance().find<WordDetailLeanController>();
}

void WordDetailLeanController::refreshLearnVoiceState(int command)
{
    learnVoiceState.set(LearnVoice{command});
}

} // namespace wordstudy
