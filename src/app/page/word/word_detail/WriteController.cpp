/*
 * Looks up the registered write controller and pushes input and button states to its watchers, who
 * are notified even when the value is unchanged.
 */
#include "page/word/word_detail/WriteController.h"

#include "core/base/ControllerRegistry.h"

namespace wordstudy {

WriteController *WriteController::to()
{
    return core::ControllerRegistry::instance().find<WriteController>();
}

void WriteController::refreshWriteInputColor(int state)
{
    writeInputColor.edit() = state;
    writeInputColor.refresh();
}

void WriteController::refreshWriteBtnBean(int btnType)
{
    writeBtnBean.set(WriteBtnTypeBean{btnType});
}

} // namespace wordstudy
