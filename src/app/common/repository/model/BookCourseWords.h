// One page of the words of a textbook course (the words tab of the textbook reading page).
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::book_course_words {

// One letter group of a word.
struct EnLetterSplitDataList
{
    Text letterSymbol;
    Text letterVoice;
    Text wordsLetter;
    Text wordsSymbolColor; // colour as text

    static EnLetterSplitDataList fromJson(const Json &json);
    Json toJson() const;
};

// One word of a course.
struct BookCourseWordsListDtoList
{
    Int autoId; // place in the course list; the next page starts after it
    Int collectStatus;
    Beans<EnLetterSplitDataList> enLetterSplitDataList;
    Int masterStatus;
    Text wordName;
    Text wordSymbolEn;
    Texts wordTranslateList; // the Chinese meanings
    Text wordVoiceEn;
    Int wordsBasicId;
    Int newWordStatus; // 1: in the learner's new-word book; the words tab updates it

    static BookCourseWordsListDtoList fromJson(const Json &json);
    Json toJson() const;
};

struct BookCourseWords
{
    Beans<BookCourseWordsListDtoList> bookCourseWordsListDtoList;
    Int wordsTotal;

    static BookCourseWords fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::book_course_words
