/*
 * Wraps the requested show type in a new PageShowState and stores it for watchers; to() finds the
 * instance through the registry.
 */
#include "page/word/word_detail/WordDetailLearnTopWordController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

WordDetailLearnTopWordController *WordDetailLearnTopWordController::to()
{
    return core::ControllerRegistry::instance().find<WordDetailLearnTopWordController>();
}

void WordDetailLearnTopWordController::refreshPageShow(int showType)
{
    pageShowState.set(PageShowState{showType});
}

} // namespace wordstudy
