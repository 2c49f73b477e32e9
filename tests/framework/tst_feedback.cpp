/*
 * Runs the feedback seen by the user, which is toasts, the loading overlay, dialogs, permission
 * prompts and failure logging, against a real navigator in a shown window. Each test starts from
 * one page holding a button, triggers the feedback, then reads the outcome from the navigator's
 * depth and top route, from named child widgets or from settled futures. Depth 1 means only the
 * page is there, and depth 2 means a dialog or another page lies on top. Probes, status checks and
 * the presenter are global hooks, so init() and cleanup() must set and clear them around each
 * test.
 */
#include "AsyncTestSupport.h"
#include "FakeService.h"
#include "LayoutCheck.h"
#include "common/navigation/RouteUtils.h"
#include "common/route/PlaceholderPage.h"
#include "common/utils/PermissionManager.h"
#include "common/utils/PermissionPage.h"
#include "core/channel/ChannelNames.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/LogUtils.h"
#include "core/utils/Toast.h"
#include "widget/dialog/CustomDialog.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/dialog/PlatformDialog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace core;
namespace names = core::channel::names;

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture a test's
// local list.
QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}

enum class DialogAction { confirm, cancel, barrier };

} // namespace

class FeedbackTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newerToastReplacesOlderAndEachStaysTwoSeconds();
    void toastWithoutNavigatorDoesNothing();
    void loadingOverlayDoesNotNestAndBlocksClicks();
    void dialogResults_data();
    void dialogResults();
    void dialogWithoutContentAsksForConfirmation();
    void checkLoginOffersTheLoginPage();
    void customDialogButtons();
    void printLogRecordsOnlyFailures_data();
    void printLogRecordsOnlyFailures();
    void refusedPermissionOpensSettingsDialog_data();
    void refusedPermissionOpensSettingsDialog();
    void quitInPermissionDialogClosesOnlyTheDialog();
    void microphonePermission_data();
    void microphonePermission();

private:
    QWidget *topDialog() const { return m_navigator->topRoute()->widget(); }
    // Searches only below the top route's widget, so a match belongs to the dialog and not to the
    // page under it. It returns null when nothing has that name and type, and looks for a button
    // unless told otherwise.
    template <typename T = QPushButton>
    T *onTop(const QString &name) const
    {
        return topDialog()->findChild<T *>(name);
    }

    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    QPushButton *m_pageButton = nullptr;
};

void FeedbackTest::init()
{
    // Installs the real dialog presenter, so questions raised by the logic appear as routes on
    // m_navigator and can be clicked.
    PlatformDialog::installPresenter();
    m_window = std::make_unique<QWidget>();
    m_window->resize(834, 556);
    m_navigator = RouteUtils::createRootNavigator(m_window.get());
    m_navigator->resize(834, 556);
    auto *page = new QWidget;
    // The overlay test compares a pixel with exactly this colour, so the two must change together.
    page->setStyleSheet(QStringLiteral("background: #F5F5F7;"));
    m_pageButton = new QPushButton(QStringLiteral("开始学习"), page);
    // Centred in the 834 by 556 window: (834 - 100) / 2 = 367 and (556 - 40) / 2 = 258. The
    // corners stay free of the button for pixel checks.
    m_pageButton->setGeometry(367, 258, 100, 40);
    m_navigator->pushPage(page, RouteSettings{QStringLiteral("/"), {}});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void FeedbackTest::cleanup()
{
    // The overlay is taken down while the window and its navigator still exist; the window goes
    // only after the global hooks are cleared.
    LoadingManager::hide();
    PlatformDialog::setLoginProbe({});
    DialogPresenter::install(nullptr);
    PermissionPage::setStatusCheck({});
    PermissionManager::setProbe({});
    m_window.reset();
    QTest::qWait(1);
    channel::ServiceRegistry::instance().reset();
}

void FeedbackTest::newerToastReplacesOlderAndEachStaysTwoSeconds()
{
    showToast(QStringLiteral("已加入生词本"));
    QTest::qWait(1000);
    showToast(QStringLiteral("网络连接失败，请稍后重试"));
    QElapsedTimer sinceSecond;
    // Measures the age of the second toast, so the later wait can allow for time spent on the
    // screenshot.
    sinceSecond.start();
    QCOMPARE(Toast::instance().currentMessage(), QStringLiteral("网络连接失败，请稍后重试"));
    QTest::qWait(1);
    // Counts the visible widgets themselves instead of relying on the Toast object's state, so a
    // replaced toast left on screen would make the count 2.
    const auto visibleToasts = [this]() {
        int count = 0;
        for (QWidget *toast : m_navigator->findChildren<QWidget *>(QStringLiteral("toast")))
            count += toast->isVisible() ? 1 : 0;
        return count;
    };
    QCOMPARE(visibleToasts(), 1);
    // Clicks pass through the toast to the page.
    QWidget *under = m_navigator->childAt(m_navigator->findChild<QWidget *>(QStringLiteral("toast"))->geometry().center());
    QVERIFY(!under || under->objectName() != QStringLiteral("toastText"));
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("framework_toast"));

    // Past the first toast's 2 s, inside the second's, however long the screenshot took.
    QTest::qWait(int(std::max<qint64>(0, 1500 - sinceSecond.elapsed())));
    // The second toast is now at least 1500 ms old and the first at least 2500 ms, so a timer left
    // from the first would already have hidden it. A screenshot of 400 ms, for example, shortens
    // the last wait to 1100 ms. About 500 ms of the second's life remain, which the 1000 ms limit
    // below covers.
    QVERIFY(Toast::instance().isShowing());
    QTRY_VERIFY_WITH_TIMEOUT(!Toast::instance().isShowing(), 1000);
    QCOMPARE(visibleToasts(), 0);
}

