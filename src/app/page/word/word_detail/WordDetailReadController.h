#pragma once

// The read step's reset request and whether the learner's own recording is playing.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WordDetailReadController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static WordDetailReadController *to();

    // Every new instance is a reset request for the read view.
    core::Observable<WordDetailReadInitState> readInitState;
    // True while the learner's own recording plays.
    core::Observable<bool> readMyVoice{false};

    void refreshReadInitState();
    void refreshReadMyVoice(bool playing);
};

} // namespace wordstudy
