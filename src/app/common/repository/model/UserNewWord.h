// One page of the learner's new-word book.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::user_new_word {

// One word of the new-word book.
struct WordList
{
    Int newWordStatus;
    Int showDate; // the word's date as a number
    Text showDateStr; // the book groups its words by this text (absent groups with "")
    Text wordName;
    Text wordSymbolEn;
    Text wordTranslate;
    Text wordVoiceEn;
    Int wordsBasicId;

    static WordList fromJson(const Json &json);
    Json toJson() const;
};

struct UserNewWord
{
    Int allWordNum; // words in the whole book
    Beans<WordList> wordList;

    static UserNewWord fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::user_new_word
