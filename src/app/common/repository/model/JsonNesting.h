#pragma once

// The one way text from outside (server and service answers, files read back) becomes JSON.
//
// The JSON library parses without recursion, but copying, writing out and comparing a value
// recurse once per level, so an answer nesting 100,000 arrays would overflow the stack the
// first time anything touched it. Text nesting deeper than kMaxNesting is therefore refused
// before parsing, exactly like malformed text: the non-throwing form gives a discarded value,
// the throwing form the library's parse_error. No real answer comes near the limit.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace model::json_nesting {

inline constexpr int kMaxNesting = 256;

// The offset of the first bracket that opens level limit + 1, or npos when the text stays
// within the limit. Brackets inside strings do not count; malformed text is left to the parser.
inline std::size_t firstTooDeep(std::string_view text, int limit = kMaxNesting)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return i;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return std::string_view::npos;
}

inline bool nestsWithinLimit(std::string_view text) { return firstTooDeep(text) == std::string_view::npos; }

// Parses text from outside; malformed or too deeply nested text gives a discarded value.
template <typename J = nlohmann::ordered_json>
J parse(std::string_view text)
{
    if (!nestsWithinLimit(text))
        return J(J::value_t::discarded);
    return J::parse(text.begin(), text.end(), nullptr, false);
}

// As parse(), but failing with the library's parse_error, for readers that catch it.
template <typename J = nlohmann::ordered_json>
J parseOrThrow(std::string_view text)
{
    const std::size_t deep = firstTooDeep(text);
    if (deep != std::string_view::npos) {
        throw J::parse_error::create(101, deep + 1,
                                     "nesting deeper than " + std::to_string(kMaxNesting) + " levels", nullptr);
    }
    return J::parse(text.begin(), text.end());
}

inline std::string_view view(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

template <typename J = nlohmann::ordered_json>
J parse(const QByteArray &bytes)
{
    return parse<J>(view(bytes));
}

template <typename J = nlohmann::ordered_json>
J parse(const QString &text)
{
    return parse<J>(text.toUtf8());
}

template <typename J = nlohmann::ordered_json>
J parseOrThrow(const QByteArray &bytes)
{
    return parseOrThrow<J>(view(bytes));
}

template <typename J = nlohmann::ordered_json>
J parseOrThrow(const QString &text)
{
    return parseOrThrow<J>(text.toUtf8());
}

template <typename J = nlohmann::ordered_json>
J parse(const std::string &text)
{
    return parse<J>(std::string_view(text));
}

template <typename J = nlohmann::ordered_json>
J parseOrThrow(const std::string &text)
{
    return parseOrThrow<J>(std::string_view(text));
}

} // namespace model::json_nesting
