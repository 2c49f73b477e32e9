// The SMS-code login page and the stage and grade choice, against a loopback API server:
// input rules, the code countdown on hand-driven timers, consent, what a login stores and
// where it leads, and what a confirmed grade sends and marks.

#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "FakeService.h"
#include "ManualTimerSource.h"
#include "PreferenceFixture.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"
#include "../net/NetTestSupport.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/http/HttpSettings.h"
#include "common/http/NetFailure.h"
#include "common/local/CredentialStore.h"
#include "common/local/LocalStorage.h"
#include "common/local/PrivacyManager.h"
#include "common/repository/api/AccountApi.h"
#include "core/base/ControllerRegistry.h"
#include "core/channel/ChannelNames.h"
#include "core/utils/Toast.h"
#include "page/login/LoginPage.h"
#include "page/login/grade_level/GradeChipGrid.h"
#include "page/login/grade_level/GradeLevelPage.h"
#include "widget/CustomButtonWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using testsupport::FakeReply;
using usercenter::GradeLevelController;
using usercenter::GradeLevelPage;
using usercenter::LoginController;
using usercenter::LoginPage;
using Json = nlohmann::ordered_json;

namespace {

// The routes, the typed input and the expected request bodies share this number, so a change here
// must also reach the literals in loginAnswer(), inputRules_data() and consentDialog().
const QString kPhone = QStringLiteral("13800138000");
const QString kCode = QStringLiteral("246810");
// The number is the last part of the path, so the route answers code requests for kPhone alone.
// Constants in one source file are initialised from top to bottom, so kPhone has to stay above
// this line.
const QString kCodePath = QStringLiteral("/person-info/getVerificationCode/") + kPhone;
const QString kLoginPath = QStringLiteral("/person-info/phoneLogin");
const QString kDetailPath = QStringLiteral("/user-info/getUserDetail");
const QString kMenuPath = QStringLiteral("/person-info/userMenu");
const QString kJumpWxPath = QStringLiteral("/user-info/judgeUserJumpWx");
const QString kClassesPath = QStringLiteral("/person-info/getAddClassListData");
const QString kRecordPath = QStringLiteral("/user-info/addSimpleKfRecode");
// The same text as the field loginAnswer() writes. init() stores it under user_grade_flag_key, and
// the two must agree for a flagged login to be recognised.
const QString kGradeFlagKey = QStringLiteral("chooseGradeFlg");

// The body of a successful login. With std::nullopt the flag field is left out altogether, which
// is a different case from a flag of 0; loginStoresUserAndCloses() runs both.
Json loginAnswer(std::optional<int> gradeFlag)
{
    Json answer = {{"domainId", "u1"}, {"token", "tk-login"}, {"userPhone", "13800138000"}};
    if (gradeFlag)
        answer["chooseGradeFlg"] = *gradeFlag;
    return answer;
}

// Two stages: the first with two grades, the second with four; a third without grades.
Json classList(const Json &secondTypeKind = 2)
{
    // Numbers the grades upwards from firstIndex. The second stage starts at 7, so its third grade
    // has index 9, the value confirmRecordsAndMarksTheUser() expects in the sent record.
    const auto grades = [](std::initializer_list<const char *> names, int firstIndex) {
        Json list = Json::array();
        int index = firstIndex;
        for (const char *name : names)
            list.push_back({{"index", index++}, {"gradeType", "t"}, {"gradeName", name}});
        return list;
    };
    // Across the stages this gives 2 + 4 + 0 = 6 chips, the count openGrades() waits for. The
    // third stage has no gradeData at all, not an empty list. secondTypeKind is a Json value so
    // that a test can put in something other than a whole number.
    return {{"title", "选择"},
            {"data",
             {{{"typeKind", 1}, {"name", "小学"}, {"icon", ""}, {"gradeData", {{"data", grades({"一年级", "二年级"}, 1)}}}},
              {{"typeKind", secondTypeKind}, {"name", "初中"}, {"icon", ""},
               {"gradeData", {{"data", grades({"初一", "初二", "初三", "中考冲刺特别长的年级名称"}, 7)}}}},
              {{"typeKind", 3}, {"name", "高中"}}}}};
}

// What the application writes to its log while a test runs.
QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler &previousHandler()
{
    // Null until unconfiguredServerIsToldOnce() installs recordLog(), which therefore checks it
    // before forwarding.
    static QtMessageHandler handler = nullptr;
    return handler;
}

// A Qt message handler is a plain function without a user pointer, so the lines and the handler it
// forwards to are kept in function-level statics. Forwarding keeps the messages visible to the
// handler that was installed before.
void recordLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logLines() << message;
    if (previousHandler())
        previousHandler()(type, context, message);
}

// Brings the widget tree up to date. processEvents() does not by itself carry out deleteLater()
// for objects released at this loop level, so the deferred deletions are sent explicitly;
// otherwise findChildren() could still return widgets that have already been replaced.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The cases share one server, one preference fixture, one set of hand-driven timers and one toast
// list, while each opens its own window and pages. Qt Test runs initTestCase() once, then init()
// and cleanup() around each data row. Shared state that a case changes must therefore be put back
// by init(), by cleanup() or by the case itself.
class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void inputRules_data();
    void inputRules();
    void fullNumberRefusesADigitAnywhere_data();
    void fullNumberRefusesADigitAnywhere();
    void enterInTheCodeFieldLogsIn();
    void codeLinkDoubleClickedSendsOneMessage();
    void codeRequestNeedsElevenDigits();
    void codeCountdownRunsSixtySeconds();
    void refusedCodeRequestStartsNoCountdown();
    void reopenedPageAllowsACodeAtOnce();
    void submitChecksInput_data();
    void submitChecksInput();
    void consentDialog();
    void loginStoresUserAndCloses_data();
    void loginStoresUserAndCloses();
    void flaggedLoginOpensGradeChoiceFirst();
    void refusedLoginKeepsTheForm();
    void agreementLinksUseTheConfiguredHost();
    void unconfiguredServerIsToldOnce_data();
    void unconfiguredServerIsToldOnce();
    void loginButtonsNeverFailSilently();
    void loginSnapshots_data();
    void loginSnapshots();

    void chipColumns_data();
    void chipColumns();
    void oneChosenGradeAcrossStages();
    void confirmWithoutChoice();
    void confirmRecordsAndMarksTheUser_data();
    void confirmRecordsAndMarksTheUser();
    void incompleteGradeSendsNothing();
    void headingClosesWithoutRecord();
    void gradeSnapshot();
    void longStageNameStaysInTheWindow_data();
    void longStageNameStaysInTheWindow();

