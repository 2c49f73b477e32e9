#pragma once

// The write step's state that the page drives: the input's colour state, the check button,
// whether the write step is current and whether its field may hold the keyboard focus.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WriteController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static WriteController *to();

    // 1 plain, 2 wrong, 3 right, 4 emptied for a new word.
    core::Observable<int> writeInputColor{1};
    core::Observable<WriteBtnTypeBean> writeBtnBean{WriteBtnTypeBean{1}};
    // True exactly while the page's current step is the write step.
    core::Observable<bool> isWriteStep{false};
    // While true the write step's field must not keep the keyboard focus.
    core::Observable<bool> writeFocusSuppressed{false};

    // Both always notify, so a repeated 4 empties the field again.
    void refreshWriteInputColor(int state);
    void refreshWriteBtnBean(int btnType);
};

} // namespace wordstudy
