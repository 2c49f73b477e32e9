// Typed field readers and writers for beans: the plain records that carry the server's JSON
// (and stored preferences) into the application.
//
// A bean is a struct of optional fields, with
//     static Foo fromJson(const model::Json &json);   // throws model::BeanError
//     model::Json toJson() const;                      // never fails
// each a short list of one-line field reads and writes in the bean's key order. The field's
// type picks the rule:
//
//   field type          JSON accepted           absent / null       toJson
//   Int                 integer (no fraction)   empty               always (null when empty)
//   Number              any number, form kept   empty               always
//   Real                real (fraction/exp.)    empty               always
//   Bool                true / false            empty               always
//   Text                string                  empty               always
//   Texts               array of strings        empty list          always
//   std::optional<Texts> array of strings       empty (no list)     always
//   Numbers             array of numbers        empty list          always
//   Values              array, kept as is       empty               always
//   Any                 anything, kept as is    empty               always
//   Bean<T>             object -> T::fromJson   empty               only when present
//   Beans<T>            array of objects        empty (no list)     only when present
//
// Any other JSON kind fails the whole fromJson with a BeanError naming the path of the first bad
// key ("senList[2].textList[0].wordScore"); no partly built bean reaches the caller. A request
// whose answer fails this way is a failed request like any other. The error names keys and
// JSON kinds only, never a value, so it is safe to log whatever the answer carried.
#pragma once

#include "common/repository/model/JsonNesting.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace model {

// Keeps key order and tells 1 from 1.0, which both the bean key orders and the request
// signatures depend on.
using Json = nlohmann::ordered_json;

// A JSON number kept in the form in which it arrived, so 1 is written back as 1 and 1.0 as 1.0.
class JsonNumber
{
public:
    JsonNumber() : m_value(0) {}
    template<std::integral I>
    JsonNumber(I value) : m_value(static_cast<std::int64_t>(value)) {}
    template<std::floating_point F>
    JsonNumber(F value) : m_value(static_cast<double>(value)) {}

    // The number held by `json`, or nothing when it holds no number.
    static std::optional<JsonNumber> from(const Json &json);

    bool isInteger() const { return !m_value.is_number_float(); }
    double toDouble() const { return m_value.get<double>(); }
    std::int64_t toInt() const; // a real number loses its fraction
    const Json &json() const { return m_value; }

private:
    Json m_value;
};

using Int = std::optional<std::int64_t>;
using Number = std::optional<JsonNumber>;
using Real = std::optional<double>;
using Bool = std::optional<bool>;
using Text = std::optional<QString>;
using Texts = QStringList;
using Numbers = std::vector<JsonNumber>;
using Values = std::optional<std::vector<Json>>;
using Any = std::optional<Json>;
template<typename T>
using Bean = std::optional<T>;
template<typename T>
using Beans = std::optional<std::vector<T>>;

// A value that does not fit its bean. `path()` names the bad key from the root bean down.
class BeanError : public std::runtime_error
{
public:
    BeanError(std::string path, const std::string &problem);

    const std::string &path() const { return m_path; }
    const std::string &problem() const { return m_problem; }
    // The same error seen from the bean that holds `key` (an element of it when index >= 0).
    BeanError within(std::string_view key, long long index = -1) const;

private:
    std::string m_path;
    std::string m_problem;
};

// A record that writes itself (a request entry may have no fromJson).
template<typename T>
concept JsonWritable = requires(const T &bean) {
    { bean.toJson() } -> std::same_as<Json>;
};

template<typename T>
concept JsonBean = JsonWritable<T> && requires(const Json &json) {
    { T::fromJson(json) } -> std::same_as<T>;
};

// The text form of any JSON value: a text as it is, numbers and booleans as written in JSON,
// null as "null", arrays and objects as compact JSON.
QString textForm(const Json &value);

// Reads the fields of one JSON object. Made on a value that is not an object, it fails.
class BeanReader
{
public:
    explicit BeanReader(const Json &json);

    // The value under `key`, or nullptr when the key is absent.
    const Json *find(std::string_view key);
    // The key holds a value other than null.
    bool has(std::string_view key) { return present(find(key)); }
    // `key` when it holds a value other than null, else `fallback`: read(presentOr("date",
    // "dateTime"), date) reads "dateTime" in place of a missing "date".
    std::string_view presentOr(std::string_view key, std::string_view fallback)
    {
        return has(key) ? key : fallback;
    }

    void read(std::string_view key, Int &field);
    void read(std::string_view key, Number &field);
    void read(std::string_view key, Real &field);
    void read(std::string_view key, Bool &field);
    void read(std::string_view key, Text &field);
    void read(std::string_view key, Texts &field);
    void read(std::string_view key, std::optional<Texts> &field);
    void read(std::string_view key, Numbers &field);
    void read(std::string_view key, Values &field);
    void read(std::string_view key, Any &field);

    template<JsonBean T>
    void read(std::string_view key, Bean<T> &field)
    {
        const Json *value = find(key);
        field.reset();
        if (present(value))
            field = nested<T>(*value, key);
    }

    template<JsonBean T>
    void read(std::string_view key, Beans<T> &field)
    {
        readList(key, field, false);
    }

    // An absent key or null gives `fallback`; any other value is read as usual.
    template<typename Field, typename Default>
    void read(std::string_view key, Field &field, const Default &fallback)
    {
        read(key, field);
        if (!field)
            field = fallback;
    }

    // An absent key or null fails the parse.
    template<typename Field>
    void require(std::string_view key, Field &field)
    {
        requirePresent(key);
        read(key, field);
    }
    void requirePresent(std::string_view key)
    {
        if (!has(key))
            throw BeanError(std::string(key), "required value missing");
    }

