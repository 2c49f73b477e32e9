#pragma once

// The word-study page and its step views share the current word, the study settings record
// and the step-done messages through this app-wide controller. Every refresh stores a new
// wrapper, so the watchers run on every call, also for an equal content.

#include "core/base/Controller.h"
#include "core/base/Observable.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

namespace wordstudy {

class WordDetailController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    // The registered instance (created on first lookup, anew after deletion).
    static WordDetailController *to();

    // Step-done messages: written by the step views, watched by the page.
    core::Observable<WordDetailBackState> detailBackState;
    // The study settings record: the stored one once read, then each one the page applies.
    core::Observable<WordDetailSettingState> wordDetailSettingState;
    // The word the step views show.
    core::Observable<WordDetailState> detailState;

    void onInit() override;

    void refreshDetailBack(const WordDetailBackState &state);
    void refreshWordDetailSetting(const WordDetailSetting &setting);
    void refreshDetailState(const WordDetailBean &bean);
    // Records a notebook change of word `wordId` in the detail cache and in the published word,
    // so that the word shows its new status when it is shown again. Nothing is rebuilt: the
    // view that made the change shows it itself.
    void recordNewWordStatus(qint64 wordId, int status);
};

} // namespace wordstudy
