/*
 * Keeps one replaceable callback in a function-local static and asks it afresh on each
 * isLoggedIn() call.
 */
#include "core/utils/LoginProbe.h"

namespace core {

namespace {

std::function<bool()> &loginProbe()
{
    static std::function<bool()> probe;
    return probe;
}

} // namespace

void setLoginProbe(std::function<bool()> probe)
{
    loginProbe() = std::move(probe);
}

bool isLoggedIn()
{
    return loginProbe() && loginProbe()();
}

} // namespace core
