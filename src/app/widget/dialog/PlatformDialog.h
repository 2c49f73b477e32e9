#pragma once

// The standard confirm dialog and the login check that guards actions needing a user.

#include "core/async/Future.h"
#include "core/utils/DialogPresenter.h"
#include "core/utils/LoginProbe.h"

#include <QString>

#include <functional>

class QWidget;

namespace core {

// The button texts and DialogResult (the `show` future's value, as an int) are the framework's
// (core/utils/DialogPresenter.h).
inline const QString kDialogDefaultContent = QStringLiteral("您确定要执行此操作吗？");
inline const QString kLoginDialogTitle = QStringLiteral("请登录");

struct PlatformDialogOptions {
    bool barrierDismissible = true;
    QString cancelText = kDialogCancelText;
    QString confirmText = kDialogConfirmText;
    // The body; the dialog takes it. Null shows kDialogDefaultContent.
    QWidget *content = nullptr;
    std::function<void()> onCancel;
};

class PlatformDialog {
public:
    // Opens the modal dialog. Cancel closes it and then runs onCancel; confirm closes it and
    // then runs onConfirm. The future settles with the DialogResult as an int.
    static Future<QVariant> show(QWidget *context, std::function<void()> onConfirm, const QString &title,
                                 PlatformDialogOptions options = {});

    // True when a user is logged in; otherwise, with isShowDialog, offers the login page.
    static bool checkLogin(QWidget *context, bool isShowDialog = true);
    static bool loginDialog(QWidget *context);

    // Opens the customer-service QR dialog for an asset path or a network image URL.
    static void openSaveImageDialog(QWidget *context, const QString &imageUrl);

    // Who answers "is a user logged in": the framework's login probe (core/utils/LoginProbe.h),
    // which the holder of the logged-in user installs at start-up.
    static void setLoginProbe(std::function<bool()> probe) { core::setLoginProbe(std::move(probe)); }

    // Makes this dialog the framework's DialogPresenter, so the logic's questions show in it.
    static void installPresenter();
};

} // namespace core
