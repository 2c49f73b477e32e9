// The learner's saved dubbing work of one article.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::shadowing_detail_bean {

// One phoneme of a word with its score.
struct PhoneListItem
{
    Text ipaId;
    Text phone;
    Int phoneScore;
    Text phoneSymbol;
    Text wordsColor; // colour by score

    static PhoneListItem fromJson(const Json &json);
    Json toJson() const;
};

// One word segment with its score.
struct TextListItem
{
    Int inputType;
    Beans<PhoneListItem> phoneList;
    Int underLine; // 1: shown underlined
    Text wordScore; // a text, unlike the sentence score
    Text words;
    Text wordsBackgroundColor;
    Text wordsColor;

    static TextListItem fromJson(const Json &json);
    Json toJson() const;
};

// One sentence of the work with the learner's score and recording.
struct SenItem
{
    Int enFemaleMs;
    Text enFemaleTime; // "MM:SS.mmm" in the British female audio
    Int enMaleMs;
    Text enMaleTime;
    Text imgUrl;
    Int score;
    Text sentenceCn;
    Text sentenceEn;
    Int sentenceId;
    Int startMillisecond;
    Text startTime;
    Beans<TextListItem> textList;
    Int usFemaleMs;
    Text usFemaleTime;
    Int usMaleMs;
    Text usMaleTime;
    Text voiceUrl; // the learner's recording

    static SenItem fromJson(const Json &json);
    Json toJson() const;
};

struct ShadowingDetailBean
{
    Int bookId;
    Text bookImg;
    Text bookName;
    Text bookNameEn;
    Text bookUrl;
    Text titleEnUrl;
    Beans<SenItem> senList; // in reading order

    static ShadowingDetailBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::shadowing_detail_bean
