/*
 * Converts the textbook choices of one grade between JSON and a tree of beans. The top bean holds
 * versions, a version holds groups by type, and a group holds textbooks; a version also has a
 * second list that holds textbooks directly. Each level handles its own keys in a fromJson and
 * toJson pair, and no level checks its values against those of the levels below. A new field needs
 * a line in both methods of its type.
 */
#include "common/repository/model/TextbookKindByGradeData.h"

namespace model::textbook_kind_by_grade_data {

// Serves both places where a textbook can occur, the bookList of a type group and the sefBookList
// of a version, so a change of keys here affects both.
BookItem BookItem::fromJson(const Json &json)
{
    BeanReader in(json);
    BookItem bean;
    // Read as text, while createTime below is read as an integer; the two cannot share one
    // conversion.
    in.read("addTime", bean.addTime);
    in.read("autoId", bean.autoId);
    in.read("bookCover", bean.bookCover);
    in.read("bookDesc", bean.bookDesc);
    in.read("bookName", bean.bookName);
    in.read("bookType", bean.bookType);
    in.read("bookTypeName", bean.bookTypeName);
    in.read("bookVersion", bean.bookVersion);
    in.read("chapterNum", bean.chapterNum);
    in.read("createTime", bean.createTime);
    in.read("frequencyType", bean.frequencyType);
    in.read("grade", bean.grade);
    in.read("readKindType", bean.readKindType);
    in.read("showOrder", bean.showOrder);
    in.read("showStatus", bean.showStatus);
    in.read("stageId", bean.stageId);
    in.read("stageType", bean.stageType);
    // Kept as one text; it is not split into separate tags here.
    in.read("tags", bean.tags);
    in.read("typeId", bean.typeId);
    in.read("typeName", bean.typeName);
    in.read("unitStatus", bean.unitStatus);
    in.read("uploadDesc", bean.uploadDesc);
    in.read("uploadUser", bean.uploadUser);
    in.read("wordsNum", bean.wordsNum);
    return bean;
}

Json BookItem::toJson() const
{
    BeanWriter out;
    out.write("addTime", addTime);
    out.write("autoId", autoId);
    out.write("bookCover", bookCover);
    out.write("bookDesc", bookDesc);
    out.write("bookName", bookName);
    out.write("bookType", bookType);
    out.write("bookTypeName", bookTypeName);
    out.write("bookVersion", bookVersion);
    out.write("chapterNum", chapterNum);
    out.write("createTime", createTime);
    out.write("frequencyType", frequencyType);
    out.write("grade", grade);
    out.write("readKindType", readKindType);
    out.write("showOrder", showOrder);
    out.write("showStatus", showStatus);
    out.write("stageId", stageId);
    out.write("stageType", stageType);
    out.write("tags", tags);
    out.write("typeId", typeId);
    out.write("typeName", typeName);
    out.write("unitStatus", unitStatus);
    out.write("uploadDesc", uploadDesc);
    out.write("uploadUser", uploadUser);
    out.write("wordsNum", wordsNum);
    return out.take();
}

// The middle level of the tree: autoId here belongs to the type group, not to a textbook, whose
// own autoId is read by BookItem.
BookTypeItem BookTypeItem::fromJson(const Json &json)
{
    BeanReader in(json);
    BookTypeItem bean;
    in.read("autoId", bean.autoId);
    in.read("typeName", bean.typeName);
    in.read("bookList", bean.bookList);
    return bean;
}

Json BookTypeItem::toJson() const
{
    BeanWriter out;
    out.write("autoId", autoId);
    out.write("typeName", typeName);
    out.write("bookList", bookList);
    return out.take();
}

// TextbookListData::fromJson also goes through this method, so changing a key here changes how the
// list for one grade and version is read as well.
BookStageResult BookStageResult::fromJson(const Json &json)
{
    BeanReader in(json);
    BookStageResult bean;
    in.read("id", bean.id);
    in.read("name", bean.name);
    in.read("showStatus", bean.showStatus);
    in.read("stageType", bean.stageType);
    in.read("type", bean.type);
    // The grouped and the flat list are read independently. They are neither merged nor compared,
    // so a caller has to choose which one it shows.
    in.read("bookTypeList", bean.bookTypeList);
    in.read("sefBookList", bean.sefBookList);
    return bean;
}

Json BookStageResult::toJson() const
{
    BeanWriter out;
    out.write("id", id);
    out.write("name", name);
    out.write("showStatus", showStatus);
    out.write("stageType", stageType);
    out.write("type", type);
    out.write("bookTypeList", bookTypeList);
    out.write("sefBookList", sefBookList);
    return out.take();
}

// Its first four keys have the same names as those of a version, but they describe the outer level
// and are kept apart from the values in bookStageResults.
TextbookKindByGradeData TextbookKindByGradeData::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookKindByGradeData bean;
    in.read("id", bean.id);
    in.read("name", bean.name);
    in.read("showStatus", bean.showStatus);
    in.read("stageType", bean.stageType);
    in.read("bookStageResults", bean.bookStageResults);
    return bean;
}

Json TextbookKindByGradeData::toJson() const
{
    BeanWriter out;
    out.write("id", id);
    out.write("name", name);
    out.write("showStatus", showStatus);
    out.write("stageType", stageType);
    // The versions are written in the order the list holds them; nothing is sorted here.
    out.write("bookStageResults", bookStageResults);
    return out.take();
}

} // namespace model::textbook_kind_by_grade_data
