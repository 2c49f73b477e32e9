/*
 * Holds the reading and writing rules that the beans share. A read looks its key up with find,
 * empties the field, then either fills it or throws a BeanError; as errors pass up through nested
 * beans, within puts each outer key in front of the path. Writes gather values into one ordered
 * object that take hands over. Depth is limited both for nested beans and for values kept as raw
 * JSON.
 */
#include "common/repository/model/BeanJson.h"

#include <limits>

namespace model {

namespace {

// The library's own type name is "number" for integers and reals alike, which would make "expected
// integer, got number" useless. Only the kind is given, never the value.
std::string kindName(const Json &value)
{
    if (value.is_number_float())
        return "real number";
    if (value.is_number())
        return "integer";
    return value.type_name();
}

// The parser stores non-negative integers as unsigned, so 9223372036854775808 is a valid JSON
// integer but would turn negative when read as a signed 64-bit value.
bool fitsInt64(const Json &value)
{
    return !value.is_number_unsigned()
           || value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
}

QString toText(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toUtf8(const QString &text)
{
    return text.toStdString();
}

template<typename T>
Json orNull(const std::optional<T> &field)
{
    return field ? Json(*field) : Json(nullptr);
}

} // namespace

std::optional<JsonNumber> JsonNumber::from(const Json &json)
{
    if (!json.is_number())
        return std::nullopt;
    JsonNumber number;
    number.m_value = json;
    return number;
}

std::int64_t JsonNumber::toInt() const
{
    // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (m_value.is_number_float())
        return static_cast<std::int64_t>(m_value.get<double>());
    return m_value.get<std::int64_t>();
}

// The base class is initialised before the members, so the message is built from path before path
// is moved away.
BeanError::BeanError(std::string path, const std::string &problem)
    : std::runtime_error("bean value \"" + path + "\": " + problem)
    , m_path(std::move(path))
    , m_problem(problem)
{}

// With key "senList", index 2 and inner path "textList[0].wordScore" the result is
// "senList[2].textList[0].wordScore". An inner path that starts with "[" is joined without a dot,
// and an empty one, from a value that was no object, leaves just the key.
BeanError BeanError::within(std::string_view key, long long index) const
{
    std::string path(key);
    if (index >= 0)
        path += '[' + std::to_string(index) + ']';
    if (!m_path.empty()) {
        if (m_path.front() != '[' && !path.empty())
            path += '.';
        path += m_path;
    }
    return BeanError(std::move(path), m_problem);
}

QString textForm(const Json &value)
{
    if (value.is_string())
        return toText(value.get_ref<const std::string &>());
    // Dumping a string would add quotes and escapes, which is why strings are returned earlier.
    return toText(value.dump());
}

// The reader keeps a pointer into json, which must outlive it. The failure has an empty path
// because only the caller knows the key.
BeanReader::BeanReader(const Json &json)
{
    if (!json.is_object())
        fail("", "object", json);
    m_object = &json.get_ref<const Json::object_t &>();
}

// Starts after the last hit and wraps round: with five entries and m_next 3 it tries 3, 4, 0, 1,
// 2. An empty object never enters the loop, so there is no division by zero. A miss leaves m_next
// where it was.
const Json *BeanReader::find(std::string_view key)
{
    const std::size_t count = m_object->size();
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (m_next + step) % count;
        const auto &entry = *(m_object->begin() + std::ptrdiff_t(at));
        if (entry.first == key) {
            m_next = at + 1;
            return &entry.second;
        }
    }
    return nullptr;
}

BeanReader::NestingGuard::NestingGuard(std::string_view key)
{
    // Throwing before the increment keeps the count balanced, since the destructor does not run
    // for a guard whose constructor threw.
    if (s_depth >= kMaxDepth)
        throw BeanError(std::string(key), "nested too deeply");
    ++s_depth;
}

void BeanReader::checkDepth(std::string_view key, const Json &value)
{
    // Walks without recursion, so the check itself cannot exhaust the stack.
    std::vector<std::pair<const Json *, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured())
            continue;
        // The outermost array or object counts as level 1; plain values add no level.
        if (depth > kMaxDepth)
            throw BeanError(std::string(key), "nested too deeply");
        for (const Json &child : *node)
            pending.emplace_back(&child, depth + 1);
    }
}

void BeanReader::fail(std::string_view key, std::string_view expected, const Json &got)
{
    throw BeanError(std::string(key), "expected " + std::string(expected) + ", got " + kindName(got));
}

void BeanReader::read(std::string_view key, Int &field)
{
    const Json *value = find(key);
    // Emptied before any check, so a failed read leaves no old value behind.
    field.reset();
    if (!present(value))
        return;
    if (!value->is_number_integer() || !fitsInt64(*value))
        fail(key, "integer", *value);
    field = value->get<std::int64_t>();
}

void BeanReader::read(std::string_view key, Number &field)
{
    const Json *value = find(key);
    field.reset();
    if (!present(value))
        return;
    field = JsonNumber::from(*value);
    if (!field)
        fail(key, "number", *value);
}

void BeanReader::read(std::string_view key, Real &field)
{
    const Json *value = find(key);
    field.reset();
    if (!present(value))
        return;
    // An integer is refused here: 1.0 passes, 1 does not.
    if (!value->is_number_float())
        fail(key, "real number", *value);
    field = value->get<double>();
}

