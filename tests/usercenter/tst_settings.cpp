// The more-settings page, its report dialog and the account deletion page.

#include "SettingsTestSupport.h"
#include "FakeClock.h"
#include "LayoutCheck.h"

#include "common/config/AppSettings.h"
#include "page/user/account_deletion/UserLogOffPage.h"
#include "page/user/more_settings/UserMoreConfigPage.h"
#include "widget/user_report_dialog_widget/UserReportDialogWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace usercenter;
using settingstest::FakeReply;
using testsupport::waitForSettled;

namespace {

// The fake server scripts its answers and counts requests under these paths, so they must equal
// what the code under test sends; otherwise the counts stay at 0.
const QString kLogOffPath = QStringLiteral("/user-info/userLogOffAccount");
const QString kReportPath = QStringLiteral("/user-info/addUserReport");

// The window and the recordings as the page sees them, scripted.
struct FakeDevice {
    // The layout the window reports. A switch that works changes it at once, before its promise is
    // settled.
    bool landscape = true;
    // Empty until a switch is asked for. The test settles it by hand, which lets it look at the
    // page while the switch is still running.
    std::optional<core::Promise<void>> pendingSwitch;
    // Leaves `landscape` as it was but does not reject the promise; the test has to do that
    // itself.
    bool switchFails = false;
    QStringList sizeAsked;
    QStringList cleared;
    // 3 * 1024 * 1024 = 3145728 bytes, which the page shows as "3.0MB".
    qint64 bytes = 3 * 1024 * 1024;
    bool sizeFails = false;
    bool clearFails = false;
    QStringList opened;

    // The lambdas fill MoreConfigServices by position: read the layout, switch it, measure
    // recordings, clear them, open an address. They read the fields when called, so a flag changed
    // in mid-test affects the next call.
    MoreConfigServices services()
    {
        return {
            [this] { return landscape; },
            [this](bool wanted) {
                // A new promise for each switch, so settling one never touches a later one.
                pendingSwitch = core::Promise<void>();
                if (!switchFails)
                    landscape = wanted;
                return pendingSwitch->future();
            },
            [this](const QString &id) {
                sizeAsked << id;
                return sizeFails ? core::Future<qint64>::failed(core::Failure::of(QStringLiteral("db")))
                                 : core::Future<qint64>::resolved(bytes);
            },
            [this](const QString &id) {
                // Noted before the outcome is chosen, so a failed clearing counts as well.
                cleared << id;
                return clearFails ? core::Future<void>::failed(core::Failure::of(QStringLiteral("db")))
                                  : core::Future<void>::resolved();
            },
            [this](const QString &url) {
                // Opening fails after the address is noted, so the agreements test also covers a
                // page that gets no browser.
                opened << url;
                return core::Future<void>::failed(core::Failure::of(QStringLiteral("no browser")));
            },
        };
    }
};

// Reads the controller's entries, not the widgets; that is why the tests also compare
// menuRows().size().
QStringList rowTitles(const UserMoreConfigPage &page)
{
    QStringList titles;
    for (const auto &entry : page.controller()->menuEntries())
        titles << entry.title;
    return titles;
}

} // namespace

// The cases share one World, which init() resets and logs in again before each case and data row.
// FakeDevice stands in for the window, the recordings and the browser, while the report and
// log-off requests go to the World's server. Dialogs are answered by the text of their buttons,
// and results that arrive through the event loop are awaited with the QTRY macros.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_world = std::make_unique<settingstest::World>();
        // The host ends in a slash and the opened addresses still have a single one there, as
        // agreementsOpenInTheBrowser() checks.
        core::AppSettings::instance().setOverride(usercenter::kAgreementHostKey,
                                                  QStringLiteral("https://h5.example/"));
    }
    void init()
    {
        // The login is repeated each time because several cases end with the learner logged out.
        m_world->reset();
        m_world->logIn();
    }

    void formatSize_data();
    void formatSize();
    void loggedOutPageShowsOnlyLayoutAndAgreements();
    void loggedInPageShowsAllRowsAndTheRecordingSize();
    void recordingSizeFallsBackToZero_data();
    void recordingSizeFallsBackToZero();
    void clearingRecordings();
    void layoutSwitchTakesOneTurnAtATime();
    void failedLayoutSwitchShowsTheWindowsChoice();
    void agreementsOpenInTheBrowser();
    void logoutAsksFirst();
    void reportDialog();
    void logOffNeedsAReason();
    void logOffSendsTheReasonNumber_data();
    void logOffSendsTheReasonNumber();
    void logOffConfirmationsWithinASecondSendOnce();
    void logOffCancelSendsNothing();
    void failedLogOffKeepsTheLearner();
    void snapshots();

