/*
 * Looks up the registered explanation controller, so callers share one instance.
 */
#include "page/word/word_detail/WordExplanationController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

WordExplanationController *WordExplanationController::to()
{
    return core::ControllerRegistry::instance().find<WordExplanationController>();
}

} // namespace wordstudy
