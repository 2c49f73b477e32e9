#pragma once

// The SMS-code login: the two input rules, the code request with its 60 s countdown, the
// consent and the login itself. The page only shows this state and forwards taps; what the
// page must do on screen (the notice dialog, the grade choice, closing) arrives as signals.

#include "common/repository/model/UserDetail.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"
#include "page/user/AgreementLinks.h"

#include <QString>

#include <chrono>

namespace media {
class TimerSource;
}

namespace usercenter {

inline const QString kPhoneFormatInvalidText = QStringLiteral("手机号格式不正确");
inline const QString kCodeLengthInvalidText = QStringLiteral("验证码长度应为6位");
inline const QString kCodeSentText = QStringLiteral("验证码发送成功");
inline const QString kLoginSucceededText = QStringLiteral("登录成功");

class LoginController : public core::BaseController {
    Q_OBJECT
public:
    static constexpr int kPhoneLength = 11;
    static constexpr int kCodeLength = 6;
    static constexpr int kCountdownSeconds = 60;
    static constexpr std::chrono::milliseconds kCountdownTick{1000};
    // The add-WeChat settings are refreshed this long after the page has closed.
    static constexpr std::chrono::milliseconds kJumpWxRefreshDelay{120};

    explicit LoginController(QObject *parent = nullptr);

    // Tests drive the countdown with their own timers; null restores Qt's.
    static void setTimerSource(media::TimerSource *timers);

    // The input rules, applied to every edit: cut to the length first, then keep digits, so a
    // pasted "138 0013 8000" keeps only its first nine digits.
    static QString filterPhone(const QString &text);
    static QString filterCode(const QString &text);

    // Store an edit and answer the text the field should show.
    QString setPhone(const QString &text);
    QString setCode(const QString &text);
    QString phone() const { return m_phone; }
    QString code() const { return m_code; }

    // Seconds until a new code may be requested; 0: none running.
    core::Observable<int> countdown{0};
    core::Observable<bool> isLoading{false};
    core::Observable<bool> agreed{false};

    void toggleAgreed() { agreed = !agreed(); }
    void sendVerificationCode();
    void startCountdown();
    void submitForm();
    // The notice dialog's "同意并继续".
    void agreeAndSubmit();

    static void openAgreement(const QString &path);


signals:
    void noticeDialogRequested();
    // A login whose answer asks for the stage and grade choice; the page closes after it.
    void gradeChoiceRequested();
    void closeRequested();

protected:
    core::Future<void> loadData() override;

private:
    void scheduleTick();
    void tick();
    void onLoggedIn(const net::user_detail::UserDetail &detail);

    QString m_phone;
    QString m_code;
    bool m_sendingCode = false;
};

} // namespace usercenter