private:
    LoginPage *openLogin(WidgetTestWindow &window);
    GradeLevelPage *openGrades(WidgetTestWindow &window);
    void fillForm(LoginPage *page, const QString &phone, const QString &code);
    QList<usercenter::GradeChip *> chips(QWidget *page) const;
    QString linkText(LoginPage *page) const;

    // Holds standing answers from route() and single answers from enqueue(). A queued answer is
    // used ahead of the standing one for the same path, and held() keeps it back until release(),
    // which lets a test look at the page while a request is under way.
    std::unique_ptr<testsupport::FakeHttpServer> m_server;
    std::unique_ptr<testsupport::PreferenceFixture> m_prefs;
    // Time stands still here until a test calls advance(), so the countdown and the delayed
    // add-WeChat request can be checked to the millisecond without real waiting.
    testsupport::ManualTimerSource m_timers;
    // Filled from two sources: the toast hook given to the net layer and the Toast::shown signal.
    // Tests often compare the whole list, so one unexpected extra message fails them as well.
    QStringList m_toasts;
};

// Sets up what lasts for the whole run. The server must be listening before its address goes into
// the net settings, and the user controller must be registered before the first init(), which
// calls UserInfoController::to().
void LoginTest::initTestCase()
{
    m_server = std::make_unique<testsupport::FakeHttpServer>();
    QVERIFY(m_server->listen());
    nettest::configure(m_server->url().toString());
    m_prefs = std::make_unique<testsupport::PreferenceFixture>();
    core::CredentialStore::setInstance(std::make_unique<core::MemoryCredentialStore>());
    // The first hook returns the same stored user throughout, whatever UserInfoController holds,
    // so the net layer has a user even in cases where nobody is logged in there. The toast hook
    // appends to m_toasts directly and does not go through core::showToast(), so a message is not
    // recorded a second time by the signal connected below.
    net::DioInstance::instance().setServices({
        []() { return core::Future<std::optional<net::StoredUser>>::resolved(net::StoredUser{"tk-9", "u1"}); },
        []() {},
        [this](const QString &text) { m_toasts.append(text); },
        []() {},
        []() { return QStringLiteral("1.0.0"); },
        []() { return QStringLiteral("ios"); },
    });
    // Connects the controller's three loads to the real UserApi, so that they go out as requests
    // to the loopback server and can be counted there.
    core::UserInfoController::setAccountApi(core::UserAccountApi{
        []() { return net::UserApi::instance().getUserDetail(); },
        []() {
            // The hook has to deliver an optional, so the plain answer is wrapped in one.
            return net::UserApi::instance().judgeUserJumpWx().then(qApp, [](const auto &jump) {
                return std::optional<core::UserInfoController::JudgeUserJumpWx>(jump);
            });
        },
        []() { return net::UserApi::instance().getUserMenuList(); }});
    // Standing answers for the requests that follow a login or a page opening. The login path has
    // none: a test that expects a login to reach the server queues its own answer first.
    m_server->route(kCodePath, FakeReply::envelope(Json(true)));
    m_server->route(kDetailPath, FakeReply::envelope(Json{{"domainId", "u1"}, {"nickName", "小明"}}));
    m_server->route(kMenuPath, FakeReply::envelope(Json::array()));
    m_server->route(kJumpWxPath, FakeReply::envelope(Json{{"addReal", 0}}));
    m_server->route(kClassesPath, FakeReply::envelope(classList()));
    m_server->route(kRecordPath, FakeReply::envelope(Json(true)));
    core::ControllerRegistry::instance().put(new core::UserInfoController);
    connect(&core::Toast::instance(), &core::Toast::shown, this, [this](const QString &text) { m_toasts.append(text); });
    // Has to be set before the first login page opens. The controller gets a pointer, so the
    // source is a member of the test object and outlives the pages opened by the cases.
    LoginController::setTimerSource(&m_timers);
}

// Puts the shared state back to logged out, unmarked and empty before each data row. The order
// matters: the user and the marks are removed first and the records are cleared last, so requests
// or toasts caused by the clean-up are not counted in the test.
void LoginTest::init()
{
    // Both settings are written again for each row because agreementLinksUseTheConfiguredHost()
    // leaves the host blank.
    core::AppSettings::instance().setOverride(QStringLiteral("user_grade_flag_key"), kGradeFlagKey);
    core::AppSettings::instance().setOverride(usercenter::kAgreementHostKey, QStringLiteral("agree.example.test"));
    QVERIFY(testsupport::waitForSettled(core::UserInfoController::to()->deleteUserInfo()));
    // Without this, the mark written by the row with a domainId could still be there when the row
    // without one expects no marks.
    core::LocalStorage::remove(core::kHomeAddGradeKey);
    QTest::qWait(20);
    m_toasts.clear();
    m_server->clearRequests();
}

void LoginTest::cleanup()
{
    // A login's late add-WeChat refresh must not land in the next test's requests.
    m_timers.advance(std::chrono::hours(1));
    // Advancing the timers only starts the delayed requests. Real time is needed for them to
    // travel to the server and back before the next init() clears the request list.
    QTest::qWait(100);
    settle();
}