void FeedbackTest::toastWithoutNavigatorDoesNothing()
{
    // Detaching the key leaves toast and overlay with no navigator to appear on. Both calls must
    // then return quietly and report that nothing is showing.
    RouteUtils::navigatorKey().attach(nullptr);
    showToast(QStringLiteral("无处显示"));
    QVERIFY(!Toast::instance().isShowing());
    LoadingManager::show();
    QVERIFY(!LoadingManager::isShowing());
}

void FeedbackTest::loadingOverlayDoesNotNestAndBlocksClicks()
{
    const QPoint buttonCentre = m_pageButton->geometry().center();
    LoadingManager::show(m_pageButton, true, QStringLiteral("加载中"));
    QWidget *first = LoadingManager::overlay();
    // Asks for a different look than the first call, yet the overlay already present is kept: the
    // same widget comes back.
    LoadingManager::show(m_pageButton);
    QCOMPARE(LoadingManager::overlay(), first);
    // A transparent overlay leaves the page's colours but still takes the click.
    QTest::qWait(1);
    const QImage clear = m_navigator->grab().toImage();
    // The point (5, 5) lies on bare page, far from the button at (367, 258), so it shows only the
    // page colour and whatever covers it.
    QCOMPARE(clear.pixelColor(5, 5), QColor(0xF5, 0xF5, 0xF7));
    QWidget *hit = m_navigator->childAt(buttonCentre);
    // The click may land on the overlay itself or on one of its children, such as its text; either
    // way it does not reach the button.
    QVERIFY(hit == first || first->isAncestorOf(hit));

    LoadingManager::hide();
    QVERIFY(!LoadingManager::isShowing());
    QCOMPARE(m_navigator->childAt(buttonCentre), m_pageButton);

    LoadingManager::show(m_pageButton);
    QTest::qWait(1);
    // The bare page colour has a lightness of (247 + 245) / 2 = 246, so a value below 120 proves
    // that the default overlay dims it by more than half.
    QVERIFY(m_navigator->grab().toImage().pixelColor(5, 5).lightness() < 120); // darkened
    LoadingManager::hide();
}

void FeedbackTest::dialogResults_data()
{
    QTest::addColumn<DialogAction>("action");
    QTest::addColumn<bool>("dismissible");
    QTest::addColumn<QString>("ran");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("closed");
    QTest::newRow("confirm") << DialogAction::confirm << true << "confirm" << int(DialogResult::confirmed) << true;
    QTest::newRow("cancel") << DialogAction::cancel << true << "cancel" << int(DialogResult::cancelled) << true;
    // A click outside runs neither callback, hence the empty text, and has a result of its own
    // apart from cancelling.
    QTest::newRow("click outside") << DialogAction::barrier << true << "" << int(DialogResult::dismissed) << true;
    // The dialog stays open, so the -1 is only a filler: the test compares the result only when
    // closed is true.
    QTest::newRow("click outside, not dismissible") << DialogAction::barrier << false << "" << -1 << false;
}

