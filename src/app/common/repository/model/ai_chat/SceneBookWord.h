// The words of a scene book.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::scene_book_word {

// The innermost bean, four plain texts; SceneBookWordBeans holds these in its
// enLetterSplitDataList.
struct EnLetterSplitDataList
{
    Text letterSymbol;
    Text letterVoice;
    Text wordsLetter;
    Text wordsSymbolColor;

    static EnLetterSplitDataList fromJson(const Json &json);
    Json toJson() const;
};

struct SceneBookWordBeans
{
    Int collectStatus;
    Beans<EnLetterSplitDataList> enLetterSplitDataList;
    Int masterStatus;
    Text wordName;
    Text wordSymbolEn;
    // The only optional field here, so code that reads it must check for a value first; a list
    // that is present but empty is a different case.
    std::optional<Texts> wordTranslateList; // absent stays absent
    Text wordVoiceEn;
    Int wordsBasicId;

    static SceneBookWordBeans fromJson(const Json &json);
    Json toJson() const;
};

struct SceneBookWord
{
    Beans<SceneBookWordBeans> sceneBookWordBeans;

    static SceneBookWord fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::scene_book_word
