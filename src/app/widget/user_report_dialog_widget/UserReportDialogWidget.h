#pragma once

// The report dialog ("举报") of the more-settings page: a six-line field of at most 200
// characters, "提交举报" and "取消". It closes itself after a report was taken.

#include "widget/user_report_dialog_widget/UserReportLogic.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace usercenter {

class UserReportDialogWidget : public QWidget {
    Q_OBJECT
public:
    explicit UserReportDialogWidget(QWidget *parent = nullptr);

    static UserReportDialogWidget *show(QWidget *context);

    QPlainTextEdit *field() const { return m_field; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void submit();

    UserReportLogic *m_logic;
    QPlainTextEdit *m_field;
    QPushButton *m_submit;
    QPushButton *m_cancel;
};

} // namespace usercenter
