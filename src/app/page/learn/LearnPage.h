#pragma once

// Filled in when the learning library page arrives.

#include "core/base/PlaceholderPages.h"

namespace browse {

class LearnPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    explicit LearnPage(QWidget *parent = nullptr) : PlaceholderWidget(QStringLiteral("学习库"), parent) {}
};

} // namespace browse
