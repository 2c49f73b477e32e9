#pragma once

// How the framework and the logic (core/, common/) put a question to the learner without
// knowing the shared dialogs (widget/): they describe the question, and the presenter the
// application installs at start-up shows it. Tests install a fake that records what was asked.

#include "core/async/Future.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace core {

inline const QString kDialogCancelText = QStringLiteral("取消");
inline const QString kDialogConfirmText = QStringLiteral("确认");

// What a dialog was closed with.
enum class DialogResult { dismissed = 0, confirmed = 1, cancelled = 2 };

// The standard confirm dialog: a title over the default question, then cancel and confirm.
struct ConfirmRequest {
    QString title;
    QString confirmText = kDialogConfirmText;
    QString cancelText = kDialogCancelText;
    // Runs after the dialog has closed with confirm, so it may open another page or dialog.
    std::function<void()> onConfirm;
};

class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;

    // Opens the confirm dialog over the window of `context` (any widget of the asking page);
    // settles with what it was closed with.
    virtual Future<DialogResult> confirm(QWidget *context, const ConfirmRequest &request) = 0;

    // Until one is installed (and after installing nullptr) a question shows nothing, is
    // logged as a warning and settles `dismissed`.
    static void install(std::shared_ptr<DialogPresenter> presenter);
    static DialogPresenter &current();
};

} // namespace core
