#pragma once

// The SMS-code login page: phone and code fields, the code link with its countdown, the login
// button and the consent row. It returns no result; callers watch UserInfoController.

#include "core/base/BaseView.h"
#include "page/login/LoginController.h"

class QLabel;
class QLineEdit;

namespace usercenter {

// "已阅读并同意隐私政策和用户服务协议" with both agreements as links (their page paths as
// targets), in `color` at `pixelSize`: the consent row and the notice dialog share it.
QString userNoticeRichText(const QString &color, int pixelSize);

// The notice dialog shown when the learner logs in without ticking the consent box.
void showUserNoticeDialog(QWidget *context, LoginController *controller);

class LoginPage : public core::BaseView<LoginController> {
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr);

    core::PageDecoration pageDecoration() const override;
    QWidget *buildWidget() override;

private:
    QWidget *buildPhoneField(QWidget *parent);
    QWidget *buildCodeRow(QWidget *parent);
    QWidget *buildLoginButton(QWidget *parent);
    QWidget *buildConsentRow(QWidget *parent);
    void connectNavigation();
};

} // namespace usercenter