private:
    std::unique_ptr<settingstest::World> m_world;
};

void SettingsTest::formatSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Zero and negative counts give "0.0KB", not "0B". The same text is the fallback when the size
    // can't be found.
    QTest::newRow("negative") << qint64(-5) << "0.0KB";
    QTest::newRow("0") << qint64(0) << "0.0KB";
    QTest::newRow("1") << qint64(1) << "1B";
    QTest::newRow("1023") << qint64(1023) << "1023B";
    QTest::newRow("1024") << qint64(1024) << "1.0KB";
    QTest::newRow("1536") << qint64(1536) << "1.5KB";
    // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays in
    // KB, and 1048575 / 1024 = 1023.999 rounds to 1024.0.
    QTest::newRow("1048575") << qint64(1048575) << "1024.0KB";
    QTest::newRow("1048576") << qint64(1048576) << "1.0MB";
    QTest::newRow("3145728") << qint64(3145728) << "3.0MB";
}

void SettingsTest::formatSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(UserMoreConfigController::_formatSize(bytes), text);
}

void SettingsTest::loggedOutPageShowsOnlyLayoutAndAgreements()
{
    // Has to come before the page is built, since init() has logged the learner in.
    m_world->logOut();
    FakeDevice device;
    auto *page = new UserMoreConfigPage(device.services());
    m_world->showPage(page);
    QVERIFY(page->recordingRow()->isHidden());
    QCOMPARE(rowTitles(*page), (QStringList{QStringLiteral("用户服务协议"), QStringLiteral("隐私协议")}));
    QCOMPARE(page->menuRows().size(), 2);
    // Without a learner there is no id to measure recordings for, so the query must not be made at
    // all.
    QVERIFY(device.sizeAsked.isEmpty());
}

void SettingsTest::loggedInPageShowsAllRowsAndTheRecordingSize()
{
    FakeDevice device;
    auto *page = new UserMoreConfigPage(device.services());
    m_world->showPage(page);
    QVERIFY(!page->recordingRow()->isHidden());
    // Compared without waiting: the query has to be out by the time showPage() returns. Its answer
    // reaches the label later, hence the waiting compare below.
    QCOMPARE(device.sizeAsked, QStringList{QStringLiteral("u42")});
    QTRY_COMPARE(page->recordingSizeLabel()->text(), QStringLiteral("3.0MB"));
    // The two agreements plus three rows for the logged-in learner; the logout below brings the
    // count back to 2.
    QCOMPARE(page->menuRows().size(), 5);
    QCOMPARE(rowTitles(*page).last(), QStringLiteral("退出登录"));

    // Logging out elsewhere takes the learner's rows away.
    m_world->logOut();
    QTRY_COMPARE(page->menuRows().size(), 2);
    QVERIFY(page->recordingRow()->isHidden());
}

void SettingsTest::recordingSizeFallsBackToZero_data()
{
    QTest::addColumn<QString>("domainId");
    QTest::addColumn<bool>("fails");
    // A learner who is logged in but has an empty id.
    QTest::newRow("no domainId") << QString() << false;
    QTest::newRow("failed query") << QStringLiteral("u42") << true;
}

void SettingsTest::recordingSizeFallsBackToZero()
{
    QFETCH(QString, domainId);
    QFETCH(bool, fails);
    // Replaces the login made by init() with the id of this data row.
    m_world->logIn(domainId);
    FakeDevice device;
    device.sizeFails = fails;
    UserMoreConfigController controller(device.services());
    QVERIFY(waitForSettled(controller._calculateCacheSize()));
    QCOMPARE(controller.recordingSize(), QStringLiteral("0.0KB"));
    // Both rows end at "0.0KB", so the text can't tell them apart. The count can: an empty id asks
    // nothing, a failed query has asked once.
    QCOMPARE(device.sizeAsked.size(), domainId.isEmpty() ? 0 : 1);
}

