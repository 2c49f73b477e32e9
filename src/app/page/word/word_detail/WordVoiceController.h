#pragma once

// How the end of a word-study sound reaches the views: the tag of a tagged sound that has just
// ended, and a stop-all trigger that changes at the end of every sound.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WordVoiceController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static WordVoiceController *to();

    // The tag of the sound that has just ended (only tags other than `other` are published).
    core::Observable<WordVoiceState> voiceState;
    // A new value at the end of every sound; the views that animate a playing sound stop.
    core::Observable<int> stopAllGif{1};

    // Resets the tag of the last sound to `other`, then publishes `state`.
    void refreshVoiceState(const WordVoiceState &state);
    // Stores a random 0..99 that differs from the current value, so every call notifies.
    void refreshStopAllGif();
};

} // namespace wordstudy
