#pragma once

// Whether the learn step's word card shows the word whole or split; sent and watched by the
// card only.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WordDetailLearnTopWordController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static WordDetailLearnTopWordController *to();

    core::Observable<PageShowState> pageShowState{PageShowState{1}};

    // 1: whole; 2: split.
    void refreshPageShow(int showType);
};

} // namespace wordstudy
