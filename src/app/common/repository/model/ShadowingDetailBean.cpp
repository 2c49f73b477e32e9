/*
 * Converts a saved dubbing work between JSON and beans through four nested levels: the work holds
 * sentences, a sentence holds word segments, and a segment holds phonemes. Each level has a
 * fromJson that reads key by key into a default-built bean and a toJson that writes the same keys
 * back. BeanReader and BeanWriter need no using declarations here, since this namespace lies
 * inside model.
 */
#include "common/repository/model/ShadowingDetailBean.h"

namespace model::shadowing_detail_bean {

PhoneListItem PhoneListItem::fromJson(const Json &json)
{
    BeanReader in(json);
    PhoneListItem bean;
    in.read("ipaId", bean.ipaId);
    in.read("phone", bean.phone);
    // An integer at this level, while the score of the word segment around it is a text; code that
    // handles both has to treat them differently.
    in.read("phoneScore", bean.phoneScore);
    in.read("phoneSymbol", bean.phoneSymbol);
    in.read("wordsColor", bean.wordsColor);
    return bean;
}

Json PhoneListItem::toJson() const
{
    BeanWriter out;
    out.write("ipaId", ipaId);
    out.write("phone", phone);
    out.write("phoneScore", phoneScore);
    out.write("phoneSymbol", phoneSymbol);
    out.write("wordsColor", wordsColor);
    return out.take();
}

TextListItem TextListItem::fromJson(const Json &json)
{
    BeanReader in(json);
    TextListItem bean;
    in.read("inputType", bean.inputType);
    in.read("phoneList", bean.phoneList);
    in.read("underLine", bean.underLine);
    // Stays the text that was sent: no number is parsed here, so comparing or adding word scores
    // needs a conversion by the caller.
    in.read("wordScore", bean.wordScore);
    in.read("words", bean.words);
    in.read("wordsBackgroundColor", bean.wordsBackgroundColor);
    in.read("wordsColor", bean.wordsColor);
    return bean;
}

Json TextListItem::toJson() const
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

SenItem SenItem::fromJson(const Json &json)
{
    BeanReader in(json);
    SenItem bean;
    // The Ms number and the Time text of a voice are two independent keys. Neither is derived from
    // the other or checked against it, so code that changes one in a bean must set the other too.
    // The same holds for the other three voices and for startMillisecond and startTime.
    in.read("enFemaleMs", bean.enFemaleMs);
    in.read("enFemaleTime", bean.enFemaleTime);
    in.read("enMaleMs", bean.enMaleMs);
    in.read("enMaleTime", bean.enMaleTime);
    in.read("imgUrl", bean.imgUrl);
    // An integer here, but the request that saves a work carries the score as a text, so a loaded
    // sentence needs a conversion before it can fill that request.
    in.read("score", bean.score);
    in.read("sentenceCn", bean.sentenceCn);
    in.read("sentenceEn", bean.sentenceEn);
    in.read("sentenceId", bean.sentenceId);
    in.read("startMillisecond", bean.startMillisecond);
    in.read("startTime", bean.startTime);
    in.read("textList", bean.textList);
    in.read("usFemaleMs", bean.usFemaleMs);
    in.read("usFemaleTime", bean.usFemaleTime);
    in.read("usMaleMs", bean.usMaleMs);
    in.read("usMaleTime", bean.usMaleTime);
    in.read("voiceUrl", bean.voiceUrl);
    return bean;
}

Json SenItem::toJson() const
{
    BeanWriter out;
    out.write("enFemaleMs", enFemaleMs);
    out.write("enFemaleTime", enFemaleTime);
    out.write("enMaleMs", enMaleMs);
    out.write("enMaleTime", enMaleTime);
    out.write("imgUrl", imgUrl);
    out.write("score", score);
    out.write("sentenceCn", sentenceCn);
    out.write("sentenceEn", sentenceEn);
    out.write("sentenceId", sentenceId);
    out.write("startMillisecond", startMillisecond);
    out.write("startTime", startTime);
    out.write("textList", textList);
    out.write("usFemaleMs", usFemaleMs);
    out.write("usFemaleTime", usFemaleTime);
    out.write("usMaleMs", usMaleMs);
    out.write("usMaleTime", usMaleTime);
    out.write("voiceUrl", voiceUrl);
    return out.take();
}

ShadowingDetailBean ShadowingDetailBean::fromJson(const Json &json)
{
    BeanReader in(json);
    ShadowingDetailBean bean;
    in.read("bookId", bean.bookId);
    in.read("bookImg", bean.bookImg);
    in.read("bookName", bean.bookName);
    in.read("bookNameEn", bean.bookNameEn);
    in.read("bookUrl", bean.bookUrl);
    in.read("titleEnUrl", bean.titleEnUrl);
    // The sentences are not sorted here; their order is the one in the JSON.
    in.read("senList", bean.senList);
    return bean;
}

Json ShadowingDetailBean::toJson() const
{
    BeanWriter out;
    out.write("bookId", bookId);
    out.write("bookImg", bookImg);
    out.write("bookName", bookName);
    out.write("bookNameEn", bookNameEn);
    out.write("bookUrl", bookUrl);
    out.write("titleEnUrl", titleEnUrl);
    out.write("senList", senList);
    return out.take();
}

} // namespace model::shadowing_detail_bean
