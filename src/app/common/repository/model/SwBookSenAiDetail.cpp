/*
 * Converts the grammar analysis of a sentence between JSON and structs. SwBookSenAIDetailModel is
 * the root and holds one GrammarData, which in turn holds the tagged segments and the sections of
 * explanation, beside a tag list and a colour legend. Nested types are converted by their own
 * fromJson and toJson. Segments and colours arrive separately and are not joined here; a caller
 * matches them by tag type.
 */
#include "common/repository/model/SwBookSenAiDetail.h"

namespace model::sw_book_sen_ai_detail {

SegmentSplitItem SegmentSplitItem::fromJson(const Json &json)
{
    BeanReader in(json);
    SegmentSplitItem bean;
    in.read("text", bean.text);
    in.read("text_id", bean.textId);
    // The segment keys are "tag_name" and "tag_type", but the legend's are "tagName" and
    // "tagType". The members are named alike in both types, so take care not to copy a key from
    // one to the other.
    in.read("tag_name", bean.tagName);
    in.read("tag_type", bean.tagType);
    return bean;
}

Json SegmentSplitItem::toJson() const
{
    BeanWriter out;
    out.write("text", text);
    out.write("text_id", textId);
    out.write("tag_name", tagName);
    out.write("tag_type", tagType);
    return out.take();
}

DetailItem DetailItem::fromJson(const Json &json)
{
    BeanReader in(json);
    DetailItem bean;
    in.read("phrase", bean.phrase);
    in.read("explain", bean.explain);
    return bean;
}

Json DetailItem::toJson() const
{
    BeanWriter out;
    out.write("phrase", phrase);
    out.write("explain", explain);
    return out.take();
}

// A section has an explain text of its own, and so does an element of its items. They are separate
// values under the same key at two depths.
DisplayAnalysisItem DisplayAnalysisItem::fromJson(const Json &json)
{
    BeanReader in(json);
    DisplayAnalysisItem bean;
    in.read("content", bean.content);
    in.read("explain", bean.explain);
    in.read("section_id", bean.sectionId);
    in.read("section_name", bean.sectionName);
    in.read("items", bean.items);
    return bean;
}

Json DisplayAnalysisItem::toJson() const
{
    BeanWriter out;
    out.write("content", content);
    out.write("explain", explain);
    out.write("section_id", sectionId);
    out.write("section_name", sectionName);
    out.write("items", items);
    return out.take();
}

GrammarData GrammarData::fromJson(const Json &json)
{
    BeanReader in(json);
    GrammarData bean;
    in.read("segment_split", bean.segmentSplit);
    in.read("display_analysis", bean.displayAnalysis);
    return bean;
}

Json GrammarData::toJson() const
{
    BeanWriter out;
    out.write("segment_split", segmentSplit);
    out.write("display_analysis", displayAnalysis);
    return out.take();
}

TagListItem TagListItem::fromJson(const Json &json)
{
    BeanReader in(json);
    TagListItem bean;
    in.read("type", bean.type);
    in.read("name", bean.name);
    return bean;
}

Json TagListItem::toJson() const
{
    BeanWriter out;
    out.write("type", type);
    out.write("name", name);
    return out.take();
}

// tagType is the lookup key: a segment with tag_type "x" takes its colour from the entry with
// tagType "x". Duplicates are kept as sent, so the result for a repeated type depends on the
// caller's search.
ColorListItem ColorListItem::fromJson(const Json &json)
{
    BeanReader in(json);
    ColorListItem bean;
    in.read("tagName", bean.tagName);
    in.read("tagType", bean.tagType);
    in.read("color", bean.color);
    return bean;
}

Json ColorListItem::toJson() const
{
    BeanWriter out;
    out.write("tagName", tagName);
    out.write("tagType", tagType);
    out.write("color", color);
    return out.take();
}

SwBookSenAIDetailModel SwBookSenAIDetailModel::fromJson(const Json &json)
{
    BeanReader in(json);
    SwBookSenAIDetailModel bean;
    in.read("chatBotId", bean.chatBotId);
    // A single nested object, unlike the two lists after it. It is a plain read, so a caller
    // should check for the analysis before using its segments.
    in.read("grammarData", bean.grammarData);
    in.read("tagList", bean.tagList);
    in.read("colorList", bean.colorList);
    return bean;
}

Json SwBookSenAIDetailModel::toJson() const
{
    BeanWriter out;
    out.write("chatBotId", chatBotId);
    out.write("grammarData", grammarData);
    out.write("tagList", tagList);
    out.write("colorList", colorList);
    return out.take();
}

} // namespace model::sw_book_sen_ai_detail