    // A value of the wrong kind gives an empty field (or `fallback`) instead of failing.
    template<typename Field>
    void readTolerant(std::string_view key, Field &field)
    {
        try {
            read(key, field);
        } catch (const BeanError &) {
            field = Field{};
        }
    }
    template<typename Field, typename Default>
    void readTolerant(std::string_view key, Field &field, const Default &fallback)
    {
        try {
            read(key, field, fallback);
        } catch (const BeanError &) {
            field = fallback;
        }
    }

    // A list of beans whose elements that are not objects are left out.
    template<JsonBean T>
    void readSkippingNonObjects(std::string_view key, Beans<T> &field)
    {
        readList(key, field, true);
    }

    // Whatever stands under the key, as its text form; an absent key or null gives `whenAbsent`.
    void readTextForm(std::string_view key, Text &field, const Text &whenAbsent = QStringLiteral("null"));

    // A whole number sent as a number or as a text holding one (an empty text is 0). Anything
    // else, a real number included, fails; an absent key or null leaves the field empty.
    void readWholeNumber(std::string_view key, Int &field);

    // Turns `value` into a T, naming `key` (and the element index) in a failure.
    template<JsonBean T>
    static T nested(const Json &value, std::string_view key, long long index = -1)
    {
        const NestingGuard guard(key);
        try {
            return T::fromJson(value);
        } catch (const BeanError &error) {
            throw error.within(key, index);
        }
    }

    [[noreturn]] static void fail(std::string_view key, std::string_view expected, const Json &got);

    // Beans nest by recursion, and kept values are copied by recursion: past this depth an
    // answer fails instead of running out of stack. Text from outside is refused at the same
    // depth before it is parsed; this guards values built any other way.
    static constexpr int kMaxDepth = json_nesting::kMaxNesting;

private:
    class NestingGuard
    {
    public:
        explicit NestingGuard(std::string_view key);
        ~NestingGuard() { --s_depth; }
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        static inline thread_local int s_depth = 0;
    };

    static bool present(const Json *value) { return value && !value->is_null(); }
    static void checkDepth(std::string_view key, const Json &value);

    template<JsonBean T>
    void readList(std::string_view key, Beans<T> &field, bool skipNonObjects)
    {
        const Json *value = find(key);
        field.reset();
        if (!present(value))
            return;
        if (!value->is_array())
            fail(key, "array", *value);
        std::vector<T> list;
        list.reserve(value->size());
        long long index = 0;
        for (const Json &element : *value) {
            if (!skipNonObjects || element.is_object())
                list.push_back(nested<T>(element, key, index));
            ++index;
        }
        field = std::move(list);
    }

    const Json::object_t *m_object;
    // Keys are usually read in the order the server sends them, so the search starts after
    // the last key found; this keeps reading a bean linear in its size.
    std::size_t m_next = 0;
};

// Builds one JSON object, keys in the order written.
class BeanWriter
{
public:
    void write(std::string_view key, const Int &field);
    void write(std::string_view key, const Number &field);
    void write(std::string_view key, const Real &field);
    void write(std::string_view key, const Bool &field);
    void write(std::string_view key, const Text &field);
    void write(std::string_view key, const Texts &field);
    void write(std::string_view key, const std::optional<Texts> &field);
    void write(std::string_view key, const Numbers &field);
    void write(std::string_view key, const Values &field);
    void write(std::string_view key, const Any &field);

    // A nested bean: only when the field holds one.
    template<JsonWritable T>
    void write(std::string_view key, const Bean<T> &field)
    {
        if (field)
            writeValue(key, field->toJson());
    }

    // A list of beans: only when the field holds a list (an empty list gives []).
    template<JsonWritable T>
    void write(std::string_view key, const Beans<T> &field)
    {
        if (field)
            writeValue(key, listToJson(*field));
    }

    // A nested bean written always: null when the field is empty.
    template<JsonWritable T>
    void writeOrNull(std::string_view key, const Bean<T> &field)
    {
        writeValue(key, field ? field->toJson() : Json(nullptr));
    }

    // Any value as it is (keys that only toJson writes, e.g. writeValue("isSpecial", nullptr)).
    void writeValue(std::string_view key, Json value);

    Json take() { return std::move(m_json); }

    template<JsonWritable T>
    static Json listToJson(const std::vector<T> &beans)
    {
        Json array = Json::array();
        for (const T &bean : beans)
            array.push_back(bean.toJson());
        return array;
    }

private:
    Json m_json = Json::object();
};

// An answer that is a JSON array of bean objects, in array order.
template<JsonBean T>
std::vector<T> listFromJson(const Json &json)
{
    if (!json.is_array())
        BeanReader::fail("", "array", json);
    std::vector<T> list;
    list.reserve(json.size());
    long long index = 0;
    for (const Json &element : json)
        list.push_back(BeanReader::nested<T>(element, "", index++));
    return list;
}

template<JsonWritable T>
Json listToJson(const std::vector<T> &beans)
{
    return BeanWriter::listToJson(beans);
}

} // namespace model

// Lets the JSON library encode and decode beans directly: Json(bean), json.get<Bean>(), and
// containers of beans.
NLOHMANN_JSON_NAMESPACE_BEGIN
template<typename T>
    requires model::JsonWritable<T>
struct adl_serializer<T, void>
{
    static void to_json(model::Json &json, const T &bean) { json = bean.toJson(); }
    static void from_json(const model::Json &json, T &bean)
        requires model::JsonBean<T>
    {
        bean = T::fromJson(json);
    }
};
NLOHMANN_JSON_NAMESPACE_END
