/*
 * Maps the detail record of a word between JSON and beans, and builds the path of a phonetic
 * sound. WordDetailBean is the root; its splits, options, sentences and IPA entries are nested
 * beans with readers of their own. Three types have no key list here and wrap the result of
 * another type's reader, so they follow any change to it. Apart from the beans,
 * phoneticSoundAsset() checks a sound name and turns it into a resource path.
 */
#include "common/repository/model/WordDetailBean.h"

#include <algorithm>

namespace model::word_detail_bean {

namespace {

// The ":/" prefix makes Qt look in the application's compiled-in resources, not on disk. The
// closing slash is needed because the name is appended directly.
const QString kPhoneticSoundFolder = QStringLiteral(":/assets/mp3/phonetic/man/");
const QString kPhoneticSoundSuffix = QStringLiteral(".mp3");

// Compares code units with ASCII ranges instead of asking QChar::isLetter(), which would also
// accept letters of other scripts. A phonetic sign such as "ə" is therefore refused.
bool isPlainFileNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
           || u == '-' || u == '.';
}

// Path separators, colons and spaces fail the character test. The dot is an allowed character, so
// the separate test of the first one is what refuses "." and "..", as well as hidden names. The
// empty check is needed because std::all_of is true for an empty range.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.'))
           && std::all_of(name.begin(), name.end(), isPlainFileNameChar);
}

} // namespace

// Gives the resource path for a sound name, or nullopt when the name is absent or not a plain file
// name. "ae" becomes ":/assets/mp3/phonetic/man/ae.mp3", while "a/e" gives nullopt. Whether the
// resource exists is not checked, so a path returned here can still lead to no sound.
std::optional<QString> phoneticSoundAsset(const Text &name)
{
    if (!name || !isPlainFileName(*name))
        return std::nullopt;
    // The suffix is added to whatever passed the check, so pass the name without it: "ae.mp3"
    // would end in "ae.mp3.mp3".
    return kPhoneticSoundFolder + *name + kPhoneticSoundSuffix;
}

// The innermost level of a split. letterSymbol, letterSymbolFile and letterSymbolShow are three
// separate keys, and none is filled in from another when it is missing.
PhonicsSplitDataList PhonicsSplitDataList::fromJson(const Json &json)
{
    BeanReader in(json);
    PhonicsSplitDataList bean;
    in.read("searchWordsLetter", bean.searchWordsLetter);
    in.read("wordsLetter", bean.wordsLetter);
    in.read("wordsSymbolColor", bean.wordsSymbolColor);
    in.read("wordsTopShowColor", bean.wordsTopShowColor);
    in.read("letterIndex", bean.letterIndex);
    in.read("letterSymbol", bean.letterSymbol);
    in.read("letterSymbolFile", bean.letterSymbolFile);
    in.read("letterSymbolShow", bean.letterSymbolShow);
    in.read("videoUrl", bean.videoUrl);
    return bean;
}

Json PhonicsSplitDataList::toJson() const
{
    BeanWriter out;
    out.write("searchWordsLetter", searchWordsLetter);
    out.write("wordsLetter", wordsLetter);
    out.write("wordsSymbolColor", wordsSymbolColor);
    out.write("wordsTopShowColor", wordsTopShowColor);
    out.write("letterIndex", letterIndex);
    out.write("letterSymbol", letterSymbol);
    out.write("letterSymbolFile", letterSymbolFile);
    out.write("letterSymbolShow", letterSymbolShow);
    out.write("videoUrl", videoUrl);
    return out.take();
}

// Reads exactly the keys of PhonicsSplitDataList and wraps the bean, so a key added to that reader
// arrives here without a change.
PhonicsLetterSplitDataList PhonicsLetterSplitDataList::fromJson(const Json &json)
{
    return {PhonicsSplitDataList::fromJson(json)};
}

// The middle level of a split: a letter group with its own symbol and voice, plus a finer split
// nested under "phonicsSplitDataList". Several keys have the same names on both levels, so take
// care which bean a value is read from.
LetterSplitDataList LetterSplitDataList::fromJson(const Json &json)
{
    BeanReader in(json);
    LetterSplitDataList bean;
    in.read("wordsLetter", bean.wordsLetter);
    in.read("wordsSymbolColor", bean.wordsSymbolColor);
    in.read("wordsTopShowColor", bean.wordsTopShowColor);
    in.read("letterSymbol", bean.letterSymbol);
    in.read("letterVoice", bean.letterVoice);
    in.read("videoUrl", bean.videoUrl);
    in.read("phonicsSplitDataList", bean.phonicsSplitDataList);
    return bean;
}