void SettingsTest::clearingRecordings()
{
    // Runs through a cancelled, a failed and a successful clearing on the same page, so each turn
    // also shows that the one before left the page usable.
    FakeDevice device;
    auto *page = new UserMoreConfigPage(device.services());
    m_world->showPage(page);
    QTRY_COMPARE(page->recordingSizeLabel()->text(), QStringLiteral("3.0MB"));

    page->confirmClearCache();
    // Gives the event loop time to bring the dialog up before its button is looked for.
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("取消")));
    QVERIFY(device.cleared.isEmpty());

    device.clearFails = true;
    page->confirmClearCache();
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("确认")));
    QTRY_COMPARE(device.cleared.size(), 1);
    // The loading overlay has to go after a failure too, or it would stay over the page.
    QTRY_VERIFY(!core::LoadingManager::isShowing());
    QCOMPARE(page->recordingSizeLabel()->text(), QStringLiteral("3.0MB"));

    device.clearFails = false;
    page->confirmClearCache();
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("确认")));
    // The fake would still answer 3 MB, so this zero can't come from measuring again; the
    // controller has to set it after the clearing succeeds.
    QTRY_COMPARE(page->recordingSizeLabel()->text(), QStringLiteral("0.0KB"));
    // One id from the failed try and one from the successful one; the cancelled dialog added none.
    QCOMPARE(device.cleared, (QStringList{QStringLiteral("u42"), QStringLiteral("u42")}));
    QTRY_VERIFY(!core::LoadingManager::isShowing());
}

void SettingsTest::layoutSwitchTakesOneTurnAtATime()
{
    FakeDevice device;
    auto *page = new UserMoreConfigPage(device.services());
    m_world->showPage(page);
    QVERIFY(page->landscapeSwitch()->isChecked());

    page->landscapeSwitch()->click();
    // The switch shows the wanted position at once, while the promise is still open.
    QVERIFY(!page->landscapeSwitch()->isChecked());
    QVERIFY(page->controller()->isSwitching());
    // A second turn while the first runs is not taken.
    page->landscapeSwitch()->click();
    // The refused click must not leave the switch in the position it was clicked to.
    QVERIFY(!page->landscapeSwitch()->isChecked());
    // The controller refuses by itself as well, whatever the widget does.
    QVERIFY(!page->controller()->switchLandscape(true));

    device.pendingSwitch->resolve();
    QTRY_VERIFY(!page->controller()->isSwitching());
    QVERIFY(!page->landscapeSwitch()->isChecked());
    // Once the first switch has ended, the next one is taken again.
    QVERIFY(page->controller()->switchLandscape(true));
}

void SettingsTest::failedLayoutSwitchShowsTheWindowsChoice()
{
    FakeDevice device;
    device.switchFails = true;
    UserMoreConfigController controller(device.services());
    QVERIFY(controller.switchLandscape(false));
    // While the switch runs, the wanted layout is shown, although the window still reports
    // landscape.
    QVERIFY(!controller.shownLandscape());
    device.pendingSwitch->reject(core::Failure::of(QStringLiteral("window")));
    QTRY_VERIFY(!controller.isSwitching());
    // After the failure the shown value goes back to what the window reports: the fake left
    // `landscape` at true.
    QVERIFY(controller.shownLandscape());
}

void SettingsTest::agreementsOpenInTheBrowser()
{
    FakeDevice device;
    auto *page = new UserMoreConfigPage(device.services());
    m_world->showPage(page);
    // Entries 0 and 1 are the user agreement and the privacy agreement, in the order
    // loggedOutPageShowsOnlyLayoutAndAgreements() checks.
    const auto entries = page->controller()->menuEntries();
    page->onMenuTap(entries[0]);
    page->onMenuTap(entries[1]);
    QTest::qWait(30);
    QCOMPARE(device.opened, (QStringList{QStringLiteral("https://h5.example/h5/userAgreement.html"),
                                         QStringLiteral("https://h5.example/h5/privacyAgreement.html")}));
    // A browser that fails to open must not push a page or close this one.
    QCOMPARE(m_world->top(), page);
}

void SettingsTest::logoutAsksFirst()
{
    FakeDevice device;
    auto *page = new UserMoreConfigPage(device.services());
    m_world->showPage(page);
    const auto logout = page->controller()->menuEntries().last();

    page->onMenuTap(logout);
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("取消")));
    QCOMPARE(m_world->top(), page);
    // Cancelling has to leave both the page and the learner in place.
    QVERIFY(core::UserInfoController::to()->user().has_value());

    page->onMenuTap(logout);
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("确认")));
    // Depth 1 means the settings page has been taken off the navigator as well.
    QTRY_COMPARE(m_world->navigator->depth(), 1);
    QTRY_VERIFY(!core::UserInfoController::to()->user().has_value());
    QVERIFY(!core::UserInfoController::to()->isLogin());
}

