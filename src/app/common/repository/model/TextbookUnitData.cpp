/*
 * Builds the pages of a textbook unit from JSON. Control runs from listFromJson through page and
 * sentence down to segments, word timings, grammar marks and words, with objectList reading the
 * nested lists. Wrong scalar values become empty fields and malformed lists become empty lists,
 * but a few structural errors are thrown, and each list level adds its key and index on the way
 * up. The display methods then derive the visible lines from a finished sentence.
 */
#include "common/repository/model/TextbookUnitData.h"

#include <initializer_list>

namespace model::textbook_unit_data {

using textbook_book_unit_info::asInt;
using textbook_book_unit_info::lenientText;
using textbook_book_unit_info::objectList;

namespace {

// The value of the first key that holds one (present and not null), or nullptr.
const Json *firstPresent(BeanReader &in, std::initializer_list<std::string_view> keys)
{
    // The order of the keys is their priority. Only missing and null are passed over: with "word"
    // null and "wordName" "cat" the result is "cat", but an empty text in "word" wins and hides
    // "wordName".
    for (std::string_view key : keys) {
        const Json *value = in.find(key);
        if (value && !value->is_null())
            return value;
    }
    return nullptr;
}

} // namespace

TextbookText TextbookText::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookText text;
    text.words = lenientText(in.find("words"));
    // The phones of a segment are not kept, but a "phoneList" of the wrong kind means the page
    // list is not what the reading page can trust.
    const Json *phones = in.find("phoneList");
    // Missing and null are accepted, as is an empty array; an object or a text makes the read
    // fail. The error passes through each objectList above, which rethrows it with the segment's
    // and the sentence's position.
    if (phones && !phones->is_null() && !phones->is_array())
        BeanReader::fail("phoneList", "array", *phones);
    return text;
}

TextbookWordTiming TextbookWordTiming::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookWordTiming timing;
    // The two times are read separately, so either can be empty, and their order is not checked.
    // Code that highlights words must handle both cases.
    timing.beginTime = asInt(in.find("beginTime"));
    timing.endTime = asInt(in.find("endTime"));
    timing.word = lenientText(in.find("word"));
    return timing;
}

TextbookGrammar TextbookGrammar::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookGrammar grammar;
    grammar.backgroundColor = lenientText(in.find("backgroundColor"));
    grammar.tagName = lenientText(in.find("tagName"));
    grammar.text = lenientText(in.find("text"));
    return grammar;
}

TextbookWord TextbookWord::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookWord word;
    // Each field searches its own keys, so one word can take its text from "wordName" and its
    // sound from "audioUrl".
    word.word = lenientText(firstPresent(in, {"word", "wordName", "words", "name"}));
    word.phonetic = lenientText(firstPresent(in, {"phonetic", "wordSymbol", "wordSymbolEn", "symbol"}));
    word.meaning = lenientText(
        firstPresent(in, {"meaning", "wordTranslate", "translate", "explain", "wordMeaning"}));
    word.audioUrl = lenientText(firstPresent(in, {"audioUrl", "wordVoiceEn", "voiceUrl"}));
    // The first key holding a value decides, even when it holds no number.
    word.learned = asInt(firstPresent(in, {"learned", "newWordStatus", "collectStatus"}));
    return word;
}

TextbookSentence TextbookSentence::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookSentence sentence;
    // Both word lists use the same reader and stay separate; a word found in both is kept twice.
    sentence.digWordsList = objectList<TextbookWord>("digWordsList", in.find("digWordsList"));
    sentence.grammarList = objectList<TextbookGrammar>("grammarList", in.find("grammarList"));
    sentence.nameCn = lenientText(in.find("nameCn"));
    sentence.nameEn = lenientText(in.find("nameEn"));
    sentence.sentenceId = asInt(in.find("sentenceId"));
    sentence.sentenceWordsTimeData =
        objectList<TextbookWordTiming>("sentenceWordsTimeData", in.find("sentenceWordsTimeData"));
    // Segment order matters, since displayEnglish joins the segments in the order of this list.
    sentence.textList = objectList<TextbookText>("textList", in.find("textList"));
    sentence.voiceUsUrl = lenientText(in.find("voiceUsUrl"));
    sentence.wordList = objectList<TextbookWord>("wordList", in.find("wordList"));
    return sentence;
}

QString TextbookSentence::displayEnglish() const
{
    // Trimming comes before the test, so a name of nothing but spaces also falls back to the
    // segments.
    const QString english = nameEn.value_or(QString()).trimmed();
    if (!english.isEmpty())
        return english;
    QStringList segments;
    for (const TextbookText &segment : textList) {
        // Segments are not trimmed: a lone space is a segment of its own.
        if (segment.words && !segment.words->isEmpty())
            segments.append(*segment.words);
    }
    return segments.join(QLatin1Char(' '));
}

QString TextbookSentence::displayChinese() const
{
    // Unlike the English line, this one has no fallback to the segments.
    return nameCn.value_or(QString()).trimmed();
}

TextbookUnitPageData TextbookUnitPageData::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookUnitPageData page;
    page.pageName = lenientText(in.find("pageName"));
    // Holds complete sentences read like those of sentenceList, each with its own words and
    // timings, not just the words.
    page.sentenceDigWordsList =
        objectList<TextbookSentence>("sentenceDigWordsList", in.find("sentenceDigWordsList"));
    page.sentenceList = objectList<TextbookSentence>("sentenceList", in.find("sentenceList"));
    return page;
}

std::vector<TextbookUnitPageData> TextbookUnitPageData::listFromJson(const Json &json)
{
    // The outer value is strict, unlike the nested lists: a missing or malformed page list must
    // not pass for a unit without pages. An empty array is accepted and gives no pages.
    if (!json.is_array())
        BeanReader::fail("", "array", json);
    std::vector<TextbookUnitPageData> pages;
    pages.reserve(json.size());
    long long index = 0;
    for (const Json &element : json) {
        try {
            pages.push_back(fromJson(element)); // an element that is no object fails here
        } catch (const BeanError &error) {
            // The outer array has no key, so only the index, counted from 0, names the failing
            // page. One bad page discards the whole result, including pages already read.
            throw error.within("", index);
        }
        // Reached only after a page was added, so the index always equals that page's position in
        // the result.
        ++index;
    }
    return pages;
}

} // namespace model::textbook_unit_data
