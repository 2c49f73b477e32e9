/*
 * Converts the learner's word list between JSON and beans: UserNewWord holds a count and the list,
 * and WordList, despite its name, is a single word in it. Both types use the same keys for reading
 * and writing.
 */
#include "common/repository/model/UserNewWord.h"

namespace model::user_new_word {

WordList WordList::fromJson(const Json &json)
{
    BeanReader in(json);
    WordList bean;
    // This key and those of the name, symbol, translation and voice are also among the
    // alternatives that TextbookWord::fromJson accepts.
    in.read("newWordStatus", bean.newWordStatus);
    in.read("showDate", bean.showDate);
    in.read("showDateStr", bean.showDateStr);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("wordTranslate", bean.wordTranslate);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordsBasicId", bean.wordsBasicId);
    return bean;
}

Json WordList::toJson() const
{
    BeanWriter out;
    out.write("newWordStatus", newWordStatus);
    out.write("showDate", showDate);
    out.write("showDateStr", showDateStr);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordTranslate", wordTranslate);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordsBasicId", wordsBasicId);
    return out.take();
}

UserNewWord UserNewWord::fromJson(const Json &json)
{
    BeanReader in(json);
    UserNewWord bean;
    // Taken as sent and not compared with the length of wordList, so it must not be used as a
    // bound for indexing that list.
    in.read("allWordNum", bean.allWordNum);
    in.read("wordList", bean.wordList);
    return bean;
}

Json UserNewWord::toJson() const
{
    BeanWriter out;
    out.write("allWordNum", allWordNum);
    out.write("wordList", wordList);
    return out.take();
}

} // namespace model::user_new_word
