/*
 * Reads the textbook list by reusing the reader of a textbook version.
 */
#include "common/repository/model/TextbookList.h"

namespace model::textbook_list {

TextbookListData TextbookListData::fromJson(const Json &json)
{
    // The braces fill the base part of the aggregate with the parsed version; adding a constructor
    // to the struct could break this form.
    return {BookStageResult::fromJson(json)};
}

} // namespace model::textbook_list
