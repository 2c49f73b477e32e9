#pragma once

// The spell step's reset trigger: every change asks the step to start the word afresh.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class SpellController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static SpellController *to();

    // Its value means nothing; every change is a reset request.
    core::Observable<int> spellListen{0};

    void refreshSpellListen();
};

} // namespace wordstudy
