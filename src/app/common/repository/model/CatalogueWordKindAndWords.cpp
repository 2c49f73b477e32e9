/*
 * Maps one word of a chapter to and from JSON with the same six keys each way. It handles single
 * words only; no type here wraps them in a page with a total.
 */
#include "common/repository/model/CatalogueWordKindAndWords.h"

namespace model::catalogue_word_kind_and_words {

WordBeanList WordBeanList::fromJson(const Json &json)
{
    BeanReader in(json);
    WordBeanList bean;
    in.read("newWordStatus", bean.newWordStatus);
    in.read("wordName", bean.wordName);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    // One text under a singular key, whereas the course words keep a list under
    // "wordTranslateList", so the two beans can't share this key.
    in.read("wordTranslate", bean.wordTranslate);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordsBasicId", bean.wordsBasicId);
    return bean;
}

Json WordBeanList::toJson() const
{
    BeanWriter out;
    out.write("newWordStatus", newWordStatus);
    out.write("wordName", wordName);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("wordTranslate", wordTranslate);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordsBasicId", wordsBasicId);
    return out.take();
}

} // namespace model::catalogue_word_kind_and_words