Json LetterSplitDataList::toJson() const
{
    BeanWriter out;
    out.write("wordsLetter", wordsLetter);
    out.write("wordsSymbolColor", wordsSymbolColor);
    out.write("wordsTopShowColor", wordsTopShowColor);
    out.write("letterSymbol", letterSymbol);
    out.write("letterVoice", letterVoice);
    out.write("videoUrl", videoUrl);
    out.write("phonicsSplitDataList", phonicsSplitDataList);
    return out.take();
}

// The top level of a split, holding the phonetic text and voices of the whole word above the list
// of its letter groups.
PhonicsSplitData PhonicsSplitData::fromJson(const Json &json)
{
    BeanReader in(json);
    PhonicsSplitData bean;
    in.read("phonetic", bean.phonetic);
    in.read("wordVoice", bean.wordVoice);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("letterSplitDataList", bean.letterSplitDataList);
    return bean;
}

Json PhonicsSplitData::toJson() const
{
    BeanWriter out;
    out.write("phonetic", phonetic);
    out.write("wordVoice", wordVoice);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("letterSplitDataList", letterSplitDataList);
    return out.take();
}

// Has the same JSON shape as PhonicsSplitData; what sets the two apart in WordDetailBean is the
// key they are stored under.
ExercisePhonicsSplitData ExercisePhonicsSplitData::fromJson(const Json &json)
{
    return {PhonicsSplitData::fromJson(json)};
}

// Differs from PhonicsSplitData in having no wordVoiceEn: such a key in the input is not taken
// over and does not reappear in the output.
EnSyllableSplitData EnSyllableSplitData::fromJson(const Json &json)
{
    BeanReader in(json);
    EnSyllableSplitData bean;
    in.read("phonetic", bean.phonetic);
    in.read("wordVoice", bean.wordVoice);
    in.read("letterSplitDataList", bean.letterSplitDataList);
    return bean;
}

Json EnSyllableSplitData::toJson() const
{
    BeanWriter out;
    out.write("phonetic", phonetic);
    out.write("wordVoice", wordVoice);
    out.write("letterSplitDataList", letterSplitDataList);
    return out.take();
}

// Relates to EnSyllableSplitData as ExercisePhonicsSplitData does to PhonicsSplitData: same keys,
// separate type.
EnSyllableSplitPhonicsData EnSyllableSplitPhonicsData::fromJson(const Json &json)
{
    return {EnSyllableSplitData::fromJson(json)};
}

// Here the symbol keys have no "letter" prefix, unlike those of the split beans, so the two kinds
// of JSON are not interchangeable.
EnIpaDataList EnIpaDataList::fromJson(const Json &json)
{
    BeanReader in(json);
    EnIpaDataList bean;
    in.read("symbol", bean.symbol);
    in.read("video", bean.video);
    in.read("symbolFile", bean.symbolFile);
    in.read("videoCover", bean.videoCover);
    return bean;
}

Json EnIpaDataList::toJson() const
{
    BeanWriter out;
    out.write("symbol", symbol);
    out.write("video", video);
    out.write("symbolFile", symbolFile);
    out.write("videoCover", videoCover);
    return out.take();
}

// Resembles the word entries of VoiceDto.h, but the colour key is "wordsColor" and not
// "wordsColorType". JSON written here would fail in ContentWordsDialoguePojo::fromJson(), which
// requires the longer key.
TextList TextList::fromJson(const Json &json)
{
    BeanReader in(json);
    TextList bean;
    in.read("words", bean.words);
    in.read("wordsColor", bean.wordsColor);
    in.read("underLine", bean.underLine);
    return bean;
}

Json TextList::toJson() const
{
    BeanWriter out;
    out.write("words", words);
    out.write("wordsColor", wordsColor);
    out.write("underLine", underLine);
    return out.take();
}

// The sentence is kept in pieces under "textList", each piece with its own colour and underline,
// while the translation and voices belong to the sentence as a whole.
BookWordsSentencesDataList BookWordsSentencesDataList::fromJson(const Json &json)
{
    BeanReader in(json);
    BookWordsSentencesDataList bean;
    in.read("name", bean.name);
    in.read("textList", bean.textList);
    in.read("textVoice", bean.textVoice);
    in.read("textVoiceEn", bean.textVoiceEn);
    in.read("textCh", bean.textCh);
    in.read("collectFlg", bean.collectFlg);
    return bean;
}

Json BookWordsSentencesDataList::toJson() const
{
    BeanWriter out;
    out.write("name", name);
    out.write("textList", textList);
    out.write("textVoice", textVoice);
    out.write("textVoiceEn", textVoiceEn);
    out.write("textCh", textCh);
    out.write("collectFlg", collectFlg);
    return out.take();
}

