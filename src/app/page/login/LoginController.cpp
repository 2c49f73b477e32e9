#include "page/login/LoginController.h"

#include "common/audio/TimerSource.h"
#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/http/NetFailure.h"
#include "common/repository/api/AccountApi.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/utils/Toast.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace usercenter {

namespace {

// The only grade-choice flag value that sends the learner on to the stage and grade choice.
constexpr qint64 kChooseGradeFlag = 1;

media::TimerSource *&injectedTimers()
{
    static media::TimerSource *timers = nullptr;
    return timers;
}

media::TimerSource &timers()
{
    return injectedTimers() ? *injectedTimers() : media::TimerSource::system();
}

// A request that could not even be sent (the server is not configured) must not look like a
// button that does nothing: the client tells the learner once per run, the page on every press.
void reportUnsent(const core::Failure &failure)
{
    if (net::isConfigurationFailure(failure))
        core::showToast(net::kServerNotConfiguredText);
}

QString digitsOf(const QString &text, int maxLength)
{
    QString digits;
    for (const QChar c : text.left(maxLength))
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

} // namespace

LoginController::LoginController(QObject *parent) : BaseController(parent) {}

void LoginController::setTimerSource(media::TimerSource *timers) { injectedTimers() = timers; }

QString LoginController::filterPhone(const QString &text) { return digitsOf(text, kPhoneLength); }

QString LoginController::filterCode(const QString &text) { return digitsOf(text, kCodeLength); }

QString LoginController::setPhone(const QString &text)
{
    m_phone = filterPhone(text);
    return m_phone;
}

QString LoginController::setCode(const QString &text)
{
    m_code = filterCode(text);
    return m_code;
}

core::Future<void> LoginController::loadData()
{
    showSuccess();
    return core::Future<void>::resolved();
}

void LoginController::sendVerificationCode()
{
    if (m_phone.size() < kPhoneLength) {
        core::showToast(kPhoneFormatInvalidText);
        return;
    }
    // One message per press: a press while the request is on its way sends no second one.
    if (countdown() > 0 || m_sendingCode)
        return;
    m_sendingCode = true;
    // The server's refusal has already been shown by the client; the link stays usable.
    net::LoginApi::instance()
        .getVerificationCode(m_phone)
        .then(this,
              [this](bool) {
                  core::showToast(kCodeSentText);
                  startCountdown();
              })
        .onFailed(this, [](const core::Failure &failure) { reportUnsent(failure); })
        .finally(this, [this]() { m_sendingCode = false; });
}

void LoginController::startCountdown()
{
    if (countdown() != 0)
        return;
    countdown = kCountdownSeconds;
    scheduleTick();
}

void LoginController::scheduleTick()
{
    // The controller is the timer's context: once the page has closed, no tick runs.
    timers().singleShot(this, kCountdownTick, [this]() { tick(); });
}

void LoginController::tick()
{
    if (countdown() > 1) {
        countdown = countdown() - 1;
        scheduleTick();
    } else {
        countdown = 0;
    }
}

void LoginController::submitForm()
{
    if (m_phone.size() != kPhoneLength) {
        core::showToast(kPhoneFormatInvalidText);
        return;
    }
    if (m_code.size() != kCodeLength) {
        core::showToast(kCodeLengthInvalidText);
        return;
    }
    if (!agreed()) {
        emit noticeDialogRequested();
        return;
    }
    if (isLoading())
        return;
    isLoading = true;
    net::LoginApi::instance()
        .userLogin(m_code, m_phone)
        .then(this, [this](const net::user_detail::UserDetail &detail) { onLoggedIn(detail); })
        .onFailed(this, [this](const core::Failure &failure) {
            isLoading = false;
            reportUnsent(failure);
        });
}

void LoginController::agreeAndSubmit()
{
    agreed = true;
    submitForm();
}

void LoginController::onLoggedIn(const net::user_detail::UserDetail &detail)
{
    auto *user = core::UserInfoController::to();
    // Each of these reports its own failure; the login itself has succeeded.
    const auto ignore = [](const core::Failure &) {};
    user->saveUserInfo(detail).onFailed(user, ignore);
    user->refreshUserInfo().onFailed(user, ignore);
    user->getUserMenuList().onFailed(user, ignore);
    core::showToast(kLoginSucceededText);
    if (detail.chooseGradeFlg == kChooseGradeFlag) {
        emit gradeChoiceRequested();
        return;
    }
    emit closeRequested();
    // The page (and this controller) is gone by then: the account controller carries the wait.
    timers().singleShot(user, kJumpWxRefreshDelay,
                        [user, ignore]() { user->refreshJudgeUserJumpWx().onFailed(user, ignore); });
}

void LoginController::openAgreement(const QString &path)
{
    const QString url = agreementUrl(path);
    if (url.isEmpty())
        return;
    namespace names = core::channel::names;
    core::channel::ServiceRegistry::instance()
        .invokeMethod(names::methods(names::kUrlLauncher), QStringLiteral("launch"), QVariantMap{{QStringLiteral("url"), url}})
        .onFailed(qApp, [](const core::Failure &) {});
}

} // namespace usercenter
