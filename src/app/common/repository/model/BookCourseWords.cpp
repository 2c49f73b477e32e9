/*
 * Converts a page of course words between JSON and typed beans, in both directions. Each fromJson
 * wraps the JSON in a BeanReader and fills a local bean by key, which it returns by value; each
 * toJson puts the same keys into a BeanWriter and returns what take() yields. The types nest: the
 * page holds words, and a word holds its letter groups. A key is spelled once per direction, so
 * renaming or adding a field means changing both methods together.
 */
#include "common/repository/model/BookCourseWords.h"

namespace model::book_course_words {

EnLetterSplitDataList EnLetterSplitDataList::fromJson(const Json &json)
{
    BeanReader in(json);
    EnLetterSplitDataList bean;
    in.read("letterSymbol", bean.letterSymbol);
    in.read("letterVoice", bean.letterVoice);
    in.read("wordsLetter", bean.wordsLetter);
    in.read("wordsSymbolColor", bean.wordsSymbolColor);
    return bean;
}

Json EnLetterSplitDataList::toJson() const
{
    BeanWriter out;
    out.write("letterSymbol", letterSymbol);
    out.write("letterVoice", letterVoice);
    out.write("wordsLetter", wordsLetter);
    out.write("wordsSymbolColor", wordsSymbolColor);
    return out.take();
}

BookCourseWordsListDtoList BookCourseWordsListDtoList::fromJson(const Json &json)
{
    BeanReader in(json);
    BookCourseWordsListDtoList bean;
    in.read("autoId", bean.autoId);
    in.read("collectStatus", bean.collectStatus);
    // The field's declared type, Beans<EnLetterSplitDataList>, selects how the nested list is
    // read, so this call looks the same as those for plain fields.
    in.read("enLetterSplitDataList", bean.enLetterSplitDataList);
    in.read("masterStatus", bean.masterStatus);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("wordTranslateList", bean.wordTranslateList);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordsBasicId", bean.wordsBasicId);
    in.read("newWordStatus", bean.newWordStatus);
    return bean;
}

Json BookCourseWordsListDtoList::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("collectStatus", collectStatus);
    out.write("enLetterSplitDataList", enLetterSplitDataList);
    out.write("masterStatus", masterStatus);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordTranslateList", wordTranslateList);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordsBasicId", wordsBasicId);
    // Writes the current value, not the one first read: after the words tab sets newWordStatus to
    // 1, the JSON carries 1.
    out.write("newWordStatus", newWordStatus);
    return out.take();
}

BookCourseWords BookCourseWords::fromJson(const Json &json)
{
    BeanReader in(json);
    BookCourseWords bean;
    in.read("bookCourseWordsListDtoList", bean.bookCourseWordsListDtoList);
    // Read as its own key and not compared with the list's length, so a page of 20 words may come
    // with a total of 300.
    in.read("wordsTotal", bean.wordsTotal);
    return bean;
}

Json BookCourseWords::toJson() const
{
    BeanWriter out;
    out.write("bookCourseWordsListDtoList", bookCourseWordsListDtoList);
    out.write("wordsTotal", wordsTotal);
    return out.take();
}

} // namespace model::book_course_words
