#pragma once

// Filled in when the word-study pages arrive.

#include "core/base/Controller.h"

namespace wordstudy {

class WordExplanationController : public core::Controller {
    Q_OBJECT
public:
    using Controller::Controller;
};

} // namespace wordstudy
