#pragma once

// The error-feedback dialog: a title, a six-line text field of at most 200 characters, and
// submit and cancel buttons. Submitting an empty field only asks for text. Otherwise the
// callback gets the text as entered; the dialog thanks the learner and closes only once the
// callback's future has succeeded, and on failure keeps the text and says so.

#include "core/async/Future.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace core {

class InputDialogWidget : public QWidget {
    Q_OBJECT
public:
    using SubmitCallback = std::function<Future<void>(const QString &text)>;

    static constexpr int kMaxLength = 200;
    static inline const QString kTitle = QStringLiteral("错误反馈");
    static inline const QString kSubmitLabel = QStringLiteral("提交反馈");
    static inline const QString kCancelLabel = QStringLiteral("取消");
    static inline const QString kSuccessMessage = QStringLiteral("反馈成功");
    static inline const QString kEmptyMessage = QStringLiteral("请输入内容");
    static inline const QString kFailureMessage = QStringLiteral("反馈提交失败，请稍后重试");

    InputDialogWidget(SubmitCallback onSubmit, const QString &hint, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context`.
    static InputDialogWidget *show(QWidget *context, SubmitCallback onSubmit, const QString &hint);

    QString text() const;
    QPlainTextEdit *textField() const { return m_field; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString counterText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void submit();
    void enforceMaxLength();
    void close();

    SubmitCallback m_onSubmit;
    QPlainTextEdit *m_field;
    QLabel *m_counter;
    QPushButton *m_submit;
    QPushButton *m_cancel;
    bool m_submitting = false;
};

} // namespace core
