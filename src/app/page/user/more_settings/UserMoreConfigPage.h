#pragma once

// "更多设置": the layout switch, the recordings row, the agreements and, when logged in, the
// report dialog, the account deletion page and logout. Pushed as a page object by the user tab.

#include "page/user/more_settings/UserMoreConfigController.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace usercenter {

class UserMoreConfigPage : public QWidget {
    Q_OBJECT
public:
    explicit UserMoreConfigPage(MoreConfigServices services = {}, QWidget *parent = nullptr);

    UserMoreConfigController *controller() const { return m_controller; }
    QCheckBox *landscapeSwitch() const { return m_switch; }
    QWidget *recordingRow() const { return m_recordingRow; }
    QLabel *recordingSizeLabel() const { return m_sizeLabel; }
    // The menu rows on screen, in order (layout row excluded).
    QList<QWidget *> menuRows() const { return m_menuRows; }

    // What a tap on a menu row does.
    void onMenuTap(const MoreMenuEntry &entry);
    // What a tap on the recordings row does: the confirmation, then the clearing.
    void confirmClearCache();

private:
    QWidget *_buildTopSetting();
    QWidget *_configListView();
    QWidget *_buildWindowOrientationItem();
    QWidget *_buildMenuItem(const QList<MoreMenuEntry> &entries, int index);
    void rebuildMenu();
    void refresh();

    UserMoreConfigController *m_controller;
    QWidget *m_recordingRow = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QCheckBox *m_switch = nullptr;
    QVBoxLayout *m_menu = nullptr;
    QList<QWidget *> m_menuRows;
};

} // namespace usercenter
