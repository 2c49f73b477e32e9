#pragma once

// The nickname dialog of the user tab: "修改名称", one line of at most 15 characters, the
// main button "修改名称" and "取消".

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace usercenter {

class UserNameDialogWidget : public QWidget {
    Q_OBJECT
public:
    explicit UserNameDialogWidget(const QString &nickName, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context`.
    static UserNameDialogWidget *show(QWidget *context, const QString &nickName);

    QLineEdit *field() const { return m_field; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void submit();

    QLineEdit *m_field;
    QPushButton *m_submit;
    QPushButton *m_cancel;
    bool m_sending = false;
};

} // namespace usercenter
