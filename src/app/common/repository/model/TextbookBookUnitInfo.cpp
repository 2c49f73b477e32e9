/*
 * Reads a textbook's unit list and supplies the lenient value readers used for it.
 * TextbookBookUnitInfo finds the list, objectList picks out its objects, and each becomes a unit
 * through asInt and lenientText, which give an empty field instead of failing.
 */
#include "common/repository/model/TextbookBookUnitInfo.h"

#include <cmath>
#include <limits>

namespace model::textbook_book_unit_info {

namespace {

// The caller must pass a JSON number; asInt checks that. The unsigned test has to come first,
// because is_number_integer() is also true for unsigned values and a large one would then turn
// negative.
Int integerPart(const Json &number)
{
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        // The largest accepted value is 9223372036854775807; one more gives an empty field.
        if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return std::int64_t(value);
    }
    if (number.is_number_integer())
        return number.get<std::int64_t>();
    // Cuts toward zero: 3.9 gives 3 and -3.9 gives -3.
    const double truncated = std::trunc(number.get<double>());
    // 2^63 is exactly representable; anything at or above it (or NaN) has no 64-bit value.
    constexpr double kLimit = 9223372036854775808.0;
    // The test is negated so that NaN, for which both comparisons are false, is caught too. The
    // lower bound is inclusive because -2^63 itself fits.
    if (!(truncated >= -kLimit && truncated < kLimit))
        return std::nullopt;
    return std::int64_t(truncated);
}

} // namespace

Int asInt(const Json *value)
{
    if (value && value->is_number())
        return integerPart(*value);
    // Missing and null become an empty string, which toLongLong rejects. The text " 12 " gives 12,
    // but the text "3.5" gives an empty field, although the number 3.5 gives 3.
    const QString text = (value && !value->is_null()) ? textForm(*value) : QString();
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    return ok ? Int(number) : std::nullopt;
}

Text lenientText(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    return textForm(*value);
}

TextbookBookUnitItem TextbookBookUnitItem::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookBookUnitItem item;
    item.courseId = asInt(in.find("courseId"));
    item.unitId = asInt(in.find("unitId"));
    item.unitName = lenientText(in.find("unitName"));
    return item;
}

TextbookBookUnitInfo TextbookBookUnitInfo::fromJson(const Json &json)
{
    BeanReader in(json);
    TextbookBookUnitInfo info;
    // The key is passed twice: the first names the place in an error, the second finds the value.
    info.unitList = objectList<TextbookBookUnitItem>("unitList", in.find("unitList"));
    return info;
}

} // namespace model::textbook_book_unit_info