void SettingsTest::reportDialog()
{
    // Queued answers are used up in order: the first report is refused, the second accepted.
    m_world->server->enqueue(kReportPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("稍后再试")));
    m_world->server->enqueue(kReportPath, FakeReply::envelope(true));
    auto *page = new UserMoreConfigPage(FakeDevice().services());
    m_world->showPage(page);
    auto *dialog = UserReportDialogWidget::show(page);
    QTest::qWait(30);

    dialog->submitButton()->click();
    QTest::qWait(50);
    QVERIFY(m_world->toasts.contains(QStringLiteral("请输入举报内容")));
    // An empty field is refused before any request goes out.
    QCOMPARE(m_world->server->count(kReportPath), 0);

    // Spaces count as content: the text isn't trimmed for the check, nor in the request body
    // compared below.
    dialog->field()->setPlainText(QStringLiteral("  "));
    dialog->submitButton()->click();
    QTRY_COMPARE(m_world->server->count(kReportPath), 1);
    QTRY_VERIFY(m_world->toasts.contains(QStringLiteral("稍后再试")));
    QVERIFY(!m_world->toasts.contains(QStringLiteral("举报成功")));
    // A refused report keeps the dialog open with its text, so the next click can send it again
    // unchanged.
    QCOMPARE(m_world->top()->findChild<UserReportDialogWidget *>(), dialog);
    QCOMPARE(dialog->field()->toPlainText(), QStringLiteral("  "));

    dialog->submitButton()->click();
    QTRY_VERIFY(m_world->toasts.contains(QStringLiteral("举报成功")));
    QCOMPARE(QString::fromStdString(m_world->server->last(kReportPath).json().dump()),
             QStringLiteral("{\"content\":\"  \"}"));
    QTRY_COMPARE(m_world->top(), page);

    dialog = UserReportDialogWidget::show(page);
    QTest::qWait(30);
    dialog->field()->setPlainText(QString(230, QChar(u'举')));
    // 230 characters are cut to 200.
    QCOMPARE(dialog->field()->toPlainText().size(), 200);
    dialog->cancelButton()->click();
    QTRY_COMPARE(m_world->top(), page);
    // Still the two requests from above: neither the empty field nor the cancelled dialog sent
    // one.
    QCOMPARE(m_world->server->count(kReportPath), 2);
}

void SettingsTest::logOffNeedsAReason()
{
    auto *page = new UserLogOffPage;
    m_world->showPage(page);
    page->agreeButton()->click();
    QTest::qWait(30);
    QVERIFY(m_world->toasts.contains(QStringLiteral("请选择原因")));
    // The top page is unchanged, so no confirmation was opened.
    QCOMPARE(m_world->top(), page);
}

void SettingsTest::logOffSendsTheReasonNumber_data()
{
    QTest::addColumn<QList<int>>("taps");
    QTest::addColumn<int>("sent");
    // The number sent is the row index plus one: row 0 sends 1, row 4 sends 5.
    QTest::newRow("first reason") << QList<int>{0} << 1;
    QTest::newRow("其他") << QList<int>{4} << 5;
    // A later tap replaces the earlier one: row 4, then row 2, sends 2 + 1 = 3.
    QTest::newRow("changed before agreeing") << QList<int>{4, 2} << 3;
}

void SettingsTest::logOffSendsTheReasonNumber()
{
    QFETCH(QList<int>, taps);
    QFETCH(int, sent);
    m_world->server->route(kLogOffPath, FakeReply::envelope(true));
    auto *more = new UserMoreConfigPage(FakeDevice().services());
    m_world->showPage(more);
    auto *page = new UserLogOffPage;
    // Stacked on the settings page, so depth 1 at the end shows that both pages were closed, not
    // just this one.
    m_world->showPage(page);
    for (int index : taps)
        QTest::mouseClick(page->reasonRows()[index], Qt::LeftButton);
    page->onAgree();
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("确认")));

    QTRY_COMPARE(m_world->server->count(kLogOffPath), 1);
    QCOMPARE(m_world->server->last(kLogOffPath).json()["type"].get<int>(), sent);
    QTRY_COMPARE(m_world->navigator->depth(), 1);
    QVERIFY(m_world->toasts.contains(QStringLiteral("操作成功")));
    QTRY_VERIFY(!core::UserInfoController::to()->user().has_value());
}

