// The extras beside an article's text, and the entries of the learner's collected phrases and
// sentence patterns. The study records use ExercisesList and Opts too.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::sw_book_read_other_detail {

// One option of a question.
struct Opts
{
    Text k; // the key that "ans" and "userSelectedOption" name
    Text cn; // shown in place of a missing "en"
    Text en;
    Text imgUrl;

    static Opts fromJson(const Json &json);
    Json toJson() const;
};

// One question about an article.
struct ExercisesList
{
    Text ans; // key ("k") of the right option
    Text desc; // analysis of the answer
    Beans<Opts> opts;
    Text qCn;
    Text qEn;
    Text locCn; // the passage the question rests on
    Text locEn;
    Int orderNum;

    static ExercisesList fromJson(const Json &json);
    Json toJson() const;
};

// One word of the article.
struct WordList
{
    Int wordsBasicId;
    Text wordName;
    Text wordSymbolEn;
    Text wordVoiceEn;
    Text wordTranslate;
    Int newWordStatus; // 1: in one of the learner's word notebooks; pages update it in place

    static WordList fromJson(const Json &json);
    Json toJson() const;
};

// One phrase of the article.
struct PhraseList
{
    Text phrCn;
    Text phrEn;
    Text usage;
    Text exSenCn;
    Text exSenEn;
    Int orderNum;
    Text voiceUrl;
    Int collectStatus; // 1 collected
    Text orgSenEn; // the article's sentence holding the phrase
    Text orgSenCn;

    static PhraseList fromJson(const Json &json);
    Json toJson() const;
};

// One sentence pattern of the article.
struct SentenceList
{
    Text exSenCn;
    Text exSenEn;
    Int orderNum; // required; sent as a number or as a text holding one
    Text orgSenCn;
    Text orgSenEn;
    Text patternSenCn;
    Text patternSenEn;
    Text enlightenment; // explanation of the pattern
    Int collectStatus; // 1 collected; anything but an integer reads 0

    static SentenceList fromJson(const Json &json);
    Json toJson() const;
};

// One entry of the learner's collected phrases.
struct PhraseCollectList
{
    Int bookId; // the article the phrase comes from
    Int orderNum;
    Bean<PhraseList> dataJson; // required

    static PhraseCollectList fromJson(const Json &json);
    Json toJson() const;
};

// One entry of the learner's collected sentence patterns.
struct SentenceCollectList
{
    Int bookId; // the article the pattern comes from
    Int orderNum;
    Bean<SentenceList> dataJson; // required

    static SentenceCollectList fromJson(const Json &json);
    Json toJson() const;
};

// The extras of one article: its words, exercises, phrases and sentence patterns.
struct SwBookReadOtherDetail
{
    Beans<WordList> wordList;
    Beans<ExercisesList> exercisesList;
    Beans<PhraseList> phraseList;
    Beans<SentenceList> sentenceList;
    Any pdfData; // kept and written back unchanged

    static SwBookReadOtherDetail fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_book_read_other_detail
