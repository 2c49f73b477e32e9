/*
 * Finds the registered practice state and replaces its values whole, so that one call clears the
 * last word's answers.
 */
#include "page/word/word_detail/WordDetailPracticeController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

WordDetailPracticeController *WordDetailPracticeController::to()
{
    return core::ControllerRegistry::instance().find<WordDetailPracticeController>();
}

void WordDetailPracticeController::refreshPracticeMapState(const QMap<int, int> &map)
{
    practiceMapState.edit() = map;
    practiceMapState.refresh();
}

void WordDetailPracticeController::refreshPracticeShowSuccess(bool success)
{
    // Written through `edit` and `refresh`, so setting the same value again still notifies.
    practiceShowSuccess.edit() = success;
    practiceShowSuccess.refresh();
}

} // namespace wordstudy
