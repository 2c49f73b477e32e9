/*
 * Writes a failure as one critical log line whose prefix tells program faults from recoverable
 * exceptions. The exception_ptr overload rethrows to recover the real type and hands it to the
 * std::exception overload, which classifies it; a Failure takes the exception prefix without being
 * classified.
 */
#include "LogUtils.h"

#include <QLoggingCategory>

#include <any>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <variant>

namespace core {

namespace {

Q_LOGGING_CATEGORY(lcApp, "quorvane.app")

void record(const QString &prefix, const QString &what)
{
    qCCritical(lcApp).noquote() << prefix + what;
}

} // namespace

bool isProgramFault(const std::exception &error)
{
    // Pointer casts give null on a mismatch instead of throwing. The range, overflow and underflow
    // errors derive from std::runtime_error, so they are listed one by one; a plain
    // std::runtime_error counts as recoverable.
    return dynamic_cast<const std::logic_error *>(&error) || dynamic_cast<const std::range_error *>(&error)
           || dynamic_cast<const std::overflow_error *>(&error)
           || dynamic_cast<const std::underflow_error *>(&error) || dynamic_cast<const std::bad_cast *>(&error)
           || dynamic_cast<const std::bad_typeid *>(&error) || dynamic_cast<const std::bad_alloc *>(&error)
           || dynamic_cast<const std::bad_function_call *>(&error)
           || dynamic_cast<const std::bad_optional_access *>(&error)
           || dynamic_cast<const std::bad_variant_access *>(&error);
}

void printLog(const std::exception &error)
{
    const QString what = QString::fromUtf8(error.what());
    record(isProgramFault(error) ? kErrorLogPrefix : kExceptionLogPrefix, what);
}

void printLog(const std::exception_ptr &error)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        // Caught by reference, the exception keeps its dynamic type, which isProgramFault()
        // depends on.
        printLog(e);
    } catch (...) {
        // A thrown value of no failure kind is not recorded.
    }
}

void printLog(const Failure &failure)
{
    const QString what = failure.code.isEmpty() ? failure.message : failure.code + QStringLiteral(": ") + failure.message;
    record(kExceptionLogPrefix, what);
}

} // namespace core