// One answer option. rightFlg is passed on as it arrives, and nothing here checks that a list of
// options has exactly one right answer.
OptionsList OptionsList::fromJson(const Json &json)
{
    BeanReader in(json);
    OptionsList bean;
    in.read("name", bean.name);
    in.read("letter", bean.letter);
    in.read("letterEn", bean.letterEn);
    in.read("chinese", bean.chinese);
    in.read("chineseWordTranslate", bean.chineseWordTranslate);
    in.read("voice", bean.voice);
    in.read("voiceEn", bean.voiceEn);
    in.read("chineseVoice", bean.chineseVoice);
    in.read("rightFlg", bean.rightFlg);
    return bean;
}

Json OptionsList::toJson() const
{
    BeanWriter out;
    out.write("name", name);
    out.write("letter", letter);
    out.write("letterEn", letterEn);
    out.write("chinese", chinese);
    out.write("chineseWordTranslate", chineseWordTranslate);
    out.write("voice", voice);
    out.write("voiceEn", voiceEn);
    out.write("chineseVoice", chineseVoice);
    out.write("rightFlg", rightFlg);
    return out.take();
}

// Reads the root and, through the same calls, the nested beans. Each split has a key of its own,
// so a word may carry the phonics and the syllable split side by side.
WordDetailBean WordDetailBean::fromJson(const Json &json)
{
    BeanReader in(json);
    WordDetailBean bean;
    in.read("autoId", bean.autoId);
    in.read("wordName", bean.wordName);
    in.read("wordTopColor", bean.wordTopColor);
    in.read("wordBookTranslateList", bean.wordBookTranslateList);
    in.read("wordVoiceEn", bean.wordVoiceEn);
    in.read("wordVoiceUs", bean.wordVoiceUs);
    in.read("newWordStatus", bean.newWordStatus);
    in.read("studyStatus", bean.studyStatus);
    in.read("masterStatus", bean.masterStatus);
    in.read("wordSymbolUs", bean.wordSymbolUs);
    in.read("wordSymbolEn", bean.wordSymbolEn);
    in.read("topListIndex", bean.topListIndex);
    in.read("wordsImage", bean.wordsImage);
    in.read("voiceId", bean.voiceId);
    // Read from its own key and not derived from voiceId, so the two can differ or one can be
    // absent.
    in.read("voiceIdStr", bean.voiceIdStr);
    in.read("senWordColor", bean.senWordColor);
    in.read("enWordsStatus", bean.enWordsStatus);
    in.read("phonicsSplitData", bean.phonicsSplitData);
    in.read("enSyllableSplitData", bean.enSyllableSplitData);
    in.read("exercisePhonicsSplitData", bean.exercisePhonicsSplitData);
    in.read("enSyllableSplitPhonicsData", bean.enSyllableSplitPhonicsData);
    in.read("optionsList", bean.optionsList);
    in.read("bookWordsSentencesDataList", bean.bookWordsSentencesDataList);
    in.read("enIpaDataList", bean.enIpaDataList);
    return bean;
}

// Has to name every key that fromJson() reads, or the value is lost when a written record is read
// back.
Json WordDetailBean::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("wordName", wordName);
    out.write("wordTopColor", wordTopColor);
    out.write("wordBookTranslateList", wordBookTranslateList);
    out.write("wordVoiceEn", wordVoiceEn);
    out.write("wordVoiceUs", wordVoiceUs);
    out.write("newWordStatus", newWordStatus);
    out.write("studyStatus", studyStatus);
    out.write("masterStatus", masterStatus);
    out.write("wordSymbolUs", wordSymbolUs);
    out.write("wordSymbolEn", wordSymbolEn);
    out.write("topListIndex", topListIndex);
    out.write("wordsImage", wordsImage);
    out.write("voiceId", voiceId);
    out.write("voiceIdStr", voiceIdStr);
    // Written the other way round from how the server sends them.
    out.write("enWordsStatus", enWordsStatus);
    out.write("senWordColor", senWordColor);
    out.write("phonicsSplitData", phonicsSplitData);
    out.write("enSyllableSplitData", enSyllableSplitData);
    out.write("exercisePhonicsSplitData", exercisePhonicsSplitData);
    out.write("enSyllableSplitPhonicsData", enSyllableSplitPhonicsData);
    out.write("optionsList", optionsList);
    out.write("bookWordsSentencesDataList", bookWordsSentencesDataList);
    out.write("enIpaDataList", enIpaDataList);
    return out.take();
}

} // namespace model::word_detail_bean
