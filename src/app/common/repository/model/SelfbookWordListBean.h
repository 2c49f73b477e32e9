// One page of a notebook's words ("/userSelfBook/getSelfBookWordsList").
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::selfbook_word_list_bean {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

// One letter group of a word.
struct EnLetterSplitDataItem
{
    Text wordsLetter;
    Text wordsSymbolColor;
    Text letterSymbol;
    Text letterVoice;

    static EnLetterSplitDataItem fromJson(const Json &json);
    Json toJson() const;
};

struct WordListItem
{
    Text wordName;
    // no list when absent
    std::optional<Texts> wordTranslateList;
    Text wordVoiceEn;
    Text wordSymbolEn;
    Int wordsBasicId;
    Int masterStatus;
    Beans<EnLetterSplitDataItem> enLetterSplitDataList;

    static WordListItem fromJson(const Json &json);
    Json toJson() const;
};

struct SelfBookWordListBean
{
    // all words of the notebook, not only this page
    Int wordsNum;
    Beans<WordListItem> wordsListData;

    static SelfBookWordListBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::selfbook_word_list_bean
