#pragma once

// The small records that the word-study page and its step views exchange through the
// word-study controllers. Each observable holds one of these wrappers; storing a new wrapper
// notifies the watchers even when its content equals the previous one (the records have no
// equality on purpose).

#include "common/repository/model/WordDetailBean.h"
#include "page/word/word_detail/bean/StepBean.h"
#include "page/word/word_detail/bean/WordDetailSetting.h"

#include <QMap>
#include <QString>

#include <optional>

namespace wordstudy {

using model::word_detail_bean::WordDetailBean;

enum class LearnBackType { senEvaluating };

// What the learn step asks of the page: read an example sentence aloud for scoring.
struct LearnBackBean {
    LearnBackType type = LearnBackType::senEvaluating;
    QString voiceUrl;
    QString sentence;
    QString chinese;
};

// A step-done message.
struct AllStudyCallBack {
    StepType stepType = StepType::learn;
    std::optional<LearnBackBean> learnBackBean; // only on learn-step messages
};

struct WordDetailBackState {
    std::optional<AllStudyCallBack> callBack;
};

struct WordDetailSettingState {
    std::optional<WordDetailSetting> setting;
};

struct WordDetailState {
    std::optional<model::word_detail_bean::WordDetailBean> bean;
};

// The tag of a word-study sound: which view follows its end.
enum class WordVoiceType { other, topWordView, topWordViewCancelTap };

struct WordVoiceState {
    WordVoiceType voiceType = WordVoiceType::other;
};

// 1 (any value but 0): start the word card's spoken sequence; 0: stop it.
struct LearnVoice {
    int command = 1;
};

// 1: the word card shows the word whole; 2: split.
struct PageShowState {
    int showType = 1;
};

// A reset request for the read step.
struct WordDetailReadInitState {};

// 1: no check button in the write step; 2: the check button shows.
struct WriteBtnTypeBean {
    int btnType = 1;
};

struct WordExplanationState {};

// A reset or stop request between word-study views: a random 0..99 that differs from
// `current`, so a watcher always sees a change.
int nextChangeMarker(int current);
struct WordGifState {};

} // namespace wordstudy
