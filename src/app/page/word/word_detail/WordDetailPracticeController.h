#pragma once

// The practice step's state, kept outside the view so the page can clear it when the word
// changes: which options were tapped, and whether the right one was.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WordDetailPracticeController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static WordDetailPracticeController *to();

    // Option position -> 1 for every tapped option of the current word.
    core::Observable<QMap<int, int>> practiceMapState;
    core::Observable<bool> practiceShowSuccess{false};

    // Replace the tapped options (the page passes an empty map); always notifies.
    void refreshPracticeMapState(const QMap<int, int> &map);
    void refreshPracticeShowSuccess(bool success);
};

} // namespace wordstudy
