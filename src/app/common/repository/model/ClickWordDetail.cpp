/*
 * Converts the result of looking up a word between JSON and three nested structs. A fromJson fills
 * a fresh bean from a BeanReader key by key, and the matching toJson passes the same keys to a
 * BeanWriter and takes the finished JSON from it. WordClickData is the outer object, holding one
 * SentencesData and a list of WordMeaningsList. The key strings are spelled out once per
 * direction, so a key changed in one function must be changed in its partner or the value is lost
 * on a round trip.
 */
#include "common/repository/model/ClickWordDetail.h"

namespace model::click_word_detail {

// The bean is a local returned by value, so an exception during a read leaves the caller with no
// half-filled sentence.
SentencesData SentencesData::fromJson(const Json &json)
{
    BeanReader in(json);
    SentencesData bean;
    in.read("autoId", bean.autoId);
    in.read("sentenceMeaning", bean.sentenceMeaning);
    in.read("sentencesVoiceEn", bean.sentencesVoiceEn);
    in.read("sentencesVoiceEnSlow", bean.sentencesVoiceEnSlow);
    in.read("sentencesVoiceUs", bean.sentencesVoiceUs);
    in.read("showStatus", bean.showStatus);
    in.read("source", bean.source);
    in.read("voiceStatus", bean.voiceStatus);
    in.read("wordId", bean.wordId);
    in.read("wordParaphrases", bean.wordParaphrases);
    in.read("wordPos", bean.wordPos);
    in.read("wordSentence", bean.wordSentence);
    return bean;
}

Json SentencesData::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("sentenceMeaning", sentenceMeaning);
    out.write("sentencesVoiceEn", sentencesVoiceEn);
    out.write("sentencesVoiceEnSlow", sentencesVoiceEnSlow);
    out.write("sentencesVoiceUs", sentencesVoiceUs);
    out.write("showStatus", showStatus);
    out.write("source", source);
    out.write("voiceStatus", voiceStatus);
    out.write("wordId", wordId);
    out.write("wordParaphrases", wordParaphrases);
    out.write("wordPos", wordPos);
    out.write("wordSentence", wordSentence);
    return out.take();
}

// Reads a single meaning in spite of the name; the list itself is the Beans field of
// WordClickData.
WordMeaningsList WordMeaningsList::fromJson(const Json &json)
{
    BeanReader in(json);
    WordMeaningsList bean;
    in.read("autoId", bean.autoId);
    in.read("wordId", bean.wordId);
    in.read("wordMeaning", bean.wordMeaning);
    in.read("wordPos", bean.wordPos);
    return bean;
}

Json WordMeaningsList::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("wordId", wordId);
    out.write("wordMeaning", wordMeaning);
    out.write("wordPos", wordPos);
    return out.take();
}

WordClickData WordClickData::fromJson(const Json &json)
{
    BeanReader in(json);
    WordClickData bean;
    in.read("newWordStatus", bean.newWordStatus);
    in.read("existMessage", bean.existMessage);
    in.read("existStatus", bean.existStatus);
    // One nested object, while the next key holds a list; the field types Bean and Beans tell the
    // two apart.
    in.read("sentencesData", bean.sentencesData);
    in.read("wordMeaningsList", bean.wordMeaningsList);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("wordSymbolUs", bean.wordSymbolUs);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordVoiceUs", bean.wordVoiceUs);
    // An Int, unlike the Number ids autoId and wordId in the nested beans.
    in.read("wordsBasicId", bean.wordsBasicId);
    return bean;
}

Json WordClickData::toJson() const
{
    BeanWriter out;
    // Writes the field's current value, so a change made after reading ends up in the JSON.
    out.write("newWordStatus", newWordStatus);
    out.write("existMessage", existMessage);
    out.write("existStatus", existStatus);
    out.write("sentencesData", sentencesData);
    out.write("wordMeaningsList", wordMeaningsList);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordSymbolUs", wordSymbolUs);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordVoiceUs", wordVoiceUs);
    out.write("wordsBasicId", wordsBasicId);
    return out.take();
}

} // namespace model::click_word_detail