void SettingsTest::logOffConfirmationsWithinASecondSendOnce()
{
    testsupport::FakeClock clock;
    core::Clock::setCurrent(&clock);
    // The server refuses each request, so the learner isn't logged off between the confirmations.
    m_world->server->route(kLogOffPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("失败")));
    UserLogOffController controller;
    QVERIFY(controller.confirm(1));
    // Exactly 1000 ms after the first confirmation is still too early; at 1001 ms the next one
    // goes through.
    clock.advanceMs(1000);
    QVERIFY(!controller.confirm(1));
    clock.advanceMs(1);
    QVERIFY(controller.confirm(1));
    QTRY_COMPARE(m_world->server->count(kLogOffPath), 2);
    // Leaves time for a surplus third request to arrive before the final count.
    QTest::qWait(50);
    QCOMPARE(m_world->server->count(kLogOffPath), 2);
    // The clock is a local of this test, so the shared pointer to it must not outlive it.
    core::Clock::setCurrent(nullptr);
}

void SettingsTest::logOffCancelSendsNothing()
{
    auto *page = new UserLogOffPage;
    m_world->showPage(page);
    page->controller()->select(1);
    page->onAgree();
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("取消")));
    QTest::qWait(50);
    QCOMPARE(m_world->server->count(kLogOffPath), 0);
    QCOMPARE(m_world->top(), page);
    // Cancelling keeps the chosen reason, so the learner can agree again without choosing anew.
    QCOMPARE(page->controller()->selected(), std::optional<int>(1));
}

void SettingsTest::failedLogOffKeepsTheLearner()
{
    m_world->server->route(kLogOffPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("注销失败")));
    auto *page = new UserLogOffPage;
    m_world->showPage(page);
    page->controller()->select(0);
    page->onAgree();
    QTest::qWait(30);
    QVERIFY(m_world->pressDialogButton(QStringLiteral("确认")));
    QTRY_VERIFY(m_world->toasts.contains(QStringLiteral("注销失败")));
    // Lets a wrong page change or a late success toast appear before the checks that rule them
    // out.
    QTest::qWait(50);
    QCOMPARE(m_world->top(), page);
    QVERIFY(core::UserInfoController::to()->user().has_value());
    QVERIFY(!m_world->toasts.contains(QStringLiteral("操作成功")));
}

void SettingsTest::snapshots()
{
    for (const auto &[size, suffix] : {std::pair{settingstest::kLandscape, QStringLiteral("landscape")},
                                       std::pair{settingstest::kPortrait, QStringLiteral("portrait")}}) {
        m_world->reset();
        // A toast left from an earlier case would show up in the picture, so its end is awaited
        // for up to 3 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!core::Toast::instance().isShowing(), 3000);
        m_world->showPage(new UserMoreConfigPage(FakeDevice().services()), size);
        QTest::qWait(50);
        testsupport::snapshotAndCheck(m_world->window.get(), QStringLiteral("usercenter_more_settings_") + suffix);

        auto *dialog = UserReportDialogWidget::show(m_world->top());
        QTest::qWait(50);
        Q_UNUSED(dialog);
        testsupport::snapshotAndCheck(m_world->window.get(), QStringLiteral("usercenter_report_dialog_") + suffix);

        m_world->reset();
        auto *logOff = new UserLogOffPage;
        // Chosen before the page is shown, so the picture has a marked reason.
        logOff->controller()->select(1);
        m_world->showPage(logOff, size);
        testsupport::snapshotAndCheck(m_world->window.get(), QStringLiteral("usercenter_log_off_") + suffix);
    }
    m_world->reset();
    // The logged-out page has fewer rows and gets its own picture, in portrait alone.
    m_world->logOut();
    m_world->showPage(new UserMoreConfigPage(FakeDevice().services()), settingstest::kPortrait);
    testsupport::snapshotAndCheck(m_world->window.get(), QStringLiteral("usercenter_more_settings_logged_out"));
}

// The class is defined in this .cpp and has Q_OBJECT, so its moc output must be included below it.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
