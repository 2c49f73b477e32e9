#pragma once

// Shared pieces of the libFuzzer targets. Every target reads arbitrary bytes as the outside
// text its parsers meet (a server answer, a stored preference, a file read back) through the
// application's own entry points. A parser may only fail with the error it declares; a crash,
// a sanitizer report, a hang or any other exception escaping is a finding.

#include "common/repository/model/JsonNesting.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace fuzzing {

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The text as the application parses outside JSON: malformed or too deep text is discarded.
template <typename J = nlohmann::ordered_json>
J jsonOf(const QByteArray &bytes)
{
    return model::json_nesting::parse<J>(bytes);
}

// Some readers hand their results on through the event loop; one application for the run.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// A record that reads must write itself, and read again what it wrote. Every reader of the
// application's records fails with an error derived from std::runtime_error; the JSON
// library's own errors are not and escape as findings.
template <typename T>
void roundTrip(const nlohmann::ordered_json &payload)
{
    try {
        const auto written = T::fromJson(payload).toJson();
        (void)written.dump();
        (void)T::fromJson(written);
    } catch (const std::runtime_error &) {
    }
}

} // namespace fuzzing