LoginPage *LoginTest::openLogin(WidgetTestWindow &window)
{
    auto *page = new LoginPage;
    core::RouteUtils::push(window.page, page);
    // QTRY_VERIFY leaves the enclosing function with a bare return, which does not compile in a
    // function returning a pointer, hence the lambda. A timeout ends only the lambda: the failure
    // is recorded and the page is still returned.
    [&]() { QTRY_VERIFY(page->findChild<QLineEdit *>(QStringLiteral("phoneField"))); }();
    return page;
}

GradeLevelPage *LoginTest::openGrades(WidgetTestWindow &window)
{
    auto *page = new GradeLevelPage;
    core::RouteUtils::push(window.page, page);
    // The chips appear once the grade list has arrived, so waiting for all six means a test can
    // index them straight away. The lambda is there for the same reason as in openLogin().
    [&]() { QTRY_COMPARE(chips(page).size(), 6); }();
    return page;
}

// Call it after openLogin(), since the fields are used without a null check. setText() passes
// through the same input rules that inputRules() tests, so overlong or non-digit text does not
// arrive unchanged.
void LoginTest::fillForm(LoginPage *page, const QString &phone, const QString &code)
{
    page->findChild<QLineEdit *>(QStringLiteral("phoneField"))->setText(phone);
    page->findChild<QLineEdit *>(QStringLiteral("codeField"))->setText(code);
}

// Ask again after every click: a choice may rebuild the chips, and settle() then destroys the old
// ones, so pointers from an earlier call must not be used. Chips come in stage order: 0 and 1
// belong to the first stage, 2 to 5 to the second.
QList<usercenter::GradeChip *> LoginTest::chips(QWidget *page) const
{
    settle();
    return page->findChildren<usercenter::GradeChip *>();
}

QString LoginTest::linkText(LoginPage *page) const
{
    return page->findChild<QPushButton *>(QStringLiteral("codeLink"))->text();
}

void LoginTest::inputRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("twelfth phone digit") << "phoneField" << "138001380001" << "13800138000";
    QTest::newRow("letters and spaces never kept") << "phoneField" << "13a8 00b" << "13800";
    // Set in one go, the text is cut to 11 characters before the spaces are dropped: "138 0013
    // 8000" becomes "138 0013 80", which leaves the nine digits 138001380.
    QTest::newRow("pasted with two spaces: cut first") << "phoneField" << "138 0013 8000" << "138001380";
    QTest::newRow("seventh code digit") << "codeField" << "1234567" << "123456";
    // Six characters including the letter and the space, so the cut takes nothing away and
    // filtering leaves four digits.
    QTest::newRow("code letters dropped") << "codeField" << "12x3 4" << "1234";
}

void LoginTest::inputRules()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    WidgetTestWindow window;
    auto *page = openLogin(window);
    auto *edit = page->findChild<QLineEdit *>(field);
    edit->setText(typed);
    QCOMPARE(edit->text(), kept);
    // The controller must hold the filtered text too, because a login is sent from the
    // controller's values.
    const QString stored = field == "phoneField" ? page->controller()->phone() : page->controller()->code();
    QCOMPARE(stored, kept);
    // Typed key by key, every digit is kept up to the field's length.
    edit->clear();
    // Key by key, a refused character takes up no room. The expected value is therefore filtered
    // first and cut afterwards, the reverse of setText(): "138 0013 8000" typed this way gives the
    // full 13800138000.
    QTest::keyClicks(edit, typed);
    QString digits = typed;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    QCOMPARE(edit->text(), digits.left(field == "phoneField" ? LoginController::kPhoneLength : LoginController::kCodeLength));
}

void LoginTest::fullNumberRefusesADigitAnywhere_data()
{
    QTest::addColumn<int>("caret");
    QTest::newRow("at the start") << 0;
    QTest::newRow("in the middle") << 5;
    QTest::newRow("at the end") << 11;
}

// With 11 digits in, a digit typed anywhere changes nothing: not the number, not the caret.
void LoginTest::fullNumberRefusesADigitAnywhere()
{
    QFETCH(int, caret);
    WidgetTestWindow window;
    auto *page = openLogin(window);
    auto *edit = page->findChild<QLineEdit *>(QStringLiteral("phoneField"));
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, kPhone);
    QCOMPARE(edit->text(), kPhone);
    // Typing leaves the caret at the end, so it is moved only after the field is full.
    edit->setCursorPosition(caret);
    // A field that inserted the digit and then cut to length would pass a mere length check. With
    // the caret at 0 it would hold 91380013800, so the whole text is compared, and the caret
    // position as well.
    QTest::keyClick(edit, Qt::Key_9);
    QCOMPARE(edit->text(), kPhone);
    QCOMPARE(edit->cursorPosition(), caret);
    QCOMPARE(page->controller()->phone(), kPhone);
    // A letter typed there is dropped the same way.
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text(), kPhone);
    QCOMPARE(edit->cursorPosition(), caret);
}

void LoginTest::enterInTheCodeFieldLogsIn()
{
    WidgetTestWindow window;
    // Taken before the login page is pushed, so returning to this depth means the page has closed.
    const int depth = window.navigator->depth();
    auto *page = openLogin(window);
    // With consent already given, the login goes ahead without the notice dialog.
    page->controller()->agreed = true;
    auto *phone = page->findChild<QLineEdit *>(QStringLiteral("phoneField"));
    auto *code = page->findChild<QLineEdit *>(QStringLiteral("codeField"));
    QTest::mouseClick(phone, Qt::LeftButton);
    QTest::keyClicks(phone, kPhone);
    QTest::mouseClick(code, Qt::LeftButton);
    QTest::keyClicks(code, kCode);
    // Queued before the key press, because the request leaves as soon as Return is handled and the
    // login path has no standing answer.
    m_server->enqueue(kLoginPath, FakeReply::envelope(loginAnswer(std::nullopt)));
    QTest::keyClick(code, Qt::Key_Return);
    QTRY_COMPARE(m_server->count(kLoginPath), 1);
    QCOMPARE(m_server->last(kLoginPath).json().value("phone", std::string()), kPhone.toStdString());
    QTRY_COMPARE(window.navigator->depth(), depth);
    QTRY_VERIFY(core::UserInfoController::to()->isLogin());
}

