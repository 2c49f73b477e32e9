// The content of one chapter of a book: its media, its images and its text sentence by
// sentence, down to scored words and phones.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::catalogue_detail_data {

// One phone of a word.
struct PhoneList
{
    Text ipaId;
    Text phone;
    Int phoneScore;
    Text phoneSymbol;
    Text wordsColor;

    static PhoneList fromJson(const Json &json);
    Json toJson() const;
};

// One segment of a sentence: a word or a mark.
struct TextList
{
    Int inputType;
    Beans<PhoneList> phoneList;
    Int underLine;
    Text wordScore; // the score arrives as text
    Text words;
    Text wordsColor;

    static TextList fromJson(const Json &json);
    Json toJson() const;
};

struct SentenceDtoList
{
    Text imgUrl;
    Text sentenceCn;
    Text sentenceEn;
    Int sentenceId;
    Int startMillisecond; // where the sentence starts in the chapter's media
    Text startTime;
    Beans<TextList> textList;

    static SentenceDtoList fromJson(const Json &json);
    Json toJson() const;
};

struct CatalogueDetailData
{
    // The reader shows the chapter's video only for this media type, its images otherwise.
    static constexpr std::int64_t kVideoMediaType = 2;

    Int catalogueId;
    Text catalogueName; // the player's title
    Text catalogueTitle;
    Int duration;
    Text mediaImage; // read with media_image::MediaImage::fromJsonList
    Int mediaType;
    Text mediaUrl;
    Text pdfUrl; // not empty: the chapter page offers a PDF tab
    Beans<SentenceDtoList> sentenceDtoList;
    Int showWord; // 1: the chapter page offers its word tab

    bool isVideo() const { return mediaType == kVideoMediaType; }

    static CatalogueDetailData fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::catalogue_detail_data
