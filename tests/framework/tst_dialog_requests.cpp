// The logic's questions (the login offer of the word look-up, the settings prompt of a refused
// permission) go through the framework's DialogPresenter: with a fake one installed they are
// recorded as asked, and no shared dialog takes part.

#include "AsyncTestSupport.h"
#include "common/interaction/WordClick.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "common/route/RoutePages.h"
#include "common/utils/PermissionPage.h"
#include "core/utils/DialogPresenter.h"
#include "core/utils/LoginProbe.h"
#include "core/utils/Toast.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace core;

namespace {

// Answers every question with confirmed at once but never runs the request's onConfirm. A test
// that wants the effect of the button has to call the recorded callback itself, which keeps asking
// and acting separately checkable.
class FakeDialogPresenter final : public DialogPresenter {
public:
    struct Question {
        // A QPointer turns null when its widget is destroyed, so a recorded question never holds a
        // dangling pointer.
        QPointer<QWidget> context;
        ConfirmRequest request;
    };

    Future<DialogResult> confirm(QWidget *context, const ConfirmRequest &request) override
    {
        asked.append({context, request});
        return Future<DialogResult>::resolved(DialogResult::confirmed);
    }

    QList<Question> asked;
};

} // namespace

class DialogRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lookUpOffersLoginWhenNobodyIsLoggedIn();
    void lookUpAsksNothingWhenLoggedIn();
    void refusedPermissionAsksForTheSettings_data();
    void refusedPermissionAsksForTheSettings();
    void grantedPermissionAsksNothing();
    void withoutPresenterNothingIsAskedAndTheAnswerIsNo();

private:
    std::shared_ptr<FakeDialogPresenter> m_presenter;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    QWidget *m_page = nullptr;
    // Read by the login probe through the captured this, so a test can change it after init() and
    // the next check sees the new value.
    bool m_loggedIn = false;
};