void LoginTest::codeLinkDoubleClickedSendsOneMessage()
{
    WidgetTestWindow window;
    auto *page = openLogin(window);
    fillForm(page, kPhone, QString());
    // Holding the answer keeps the first request open during the second click, before any
    // countdown could block it. The page must therefore refuse a second request while one is under
    // way.
    m_server->enqueue(kCodePath, FakeReply::envelope(Json(true)).held());
    auto *link = page->findChild<QPushButton *>(QStringLiteral("codeLink"));
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::LeftButton);
    QTRY_COMPARE(m_server->heldCount(), 1);
    // A second request would need a moment to reach the server, so the count is taken again after
    // a real wait. The countdown then starts at 60 only once the answer is released.
    QTest::qWait(150);
    QCOMPARE(m_server->count(kCodePath), 1);
    QVERIFY(m_server->release());
    QTRY_COMPARE(page->controller()->countdown(), 60);
}

void LoginTest::codeRequestNeedsElevenDigits()
{
    WidgetTestWindow window;
    auto *page = openLogin(window);
    // One digit short of a full number. The request must be stopped in the application, so the
    // test expects the format toast and no request at all.
    fillForm(page, kPhone.left(10), QString());
    page->findChild<QPushButton *>(QStringLiteral("codeLink"))->click();
    QTest::qWait(50);
    QCOMPARE(m_toasts, QStringList{usercenter::kPhoneFormatInvalidText});
    QCOMPARE(m_server->count(kCodePath), 0);
    QCOMPARE(linkText(page), QStringLiteral("获取验证码"));
}

void LoginTest::codeCountdownRunsSixtySeconds()
{
    WidgetTestWindow window;
    auto *page = openLogin(window);
    fillForm(page, kPhone, QString());
    auto *link = page->findChild<QPushButton *>(QStringLiteral("codeLink"));
    link->click();
    QTRY_COMPARE(linkText(page), QStringLiteral("60s后重发"));
    QCOMPARE(m_server->count(kCodePath), 1);
    // A code is requested before anyone is logged in, so the request must not carry the login=true
    // mark that the grade record carries.
    QVERIFY(m_server->last(kCodePath).queryValue("login") != "true");
    QCOMPARE(m_toasts, QStringList{usercenter::kCodeSentText});

    m_timers.advance(1000ms);
    QCOMPARE(linkText(page), QStringLiteral("59s后重发"));
    // A tap during the countdown does nothing.
    link->click();
    QTest::qWait(50);
    QCOMPARE(m_server->count(kCodePath), 1);

    // One second has already passed, so the link goes from 59 to 59 - 58 = 1. The last second
    // brings back the original text, and no timer may remain pending after it.
    m_timers.advance(58000ms);
    QCOMPARE(linkText(page), QStringLiteral("1s后重发"));
    m_timers.advance(1000ms);
    QCOMPARE(linkText(page), QStringLiteral("获取验证码"));
    QCOMPARE(m_timers.pending(), 0);
    link->click();
    QTRY_COMPARE(m_server->count(kCodePath), 2);
}

void LoginTest::refusedCodeRequestStartsNoCountdown()
{
    WidgetTestWindow window;
    auto *page = openLogin(window);
    fillForm(page, kPhone, QString());
    // A refusal: no data, the code 500 and a message from the server, which the user must see as
    // it is.
    m_server->enqueue(kCodePath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("发送过于频繁")));
    page->findChild<QPushButton *>(QStringLiteral("codeLink"))->click();
    QTRY_VERIFY(m_toasts.contains(QStringLiteral("发送过于频繁")));
    // The checks below are about things that must not happen, so the page gets time to do them
    // wrongly first.
    QTest::qWait(50);
    QVERIFY(!m_toasts.contains(usercenter::kCodeSentText));
    QCOMPARE(page->controller()->countdown(), 0);
    QCOMPARE(linkText(page), QStringLiteral("获取验证码"));
}

void LoginTest::reopenedPageAllowsACodeAtOnce()
{
    WidgetTestWindow window;
    auto *page = openLogin(window);
    fillForm(page, kPhone, QString());
    page->findChild<QPushButton *>(QStringLiteral("codeLink"))->click();
    QTRY_COMPARE(page->controller()->countdown(), 60);
    core::RouteUtils::pop(page);
    // Popping may leave the page to a deferred deletion. It is carried out here so that the tick
    // below really meets a destroyed controller.
    settle();
    // The old page's tick finds its controller gone.
    m_timers.advance(1000ms);
    QCOMPARE(m_timers.pending(), 0);
    auto *again = openLogin(window);
    // The countdown belongs to the page's own controller, so a new page starts without one and
    // with consent unticked.
    QCOMPARE(linkText(again), QStringLiteral("获取验证码"));
    QVERIFY(!again->findChild<QCheckBox *>(QStringLiteral("agreeBox"))->isChecked());
}

void LoginTest::submitChecksInput_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("toast");
    QTest::newRow("ten digits, good code") << kPhone.left(10) << kCode << usercenter::kPhoneFormatInvalidText;
    // Both inputs are wrong here, which fixes the order of the checks: the phone number is
    // reported first, and only that one.
    QTest::newRow("ten digits, short code") << kPhone.left(10) << "12345" << usercenter::kPhoneFormatInvalidText;
    QTest::newRow("eleven digits, five-digit code") << kPhone << "12345" << usercenter::kCodeLengthInvalidText;
    QTest::newRow("nothing typed") << "" << "" << usercenter::kPhoneFormatInvalidText;
}

void LoginTest::submitChecksInput()
{
    QFETCH(QString, phone);
    QFETCH(QString, code);
    QFETCH(QString, toast);
    WidgetTestWindow window;
    auto *page = openLogin(window);
    // Consent is given in advance so that the toast under test does not depend on the notice
    // dialog.
    page->controller()->agreed = true;
    fillForm(page, phone, code);
    page->findChild<QPushButton *>(QStringLiteral("loginButton"))->click();
    QTest::qWait(50);
    QCOMPARE(m_toasts, QStringList{toast});
    QCOMPARE(m_server->count(kLoginPath), 0);
}

