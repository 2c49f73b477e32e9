// The look-up result of a tapped word.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::click_word_detail {

// The example sentence of a looked-up word.
struct SentencesData
{
    Number autoId;
    Text sentenceMeaning; // shown under the sentence
    Text sentencesVoiceEn;
    Text sentencesVoiceEnSlow;
    Text sentencesVoiceUs;
    Number showStatus;
    Text source;
    Number voiceStatus;
    Number wordId;
    Text wordParaphrases;
    Text wordPos;
    Text wordSentence; // the English sentence

    static SentencesData fromJson(const Json &json);
    Json toJson() const;
};

// One meaning of a looked-up word.
struct WordMeaningsList
{
    Number autoId;
    Number wordId;
    Text wordMeaning;
    Text wordPos; // part of speech

    static WordMeaningsList fromJson(const Json &json);
    Json toJson() const;
};

struct WordClickData
{
    Number newWordStatus; // 1: in the new-word book; the look-up dialog updates it
    Text existMessage;
    Number existStatus; // 1: the word was found
    Bean<SentencesData> sentencesData;
    Beans<WordMeaningsList> wordMeaningsList; // in display order
    Text wordName;
    Text wordSymbolEn;
    Text wordSymbolUs;
    Text wordVoiceEn;
    Text wordVoiceUs;
    Int wordsBasicId;

    static WordClickData fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::click_word_detail
