#pragma once

// Filled in when the user centre page arrives.

#include "core/base/PlaceholderPages.h"

namespace usercenter {

class UserPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    explicit UserPage(QWidget *parent = nullptr) : PlaceholderWidget(QStringLiteral("我的"), parent) {}
};

} // namespace usercenter