void LoginTest::consentDialog()
{
    WidgetTestWindow window;
    auto *page = openLogin(window);
    fillForm(page, kPhone, kCode);
    auto *login = page->findChild<QPushButton *>(QStringLiteral("loginButton"));
    // Measured with the login page already open, unlike in the login tests, so one more route is
    // the notice dialog and the same depth means it has closed.
    const int depth = window.navigator->depth();

    login->click();
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    testsupport::snapshotAndCheck(&window.window, QStringLiteral("usercenter_login_notice"));
    // The dialog is a route of its own, so its buttons are looked up under the navigator and not
    // under the login page.
    window.navigator->findChild<QPushButton *>(QStringLiteral("noticeCancel"))->click();
    QTRY_COMPARE(window.navigator->depth(), depth);
    QVERIFY(!page->findChild<QCheckBox *>(QStringLiteral("agreeBox"))->isChecked());
    QCOMPARE(m_server->count(kLoginPath), 0);

    // Queued before the dialog opens, because agreeing sends the login at once without a second
    // press of the login button.
    m_server->enqueue(kLoginPath, FakeReply::envelope(loginAnswer(std::nullopt)));
    login->click();
    QTRY_COMPARE(window.navigator->depth(), depth + 1);
    window.navigator->findChild<QPushButton *>(QStringLiteral("agreeAndContinue"))->click();
    QTRY_COMPARE(m_server->count(kLoginPath), 1);
    QVERIFY(page->controller()->agreed());
    const Json body = m_server->last(kLoginPath).json();
    // The body is compared as text, which checks the field order and also that nothing but the
    // phone number and the code is sent.
    QCOMPARE(QString::fromStdString(body.dump()), QStringLiteral(R"({"phone":"13800138000","code":"246810"})"));
}

void LoginTest::loginStoresUserAndCloses_data()
{
    QTest::addColumn<int>("flag"); // -1: the answer carries none
    QTest::newRow("no flag") << -1;
    QTest::newRow("flag 0") << 0;
    // A flag other than 1 must not open the grade choice, so a value above 1 is tested alongside 0
    // and a missing flag. flaggedLoginOpensGradeChoiceFirst() covers 1.
    QTest::newRow("flag 2") << 2;
}

void LoginTest::loginStoresUserAndCloses()
{
    QFETCH(int, flag);
    const Json answer = loginAnswer(flag < 0 ? std::nullopt : std::optional<int>(flag));
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    auto *page = openLogin(window);
    page->controller()->agreed = true;
    fillForm(page, kPhone, kCode);
    m_server->enqueue(kLoginPath, FakeReply::envelope(answer));
    page->findChild<QPushButton *>(QStringLiteral("loginButton"))->click();
    QTRY_COMPARE(window.navigator->depth(), depth);

    auto *user = core::UserInfoController::to();
    QTRY_VERIFY(user->isLogin()); // once the user is stored, which may finish after the page closed
    QCOMPARE(user->user()->domainId, std::optional<QString>(QStringLiteral("u1")));
    QCOMPARE(user->user()->token, std::optional<QString>(QStringLiteral("tk-login")));
    QVERIFY(m_toasts.contains(usercenter::kLoginSucceededText));
    QTRY_COMPARE(m_server->count(kDetailPath), 1);
    QTRY_VERIFY(m_server->count(kMenuPath) >= 1);
    // The add-WeChat settings are asked 120 ms after the page closed.
    QTest::qWait(50);
    // The path may have been requested already, so the test compares with a count taken after a
    // short wait instead of with zero.
    const int jumpAsked = m_server->count(kJumpWxPath);
    // One millisecond short of the 120 ms delay nothing may be sent; the single millisecond below
    // completes it.
    m_timers.advance(119ms);
    QTest::qWait(50);
    QCOMPARE(m_server->count(kJumpWxPath), jumpAsked);
    m_timers.advance(1ms);
    QTRY_COMPARE(m_server->count(kJumpWxPath), jumpAsked + 1);
    // The refreshed detail keeps the login's token.
    QTRY_COMPARE(user->user()->nickName, std::optional<QString>(QStringLiteral("小明")));
    // The detail answer has a nickname but no token. The nickname awaited above shows that the
    // detail was merged, so a token lost in the merge would be noticed here.
    QCOMPARE(user->user()->token, std::optional<QString>(QStringLiteral("tk-login")));
}

void LoginTest::flaggedLoginOpensGradeChoiceFirst()
{
    // Declared before the window so that it is destroyed after it: the handler connected below
    // writes to it whenever the routes change.
    QStringList toastsAtGradePage;
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    auto *page = openLogin(window);
    page->controller()->agreed = true;
    fillForm(page, kPhone, kCode);
    m_server->enqueue(kLoginPath, FakeReply::envelope(loginAnswer(1)));
    // Copies the toasts at the moment the grade page is on top. Looking at the list later could
    // not show that the success message came before the page.
    connect(window.navigator, &core::Navigator::routesChanged, this, [&]() {
        if (window.navigator->topRoute() && qobject_cast<GradeLevelPage *>(window.navigator->topRoute()->widget()))
            toastsAtGradePage = m_toasts;
    });
    page->findChild<QPushButton *>(QStringLiteral("loginButton"))->click();
    // Two routes more than at the start: the login page stays open beneath the grade choice.
    QTRY_COMPARE(window.navigator->depth(), depth + 2);
    auto *grades = qobject_cast<GradeLevelPage *>(window.navigator->topRoute()->widget());
    QVERIFY(grades);
    QCOMPARE(toastsAtGradePage, QStringList{usercenter::kLoginSucceededText});
    QTRY_VERIFY(core::UserInfoController::to()->isLogin());

    // Leaving the choice closes the login page after it.
    QTRY_VERIFY(grades->findChild<QPushButton *>(QStringLiteral("gradeHeading")));
    grades->findChild<QPushButton *>(QStringLiteral("gradeHeading"))->click();
    QTRY_COMPARE(window.navigator->depth(), depth);
    // Runs past the 120 ms delay, so that the delayed add-WeChat request goes out while this test
    // is still running.
    m_timers.advance(200ms);
}

