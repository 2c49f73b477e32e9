#pragma once

// The endpoints of the learner's account: login with an SMS code, the user's detail, the user
// centre's menu, grade choice, feedback, profile, reports, account deletion, the server clock
// and the version check. Each class is one object per process (`instance`), without state.

#include "common/http/DioInstance.h"
#include "common/repository/model/AppVersion.h"
#include "common/repository/model/ClassListData.h"
#include "common/repository/model/JudgeUserJumpWx.h"
#include "common/repository/model/PageFeedback.h"
#include "common/repository/model/UserDetail.h"
#include "common/repository/model/UserMenu.h"

#include <QList>
#include <QStringList>

namespace net {

class UserApi {
public:
    static UserApi &instance();

    core::Future<user_detail::UserDetail> getUserDetail();
    core::Future<judge_user_jump_wx::JudgeUserJumpWx> judgeUserJumpWx();
    core::Future<QList<user_menu::UserMenu>> getUserMenuList();
    // 1: the user centre opens the feedback form; 2: the feedback history.
    core::Future<qint64> findPageFeedback();
    core::Future<bool> addSimpleKfRecode(const QString &gradeName, qint64 gradeType, qint64 typeKind);
    // `contentFile`: the public URLs of the uploaded screenshots.
    core::Future<bool> addFeedBack(const QString &content, const QStringList &contentFile, qint64 type);
    core::Future<page_feedback::PageFeedback> pageFeedback(qint64 pageNo);
    core::Future<bool> userLogOffAccount(qint64 type);
    core::Future<bool> updateUserInfo(const QString &nickName, const std::optional<QString> &avatarUrl = std::nullopt);
    core::Future<class_list_data::ClassListData> getAddClassListData();
    core::Future<bool> addUserReport(const QString &content);
};

class LoginApi {
public:
    static LoginApi &instance();

    core::Future<bool> getVerificationCode(const QString &phone);
    core::Future<user_detail::UserDetail> userLogin(const QString &code, const QString &phone);
};

class SystemApi {
public:
    static SystemApi &instance();

    // The server clock, in seconds or milliseconds since the epoch as the server sends it.
    core::Future<qint64> getNowTimestamp();
};

class AppVersionApi {
public:
    static AppVersionApi &instance();

    core::Future<app_version::AppVersion> appVersionUpdate();
};

} // namespace net
