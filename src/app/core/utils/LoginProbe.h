#pragma once

// "Is a learner logged in?", asked by the checks that guard actions needing a user. The holder
// of the logged-in user installs the answer at start-up; until then nobody counts as logged in.

#include <functional>

namespace core {

void setLoginProbe(std::function<bool()> probe);
bool isLoggedIn();

} // namespace core
