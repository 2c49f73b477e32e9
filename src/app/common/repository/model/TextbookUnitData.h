// The pages of one textbook unit: sentences with their text segments, word timings, grammar
// marks and words, from which the textbook reading pages play and highlight a unit. Read
// leniently like the unit list (see TextbookBookUnitInfo.h); nothing here is written back.
#pragma once

#include "common/repository/model/TextbookBookUnitInfo.h"

#include <vector>

namespace model::textbook_unit_data {

// One segment of a sentence.
struct TextbookText
{
    Text words;

    // A "phoneList" that is present but no array is the one value that fails the whole page list.
    static TextbookText fromJson(const Json &json);
};

// When one word of a sentence is spoken, in milliseconds from the start of its recording.
struct TextbookWordTiming
{
    Int beginTime;
    Int endTime;
    Text word; // as spoken

    static TextbookWordTiming fromJson(const Json &json);
};

// One grammar mark of a sentence.
struct TextbookGrammar
{
    Text backgroundColor; // the mark's colour as text
    Text tagName;
    Text text; // the marked words

    static TextbookGrammar fromJson(const Json &json);
};

// One word of a sentence. The server names its keys in several ways; each field takes the first
// of its keys that holds a value.
struct TextbookWord
{
    Text word;
    Text phonetic;
    Text meaning;
    Text audioUrl;
    Int learned;

    static TextbookWord fromJson(const Json &json);
};

struct TextbookSentence
{
    std::vector<TextbookWord> digWordsList;
    std::vector<TextbookGrammar> grammarList;
    Text nameCn;
    Text nameEn;
    Int sentenceId;
    std::vector<TextbookWordTiming> sentenceWordsTimeData;
    std::vector<TextbookText> textList; // in order
    Text voiceUsUrl; // the sentence's recording
    std::vector<TextbookWord> wordList;

    // The English line: the trimmed "nameEn", or else the non-empty segments joined by spaces.
    QString displayEnglish() const;
    // The Chinese line: the trimmed "nameCn", empty when there is none.
    QString displayChinese() const;

    static TextbookSentence fromJson(const Json &json);
};

// One page of a unit.
struct TextbookUnitPageData
{
    Text pageName;
    std::vector<TextbookSentence> sentenceDigWordsList;
    std::vector<TextbookSentence> sentenceList; // in reading order

    static TextbookUnitPageData fromJson(const Json &json);
    // The unit's pages: `json` must be an array of objects.
    static std::vector<TextbookUnitPageData> listFromJson(const Json &json);
};

} // namespace model::textbook_unit_data