void BeanReader::read(std::string_view key, Bool &field)
{
    const Json *value = find(key);
    field.reset();
    if (!present(value))
        return;
    if (!value->is_boolean())
        fail(key, "boolean", *value);
    field = value->get<bool>();
}

void BeanReader::read(std::string_view key, Text &field)
{
    const Json *value = find(key);
    field.reset();
    if (!present(value))
        return;
    if (!value->is_string())
        fail(key, "string", *value);
    field = toText(value->get_ref<const std::string &>());
}

void BeanReader::read(std::string_view key, std::optional<Texts> &field)
{
    const Json *value = find(key);
    field.reset();
    if (!present(value))
        return;
    if (!value->is_array())
        fail(key, "array", *value);
    Texts texts;
    texts.reserve(qsizetype(value->size()));
    for (const Json &element : *value) {
        // Earlier elements have all been appended, so the size of texts is the index of the bad
        // one: ["a", 5] fails at [1].
        if (!element.is_string())
            fail(std::string(key) + '[' + std::to_string(texts.size()) + ']', "string", element);
        texts.append(toText(element.get_ref<const std::string &>()));
    }
    field = std::move(texts);
}

void BeanReader::read(std::string_view key, Texts &field)
{
    std::optional<Texts> texts;
    read(key, texts);
    // Reached only if the read succeeded; after a failure the field keeps its former content.
    field = texts.value_or(Texts());
}

void BeanReader::read(std::string_view key, Numbers &field)
{
    const Json *value = find(key);
    field.clear();
    if (!present(value))
        return;
    if (!value->is_array())
        fail(key, "array", *value);
    Numbers numbers;
    numbers.reserve(value->size());
    for (const Json &element : *value) {
        std::optional<JsonNumber> number = JsonNumber::from(element);
        if (!number)
            fail(std::string(key) + '[' + std::to_string(numbers.size()) + ']', "number", element);
        numbers.push_back(*number);
    }
    field = std::move(numbers);
}

void BeanReader::read(std::string_view key, Values &field)
{
    const Json *value = find(key);
    field.reset();
    if (!present(value))
        return;
    if (!value->is_array())
        fail(key, "array", *value);
    // Must come before the copy, which itself recurses through the nested values.
    checkDepth(key, *value);
    field = std::vector<Json>(value->begin(), value->end());
}

void BeanReader::read(std::string_view key, Any &field)
{
    const Json *value = find(key);
    field.reset();
    // Only an absent key leaves the field empty. An explicit null is kept as a value holding null.
    if (!value)
        return;
    checkDepth(key, *value);
    field = *value;
}

void BeanReader::readTextForm(std::string_view key, Text &field, const Text &whenAbsent)
{
    const Json *value = find(key);
    if (!present(value)) {
        field = whenAbsent;
        return;
    }
    checkDepth(key, *value);
    field = textForm(*value);
}

void BeanReader::readWholeNumber(std::string_view key, Int &field)
{
    const Json *value = find(key);
    field.reset();
    if (!present(value))
        return;
    // An integer beyond the signed 64-bit range falls through to the failure at the end.
    if (value->is_number_integer() && fitsInt64(*value)) {
        field = value->get<std::int64_t>();
        return;
    }
    if (value->is_string()) {
        const QString text = toText(value->get_ref<const std::string &>());
        if (text.isEmpty()) {
            field = 0;
            return;
        }
        bool ok = false;
        // Base 10 is fixed, so "42" gives 42, while "4.2" and "0x10" fail.
        const qlonglong number = text.toLongLong(&ok, 10);
        if (ok) {
            field = number;
            return;
        }
    }
    fail(key, "whole number", *value);
}

void BeanWriter::writeValue(std::string_view key, Json value)
{
    // Writing a key again replaces its value but keeps its first position.
    m_json[std::string(key)] = std::move(value);
}

void BeanWriter::write(std::string_view key, const Int &field)
{
    writeValue(key, orNull(field));
}

void BeanWriter::write(std::string_view key, const Number &field)
{
    writeValue(key, field ? field->json() : Json(nullptr));
}

void BeanWriter::write(std::string_view key, const Real &field)
{
    writeValue(key, orNull(field));
}

void BeanWriter::write(std::string_view key, const Bool &field)
{
    writeValue(key, orNull(field));
}

void BeanWriter::write(std::string_view key, const Text &field)
{
    writeValue(key, field ? Json(toUtf8(*field)) : Json(nullptr));
}

void BeanWriter::write(std::string_view key, const Texts &field)
{
    Json array = Json::array();
    for (const QString &text : field)
        array.push_back(toUtf8(text));
    writeValue(key, std::move(array));
}

// No list becomes null and an empty list becomes [], so the two stay distinct in the output.
void BeanWriter::write(std::string_view key, const std::optional<Texts> &field)
{
    if (field)
        write(key, *field);
    else
        writeValue(key, nullptr);
}

void BeanWriter::write(std::string_view key, const Numbers &field)
{
    Json array = Json::array();
    for (const JsonNumber &number : field)
        array.push_back(number.json());
    writeValue(key, std::move(array));
}

void BeanWriter::write(std::string_view key, const Values &field)
{
    writeValue(key, field ? Json(*field) : Json(nullptr));
}

void BeanWriter::write(std::string_view key, const Any &field)
{
    // An empty field and one holding null both come out as null.
    writeValue(key, field.value_or(Json(nullptr)));
}

} // namespace model
