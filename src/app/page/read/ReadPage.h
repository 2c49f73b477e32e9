#pragma once

// Filled in when the reading home page arrives.

#include "core/base/PlaceholderPages.h"

namespace browse {

class ReadPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    explicit ReadPage(QWidget *parent = nullptr) : PlaceholderWidget(QStringLiteral("阅读"), parent) {}
};

} // namespace browse