void LoginTest::refusedLoginKeepsTheForm()
{
    WidgetTestWindow window;
    auto *page = openLogin(window);
    // Measured with the login page open, so the equal depth checked at the end means that the page
    // stayed.
    const int depth = window.navigator->depth();
    page->controller()->agreed = true;
    fillForm(page, kPhone, kCode);
    // The refusal is held back so that the busy state can be examined before the answer arrives.
    m_server->enqueue(kLoginPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("验证码错误")).held());
    auto *login = page->findChild<QPushButton *>(QStringLiteral("loginButton"));
    login->click();
    QTRY_COMPARE(m_server->heldCount(), 1);
    // Busy: the button shows its ring and takes no second tap.
    QVERIFY(!login->isEnabled());
    QVERIFY(login->text().isEmpty());
    // Calls the controller directly, since a disabled button would swallow a click. This shows
    // that submitForm() itself refuses a second login while one is under way.
    page->controller()->submitForm();
    QTest::qWait(50);
    QCOMPARE(m_server->count(kLoginPath), 1);

    QVERIFY(m_server->release());
    QTRY_VERIFY(login->isEnabled());
    QCOMPARE(login->text(), QStringLiteral("登录"));
    QVERIFY(m_toasts.contains(QStringLiteral("验证码错误")));
    QVERIFY(!m_toasts.contains(usercenter::kLoginSucceededText));
    QCOMPARE(window.navigator->depth(), depth);
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("phoneField"))->text(), kPhone);
    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("codeField"))->text(), kCode);
    QVERIFY(page->controller()->agreed());
    QVERIFY(!core::UserInfoController::to()->isLogin());
}

void LoginTest::agreementLinksUseTheConfiguredHost()
{
    namespace names = core::channel::names;
    // Takes the place of the URL launcher channel, so links are recorded and no browser opens. It
    // covers the whole function because the count is checked again after the window is gone.
    testsupport::FakeService launcher(names::methods(names::kUrlLauncher));
    {
        WidgetTestWindow window;
        auto *page = openLogin(window);
        auto *consent = page->findChild<QLabel *>(QStringLiteral("consentText"));
        // Emitting the signal avoids having to hit the link's position inside rich text, which
        // depends on font and layout.
        emit consent->linkActivated(usercenter::kUserAgreementPath);
        QTRY_COMPARE(launcher.count(QStringLiteral("launch")), 1);
        QCOMPARE(launcher.last(QStringLiteral("launch")).arg(QStringLiteral("url")).toString(),
                 QStringLiteral("https://agree.example.test/h5/userAgreement.html"));
    }
    QCOMPARE(usercenter::agreementUrl(usercenter::kPrivacyAgreementPath),
             QStringLiteral("https://agree.example.test/h5/privacyAgreement.html"));
    // The setting may be a bare host or a full address with a closing slash. Both must give the
    // same link, with neither the scheme nor the slash doubled.
    core::AppSettings::instance().setOverride(usercenter::kAgreementHostKey, QStringLiteral("https://agree.example.test/"));
    QCOMPARE(usercenter::agreementUrl(usercenter::kUserAgreementPath),
             QStringLiteral("https://agree.example.test/h5/userAgreement.html"));
    core::AppSettings::instance().setOverride(usercenter::kAgreementHostKey, QString());
    QVERIFY(usercenter::agreementUrl(usercenter::kUserAgreementPath).isEmpty());
    // Without a host there is no address to open, so the launch count must stay at the 1 from the
    // click above.
    LoginController::openAgreement(usercenter::kUserAgreementPath);
    QTest::qWait(50);
    QCOMPARE(launcher.count(QStringLiteral("launch")), 1);
    const QString text = usercenter::userNoticeRichText(QStringLiteral("#ACAEB0"), 12);
    QVERIFY(text.contains(QStringLiteral("href=\"/h5/privacyAgreement.html\"")));
    QVERIFY(text.contains(QStringLiteral("href=\"/h5/userAgreement.html\"")));
}

// Each row spoils a single setting and leaves the others valid, so the log line can be tied to
// that setting by its name. The non-empty values are distinctive texts, which lets the test search
// the log for them.
void LoginTest::unconfiguredServerIsToldOnce_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("value");
    QTest::newRow("api_host missing") << net::settings::kApiHost << QString();
    QTest::newRow("api_host plain http to an outside host") << net::settings::kApiHost
                                                            << QStringLiteral("http://api.example.test");
    QTest::newRow("sign_salt too short") << net::settings::kSignSalt << QStringLiteral("salt-secret-S3");
    QTest::newRow("response_key missing") << net::settings::kResponseKey << QString();
    QTest::newRow("response_iv too long") << net::settings::kResponseIv << QStringLiteral("iv-secret-0123456789");
}

