#pragma once

// The fifth tab, "我的": the learner's header (or the invitation to log in), the menu the
// server defines, logout, the version line with its update hint, and the floating
// customer-service button. Everything shown is read from UserInfoController at each rebuild;
// the page keeps only its own copy of the WeChat prompt settings.

#include "common/repository/model/JudgeUserJumpWx.h"
#include "common/repository/model/UserMenu.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace core {
class DraggableFloatingActionButton;
class RefreshController;
} // namespace core

namespace usercenter {

class UserPageController;

// Object names tests and styles look for.
inline const QString kUserHeaderName = QStringLiteral("userHeader");
inline const QString kMenuRowName = QStringLiteral("userMenuRow");
inline const QString kLogoutRowName = QStringLiteral("userLogoutRow");
inline const QString kUpdateHintName = QStringLiteral("userUpdateHint");
inline const QString kEditNameIconName = QStringLiteral("userEditName");
inline const QString kWxFloatingButtonName = QStringLiteral("userWxFloatingButton");

inline const QString kLoginTitleText = QStringLiteral("点击登录");
inline const QString kLoginSubtitleText = QStringLiteral("登录后可体验更多服务");
inline const QString kUpdateHintText = QStringLiteral("(有新版本可用,点击去下载)");
inline const QString kVersionPrefix = QStringLiteral("版本 V ");

class UserPage : public QWidget {
    Q_OBJECT
public:
    explicit UserPage(QWidget *parent = nullptr);
    ~UserPage() override;

    // The page's copy of the prompt settings (absent until a new value arrives).
    const std::optional<net::judge_user_jump_wx::JudgeUserJumpWx> &promptSettings() const { return m_prompt; }
    // What a pull down does (also used by tests).
    void pullToRefresh();
    // The floating button's tap.
    void jumpWx();
    // Whether the floating button is shown now.
    bool floatingButtonShown() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuildMenu();
    void rebuildFloatingButton();
    void placeFloatingButton();
    QWidget *buildHeader();
    void leaveHeaderRoomForFloatingButton(QWidget *header);
    QWidget *buildLoggedOutHeader();
    QWidget *buildUserHeader();
    QWidget *buildMenuRow(const net::user_menu::UserMenu &menu, int index, int count);
    QWidget *buildLogoutRow();
    QWidget *buildVersionLine();
    QWidget *buildUpdateHint();
    UserPageController *controller() const;

    core::RefreshController *m_refresh;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QWidget *m_menuCard = nullptr;
    QVBoxLayout *m_menuLayout = nullptr;
    QWidget *m_updateHint = nullptr;
    QPointer<core::DraggableFloatingActionButton> m_floating;
    QPointer<QWidget> m_header; // the header in place now (an old one may still await deletion)
    std::optional<net::judge_user_jump_wx::JudgeUserJumpWx> m_prompt;
    bool m_started = false;
};

} // namespace usercenter
