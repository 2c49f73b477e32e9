// The textbook versions of one grade, each with its textbooks.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace model::textbook_kind_by_grade_data {

// One textbook.
struct BookItem
{
    Text addTime; // as the server formats it
    Int autoId; // choosing the textbook sends this to the server
    Text bookCover;
    Text bookDesc;
    Text bookName;
    Int bookType;
    Text bookTypeName;
    Text bookVersion;
    Int chapterNum;
    Int createTime; // a number, unlike addTime
    Int frequencyType;
    Int grade;
    Int readKindType;
    Int showOrder;
    Int showStatus;
    Int stageId;
    Int stageType;
    Text tags;
    Int typeId;
    Text typeName;
    Int unitStatus;
    Text uploadDesc;
    Text uploadUser;
    Int wordsNum;

    static BookItem fromJson(const Json &json);
    Json toJson() const;
};

// The textbooks of one type.
struct BookTypeItem
{
    Int autoId;
    Text typeName;
    Beans<BookItem> bookList;

    static BookTypeItem fromJson(const Json &json);
    Json toJson() const;
};

// One textbook version.
struct BookStageResult
{
    Int id; // sent as "kindId" when the textbooks of a grade and version are asked for
    Text name;
    Int showStatus;
    Int stageType;
    Int type;
    Beans<BookTypeItem> bookTypeList;
    Beans<BookItem> sefBookList;

    static BookStageResult fromJson(const Json &json);
    Json toJson() const;
};

struct TextbookKindByGradeData
{
    Int id;
    Text name;
    Int showStatus;
    Int stageType;
    Beans<BookStageResult> bookStageResults; // in display order

    static TextbookKindByGradeData fromJson(const Json &json);
    Json toJson() const;
};

} // namespace model::textbook_kind_by_grade_data