void FeedbackTest::dialogResults()
{
    QFETCH(DialogAction, action);
    QFETCH(bool, dismissible);
    QFETCH(QString, ran);
    QFETCH(int, result);
    QFETCH(bool, closed);
    QString seen;
    PlatformDialogOptions options;
    options.barrierDismissible = dismissible;
    options.onCancel = [&seen]() { seen = QStringLiteral("cancel"); };
    auto answer = PlatformDialog::show(
        m_pageButton, [&seen]() { seen = QStringLiteral("confirm"); }, QStringLiteral("删除笔记本"), options);
    QCOMPARE(m_navigator->depth(), 2);
    // For the barrier case the route's widget itself is clicked at (10, 10), near its corner and
    // so away from the dialog box in the middle. The depth is compared straight after the click,
    // so closing has to happen within the click and not in a later event.
    if (action == DialogAction::confirm)
        QTest::mouseClick(onTop(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    else if (action == DialogAction::cancel)
        QTest::mouseClick(onTop(QStringLiteral("dialogCancel")), Qt::LeftButton);
    else
        QTest::mouseClick(topDialog(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(m_navigator->depth(), closed ? 1 : 2);
    QCOMPARE(seen, ran);
    if (closed) {
        QVERIFY(testsupport::waitForSettled(answer));
        QCOMPARE(answer.result()->toInt(), result);
    } else {
        // While the dialog is open its future must stay pending, since a caller would take a
        // settled one for an answer.
        QVERIFY(!answer.isSettled());
    }
}

void FeedbackTest::dialogWithoutContentAsksForConfirmation()
{
    PlatformDialog::show(m_pageButton, {}, QStringLiteral("清除录音"));
    QTest::qWait(1);
    QVERIFY(onTop<QLabel>(QStringLiteral("dialogTitle")));
    const QList<QLabel *> labels = topDialog()->findChildren<QLabel *>();
    // The default message is found by its text among all labels of the dialog, so the check does
    // not depend on the label's object name.
    QVERIFY(std::any_of(labels.begin(), labels.end(),
                        [](QLabel *l) { return l->text() == QStringLiteral("您确定要执行此操作吗？"); }));
    QCOMPARE(onTop(QStringLiteral("dialogCancel"))->text(), QStringLiteral("取消"));
    QCOMPARE(onTop(QStringLiteral("dialogConfirm"))->text(), QStringLiteral("确认"));
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("framework_dialog"));
}

void FeedbackTest::checkLoginOffersTheLoginPage()
{
    // With false as second argument the check only reports the login state and opens nothing.
    QVERIFY(!PlatformDialog::checkLogin(m_pageButton, false));
    QCOMPARE(m_navigator->depth(), 1);

    // The answer is no immediately, while the offer is still on screen; the caller does not wait
    // for the user's choice.
    QVERIFY(!PlatformDialog::checkLogin(m_pageButton));
    QCOMPARE(m_navigator->depth(), 2);
    QCOMPARE(onTop<QLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("请登录"));
    QCOMPARE(onTop(QStringLiteral("dialogConfirm"))->text(), QStringLiteral("请登录"));
    QTest::mouseClick(onTop(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QCOMPARE(m_navigator->depth(), 2); // the dialog closed, the login page opened
    // The depth alone cannot tell the dialog from the login page, as it goes from 2 to 1 and back
    // to 2. The cast gives null for any widget that is not a PlaceholderPage, so it proves which
    // one is on top.
    auto *login = qobject_cast<PlaceholderPage *>(m_navigator->topRoute()->widget());
    QVERIFY(login);
    QCOMPARE(login->routeName(), QStringLiteral("/login"));

    PlatformDialog::setLoginProbe([]() { return true; });
    QVERIFY(PlatformDialog::loginDialog(m_pageButton));
    // Still 2 because the login page from the step above is open; a logged-in user gets no further
    // dialog.
    QCOMPARE(m_navigator->depth(), 2);
}

void FeedbackTest::customDialogButtons()
{
    int confirmed = 0;
    int cancelled = 0;
    CustomDialogOptions options;
    options.title = QStringLiteral("确定清理缓存吗？");
    options.confirmText = QStringLiteral("确认");
    options.cancelText = QStringLiteral("取消");
    options.content = new QLabel(QStringLiteral("清理后录音将无法找回"));
    options.onConfirm = [&confirmed]() { ++confirmed; };
    options.onCancel = [&cancelled]() { ++cancelled; };
    auto *dialog = new CustomDialog(options);
    showDialog(m_pageButton, dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QCOMPARE(confirmed, 1);
    QCOMPARE(m_navigator->depth(), 2); // confirm alone does not close
    // Cancel both runs its callback and closes the dialog, unlike confirm.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(cancelled, 1);
    QCOMPARE(m_navigator->depth(), 1);

    CustomDialogOptions bare;
    bare.title = QStringLiteral("提示");
    // Without actions the dialog creates none of the three controls, so code using these accessors
    // has to expect null.
    bare.showActions = false;
    auto *plain = new CustomDialog(bare);
    QVERIFY(!plain->confirmButton() && !plain->cancelButton() && !plain->closeControl());
    // This dialog was never shown and has no parent, so the test deletes it itself.
    delete plain;
}

// The kind number selects the call in the test body, since the values passed to printLog have
// different types and do not fit one column. An empty expected text means that nothing may be
// logged.
void FeedbackTest::printLogRecordsOnlyFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("argument fault") << 0 << QStringLiteral("Catch Running Error：bad index");
    QTest::newRow("range fault") << 1 << QStringLiteral("Catch Running Error：too far");
    QTest::newRow("format exception") << 2 << QStringLiteral("Catch Running Exception：not json");
    // The line holds the failure's code and message, "network" and "请求超时", but not its third part,
    // "token=abc".
    QTest::newRow("async failure") << 3 << QStringLiteral("Catch Running Exception：network: 请求超时");
    QTest::newRow("plain text") << 4 << QString();
    QTest::newRow("number") << 5 << QString();
}

void FeedbackTest::printLogRecordsOnlyFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // The rows share this list, so lines from the previous row must go first.
    g_log.clear();
    auto previous = qInstallMessageHandler(captureLog);
    switch (kind) {
    case 0:
        // Faults derived from std::logic_error, here and in the next case, are logged with
        // "Error", while a runtime_error is logged with "Exception".
        printLog(std::invalid_argument("bad index"));
        break;
    case 1:
        // An exception_ptr is unpacked to the exception inside it, so it gives the same kind of
        // line as one passed directly.
        printLog(std::make_exception_ptr(std::out_of_range("too far")));
        break;
    case 2:
        printLog(std::runtime_error("not json"));
        break;
    case 3:
        printLog(Failure::of(QStringLiteral("请求超时"), QStringLiteral("network"), QStringLiteral("token=abc")));
        break;
    case 4:
        printLog(QStringLiteral("token=secret"));
        break;
    default:
        printLog(42);
        break;
    }
    // The old handler returns before the comparison, because a failing QCOMPARE leaves the
    // function and would keep the capture installed.
    qInstallMessageHandler(previous);
    // Comparing whole lists also catches extra lines: a failure must give exactly one entry, other
    // values none.
    QCOMPARE(g_log, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// An empty title marks the granted row; the test derives the expected result and depth from it.
void FeedbackTest::refusedPermissionOpensSettingsDialog_data()
{
    QTest::addColumn<Permission>("permission");
    QTest::addColumn<PermissionStatus>("status");
    QTest::addColumn<QString>("title");
    QTest::newRow("granted") << Permission::camera << PermissionStatus::granted << QString();
    // Limited access to photos counts as refused and leads to the same prompt as a denial.
    QTest::newRow("photos limited") << Permission::photos << PermissionStatus::limited << QStringLiteral("需要相册权限");
    QTest::newRow("camera denied") << Permission::camera << PermissionStatus::denied << QStringLiteral("需要相机权限");
    QTest::newRow("location restricted") << Permission::locationWhenInUse << PermissionStatus::restricted
                                         << QStringLiteral("需要位置权限");
    // The title is put together as "需要", the permission's name and "权限". The name for an unknown
    // kind already ends in "权限", which is why the word appears twice.
    QTest::newRow("other kind") << Permission::other << PermissionStatus::provisional << QStringLiteral("需要未知权限权限");
    QTest::newRow("permanently") << Permission::storage << PermissionStatus::permanentlyDenied
                                 << QStringLiteral("权限被永久拒绝");
}

void FeedbackTest::refusedPermissionOpensSettingsDialog()
{
    QFETCH(Permission, permission);
    QFETCH(PermissionStatus, status);
    QFETCH(QString, title);
    PermissionPage::setStatusCheck([status](Permission) { return Future<PermissionStatus>::resolved(status); });
    auto granted = PermissionPage::requestPermissions(m_pageButton, permission);
    QVERIFY(testsupport::waitForSettled(granted));
    QCOMPARE(*granted.result(), title.isEmpty());
    // The future has settled with false while the prompt is still open at depth 2, so the answer
    // does not wait for the user's choice in the dialog.
    QCOMPARE(m_navigator->depth(), title.isEmpty() ? 1 : 2);
    if (title.isEmpty())
        return;
    QCOMPARE(onTop<QLabel>(QStringLiteral("dialogTitle"))->text(), title);
    QCOMPARE(onTop(QStringLiteral("dialogConfirm"))->text(), QStringLiteral("去设置"));
    QTest::mouseClick(onTop(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QCOMPARE(m_navigator->depth(), 1);
    // The toast is matched by the permission's name, so one check serves every refused row,
    // including the one whose title does not name it.
    QVERIFY(Toast::instance().currentMessage().contains(PermissionPage::permissionName(permission)));
}

void FeedbackTest::quitInPermissionDialogClosesOnlyTheDialog()
{
    // Takes the window manager's channel and records the calls made on it, so an attempt to close
    // the window can be counted.
    testsupport::FakeService windowManager(names::methods(names::kWindowManager));
    PermissionPage::setStatusCheck([](Permission) { return Future<PermissionStatus>::resolved(PermissionStatus::denied); });
    QVERIFY(testsupport::waitForSettled(PermissionPage::getPhotosPermission(m_pageButton)));
    QCOMPARE(onTop(QStringLiteral("dialogCancel"))->text(), QStringLiteral("退出"));
    QTest::mouseClick(onTop(QStringLiteral("dialogCancel")), Qt::LeftButton);
    // The prompt goes; the program stays.
    QCOMPARE(m_navigator->depth(), 1);
    // Gives a call sent late time to reach the fake; without the wait, a count of 0 could merely
    // mean too early.
    QTest::qWait(20);
    QCOMPARE(windowManager.count(QStringLiteral("close")), 0);
    QVERIFY(PermissionPage::explanationMap().contains(QStringLiteral("PHOTOS_SUGGESTION")));
    QCOMPARE(PermissionPage::explanationMap().value(QStringLiteral("MICROPHONE")).toJson().value(QStringLiteral("content")),
             QVariant(QStringLiteral("便于您使用智能对话，单词发音功能")));
}

// The probe number selects how the device check behaves: it finds a device, finds none, returns a
// failed future, or throws before returning any future.
void FeedbackTest::microphonePermission_data()
{
    QTest::addColumn<int>("probe");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("toast");
    QTest::newRow("device present") << 0 << true << QString();
    QTest::newRow("no device") << 1 << false << QStringLiteral("需要打开麦克风权限，请在设备设置中设置");
    QTest::newRow("check fails") << 2 << false << QStringLiteral("麦克风权限检查失败");
    QTest::newRow("check throws") << 3 << false << QStringLiteral("麦克风权限检查失败");
}

void FeedbackTest::microphonePermission()
{
    QFETCH(int, probe);
    QFETCH(bool, granted);
    QFETCH(QString, toast);
    // Kinds 2 and 3 fail by different routes but must end alike, with false and the same toast, so
    // the caller never sees the exception. For the other two, probe == 0 gives true for row 0 and
    // false for row 1.
    PermissionManager::setProbe([probe]() -> Future<bool> {
        if (probe == 3)
            throw std::runtime_error("no audio backend");
        if (probe == 2)
            return Future<bool>::failed(Failure::of(QStringLiteral("busy"), QStringLiteral("recorder")));
        return Future<bool>::resolved(probe == 0);
    });
    // Collecting the shown signal gives the number of toasts as well as their text. That lets the
    // first row prove that none appeared, whatever message an earlier test left behind.
    QStringList toasts;
    auto spy = connect(&Toast::instance(), &Toast::shown, this, [&toasts](const QString &m) { toasts.append(m); });
    auto answer = PermissionManager::requestMicrophonePermission();
    QVERIFY(testsupport::waitForSettled(answer));
    // The lambda writes to a local list while the Toast object outlives this function, so the
    // connection is cut before the list goes.
    disconnect(spy);
    QCOMPARE(*answer.result(), granted);
    QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
}

QTEST_MAIN(FeedbackTest)
#include "tst_feedback.moc"
