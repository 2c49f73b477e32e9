#pragma once

// Filled in when the book reader pages arrive.

#include "core/base/Controller.h"

namespace reader {

class BookReadSettingController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;
};

} // namespace reader
