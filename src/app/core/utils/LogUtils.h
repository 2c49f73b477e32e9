#pragma once

// printLog: the application's logger entry. Only program faults ("Catch Running Error：")
// and recoverable failures ("Catch Running Exception：") are written; anything else, plain
// texts included, is dropped, so a text that happens to hold a token is never logged. Only a
// failure's code and message are written (messages never carry secrets), never its details.

#include "core/async/Future.h"

#include <exception>
#include <type_traits>

namespace core {

inline const QString kErrorLogPrefix = QStringLiteral("Catch Running Error：");
inline const QString kExceptionLogPrefix = QStringLiteral("Catch Running Exception：");

// The program faults: std::logic_error and its kin, bad casts and accesses.
bool isProgramFault(const std::exception &error);

void printLog(const std::exception &error);
void printLog(const std::exception_ptr &error);
void printLog(const Failure &failure);

// Values of no failure kind are not recorded.
template <typename T,
          typename = std::enable_if_t<!std::is_base_of_v<std::exception, T> && !std::is_same_v<T, Failure>
                                      && !std::is_same_v<T, std::exception_ptr>>>
void printLog(const T &)
{
}

} // namespace core