void LoginTest::unconfiguredServerIsToldOnce()
{
    QFETCH(QString, setting);
    QFETCH(QString, value);
    // A request still on its way from an earlier case must not land in this one's counts.
    nettest::endRequests();
    // The toast and the log line are given once and then held back. Without the reset, a notice
    // from an earlier row would leave this one with none to count.
    net::DioInstance::instance().resetConfigurationNotice();
    core::AppSettings::instance().setOverride(setting, value);
    logLines().clear();
    previousHandler() = qInstallMessageHandler(recordLog);
    // Nothing may be sent in this test, so the total over all paths is compared instead of one
    // path's count.
    const qsizetype sentBefore = m_server->requests().size();
    // A burst of signed requests, as a page's start and pulls send them.
    QList<core::Future<net::user_detail::UserDetail>> details;
    // Eight failures in a row must still give a single toast and a single log line, while each
    // call reports the configuration failure to its own caller.
    for (int i = 0; i < 8; ++i)
        details << net::UserApi::instance().getUserDetail();
    for (auto &f : details) {
        QVERIFY(testsupport::waitForSettled(f));
        QVERIFY(f.failure());
        QCOMPARE(f.failure()->code, net::failure_code::kConfiguration);
    }
    QTest::qWait(20);
    qInstallMessageHandler(previousHandler());
    // Valid settings come back before the checks below, because a failed check leaves the function
    // at once and would otherwise pass the spoiled setting on to the next row.
    nettest::configure(m_server->url().toString());

    QCOMPARE(m_server->requests().size(), sentBefore); // nothing left the application
    QCOMPARE(m_toasts.count(net::kServerNotConfiguredText), 1);
    QStringList naming;
    // The log must name the faulty setting exactly once and must not show its value in any line.
    for (const QString &line : logLines()) {
        if (line.contains(setting))
            naming << line;
        // Every string contains the empty string, so for a missing setting this search would fail
        // on the first line.
        if (!value.isEmpty())
            QVERIFY2(!line.contains(value), qPrintable(line));
    }
    QCOMPARE(naming.size(), 1);
}

void LoginTest::loginButtonsNeverFailSilently()
{
    // Starts with the once-only notice still to come. The first press may use it up, so the second
    // press shows whether the buttons report on their own account.
    net::DioInstance::instance().resetConfigurationNotice();
    core::AppSettings::instance().setOverride(net::settings::kApiHost, QString());
    WidgetTestWindow window;
    auto *page = openLogin(window);
    fillForm(page, kPhone, kCode);
    page->controller()->agreed = true;
    auto *link = page->findChild<QPushButton *>(QStringLiteral("codeLink"));
    // Every press says why nothing happens, not only the first of the run.
    for (int press = 1; press <= 2; ++press) {
        // Cleared for each press, so that a toast left from the first cannot satisfy the check on
        // the second.
        m_toasts.clear();
        link->click();
        QTRY_VERIFY(m_toasts.contains(net::kServerNotConfiguredText));
        QCOMPARE(page->controller()->countdown(), 0);
    }
    m_toasts.clear();
    page->controller()->submitForm();
    QTRY_VERIFY(m_toasts.contains(net::kServerNotConfiguredText));
    // The busy state must also end when the login fails before anything is sent; otherwise the
    // button would stay blocked.
    QTRY_VERIFY(!page->controller()->isLoading());
    nettest::configure(m_server->url().toString());
    QCOMPARE(m_server->count(kCodePath), 0);
}

void LoginTest::loginSnapshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

void LoginTest::loginSnapshots()
{
    QFETCH(bool, landscape);
    WidgetTestWindow window(landscape ? WidgetTestWindow::kLandscapeWindow : WidgetTestWindow::kPortraitWindow,
                            landscape ? WidgetTestWindow::kLandscapeDesign : WidgetTestWindow::kPortraitDesign);
    auto *page = openLogin(window);
    fillForm(page, kPhone, QString());
    // Started directly, without a request. As the timers stand still, the picture shows the same
    // number of seconds on every run.
    page->controller()->startCountdown();
    // The two pictures share out the states: landscape shows the idle form without consent,
    // portrait the busy form with consent.
    page->controller()->isLoading = !landscape;
    page->controller()->agreed = !landscape;
    QTest::qWait(50);
    testsupport::snapshotAndCheck(&window.window, QStringLiteral("usercenter_login_") + (landscape ? "landscape" : "portrait"));
    page->controller()->isLoading = false;
}

void LoginTest::chipColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    // Columns are whole chips rounded down: 400 units hold four, 399 only three. A width below one
    // chip, such as 60, still gives one column and not zero.
    QTest::newRow("350 units: 3") << 350.0 << 3;
    QTest::newRow("400 units: 4") << 400.0 << 4;
    QTest::newRow("399 units: 3") << 399.0 << 3;
    QTest::newRow("narrower than a chip: 1") << 60.0 << 1;
}

void LoginTest::chipColumns()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    QCOMPARE(GradeLevelController::chipColumns(width, GradeLevelController::kChipWidth), columns);
}

void LoginTest::oneChosenGradeAcrossStages()
{
    WidgetTestWindow window(WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign);
    auto *page = openGrades(window);
    // The third stage has no grades: its name shows, no chips.
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("stageBlock")).size(), 3);
    // The first choice is in the first stage and the next in the second, so a choice kept
    // separately for each stage would leave two chips marked.
    QTest::mouseClick(chips(page).at(1), Qt::LeftButton);
    QList<usercenter::GradeChip *> now = chips(page);
    QCOMPARE(now.size(), 6);
    QVERIFY(now.at(1)->isChosen());
    QTest::mouseClick(now.at(4), Qt::LeftButton);
    now = chips(page);
    QCOMPARE(std::count_if(now.begin(), now.end(), [](auto *chip) { return chip->isChosen(); }), 1);
    QVERIFY(now.at(4)->isChosen());
    // The choice counts stages and grades from zero. Chip 4 comes after the two chips of the first
    // stage, so it is stage 1, grade 4 - 2 = 2.
    QCOMPARE(page->controller()->choice(), (usercenter::GradeChoice{1, 2}));
}

void LoginTest::confirmWithoutChoice()
{
    // Also while the list is still on its way.
    m_server->enqueue(kClassesPath, FakeReply::envelope(classList()).held());
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    // Pushed by hand, because openGrades() waits for six chips and those cannot appear while the
    // list is held.
    auto *page = new GradeLevelPage;
    core::RouteUtils::push(window.page, page);
    QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("gradeConfirm")));
    // Without a choice, confirming must give the hint and leave the page open, whether the list is
    // missing or, as repeated below, already loaded.
    page->controller()->confirm();
    QTest::qWait(50);
    QCOMPARE(m_toasts, QStringList{usercenter::kChooseGradeFirstText});
    QCOMPARE(window.navigator->depth(), depth + 1);
    QVERIFY(m_server->release());
    QTRY_COMPARE(chips(page).size(), 6);
    page->controller()->confirm();
    QTest::qWait(50);
    QCOMPARE(m_server->count(kRecordPath), 0);
    QCOMPARE(window.navigator->depth(), depth + 1);
}

