/*
 * Converts the content of one chapter between JSON and a four-level tree of beans: the chapter
 * holds sentences, a sentence holds segments, and a segment holds phones. Each level has its own
 * fromJson and toJson with matching keys and names only its direct children. A new field therefore
 * touches just the level it belongs to, in both methods.
 */
#include "common/repository/model/CatalogueDetailData.h"

namespace model::catalogue_detail_data {

PhoneList PhoneList::fromJson(const Json &json)
{
    BeanReader in(json);
    PhoneList bean;
    in.read("ipaId", bean.ipaId);
    in.read("phone", bean.phone);
    // A phone's score is an Int, unlike the wordScore of the segment that contains it, which is
    // Text; code that compares the two must convert first.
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

TextList TextList::fromJson(const Json &json)
{
    BeanReader in(json);
    TextList bean;
    in.read("inputType", bean.inputType);
    // A segment can be a mark as well as a word, so code using this list should not count on it
    // holding phones.
    in.read("phoneList", bean.phoneList);
    in.read("underLine", bean.underLine);
    in.read("wordScore", bean.wordScore);
    in.read("words", bean.words);
    in.read("wordsColor", bean.wordsColor);
    return bean;
}

Json TextList::toJson() const
{
    BeanWriter out;
    out.write("inputType", inputType);
    out.write("phoneList", phoneList);
    out.write("underLine", underLine);
    out.write("wordScore", wordScore);
    out.write("words", words);
    out.write("wordsColor", wordsColor);
    return out.take();
}

SentenceDtoList SentenceDtoList::fromJson(const Json &json)
{
    BeanReader in(json);
    SentenceDtoList bean;
    in.read("imgUrl", bean.imgUrl);
    in.read("sentenceCn", bean.sentenceCn);
    in.read("sentenceEn", bean.sentenceEn);
    in.read("sentenceId", bean.sentenceId);
    // The start of the sentence comes twice, here as an Int and below as the text startTime.
    // Neither is derived from the other, so changing one leaves the other as it was.
    in.read("startMillisecond", bean.startMillisecond);
    in.read("startTime", bean.startTime);
    in.read("textList", bean.textList);
    return bean;
}

Json SentenceDtoList::toJson() const
{
    BeanWriter out;
    out.write("imgUrl", imgUrl);
    out.write("sentenceCn", sentenceCn);
    out.write("sentenceEn", sentenceEn);
    out.write("sentenceId", sentenceId);
    out.write("startMillisecond", startMillisecond);
    out.write("startTime", startTime);
    out.write("textList", textList);
    return out.take();
}

CatalogueDetailData CatalogueDetailData::fromJson(const Json &json)
{
    BeanReader in(json);
    CatalogueDetailData bean;
    in.read("catalogueId", bean.catalogueId);
    in.read("catalogueName", bean.catalogueName);
    in.read("catalogueTitle", bean.catalogueTitle);
    in.read("duration", bean.duration);
    // Stays unparsed text at this point; MediaImage::fromJsonList turns it into images later, so a
    // malformed image list isn't noticed by this method.
    in.read("mediaImage", bean.mediaImage);
    in.read("mediaType", bean.mediaType);
    in.read("mediaUrl", bean.mediaUrl);
    in.read("pdfUrl", bean.pdfUrl);
    in.read("sentenceDtoList", bean.sentenceDtoList);
    in.read("showWord", bean.showWord);
    return bean;
}

Json CatalogueDetailData::toJson() const
{
    BeanWriter out;
    out.write("catalogueId", catalogueId);
    out.write("catalogueName", catalogueName);
    out.write("catalogueTitle", catalogueTitle);
    out.write("duration", duration);
    out.write("mediaImage", mediaImage);
    // Only the number is written. isVideo() is computed from it on each call, so it needs no key:
    // mediaType 2 gives true, 1 gives false, and both answers survive a round trip.
    out.write("mediaType", mediaType);
    out.write("mediaUrl", mediaUrl);
    out.write("pdfUrl", pdfUrl);
    out.write("sentenceDtoList", sentenceDtoList);
    out.write("showWord", showWord);
    return out.take();
}

} // namespace model::catalogue_detail_data
