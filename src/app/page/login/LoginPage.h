#pragma once

// Filled in when the login page arrives.

#include "core/base/PlaceholderPages.h"

namespace usercenter {

class LoginPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr) : PlaceholderWidget(QStringLiteral("登录"), parent) {}
};

} // namespace usercenter
