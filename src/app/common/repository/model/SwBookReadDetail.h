// The content of one article or past-exam text as the article page shows it.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::sw_book_read_detail {

// One word segment of a sentence, paragraph or title.
struct TextList
{
    Text words;
    Text wordsColor;
    Text wordsBackgroundColor;
    Int underLine; // 1: shown underlined
    Int inputType;

    static TextList fromJson(const Json &json);
    Json toJson() const;
};

struct PreviewWordList
{
    Int wordsBasicId;
    Text wordName;
    Text wordSymbolEn;
    Text wordVoiceEn;
    Text wordTranslate;
    Int newWordStatus; // 1: in one of the learner's word notebooks

    static PreviewWordList fromJson(const Json &json);
    Json toJson() const;
};

// One extensive-reading paragraph.
struct ExtensiveList
{
    Int sentenceId;
    Text sentenceEn;
    Text sentenceCn;
    Beans<TextList> textList;

    static ExtensiveList fromJson(const Json &json);
    Json toJson() const;
};

// One sentence with its start in each of the four whole-article voices ("MM:SS.mmm").
struct SenList
{
    Int sentenceId;
    Text sentenceEn;
    Text sentenceCn;
    Int startMillisecond;
    Int startMillisecondEn;
    Int enFemaleMs;
    Text enFemaleTime;
    Int enMaleMs;
    Text enMaleTime;
    Int usFemaleMs;
    Text usFemaleTime;
    Int usMaleMs;
    Text usMaleTime;
    Text startTimeEn;
    Text startTime;
    Text imgUrl;
    Beans<TextList> textList;

    static SenList fromJson(const Json &json);
    Json toJson() const;
};

// A phrase to mark in the extensive paragraphs.
struct SpecialWords
{
    Text words;
    Texts wordsList;
    Text translation;

    static SpecialWords fromJson(const Json &json);
    Json toJson() const;
};

struct SwBookReadDetail
{
    Int bookId;
    Text bookCnName;
    Text bookEnName;
    Text bookImg;
    Text bookUrl; // what the follow-and-read page plays
    Text bookEnUrl;
    Text titleUsUrl;
    Int clickNum;
    Int wordNum;
    Text kindName;
    Text kindParentName;
    Text titleEnFemale;
    Text titleEnMale;
    Text titleUsFemale;
    Text titleUsMale;
    Text voiceEnFemale;
    Text voiceEnMale;
    Text voiceUsFemale;
    Text voiceUsMale;
    Texts tagList;
    Text createTime;
    Int collectStatus; // 1 collected; the article page updates it in place
    Beans<PreviewWordList> previewWordList;
    Beans<ExtensiveList> extensiveList;
    Beans<SenList> senList;
    Beans<SpecialWords> specialWords;
    Text titleEnUrl;
    Beans<TextList> bookEnNameWordList;

    static SwBookReadDetail fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_book_read_detail
