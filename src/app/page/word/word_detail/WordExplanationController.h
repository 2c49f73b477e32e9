#pragma once

// Registered with the other word-study controllers; no screen reads or writes it yet.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WordExplanationController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static WordExplanationController *to();

    core::Observable<WordExplanationState> wordExplanationState;
    core::Observable<WordGifState> wordGifState;
};

} // namespace wordstudy
