// The sentences of a scene book with their timing and scored words.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::book_sentence_list {

// The time span of one word of a sentence. Nothing here checks that beginTime comes before
// endTime.
struct SentenceWordsTimeData
{
    Int beginTime;
    Int endTime;
    Text word;

    static SentenceWordsTimeData fromJson(const Json &json);
    Json toJson() const;
};

// The score of one sound within a word, held in WordList::phoneList.
struct PhoneList
{
    Text ipaId;
    Text phone;
    Int phoneScore;
    Text phoneSymbol;
    Text wordsColor;

    static PhoneList fromJson(const Json &json);
    Json toJson() const;
};

// One word of a sentence with its score, colours and the sounds it is made of.
struct WordList
{
    Int inputType;
    Beans<PhoneList> phoneList;
    Int underLine;
    // Text, unlike the whole-number phoneScore, so it needs converting before any arithmetic or
    // comparison with it.
    Text wordScore;
    Text words;
    Text wordsBackgroundColor;
    Text wordsColor;

    static WordList fromJson(const Json &json);
    Json toJson() const;
};

// One sentence, with two separate word lists: sentenceWordsTimeData for timing and wordList for
// scores and display. Nothing here ties their lengths or order together.
struct SceneBookSentenceList
{
    Int autoId;
    Int bookId;
    Text createTime; // the text form of whatever arrives; "null" when absent
    Text imgUrl;
    Text sentenceCn;
    Text sentenceEn;
    Text sentenceWordsTime;
    Beans<SentenceWordsTimeData> sentenceWordsTimeData;
    Int showOrder;
    Int startMillisecond;
    Text startTime;
    Int status;
    Text taskData;
    Text taskId;
    Text userName;
    Text voiceEn;
    Int voiceGender;
    Text voiceUs;
    Text voiceUser;
    Beans<WordList> wordList;

    static SceneBookSentenceList fromJson(const Json &json);
    Json toJson() const;
};

struct BookSentenceList
{
    Text bookTopImage;
    Beans<SceneBookSentenceList> sceneBookSentenceList;

    static BookSentenceList fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::book_sentence_list
