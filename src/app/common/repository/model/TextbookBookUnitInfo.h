// The units of one school textbook.
//
// Textbook content is read leniently, unlike the other beans: integers may arrive as numbers
// or as texts, texts as numbers, lists may be missing or malformed, and list elements that are
// not objects are skipped. The readers here serve this file and textbook_unit_data alike.
#pragma once

#include "common/repository/model/BeanJson.h"

#include <vector>

namespace model::textbook_book_unit_info {

// A number's integer part (truncated toward zero), or a text holding a whole number (sign and
// decimal digits, white space around them ignored). Anything else, an absent value included,
// gives an empty field; so does a number beyond the 64-bit range.
Int asInt(const Json *value);

// A text as it is, any other value as its text form; absent or null gives an empty field.
Text lenientText(const Json *value);

// The elements of `value` that are objects, each read by T::fromJson; anything that is not an
// array gives an empty list. A failure inside an element names its place.
template<typename T>
std::vector<T> objectList(std::string_view key, const Json *value)
{
    std::vector<T> list;
    if (!value || !value->is_array())
        return list;
    list.reserve(value->size());
    long long index = 0;
    for (const Json &element : *value) {
        if (element.is_object()) {
            try {
                list.push_back(T::fromJson(element));
            } catch (const BeanError &error) {
                throw error.within(key, index);
            }
        }
        ++index;
    }
    return list;
}

// One unit. The unit list page also makes an empty one in place of a missing item.
struct TextbookBookUnitItem
{
    Int courseId; // whose words the words tab asks for
    Int unitId; // whose pages "/unit/getBookUnitPageAllList" returns
    Text unitName;

    static TextbookBookUnitItem fromJson(const Json &json);
};

struct TextbookBookUnitInfo
{
    std::vector<TextbookBookUnitItem> unitList;

    // `json` must be an object; nothing inside it fails the read.
    static TextbookBookUnitInfo fromJson(const Json &json);
};

} // namespace model::textbook_book_unit_info