void LoginTest::confirmRecordsAndMarksTheUser_data()
{
    QTest::addColumn<bool>("withDomainId");
    QTest::newRow("logged-in user") << true;
    QTest::newRow("user without domainId") << false;
}

void LoginTest::confirmRecordsAndMarksTheUser()
{
    QFETCH(bool, withDomainId);
    // The other row keeps the logged-out state from init(), so there is no domainId to store a
    // mark under.
    if (withDomainId) {
        net::user_detail::UserDetail detail;
        detail.domainId = QStringLiteral("u7");
        detail.token = QStringLiteral("tk");
        QVERIFY(testsupport::waitForSettled(core::UserInfoController::to()->saveUserInfo(detail)));
    }
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    auto *page = openGrades(window);
    QTest::mouseClick(chips(page).at(4), Qt::LeftButton); // the third grade of the second stage
    page->findChild<core::CustomButtonWidget *>(QStringLiteral("gradeConfirm"))->button()->click();
    QTRY_COMPARE(window.navigator->depth(), depth);
    QTRY_COMPARE(m_server->count(kRecordPath), 1);
    // The sent gradeType is the grade's index from the list, 7 + 2 = 9, and not the list's own
    // gradeType, which is "t".
    QCOMPARE(QString::fromStdString(m_server->last(kRecordPath).json().dump()),
             QStringLiteral(R"({"gradeName":"初三","gradeType":9,"typeKind":2})"));
    QCOMPARE(m_server->last(kRecordPath).queryValue("login"), QStringLiteral("true"));
    // The page has closed by now, but the mark may be written later, so there is a pause before
    // the preferences are read.
    QTest::qWait(100);
    QString marks;
    QVERIFY(testsupport::waitForSettled(core::LocalStorage::get(core::kHomeAddGradeKey).then(this, [&](const QString &t) { marks = t; })));
    // Marks are kept by domainId. Without one the record is still sent, as checked above, but no
    // mark is stored.
    QCOMPARE(marks, withDomainId ? QStringLiteral(R"({"u7":true})") : QString());
}

void LoginTest::incompleteGradeSendsNothing()
{
    // Gives the second stage a typeKind of 2.5. Its chips still appear and can be chosen, but a
    // grade without a whole-number typeKind is incomplete and must not be sent.
    m_server->enqueue(kClassesPath, FakeReply::envelope(classList(2.5)));
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    auto *page = openGrades(window);
    // Chip 3 is the second grade of the second stage, so it carries the unusable typeKind.
    QTest::mouseClick(chips(page).at(3), Qt::LeftButton);
    page->controller()->confirm();
    QTest::qWait(100);
    QCOMPARE(m_server->count(kRecordPath), 0);
    QCOMPARE(window.navigator->depth(), depth + 1);
    // A grade of the first stage is complete and goes through.
    QTest::mouseClick(chips(page).at(0), Qt::LeftButton);
    page->controller()->confirm();
    QTRY_COMPARE(m_server->count(kRecordPath), 1);
}

void LoginTest::headingClosesWithoutRecord()
{
    WidgetTestWindow window;
    const int depth = window.navigator->depth();
    auto *page = openGrades(window);
    // A grade is chosen first, to show that the heading closes the page without sending it.
    QTest::mouseClick(chips(page).at(0), Qt::LeftButton);
    // The back action of the system is refused.
    bool mayPop = true;
    // mayPop starts as true, so the false checked below can only have come from the page's answer.
    QVERIFY(testsupport::waitForSettled(page->onWillPop().then(this, [&](bool v) { mayPop = v; })));
    QVERIFY(!mayPop);
    page->findChild<QPushButton *>(QStringLiteral("gradeHeading"))->click();
    QTRY_COMPARE(window.navigator->depth(), depth);
    QTest::qWait(50);
    QCOMPARE(m_server->count(kRecordPath), 0);
}

void LoginTest::gradeSnapshot()
{
    // A new window and page for each orientation, so the second picture starts from a list without
    // a choice.
    for (const bool landscape : {false, true}) {
        WidgetTestWindow window(landscape ? WidgetTestWindow::kLandscapeWindow : WidgetTestWindow::kPortraitWindow,
                                landscape ? WidgetTestWindow::kLandscapeDesign : WidgetTestWindow::kPortraitDesign);
        auto *page = openGrades(window);
        QTest::mouseClick(chips(page).at(4), Qt::LeftButton);
        QTest::qWait(50);
        testsupport::snapshotAndCheck(&window.window, QStringLiteral("usercenter_grade_") + (landscape ? "landscape" : "portrait"));
    }
}

void LoginTest::longStageNameStaysInTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("tablet") << QSize(1280, 800);
}

// A stage named with forty characters is cut with "…": the grade list keeps to the window and
// every chip column stays in reach.
void LoginTest::longStageNameStaysInTheWindow()
{
    QFETCH(QSize, size);
    Json classes = classList();
    // Only the name of the second stage changes. Its four grades stay, so openGrades() still finds
    // its six chips.
    classes["data"][1]["name"] = testsupport::kLongChineseTitle.toStdString();
    // A standing answer stays in place after the case, unlike a queued one. Qt Test runs the slots
    // in the order of their declaration and this is the last, so a case added after it would need
    // to set the normal list again.
    m_server->route(kClassesPath, FakeReply::envelope(classes));
    // The window size is also used as the design size, so the layout is tested at the true size of
    // each device.
    WidgetTestWindow window(size, QSizeF(size));
    auto *page = openGrades(window);
    QVERIFY(page);
    QTest::qWait(50);
    testsupport::snapshotAndCheck(&window.window, QStringLiteral("usercenter_grade_long_%1x%2").arg(size.width()).arg(size.height()));
}

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