void DialogRequestsTest::init()
{
    m_presenter = std::make_shared<FakeDialogPresenter>();
    // The presenter is shared: the framework asks through it while m_presenter keeps the recorded
    // list reachable for the test, even after another presenter is installed.
    DialogPresenter::install(m_presenter);
    m_loggedIn = false;
    setLoginProbe([this]() { return m_loggedIn; });
    m_window = std::make_unique<QWidget>();
    m_window->resize(834, 556);
    m_navigator = RouteUtils::createRootNavigator(m_window.get());
    m_navigator->resize(834, 556);
    m_page = new QWidget;
    m_navigator->pushPage(m_page, RouteSettings{QStringLiteral("/"), {}});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void DialogRequestsTest::cleanup()
{
    // The presenter, the probe and the status check are set through global hooks and would carry
    // over into the next test. The probe also captures this test object, so it must not stay
    // installed.
    DialogPresenter::install(nullptr);
    setLoginProbe({});
    PermissionPage::setStatusCheck({});
    m_window.reset();
    // One short turn of the event loop lets deletions and events left over from the closed window
    // finish before the next init().
    QTest::qWait(1);
}

void DialogRequestsTest::lookUpOffersLoginWhenNobodyIsLoggedIn()
{
    RoutePages::registerPage(kLoginRouteName, []() {
        auto *login = new QLabel(QStringLiteral("登录页"));
        login->setObjectName(QStringLiteral("loginPage"));
        return login;
    });
    auto ended = interaction::WordClick::instance().handleWordTap(m_page, QStringLiteral("borrow"));
    // The tap settles although the login page is not open yet, because the fake has already
    // answered.
    QVERIFY(testsupport::waitForSettled(ended));
    QVERIFY(!interaction::WordClick::instance().isDialogOpen());

    QCOMPARE(m_presenter->asked.size(), 1);
    const auto &question = m_presenter->asked.first();
    QCOMPARE(question.context.data(), m_page);
    QCOMPARE(question.request.title, interaction::kLoginTitle);
    QCOMPARE(question.request.confirmText, interaction::kLoginConfirmText);
    QCOMPARE(question.request.cancelText, kDialogCancelText);

    // Confirming opens the login page on the asking page's navigator.
    QVERIFY(question.request.onConfirm);
    question.request.onConfirm();
    // The page may arrive later than the callback returns, so the condition is retried. Route and
    // widget are tested for null first because each retry can run in the middle of the change.
    QTRY_VERIFY(m_navigator->topRoute() && m_navigator->topRoute()->widget() &&
                m_navigator->topRoute()->widget()->objectName() == QStringLiteral("loginPage"));
}

void DialogRequestsTest::lookUpAsksNothingWhenLoggedIn()
{
    m_loggedIn = true;
    QVERIFY(interaction::WordClick::checkLogin(m_page));
    QVERIFY(m_presenter->asked.isEmpty());
}

void DialogRequestsTest::refusedPermissionAsksForTheSettings_data()
{
    QTest::addColumn<Permission>("permission");
    QTest::addColumn<PermissionStatus>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("toast");
    // QTest stores these string literals as QString, which matches the column type.
    QTest::newRow("camera denied") << Permission::camera << PermissionStatus::denied << "需要相机权限"
                                   << "请在系统设置中打开相机权限";
    QTest::newRow("microphone restricted") << Permission::microphone << PermissionStatus::restricted
                                           << "需要麦克风权限" << "请在系统设置中打开麦克风权限";
    // A permanent refusal uses one fixed title instead of naming the permission; the toast still
    // names it.
    QTest::newRow("photos permanently denied") << Permission::photos << PermissionStatus::permanentlyDenied
                                               << kPermanentlyDeniedTitle << "请在系统设置中打开相册权限";
}

void DialogRequestsTest::refusedPermissionAsksForTheSettings()
{
    QFETCH(Permission, permission);
    QFETCH(PermissionStatus, status);
    QFETCH(QString, title);
    QFETCH(QString, toast);
    // The status is captured by value, so the installed check does not depend on this function's
    // locals.
    PermissionPage::setStatusCheck([status](Permission) { return Future<PermissionStatus>::resolved(status); });

    auto granted = PermissionPage::requestPermissions(m_page, permission);
    QVERIFY(testsupport::waitForSettled(granted));
    // The fake confirmed the prompt, yet the answer stays false: agreeing to go to the settings
    // does not count as a granted permission.
    QCOMPARE(*granted.result(), false);

    QCOMPARE(m_presenter->asked.size(), 1);
    const auto &question = m_presenter->asked.first();
    QCOMPARE(question.context.data(), m_page);
    QCOMPARE(question.request.title, title);
    QCOMPARE(question.request.confirmText, kGoToSettingsText);
    QCOMPARE(question.request.cancelText, kQuitText);

    // "去设置" shows the way to the system settings.
    QVERIFY(question.request.onConfirm);
    question.request.onConfirm();
    QCOMPARE(Toast::instance().currentMessage(), toast);
}

void DialogRequestsTest::grantedPermissionAsksNothing()
{
    PermissionPage::setStatusCheck([](Permission) { return Future<PermissionStatus>::resolved(PermissionStatus::granted); });
    auto granted = PermissionPage::getPhotosPermission(m_page);
    QVERIFY(testsupport::waitForSettled(granted));
    QCOMPARE(*granted.result(), true);
    QVERIFY(m_presenter->asked.isEmpty());
}

void DialogRequestsTest::withoutPresenterNothingIsAskedAndTheAnswerIsNo()
{
    // Only the installed presenter is removed. m_presenter still owns the fake, so its list can be
    // checked below to prove that nothing reached it.
    DialogPresenter::install(nullptr);
    PermissionPage::setStatusCheck([](Permission) { return Future<PermissionStatus>::resolved(PermissionStatus::denied); });
    auto granted = PermissionPage::requestPermissions(m_page, Permission::camera);
    QVERIFY(testsupport::waitForSettled(granted));
    QCOMPARE(*granted.result(), false);
    // init() left m_loggedIn false, so this check has a reason to ask, finds no presenter and
    // simply answers no.
    QVERIFY(!interaction::WordClick::checkLogin(m_page));
    QVERIFY(m_presenter->asked.isEmpty());
    // The page is still the top route, so no dialog was pushed in place of the missing presenter.
    QCOMPARE(m_navigator->topRoute()->widget(), m_page);
}

QTEST_MAIN(DialogRequestsTest)
#include "tst_dialog_requests.moc"
