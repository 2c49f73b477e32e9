#pragma once

// Starts or stops the learn step's word card reading the word by itself. Every call notifies,
// also with the value it already holds.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WordDetailLeanController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static WordDetailLeanController *to();

    // Starts as 1, which starts nothing by itself; only later stores act.
    core::Observable<LearnVoice> learnVoiceState{LearnVoice{1}};

    // 1 (any value but 0): start the word card's spoken sequence; 0: stop it.
    void refreshLearnVoiceState(int command);
};

} // namespace wordstudy
