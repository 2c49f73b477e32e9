/*
 * Converts the content of one article between JSON and structs. SwBookReadDetail is the root: its
 * scalar members are copied key by key, while its lists of words, paragraphs, sentences and
 * phrases are converted by the element types' own fromJson and toJson. TextList sits at the bottom
 * and is shared by the paragraphs, the sentences and the title. A key is named once in the reader
 * and once in the writer, and the two spellings must stay equal for a value to survive a round
 * trip.
 */
#include "common/repository/model/SwBookReadDetail.h"

namespace model::sw_book_read_detail {

// Takes five keys from a segment. Other keys, such as the "isSpecial" and "translation" that
// toJson writes, have no member here and are left behind.
TextList TextList::fromJson(const Json &json)
{
    BeanReader in(json);
    TextList bean;
    in.read("words", bean.words);
    in.read("wordsColor", bean.wordsColor);
    in.read("wordsBackgroundColor", bean.wordsBackgroundColor);
    in.read("underLine", bean.underLine);
    in.read("inputType", bean.inputType);
    return bean;
}

// Output has seven keys for the five members. A segment read with a translation of "cat" is
// written with translation null, so this JSON can't serve to carry that value onward.
Json TextList::toJson() const
{
    BeanWriter out;
    out.write("words", words);
    out.write("wordsColor", wordsColor);
    out.write("wordsBackgroundColor", wordsBackgroundColor);
    out.write("underLine", underLine);
    out.write("inputType", inputType);
    // A written segment always carries these two keys; this bean holds no value for them.
    out.writeValue("isSpecial", nullptr);
    out.writeValue("translation", nullptr);
    return out.take();
}

// The article's extras have a WordList type with these same six keys. The two are separate types
// with separate converters, so a key added to one does not reach the other.
PreviewWordList PreviewWordList::fromJson(const Json &json)
{
    BeanReader in(json);
    PreviewWordList bean;
    in.read("wordsBasicId", bean.wordsBasicId);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordTranslate", bean.wordTranslate);
    in.read("newWordStatus", bean.newWordStatus);
    return bean;
}

Json PreviewWordList::toJson() const
{
    BeanWriter out;
    out.write("wordsBasicId", wordsBasicId);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordTranslate", wordTranslate);
    out.write("newWordStatus", newWordStatus);
    return out.take();
}

// A paragraph carries its text twice: whole in sentenceEn and cut into segments in textList. Both
// are taken as sent, and nothing here rebuilds one from the other or compares them.
ExtensiveList ExtensiveList::fromJson(const Json &json)
{
    BeanReader in(json);
    ExtensiveList bean;
    in.read("sentenceId", bean.sentenceId);
    in.read("sentenceEn", bean.sentenceEn);
    in.read("sentenceCn", bean.sentenceCn);
    // Runs TextList::fromJson on the elements, so the segments of a paragraph follow the same key
    // rules as those of a sentence or the title.
    in.read("textList", bean.textList);
    return bean;
}

Json ExtensiveList::toJson() const
{
    BeanWriter out;
    out.write("sentenceId", sentenceId);
    out.write("sentenceEn", sentenceEn);
    out.write("sentenceCn", sentenceCn);
    out.write("textList", textList);
    return out.take();
}

// Start times arrive as pairs, an Int member ending in Ms beside a Text member ending in Time.
// Both halves are read independently: enFemaleMs 65250 would go with enFemaleTime "01:05.250", but
// no code here derives or checks either. Code that changes one half must set the other too.
SenList SenList::fromJson(const Json &json)
{
    BeanReader in(json);
    SenList bean;
    in.read("sentenceId", bean.sentenceId);
    in.read("sentenceEn", bean.sentenceEn);
    in.read("sentenceCn", bean.sentenceCn);
    // startMillisecond and startMillisecondEn are separate from the four voice pairs and pair with
    // startTime and startTimeEn further down. They are not used as a fallback for a voice that has
    // no start of its own.
    in.read("startMillisecond", bean.startMillisecond);
    in.read("startMillisecondEn", bean.startMillisecondEn);
    in.read("enFemaleMs", bean.enFemaleMs);
    in.read("enFemaleTime", bean.enFemaleTime);
    in.read("enMaleMs", bean.enMaleMs);
    in.read("enMaleTime", bean.enMaleTime);
    in.read("usFemaleMs", bean.usFemaleMs);
    in.read("usFemaleTime", bean.usFemaleTime);
    in.read("usMaleMs", bean.usMaleMs);
    in.read("usMaleTime", bean.usMaleTime);
    in.read("startTimeEn", bean.startTimeEn);
    in.read("startTime", bean.startTime);
    in.read("imgUrl", bean.imgUrl);
    in.read("textList", bean.textList);
    return bean;
}

// Writes the numbers and the texts of the start times as they stand in the bean. A start changed
// in enMaleMs alone goes out beside the old enMaleTime.
Json SenList::toJson() const
{
    BeanWriter out;
    out.write("sentenceId", sentenceId);
    out.write("sentenceEn", sentenceEn);
    out.write("sentenceCn", sentenceCn);
    out.write("startMillisecond", startMillisecond);
    out.write("startMillisecondEn", startMillisecondEn);
    out.write("enFemaleMs", enFemaleMs);
    out.write("enFemaleTime", enFemaleTime);
    out.write("enMaleMs", enMaleMs);
    out.write("enMaleTime", enMaleTime);
    out.write("usFemaleMs", usFemaleMs);
    out.write("usFemaleTime", usFemaleTime);
    out.write("usMaleMs", usMaleMs);
    out.write("usMaleTime", usMaleTime);
    out.write("startTime", startTime);
    out.write("startTimeEn", startTimeEn);
    out.write("imgUrl", imgUrl);
    out.write("textList", textList);
    return out.take();
}

SpecialWords SpecialWords::fromJson(const Json &json)
{
    BeanReader in(json);
    SpecialWords bean;
    in.read("words", bean.words);
    // A list of plain strings, not of TextList beans, so its elements have no colours or
    // underline. It is read apart from "words" and is not split from it here.
    in.read("wordsList", bean.wordsList);
    in.read("translation", bean.translation);
    return bean;
}

Json SpecialWords::toJson() const
{
    BeanWriter out;
    out.write("words", words);
    out.write("wordsList", wordsList);
    out.write("translation", translation);
    return out.take();
}

// Starts from an empty bean and fills it by key, so the order of the reads has no bearing on the
// result and need not match toJson. The reads are all plain ones, none marked as required, so a
// page must be ready for an article that lacks a voice, a picture or a list.
SwBookReadDetail SwBookReadDetail::fromJson(const Json &json)
{
    BeanReader in(json);
    SwBookReadDetail bean;
    in.read("bookId", bean.bookId);
    in.read("bookCnName", bean.bookCnName);
    in.read("bookEnName", bean.bookEnName);
    in.read("bookImg", bean.bookImg);
    in.read("bookUrl", bean.bookUrl);
    in.read("bookEnUrl", bean.bookEnUrl);
    in.read("titleUsUrl", bean.titleUsUrl);
    in.read("clickNum", bean.clickNum);
    in.read("wordNum", bean.wordNum);
    in.read("kindName", bean.kindName);
    in.read("kindParentName", bean.kindParentName);
    // Two sets of four recordings follow, the title's and the whole article's, both split by
    // accent and by male or female voice. The voice set is the one that the start times in senList
    // refer to.
    in.read("titleEnFemale", bean.titleEnFemale);
    in.read("titleEnMale", bean.titleEnMale);
    in.read("titleUsFemale", bean.titleUsFemale);
    in.read("titleUsMale", bean.titleUsMale);
    in.read("voiceEnFemale", bean.voiceEnFemale);
    in.read("voiceEnMale", bean.voiceEnMale);
    in.read("voiceUsFemale", bean.voiceUsFemale);
    in.read("voiceUsMale", bean.voiceUsMale);
    in.read("tagList", bean.tagList);
    in.read("createTime", bean.createTime);
    in.read("collectStatus", bean.collectStatus);
    in.read("previewWordList", bean.previewWordList);
    in.read("extensiveList", bean.extensiveList);
    in.read("senList", bean.senList);
    in.read("specialWords", bean.specialWords);
    in.read("titleEnUrl", bean.titleEnUrl);
    // The English title cut into segments, using the same type as the body text. bookEnName holds
    // the title as one string, and neither is computed from the other.
    in.read("bookEnNameWordList", bean.bookEnNameWordList);
    return bean;
}

// Writes the bean's present state, not the JSON it came from. A collectStatus that a page has set
// to 1 since reading therefore goes out as 1.
Json SwBookReadDetail::toJson() const
{
    BeanWriter out;
    out.write("bookId", bookId);
    out.write("bookCnName", bookCnName);
    out.write("bookEnName", bookEnName);
    out.write("bookImg", bookImg);
    out.write("bookUrl", bookUrl);
    out.write("bookEnUrl", bookEnUrl);
    out.write("titleUsUrl", titleUsUrl);
    out.write("clickNum", clickNum);
    out.write("wordNum", wordNum);
    out.write("kindName", kindName);
    out.write("kindParentName", kindParentName);
    out.write("tagList", tagList);
    out.write("createTime", createTime);
    out.write("collectStatus", collectStatus);
    out.write("titleEnFemale", titleEnFemale);
    out.write("titleEnMale", titleEnMale);
    out.write("titleUsFemale", titleUsFemale);
    out.write("titleUsMale", titleUsMale);
    out.write("voiceEnFemale", voiceEnFemale);
    out.write("voiceEnMale", voiceEnMale);
    out.write("voiceUsFemale", voiceUsFemale);
    out.write("voiceUsMale", voiceUsMale);
    out.write("previewWordList", previewWordList);
    out.write("extensiveList", extensiveList);
    out.write("senList", senList);
    out.write("specialWords", specialWords);
    out.write("titleEnUrl", titleEnUrl);
    out.write("bookEnNameWordList", bookEnNameWordList);
    return out.take();
}

} // namespace model::sw_book_read_detail
