// Everything the word-study page shows and plays for one word: spelling, phonetic symbols and
// voices, picture, meanings, the splits in which the learn card presents it, its phonetic
// alphabet, example sentences and the options of the choose-the-meaning practice.
//
// Colours are texts of six hexadecimal digits after "#". A phonetic sound name is the base name
// of one of the application's own phonetic sounds (see phoneticSoundAsset).
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::word_detail_bean {

// The resource path of the phonetic sound called `name`, or nothing when the name is not a
// plain file name (letters, digits, "_", "-", "." and not starting with "."). The name comes
// from the server, so it must never reach outside the application's own sounds.
std::optional<QString> phoneticSoundAsset(const Text &name);

// One phonics piece of a word.
struct PhonicsSplitDataList
{
    Text searchWordsLetter;
    Text wordsLetter;
    Text wordsSymbolColor;
    Text wordsTopShowColor; // colour of the piece and its symbol
    Numbers letterIndex;
    Text letterSymbol; // "empty": no sound of its own, letters shown grey
    Text letterSymbolFile; // phonetic sound name
    Text letterSymbolShow; // the displayed symbol
    Text videoUrl;

    static PhonicsSplitDataList fromJson(const Json &json);
    Json toJson() const;
};

// The same keys as a phonics piece of a syllable, used by the phonics splits.
struct PhonicsLetterSplitDataList : PhonicsSplitDataList
{
    static PhonicsLetterSplitDataList fromJson(const Json &json);
};

// One syllable.
struct LetterSplitDataList
{
    Text wordsLetter;
    Text wordsSymbolColor;
    Text wordsTopShowColor; // colour of the syllable and its symbol
    Text letterSymbol; // "empty": no sound of its own, letters shown grey
    Text letterVoice; // URL of the syllable's voice
    Text videoUrl;
    Beans<PhonicsSplitDataList> phonicsSplitDataList; // used when enWordsStatus is 1

    static LetterSplitDataList fromJson(const Json &json);
    Json toJson() const;
};

// The word split into phonics pieces.
struct PhonicsSplitData
{
    Text phonetic;
    Text wordVoice;
    Text wordVoiceEn;
    Beans<PhonicsLetterSplitDataList> letterSplitDataList;

    static PhonicsSplitData fromJson(const Json &json);
    Json toJson() const;
};

// The phonics split of the learn step's phonetic view and of the spell steps.
struct ExercisePhonicsSplitData : PhonicsSplitData
{
    static ExercisePhonicsSplitData fromJson(const Json &json);
};

// The word split into syllables.
struct EnSyllableSplitData
{
    Text phonetic;
    Text wordVoice;
    Beans<LetterSplitDataList> letterSplitDataList;

    static EnSyllableSplitData fromJson(const Json &json);
    Json toJson() const;
};

// The word split into syllables, each with its phonics pieces.
struct EnSyllableSplitPhonicsData : EnSyllableSplitData
{
    static EnSyllableSplitPhonicsData fromJson(const Json &json);
};

// One phonetic-alphabet symbol of the word.
struct EnIpaDataList
{
    Text symbol;
    Text video;
    Text symbolFile; // phonetic sound name
    Text videoCover;

    static EnIpaDataList fromJson(const Json &json);
    Json toJson() const;
};

// One text segment of an example sentence.
struct TextList
{
    Text words;
    Text wordsColor;
    Number underLine;

    static TextList fromJson(const Json &json);
    Json toJson() const;
};

// One example sentence.
struct BookWordsSentencesDataList
{
    Text name; // the English sentence
    Beans<TextList> textList;
    Text textVoice;
    Text textVoiceEn; // the model voice
    Text textCh;
    Number collectFlg;

    static BookWordsSentencesDataList fromJson(const Json &json);
    Json toJson() const;
};

// One option of the choose-the-meaning practice.
struct OptionsList
{
    Text name;
    Text letter;
    Text letterEn;
    Texts chinese;
    Text chineseWordTranslate; // shown without "[" and "]"
    Text voice;
    Text voiceEn;
    Text chineseVoice;
    Bool rightFlg; // true: the right answer

    static OptionsList fromJson(const Json &json);
    Json toJson() const;
};

struct WordDetailBean
{
    // Which split presents the word (enWordsStatus); any other value: only wordSymbolEn.
    static constexpr std::int64_t kSyllablePhonicsSplit = 1;
    static constexpr std::int64_t kPhonicsSplit = 2;
    static constexpr std::int64_t kSyllableSplit = 3;

    Int autoId; // the word-study page keeps details by it
    Text wordName;
    Text wordTopColor;
    Texts wordBookTranslateList; // one meaning per row
    Text wordVoiceEn;
    Text wordVoiceUs;
    Number newWordStatus; // 1: in the learner's new-word book
    Number studyStatus;
    Number masterStatus;
    Text wordSymbolUs;
    Text wordSymbolEn;
    Number topListIndex;
    Text wordsImage; // empty: no picture
    Text voiceId;
    Text voiceIdStr;
    Text senWordColor; // the word's colour in its example sentences
    Number enWordsStatus;
    Bean<PhonicsSplitData> phonicsSplitData;
    Bean<EnSyllableSplitData> enSyllableSplitData;
    Bean<ExercisePhonicsSplitData> exercisePhonicsSplitData;
    Bean<EnSyllableSplitPhonicsData> enSyllableSplitPhonicsData;
    Beans<OptionsList> optionsList;
    Beans<BookWordsSentencesDataList> bookWordsSentencesDataList;
    Beans<EnIpaDataList> enIpaDataList;

    static WordDetailBean fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::word_detail_bean
