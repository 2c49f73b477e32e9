/*
 * Converts the words of a scene book, with their syllable or letter pieces, between JSON and
 * beans. SceneBookWord wraps a list of words, and each word nests its own list of pieces, so
 * reading or writing the wrapper covers all three levels. Keys match in both directions, but the
 * translations are written only when there are some to pass on.
 */
#include "common/repository/model/ai_chat/SceneBookWord.h"

namespace model::scene_book_word {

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

SceneBookWordBeans SceneBookWordBeans::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneBookWordBeans bean;
    in.read("collectStatus", bean.collectStatus);
    in.read("enLetterSplitDataList", bean.enLetterSplitDataList);
    in.read("masterStatus", bean.masterStatus);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("wordTranslateList", bean.wordTranslateList);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordsBasicId", bean.wordsBasicId);
    return bean;
}

Json SceneBookWordBeans::toJson() const
{
    BeanWriter out;
    out.write("collectStatus", collectStatus);
    out.write("enLetterSplitDataList", enLetterSplitDataList);
    out.write("masterStatus", masterStatus);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    // The one key that can be left out of the output: it is skipped when the list is absent,
    // whereas the other members go to the writer unconditionally. The test is for presence, so a
    // list that is present but empty is still written. Code that reads this output must accept a
    // word without the key.
    if (wordTranslateList)
        out.write("wordTranslateList", wordTranslateList);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordsBasicId", wordsBasicId);
    return out.take();
}

SceneBookWord SceneBookWord::fromJson(const Json &json)
{
    BeanReader in(json);
    SceneBookWord bean;
    in.read("sceneBookWordBeans", bean.sceneBookWordBeans);
    return bean;
}

Json SceneBookWord::toJson() const
{
    BeanWriter out;
    out.write("sceneBookWordBeans", sceneBookWordBeans);
    return out.take();
}

} // namespace model::scene_book_word
