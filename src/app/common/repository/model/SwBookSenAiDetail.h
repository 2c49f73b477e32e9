// The grammar analysis of one sentence that the AI tutor shows before talking about it.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::sw_book_sen_ai_detail {

// One tagged segment of the sentence.
struct SegmentSplitItem
{
    Text text;
    Int textId;
    Text tagName; // name of the grammatical role
    Text tagType; // picks the ColorListItem of the same tag type

    static SegmentSplitItem fromJson(const Json &json);
    Json toJson() const;
};

// One item of a section of explanation.
struct DetailItem
{
    Text phrase;
    Text explain;

    static DetailItem fromJson(const Json &json);
    Json toJson() const;
};

// One section of explanation.
struct DisplayAnalysisItem
{
    Text content;
    Text explain;
    Int sectionId;
    Text sectionName;
    Beans<DetailItem> items;

    static DisplayAnalysisItem fromJson(const Json &json);
    Json toJson() const;
};

struct GrammarData
{
    Beans<SegmentSplitItem> segmentSplit;
    Beans<DisplayAnalysisItem> displayAnalysis;

    static GrammarData fromJson(const Json &json);
    Json toJson() const;
};

struct TagListItem
{
    Text type;
    Text name;

    static TagListItem fromJson(const Json &json);
    Json toJson() const;
};

// One entry of the colour legend; made empty for a tag type the legend lacks.
struct ColorListItem
{
    Text tagName;
    Text tagType;
    Text color;

    static ColorListItem fromJson(const Json &json);
    Json toJson() const;
};

struct SwBookSenAIDetailModel
{
    Text chatBotId; // the chat bot that discusses the sentence
    Bean<GrammarData> grammarData;
    Beans<TagListItem> tagList;
    Beans<ColorListItem> colorList;

    static SwBookSenAIDetailModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::sw_book_sen_ai_detail
