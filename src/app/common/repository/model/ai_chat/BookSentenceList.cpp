/*
 * Converts a scene book's sentences between JSON and a tree of beans. BookSentenceList holds the
 * sentences, each sentence holds its word timings and its words, and each word holds its phones,
 * so one call at the top covers the whole tree. Every level names only its own keys, and fromJson
 * and toJson of a level must agree on them. Apart from createTime, which is turned into text on
 * reading, members are read and written with the plain calls.
 */
#include "common/repository/model/ai_chat/BookSentenceList.h"

namespace model::book_sentence_list {

SentenceWordsTimeData SentenceWordsTimeData::fromJson(const Json &json)
{
    BeanReader in(json);
    SentenceWordsTimeData bean;
    in.read("beginTime", bean.beginTime);
    in.read("endTime", bean.endTime);
    in.read("word", bean.word);
    return bean;
}

Json SentenceWordsTimeData::toJson() const
{
    BeanWriter out;
    out.write("beginTime", beginTime);
    out.write("endTime", endTime);
    out.write("word", word);
    return out.take();
}

PhoneList PhoneList::fromJson(const Json &json)
{
    BeanReader in(json);
    PhoneList bean;
    in.read("ipaId", bean.ipaId);
    in.read("phone", bean.phone);
    in.read("phoneScore", bean.phoneScore);
    in.read("phoneSymbol", bean.phoneSymbol);
    in.read("wordsColor", bean.wordsColor);
    return bean;
}

Json PhoneList::toJson() const
{
    BeanWriter out;
    out.write("ipaId", ipaId);
    out.write("phone", phone);
    out.write("phoneScore", phoneScore);
    out.write("phoneSymbol", phoneSymbol);
    out.write("wordsColor", wordsColor);
    return out.take();
}

WordList WordList::fromJson(const Json &json)
{
    BeanReader in(json);
    WordList bean;
    in.read("inputType", bean.inputType);
    in.read("phoneList", bean.phoneList);
    in.read("underLine", bean.underLine);
    // A word's score is read as text, while phoneScore in its phoneList is read as a whole number.
    in.read("wordScore", bean.wordScore);
    in.read("words", bean.words);
    in.read("wordsBackgroundColor", bean.wordsBackgroundColor);
    in.read("wordsColor", bean.wordsColor);
    return bean;
}

Json WordList::toJson() const
{
    BeanWriter out;
    out.write("inputType", inputType);
    out.write("phoneList", phoneList);
    out.write("underLine", underLine);
    out.write("wordScore", wordScore);
    out.write("words", words);
    out.write("wordsBackgroundColor", wordsBackgroundColor);
    out.write("wordsColor", wordsColor);
    return out.take();
}

// The member types decide how each key is read: autoId and bookId are whole numbers, while taskId
// is a text. Changing a member's type in the header therefore changes what this method expects
// from the server.
SceneBookSentenceList SceneBookSentenceList::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneBookSentenceList bean;
    in.read("autoId", bean.autoId);
    in.read("bookId", bean.bookId);
    // Uses the text form because this key may arrive as something other than a text; a number 5,
    // for instance, is kept as "5". An absent key becomes the text "null", so a test for a missing
    // member does not detect it.
    in.readTextForm("createTime", bean.createTime);
    in.read("imgUrl", bean.imgUrl);
    in.read("sentenceCn", bean.sentenceCn);
    in.read("sentenceEn", bean.sentenceEn);
    // This text and the sentenceWordsTimeData list below are two independent keys; the list is not
    // parsed from the text.
    in.read("sentenceWordsTime", bean.sentenceWordsTime);
    in.read("sentenceWordsTimeData", bean.sentenceWordsTimeData);
    in.read("showOrder", bean.showOrder);
    in.read("startMillisecond", bean.startMillisecond);
    in.read("startTime", bean.startTime);
    in.read("status", bean.status);
    in.read("taskData", bean.taskData);
    in.read("taskId", bean.taskId);
    in.read("userName", bean.userName);
    in.read("voiceEn", bean.voiceEn);
    in.read("voiceGender", bean.voiceGender);
    in.read("voiceUs", bean.voiceUs);
    in.read("voiceUser", bean.voiceUser);
    in.read("wordList", bean.wordList);
    return bean;
}

Json SceneBookSentenceList::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("bookId", bookId);
    // Writes the text made on reading, not the kind of value that first arrived. A sentence that
    // came without createTime holds "null" as ordinary text, and that text is what is passed on
    // here.
    out.write("createTime", createTime);
    out.write("imgUrl", imgUrl);
    out.write("sentenceCn", sentenceCn);
    out.write("sentenceEn", sentenceEn);
    out.write("sentenceWordsTime", sentenceWordsTime);
    out.write("sentenceWordsTimeData", sentenceWordsTimeData);
    out.write("showOrder", showOrder);
    out.write("startMillisecond", startMillisecond);
    out.write("startTime", startTime);
    out.write("status", status);
    out.write("taskData", taskData);
    out.write("taskId", taskId);
    out.write("userName", userName);
    out.write("voiceEn", voiceEn);
    out.write("voiceGender", voiceGender);
    out.write("voiceUs", voiceUs);
    out.write("voiceUser", voiceUser);
    out.write("wordList", wordList);
    return out.take();
}

BookSentenceList BookSentenceList::fromJson(const Json &json)
{
    BeanReader in(json);
    BookSentenceList bean;
    in.read("bookTopImage", bean.bookTopImage);
    in.read("sceneBookSentenceList", bean.sceneBookSentenceList);
    return bean;
}

Json BookSentenceList::toJson() const
{
    BeanWriter out;
    out.write("bookTopImage", bookTopImage);
    out.write("sceneBookSentenceList", sceneBookSentenceList);
    return out.take();
}

} // namespace model::book_sentence_list
