#pragma once

// Filled in when the user centre pages arrive.

#include "core/base/Controller.h"

namespace usercenter {

class UserPageController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;
};

} // namespace usercenter
