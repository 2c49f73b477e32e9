#pragma once

// "注销": the learner picks a reason, reads what is lost and deletes the account. Pushed as a
// page object by the more-settings page.

#include "page/user/account_deletion/UserLogOffController.h"

#include <QWidget>

class QPushButton;

namespace usercenter {

class UserLogOffPage : public QWidget {
    Q_OBJECT
public:
    explicit UserLogOffPage(QWidget *parent = nullptr);

    UserLogOffController *controller() const { return m_controller; }
    QList<QWidget *> reasonRows() const { return m_rows; }
    QPushButton *agreeButton() const { return m_agree; }

    // "同意注销": the reason check, then the confirmation dialog.
    void onAgree();

private:
    QWidget *_configPageView();
    QWidget *_configBody(QWidget *card);
    QWidget *_configRadioList(QWidget *parent);
    void refreshMarkers();

    UserLogOffController *m_controller;
    QList<QWidget *> m_rows;
    QPushButton *m_agree = nullptr;
};

} // namespace usercenter
