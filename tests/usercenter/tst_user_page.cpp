// The user tab and the profile editing: header and menu per login, what each menu entry opens,
// logout, the update link, pull-to-refresh, the floating customer-service button and its QR
// dialog, the nickname dialog, and the avatar change from picking to the account update,
// against the loopback fake API server and fake channels; screenshots of both layouts.

#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "FakeService.h"
#include "PreferenceFixture.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"
#include "../net/NetTestSupport.h"

#include "app/GetControllerUtils.h"
#include "common/config/AppSettings.h"
#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/http/oss/OssUtil.h"
#include "common/local/CredentialStore.h"
#include "common/local/LocalStorage.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/api/AccountApi.h"
#include "common/route/RoutePages.h"
#include "common/service/DesktopWindowService.h"
#include "common/service/CameraCapture.h"
#include "common/service/OtherHttp.h"
#include "common/utils/PermissionPage.h"
#include "core/base/ControllerRegistry.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/device/AppLayoutAdapter.h"
#include "core/device/DeviceUtil.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "core/widgets/ElidedLabel.h"
#include "page/user/HomeMySupplement.h"
#include "page/user/UserPage.h"
#include "page/user/UserPageController.h"
#include "page/user/profile/AvatarCompressor.h"
#include "page/user/profile/AvatarCropDialog.h"
#include "page/user/profile/ProfilePhoto.h"
#include "page/user/profile/ProfilePhotoController.h"
#include "widget/AssetIconView.h"
#include "widget/CustomCoverPopView.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/CustomDialog.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/user_name_dialog_widget/UserNameDialogWidget.h"
#include "widget/user_name_dialog_widget/UserNameSubmit.h"

#include <QBuffer>
#include <QLabel>
#include <QRandomGenerator>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using net::Json;
using net::user_menu::UserMenu;
using testsupport::FakeReply;
using testsupport::waitForSettled;
using namespace usercenter;
namespace names = core::channel::names;

namespace {

// Avatar addresses built after an upload begin with this host, because ossCredentials hands it out
// as "ossShowHost". The trailing slash counts: the upload test cuts kShowHost.size() characters
// off the address and expects the rest, a key without a leading slash, at the end of the PUT path.
const QString kShowHost = QStringLiteral("https://files.example.test/");
const QString kMenuPath = QStringLiteral("/person-info/userMenu");
const QString kDetailPath = QStringLiteral("/user-info/getUserDetail");
const QString kJumpWxPath = QStringLiteral("/user-info/judgeUserJumpWx");
const QString kUpdatePath = QStringLiteral("/user-info/updateUserInfo");
const QString kFeedbackPath = QStringLiteral("/feedback/findFeedBack");

// Fields in `extra` are copied over the defaults, so a field named in both takes the caller's
// value: menuEntry(5, {{"menuName", "意见反馈"}}) keeps type 5 and the empty icon but loses the
// made-up name "菜单5".
Json menuEntry(int type, Json extra = Json::object())
{
    Json entry{{"menuType", type}, {"iconUrl", ""}, {"menuName", "菜单" + std::to_string(type)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        entry[it.key()] = it.value();
    return entry;
}

// The names repeat after five entries, so index 5 would be "学习报告" again. The entries share type 6
// and need no login; only the count and the names matter to the row test, which looks for "更多设置"
// in the fifth row.
Json menus(int count)
{
    const char *names[] = {"学习报告", "意见反馈", "联系客服", "给个好评", "更多设置"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"menuType", 6}, {"iconUrl", ""}, {"menuName", names[i % 5]}, {"needLogin", 0}});
    return list;
}

// The default avatar lies under kShowHost, which makes it an uploaded picture of ours rather than
// a built-in one. The failure test depends on its exact key: its DELETE route is the bucket name
// followed by "app/userAvatar/old.jpg", so the two must change together.
Json userJson(const QString &avatar = QStringLiteral("https://files.example.test/app/userAvatar/old.jpg"))
{
    return Json{{"avatarUrl", avatar.toStdString()},
                {"domainId", "d-7"},
                {"nickName", "小明同学"},
                {"token", "tk-7"},
                {"userPhone", "138****0000"}};
}

// A window half as large again as the landscape design, so every unscaled length shows.
const QSize kScaledLandscape(1251, 834);
// 375 x 812 times 1.5 is 562.5 x 1218, and the half pixel is rounded up. The horizontal scale is
// therefore a trace above 1.5, which is why expected sizes are computed through SizeExtension and
// rounded instead of being written as fixed pixels.
const QSize kScaledPortrait(563, 1218);

// QBuffer writes straight into `png`, so the bytes are complete once save returns. PNG is
// lossless, and the size given here is the natural size that the picture widgets see after
// downloading it.
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Hidden buttons are passed over, so a button with the same text on a covered or closed page that
// is not visible cannot be picked. Gives nullptr when nothing matches, which the caller has to
// check before clicking.
QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    for (QPushButton *button : root->findChildren<QPushButton *>())
        if (button->text() == text && button->isVisible())
            return button;
    return nullptr;
}

// Collects QLabel texts only, so the caption of a push button is never in the list. isVisibleTo
// asks whether the label would show if its window did: a label hidden by itself or by a parent is
// left out, yet the result does not depend on the window being on screen at that moment.
QStringList texts(const QWidget *root)
{
    QStringList all;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root->window()))
            all << label->text();
    return all;
}

} // namespace

// Qt Test calls init before each test function and data row and cleanup after it, so the window,
// navigator, controllers and launcher are new for each row. The server object, the registered
// pages and the temporary directory last for the whole run. Tests drive the real page and
// controllers and then judge by four things: the top route, the current toast, the requests the
// server recorded and the calls the fake channels counted.
class UserPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuRowsFollowTheServerList_data();
    void menuRowsFollowTheServerList();
    void headerAndLogoutFollowTheLogin();
    void menuEntryTaps_data();
    void menuEntryTaps();
    void entryNeedingLoginAsksForItWhileLoggedOut();
    void updateLink_data();
    void updateLink();
    void updateHintFollowsTheVersionCheck();
    void pullToRefreshReloadsPerLogin_data();
    void pullToRefreshReloadsPerLogin();
    void floatingButtonNeedsANewPromptAndALogin();
    void floatingButtonLeavesTheNameEditable_data();
    void floatingButtonLeavesTheNameEditable();
    void floatingButtonShowsThePictureWhole_data();
    void floatingButtonShowsThePictureWhole();
    void avatarMatchesTheLoggedOutAvatar_data();
    void avatarMatchesTheLoggedOutAvatar();
    void customerServiceDialogSavesThePictureShown_data();
    void customerServiceDialogSavesThePictureShown();
    void screenshots_data();
    void screenshots();

    void firstScaling_data();
    void firstScaling();
    void compressionLadder_data();
    void compressionLadder();
    void compressionFallbacks();
    void realPhotoCompressesUnderTheLimit();
    void pickedPhotoSizeAndPermission_data();
    void pickedPhotoSizeAndPermission();
    void avatarChangeUploadsThenDeletesThePrevious_data();
    void avatarChangeUploadsThenDeletesThePrevious();
    void avatarChangeStopsOnFailures_data();
    void avatarChangeStopsOnFailures();
    void cropAreaKeepsTheFrameInsideThePicture_data();
    void cropAreaKeepsTheFrameInsideThePicture();
    void avatarCropCancelOrConfirm_data();
    void avatarCropCancelOrConfirm();
    void cameraPath_data();
    void cameraPath();
    void nicknameDialog_data();
    void nicknameDialog();
    void nicknameFieldKeepsFifteenCharacters();
    void editingScreenshots();

private:
    // Pushes a new page on the navigator and returns it, or nullptr if the window never got
    // exposed. The page is handed to the navigator, so the tests never delete it.
    UserPage *showPage(QSize window = QSize(834, 556));
    void logIn(const Json &user = userJson());
    void setMenus(const Json &list);
    // What lies on top tells whether something opened: tests compare it with their page, where
    // equal means that nothing opened or that the dialog has closed again.
    QWidget *topWidget() const { return m_navigator->topRoute()->widget(); }
    QString topName() const { return m_navigator->topRoute()->name(); }
    QString writeImage(const QString &name, QSize size);
    Json ossCredentials() const;
    // Opens the photo-source sheet from the header's avatar and picks `choice`.
    void chooseAvatarSource(UserPage *page, const QString &choice);

    // Shared by the whole run, so init has to clear the recorded requests and set the common
    // routes again before each row.
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<testsupport::PreferenceFixture> m_prefs;
    // Owns the widgets on screen. Destroying it in cleanup is what takes down the page and any
    // dialog a test left open.
    std::unique_ptr<QWidget> m_window;
    // Not owned through this pointer. It is valid from the end of init until cleanup destroys
    // m_window, and is set to null right after.
    core::Navigator *m_navigator = nullptr;
    std::unique_ptr<testsupport::FakeService> m_launcher;
    std::unique_ptr<testsupport::FakeService> m_windowManager;
    std::unique_ptr<testsupport::FakeService> m_screens;
    // Pictures handed to the gallery saver that init installs, in the order of saving. Cleared in
    // init, so the size of the list is the number of saves made by the current row.
    QList<QImage> m_saved;
    // Lives as long as the test object, so files written by one row are still there for the next
    // ones. writeImage overwrites a file of the same name, and a test that checks for a missing
    // file has to use a name no earlier row has produced.
    QTemporaryDir m_dir;
};

// Holds what needs setting up once per run, because init does not reset it: the listening server,
// the version number, the account endpoints, the login probe and the page factories.
void UserPageTest::initTestCase()
{
    QVERIFY(m_server.listen());
    // The header test expects this number after the version prefix, and init gives the same one to
    // the HTTP layer.
    core::DeviceUtil::appVersion = QStringLiteral("2.3.1");
    // The account controller reaches its endpoints as the running application wires them.
    core::UserInfoController::setAccountApi(core::UserAccountApi{
        []() { return net::UserApi::instance().getUserDetail(); },
        []() {
            // The controller takes the prompt settings as an optional, while the endpoint answers
            // with a plain value, so the answer is wrapped on its way through. The application
            // object serves as context because it outlives the controllers, which are thrown away
            // after each row.
            return net::UserApi::instance().judgeUserJumpWx().then(
                QCoreApplication::instance(),
                [](const auto &jump) { return std::optional<core::UserInfoController::JudgeUserJumpWx>(jump); });
        },
        []() { return net::UserApi::instance().getUserMenuList(); }});
    // The probe looks the controller up at each call instead of keeping a pointer, since the
    // registry is emptied between rows. With no controller registered it reports logged out.
    core::PlatformDialog::setLoginProbe([]() {
        auto *user = core::UserInfoController::to();
        return user && user->isLogin();
    });
    // Opening one of these routes gives a bare widget whose object name is the route name, which
    // is how menuEntryTaps recognises the page that was opened. The name is captured by value
    // because the factory runs long after this loop has ended.
    for (const QString &name : {kUserMoreConfigPageName, kSuggestionPageName, kSuggestionRecordPageName}) {
        core::RoutePages::registerPage(name, [name]() {
            auto *page = new QWidget;
            page->setObjectName(name);
            return page;
        });
    }
}

// The order matters. Server address, routes, preferences and credential store are in place before
// the controllers are created further down, so whatever those ask for or read while starting comes
// from the fakes and not from the machine.
void UserPageTest::init()
{
    m_server.clearRequests();
    m_server.setHandler({});
    nettest::configure(m_server.url().toString());
    // Host and id are the two parts that the "store" row of menuEntryTaps expects to find in the
    // launched link; changing one here means changing it there.
    core::AppSettings::instance().setOverride(kAppStoreHostKey, QStringLiteral("apps.example.test"));
    core::AppSettings::instance().setOverride(kAppStoreIdKey, QStringLiteral("1234567"));
    // The services are matched by position, so the order of these lambdas is part of the call.
    // They look up the controller when they run rather than when they are installed, because the
    // registry is reset and filled again further down.
    net::DioInstance::instance().setServices({
        []() {
            // Without a controller or a user the result is an empty optional, meaning logged out.
            // With a user, a missing token or domain id becomes an empty string rather than making
            // the whole login look absent.
            auto *info = core::UserInfoController::to();
            std::optional<net::StoredUser> stored;
            if (info && info->user())
                stored = net::StoredUser{info->user()->token.value_or(QString()), info->user()->domainId.value_or(QString())};
            return core::Future<std::optional<net::StoredUser>>::resolved(stored);
        },
        []() { core::UserInfoController::to()->deleteUserInfo(); },
        [](const QString &text) { core::showToast(text); },
        []() { core::LoadingManager::hide(); },
        []() { return QStringLiteral("2.3.1"); },
        []() { return QStringLiteral("desktop"); },
    });
    net::OssUtil::reset();
    // The defaults describe a quiet account: an empty menu, a valid user, no customer-service
    // prompt and an update that succeeds. A test routes a path again when it needs another answer,
    // and does so before the request it wants to influence.
    m_server.route(kMenuPath, FakeReply::envelope(Json::array()));
    m_server.route(kDetailPath, FakeReply::envelope(userJson()));
    m_server.route(kJumpWxPath, FakeReply::envelope(Json{{"showAddWxAlert", 0}}));
    m_server.route(kUpdatePath, FakeReply::envelope(true));
    // This clock and the credentials go together: ossCredentials sets the expiry 3600 seconds
    // after this value, so the token counts as having an hour left whatever the machine's own
    // clock says.
    m_server.route("/ability/getNowTimestamp", FakeReply::envelope(Json{{"timestamp", 1768471200}}));
    m_server.route("/ali-oss/getAliOssStsToken", FakeReply::envelope(ossCredentials()));
    // Any path without a route answers 200, which is what lets the avatar's PUT and DELETE
    // succeed. The "upload fails" row replaces this reply with 403 to break the upload without
    // touching the routed API paths.
    m_server.setDefaultReply(FakeReply::withStatus(200)); // the object store
    media::OtherHttp::instance().setBaseUrl(m_server.url());

    // Preferences and the in-memory credential store have to be swapped in before the controllers
    // are created below. Otherwise the controllers would start from whatever login the real
    // storage holds.
    m_prefs = std::make_unique<testsupport::PreferenceFixture>();
    core::CredentialStore::setInstance(std::make_unique<core::MemoryCredentialStore>());
    // Drops controllers that may be left over, so lazyInitAllController below builds new ones
    // against the settings made above.
    core::ControllerRegistry::instance().reset();
    core::ScreenAdaptation::instance().reset();
    QVERIFY(waitForSettled(core::GetControllerUtils::instance().lazyInitAllController()));
    // The account controller goes on starting up after it has been created. Waiting here keeps a
    // login saved by a test from crossing with that start.
    QVERIFY(waitForSettled(core::UserInfoController::to()->initialized()));
    m_launcher = std::make_unique<testsupport::FakeService>(names::methods(names::kUrlLauncher));
    m_launcher->answer(QStringLiteral("launch"), true);
    // Permission is granted unless a test replaces this check; the picture-saving and the camera
    // test do so to exercise the refusal.
    core::PermissionPage::setStatusCheck(
        [](core::Permission) { return core::Future<core::PermissionStatus>::resolved(core::PermissionStatus::granted); });
    m_saved.clear();
    // The picture is recorded first and the answer comes after: a save under another name or
    // quality reports failure. The success message that customerServiceDialogSavesThePictureShown
    // waits for therefore vouches for the name and quality as well.
    HomeMySupplement::setGallerySaver([this](const QImage &image, const QString &name, int quality) {
        m_saved << image;
        return name == kSavedImageName && quality == kSavedImageQuality;
    });
    m_window = std::make_unique<QWidget>();
    m_navigator = core::RouteUtils::createRootNavigator(m_window.get());
}

// Takes things down in the reverse of their dependence: first the widgets, then the hooks and
// fakes they call, then the controllers, and last the preferences beneath the controllers.
void UserPageTest::cleanup()
{
    core::LoadingManager::hide();
    // The window goes while the controllers still exist, because the pages in it watch their
    // values. The short wait below lets deferred deletions and queued events run before the
    // controllers disappear.
    m_window.reset();
    m_navigator = nullptr;
    QTest::qWait(1);
    // Tests install hooks that capture their own local variables by reference. Those variables are
    // gone by now, so the hooks are emptied before another row can reach them.
    ProfilePhoto::setPicker({});
    ProfilePhoto::setCropper({});
    HomeMySupplement::setGallerySaver({});
    core::PermissionPage::setStatusCheck({});
    m_launcher.reset();
    m_windowManager.reset();
    m_screens.reset();
    core::ControllerRegistry::instance().reset();
    // Comes after the registry has been reset, so that a controller writing something as it goes
    // still meets the fixture and not the real preferences.
    m_prefs.reset();
}

// The endpoint is the fake server itself, so uploads and deletions land in the same request list
// as the API calls. The bucket name shows up as the first part of the object's path, as in the
// DELETE route of avatarChangeStopsOnFailures.
Json UserPageTest::ossCredentials() const
{
    return Json{{"ossEndpoint", ("https://" + m_server.hostAndPort()).toStdString()},
                {"bucketName", "learner-files"},
                {"ossShowHost", kShowHost.toStdString()},
                {"expirationSeconds", 1768471200 + 3600},
                {"expiration", "2026-01-15T11:00:00Z"},
                {"accessKeyId", "STS.kid"},
                {"accessKeySecret", "sts-secret"},
                {"securityToken", "sts-token"}};
}

// Works for a window of any size: the scale is the window against the design of its orientation.
// At 1251 x 834 it is 834 x 556 times 1.5, and 834 x 556 itself gives 1. A window that is not
// wider than tall, a square one included, counts as portrait.
UserPage *UserPageTest::showPage(QSize window)
{
    m_window->resize(window);
    m_navigator->resize(window);
    const QSizeF design = window.width() > window.height() ? QSizeF(834, 556) : QSizeF(375, 812);
    // The scale has to be set before the page is built, since the expected sizes in these tests
    // are worked out from this same configuration.
    core::ScreenAdaptation::instance().configure(QSizeF(window), design);
    auto *page = new UserPage;
    m_navigator->pushPage(page, core::RouteSettings{QStringLiteral("/"), {}});
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    // Gives the page a few turns of the event loop to lay itself out and send its first requests
    // before the test looks at it.
    QTest::qWait(20);
    return page;
}

// Saves the user through the controller without asking the server. Called before showPage the tab
// starts logged in; called after it the open tab has to switch by itself. A failed check in a
// helper returns from the helper only: the row is marked failed, but the calling test runs on.
void UserPageTest::logIn(const Json &user)
{
    QVERIFY(waitForSettled(core::UserInfoController::to()->saveUserInfo(net::user_detail::UserDetail::fromJson(user))));
}

// The route is changed first and the list then fetched through the controller. As the route stays,
// a later reload by the page brings the same list instead of the empty one from init.
void UserPageTest::setMenus(const Json &list)
{
    m_server.route(kMenuPath, FakeReply::envelope(list));
    QVERIFY(waitForSettled(core::UserInfoController::to()->getUserMenuList()));
}

// Gives the path of a plain JPEG in m_dir, or an empty string if it could not be written. One flat
// colour compresses to a few kilobytes at these sizes, so the avatar limit is no obstacle unless a
// test wants it to be.
QString UserPageTest::writeImage(const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(80, 140, 220));
    const QString path = m_dir.filePath(name);
    return image.save(path, "JPG", 90) ? path : QString();
}

// ---- the user tab ----

void UserPageTest::menuRowsFollowTheServerList_data()
{
    // Heights are in design units without the last row's bottom margin. From three entries on, the
    // third row carries the separator and measures 71. With exactly three it is also the last row,
    // and 71 is expected there rather than the 68 of an ordinary last row.
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("heights");
    QTest::newRow("empty") << 0 << QList<double>{};
    QTest::newRow("one") << 1 << QList<double>{68};
    QTest::newRow("three") << 3 << QList<double>{46, 46, 71};
    QTest::newRow("five") << 5 << QList<double>{46, 46, 71, 46, 68};
}

// The page is shown with the empty menu first and the list arrives afterwards, so this also covers
// the rows being rebuilt in an open tab.
void UserPageTest::menuRowsFollowTheServerList()
{
    QFETCH(int, count);
    QFETCH(QList<double>, heights);
    auto *page = showPage(kScaledLandscape);
    QVERIFY(page);
    setMenus(menus(count));
    QTest::qWait(1);
    QList<double> shown;
    QList<int> separated;
    const auto rows = page->findChildren<QWidget *>(kMenuRowName);
    for (int i = 0; i < rows.size(); ++i) {
        // The height the row really takes on screen: its design height, plus the last row's
        // bottom margin, scaled with the window.
        const double margin = i == rows.size() - 1 ? MenuRowMetrics::kLastRowBottomMargin : 0;
        // Turns pixels back into design units. At scale 1.5 a 46-unit row is 69 px high, and 69 /
        // 1.5 gives 46. Left unscaled at 46 px it would read 30.7 and miss the tolerance of 1.0,
        // while rounding to a whole pixel costs at most 0.67 units and passes.
        shown << rows.at(i)->height() / core::SizeExtension::h(1) - margin;
        if (rows.at(i)->findChild<QWidget *>(QStringLiteral("userMenuSeparator")))
            separated << i;
    }
    // Has to come before the loop, which uses the index of a shown row to read from the expected
    // heights.
    QCOMPARE(shown.size(), heights.size());
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(qAbs(shown.at(i) - heights.at(i)) < 1.0, qPrintable(QStringLiteral("row %1: %2 design units on screen")
                                                                        .arg(i)
                                                                        .arg(shown.at(i))));
    // Index 2 is the third row. Fewer than three entries must show no separator at all, and more
    // than three must not add a second one.
    QCOMPARE(separated, count >= 3 ? QList<int>{2} : QList<int>{});
    // Rows come in the server's order.
    if (count == 5)
        QVERIFY(texts(rows.at(4)).contains(QStringLiteral("更多设置")));
}

// One page lives through the whole sequence of logged out, logged in and logged out again, so the
// header has to follow the controller without being opened anew.
void UserPageTest::headerAndLogoutFollowTheLogin()
{
    auto *page = showPage();
    QVERIFY(page);
    QVERIFY(texts(page).contains(kLoginTitleText));
    QVERIFY(texts(page).contains(kLoginSubtitleText));
    // The row must not exist at all, not merely be hidden: findChild would find a hidden one too.
    QVERIFY(!page->findChild<QWidget *>(kLogoutRowName));
    QVERIFY(texts(page).contains(kVersionPrefix + QStringLiteral("2.3.1")));

    logIn();
    // The header changes after the login has settled, so this check polls. Once the row is there,
    // the rest of the header is looked at.
    QTRY_VERIFY(page->findChild<QWidget *>(kLogoutRowName));
    QTRY_VERIFY(texts(page).contains(QStringLiteral("小明同学")));
    QVERIFY(texts(page).contains(QStringLiteral("138****0000")));
    QVERIFY(!texts(page).contains(kLoginTitleText));
    QVERIFY(page->findChild<ProfilePhoto *>());

    // Logout from the tab: "退出登录" asks, "确认" logs out and the tab switches by itself.
    const int menuLoads = int(std::count_if(m_server.requests().begin(), m_server.requests().end(),
                                            [](const auto &r) { return r.path == kMenuPath; }));
    QTest::mouseClick(page->findChild<QWidget *>(kLogoutRowName), Qt::LeftButton);
    // The dialog is a route of its own, so something other than the page on top means that it has
    // opened. Clicking the row alone must not log out yet.
    QTRY_VERIFY(topWidget() != page);
    QVERIFY(texts(topWidget()).contains(kLogoutTitle));
    QTest::mouseClick(topWidget()->findChild<QPushButton *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QTRY_VERIFY(!core::UserInfoController::to()->isLogin());
    QTRY_VERIFY(texts(page).contains(kLoginTitleText));
    QVERIFY(!page->findChild<QWidget *>(kLogoutRowName));
    // After logout the key is expected to be present and empty. The "?" tells the two cases apart:
    // a missing key would come out as "?" and fail, while an empty value compares equal to
    // QString().
    auto stored = core::LocalStorage::get(QStringLiteral("userDetail"));
    QVERIFY(waitForSettled(stored));
    QCOMPARE(stored.result().value_or(QStringLiteral("?")), QString());
    // The menu can differ per login, so it has to be fetched again after logout. The count was
    // taken before the click, and any later request for the menu raises it.
    QTRY_VERIFY(std::count_if(m_server.requests().begin(), m_server.requests().end(),
                              [](const auto &r) { return r.path == kMenuPath; }) > menuLoads);
}

void UserPageTest::menuEntryTaps_data()
{
    QTest::addColumn<QByteArray>("entry");
    // What the feedback endpoint answers. An invalid QVariant makes it fail with code 500, which
    // matters for the "feedback fails" row; the other rows without a value have no use for that
    // endpoint.
    QTest::addColumn<QVariant>("feedbackState");
    QTest::addColumn<QString>("launched");   // the URL handed to the launcher, or empty
    QTest::addColumn<QString>("opened");     // the page or dialog on top, or empty
    QTest::newRow("qr code") << QByteArray(R"({"menuType":2,"noWxKfQrcode":"assets/images/my/activity_success/customer_service_code.png"})")
                             << QVariant() << QString() << QStringLiteral("微信扫码添加客服");
    // Entries without the picture or link they need must do nothing at all: no dialog, no launch,
    // and the tab stays on top.
    QTest::newRow("qr code absent") << QByteArray(R"({"menuType":2})") << QVariant() << QString() << QString();
    QTest::newRow("store") << QByteArray(R"({"menuType":3})") << QVariant() << QStringLiteral("itms-apps://apps.example.test/app/id1234567?mt=8") << QString();
    QTest::newRow("link") << QByteArray(R"({"menuType":4,"menuUrl":"https://example.test/help?a=1"})") << QVariant()
                          << QStringLiteral("https://example.test/help?a=1") << QString();
    QTest::newRow("link absent") << QByteArray(R"({"menuType":4})") << QVariant() << QString() << QString();
    // The number the server returns picks the page: 1 opens the form and 2 the history, while 3 is
    // a value without a page and opens nothing.
    QTest::newRow("feedback form") << QByteArray(R"({"menuType":5})") << QVariant(1) << QString() << kSuggestionPageName;
    QTest::newRow("feedback history") << QByteArray(R"({"menuType":5})") << QVariant(2) << QString() << kSuggestionRecordPageName;
    QTest::newRow("feedback other") << QByteArray(R"({"menuType":5})") << QVariant(3) << QString() << QString();
    QTest::newRow("feedback fails") << QByteArray(R"({"menuType":5})") << QVariant() << QString() << QString();
    QTest::newRow("more settings") << QByteArray(R"({"menuType":6})") << QVariant() << QString() << kUserMoreConfigPageName;
    // The entry carries a link although its type is unknown, which shows that the type decides and
    // not the presence of a link.
    QTest::newRow("unknown type") << QByteArray(R"({"menuType":9,"menuUrl":"https://example.test"})") << QVariant() << QString() << QString();
    QTest::newRow("needs login, logged in") << QByteArray(R"({"menuType":6,"needLogin":1})") << QVariant() << QString() << kUserMoreConfigPageName;
}

// Calls the tap handler directly instead of clicking a row, so its future can be awaited and the
// rows that expect nothing can be checked without guessing at a delay.
void UserPageTest::menuEntryTaps()
{
    QFETCH(QByteArray, entry);
    QFETCH(QVariant, feedbackState);
    QFETCH(QString, launched);
    QFETCH(QString, opened);
    logIn();
    auto *page = showPage();
    QVERIFY(page);
    if (feedbackState.isValid())
        m_server.route(kFeedbackPath, FakeReply::envelope(feedbackState.toInt()));
    else
        m_server.route(kFeedbackPath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙")));
    const UserMenu menu = UserMenu::fromJson(Json::parse(entry.toStdString()));
    QVERIFY(waitForSettled(UserPageController::to()->onMenuTap(page, menu)));
    QTest::qWait(5);
    // An exact count, so the rows with an empty `launched` prove that the launcher was left alone,
    // and the others that it was called once and not twice.
    QCOMPARE(m_launcher->count(QStringLiteral("launch")), launched.isEmpty() ? 0 : 1);
    if (!launched.isEmpty())
        QCOMPARE(m_launcher->last(QStringLiteral("launch")).arg(QStringLiteral("url")).toString(), launched);
    if (opened.isEmpty()) {
        QCOMPARE(topWidget(), page);
    } else if (opened.startsWith(QLatin1Char('/')) || !opened.contains(QStringLiteral("微信"))) {
        // The registered pages carry their route name as object name. The QR dialog has no such
        // name, so its expected value is a label text, and the word "微信" in it is what sends that
        // row to the last branch.
        QCOMPARE(topWidget()->objectName(), opened);
    } else {
        QVERIFY(texts(topWidget()).contains(opened));
    }
}

// The entry is of the feedback type, so a tap that slipped past the login question would leave a
// request for the feedback state at the server.
void UserPageTest::entryNeedingLoginAsksForItWhileLoggedOut()
{
    auto *page = showPage();
    QVERIFY(page);
    const UserMenu menu = UserMenu::fromJson(Json{{"menuType", 5}, {"needLogin", 1}});
    QVERIFY(waitForSettled(UserPageController::to()->onMenuTap(page, menu)));
    QTRY_VERIFY(topWidget() != page);
    QVERIFY(texts(topWidget()).contains(core::kLoginDialogTitle));
    QVERIFY(texts(topWidget()).contains(core::kDialogDefaultContent));
    // When no request matches, last gives an empty one, so an empty path means that the endpoint
    // was never asked. The same idiom is used throughout the tests below.
    QVERIFY(m_server.last(kFeedbackPath).path.isEmpty());
    // Its confirm ("请登录") opens the login page.
    auto *confirm = topWidget()->findChild<QPushButton *>(QStringLiteral("dialogConfirm"));
    QCOMPARE(confirm->text(), core::kLoginDialogTitle);
    QTest::mouseClick(confirm, Qt::LeftButton);
    QTRY_VERIFY(texts(topWidget()).contains(QStringLiteral("登录")));
}

void UserPageTest::updateLink_data()
{
    // An empty `launched` means that the launcher must not be called, and an empty `toast` that no
    // message may appear. In the refused and failing rows the launcher is still asked once, and
    // its answer brings the message.
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("launcherAnswer"); // 1 opened, 0 refused, -1 fails
    QTest::addColumn<QString>("launched");
    QTest::addColumn<QString>("toast");
    QTest::newRow("empty") << QString() << 1 << QString() << kInvalidUpdateUrlText;
    QTest::newRow("blanks") << QStringLiteral("   ") << 1 << QString() << kInvalidUpdateUrlText;
    QTest::newRow("no scheme") << QStringLiteral("download.example.test/app.dmg") << 1 << QString() << kInvalidUpdateUrlText;
    QTest::newRow("unparsable") << QStringLiteral("http://exa mple.test/%zz") << 1 << QString() << kInvalidUpdateUrlText;
    // The blanks around the link are cut off before it is launched, while a text made of blanks
    // counts as no link at all, as the row "blanks" shows.
    QTest::newRow("opens, trimmed") << QStringLiteral("  https://download.example.test/app.dmg ") << 1
                                    << QStringLiteral("https://download.example.test/app.dmg") << QString();
    QTest::newRow("refused") << QStringLiteral("https://download.example.test/app.dmg") << 0
                             << QStringLiteral("https://download.example.test/app.dmg") << kCannotOpenUpdateUrlText;
    QTest::newRow("launcher fails") << QStringLiteral("macappstore://x/app") << -1 << QStringLiteral("macappstore://x/app")
                                    << kCannotOpenUpdateUrlText;
}

// Needs no page: the link is read from the controller and the result shows in the launcher and the
// toast.
void UserPageTest::updateLink()
{
    QFETCH(QString, url);
    QFETCH(int, launcherAnswer);
    QFETCH(QString, launched);
    QFETCH(QString, toast);
    // The toast keeps its last message, so a marker is put there first. If "-" is still there at
    // the end, nothing has been shown, which an empty or old message could not prove.
    core::showToast(QStringLiteral("-"));
    if (launcherAnswer < 0)
        m_launcher->fail(QStringLiteral("launch"), QStringLiteral("unsupported_url"));
    else
        m_launcher->answer(QStringLiteral("launch"), launcherAnswer == 1);
    core::UserInfoController::to()->updateUrl = url;
    QVERIFY(waitForSettled(UserPageController::to()->openDesktopUpdateUrl()));
    QCOMPARE(m_launcher->count(QStringLiteral("launch")), launched.isEmpty() ? 0 : 1);
    if (!launched.isEmpty())
        QCOMPARE(m_launcher->last(QStringLiteral("launch")).arg(QStringLiteral("url")).toString(), launched);
    QCOMPARE(core::Toast::instance().currentMessage(), toast.isEmpty() ? QStringLiteral("-") : toast);
}

// The hint is in the page from the start, hidden, and appears when the version check reports a
// newer version.
void UserPageTest::updateHintFollowsTheVersionCheck()
{
    auto *page = showPage();
    QVERIFY(page);
    // Searched for anew at each use, so the checks still hold if the header is rebuilt and the
    // hint replaced in between.
    auto hint = [page]() { return page->findChild<QWidget *>(kUpdateHintName); };
    QVERIFY(hint() && !hint()->isVisible());
    // The link is set before the flag that makes the hint appear, so a visible hint has something
    // to open when it is clicked.
    core::UserInfoController::to()->updateUrl = QStringLiteral("https://download.example.test/app.dmg");
    core::UserInfoController::to()->hasNewVersion = true;
    QTRY_VERIFY(hint() && hint()->isVisible());
    QVERIFY(texts(hint()).contains(kUpdateHintText));
    QCOMPARE(hint()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(hint(), Qt::LeftButton);
    // The handler runs on after the click has returned, hence the polling. One launch is also the
    // proof that a click on the hint reaches openDesktopUpdateUrl's launcher.
    QTRY_COMPARE(m_launcher->count(QStringLiteral("launch")), 1);
}

void UserPageTest::pullToRefreshReloadsPerLogin_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("logged out: the menu only") << false;
    QTest::newRow("logged in: user, prompt and menu") << true;
}

// Logged out, the refresh must leave out the user and the prompt, which belong to an account, and
// load the menu alone.
void UserPageTest::pullToRefreshReloadsPerLogin()
{
    QFETCH(bool, loggedIn);
    if (loggedIn)
        logIn();
    auto *page = showPage();
    QVERIFY(page);
    // Lets the requests the tab sends on opening finish before the list is cleared. One that
    // arrived later would be taken for part of the refresh.
    QTest::qWait(50);
    m_server.clearRequests();
    page->pullToRefresh();
    QTRY_COMPARE(core::Toast::instance().currentMessage(), kRefreshSuccessText);
    QTRY_VERIFY(!m_server.last(kMenuPath).path.isEmpty());
    // The menu's arrival does not show that nothing else is on its way, so a wrong request gets
    // time to come in before the checks below, which for the logged-out row expect none.
    QTest::qWait(50);
    QCOMPARE(!m_server.last(kDetailPath).path.isEmpty(), loggedIn);
    QCOMPARE(!m_server.last(kJumpWxPath).path.isEmpty(), loggedIn);
}

// Follows the tab's own copy of the prompt settings through its life: ignored if already set at
// the start, taken over on a change, kept when the value goes absent, and without effect once
// logged out.
void UserPageTest::floatingButtonNeedsANewPromptAndALogin()
{
    logIn();
    // A value that is already there when the tab starts does not fill the tab's copy.
    core::UserInfoController::JudgeUserJumpWx prompt;
    prompt.showAddWxAlert = 1;
    prompt.addWxSuspensionImgUrl = QStringLiteral("https://files.example.test/kf.png");
    core::UserInfoController::to()->jumpWxInfo = prompt;
    // The tab's own request at opening gets "no prompt", so it cannot bring up the button that the
    // value set above must not bring up either.
    m_server.route(kJumpWxPath, FakeReply::envelope(Json{{"showAddWxAlert", 0}}));
    auto *page = showPage();
    QVERIFY(page);
    QTest::qWait(50);
    QVERIFY(!page->floatingButtonShown());

    // An upper-case ending followed by a query: the link must still be recognised as an animated
    // picture.
    prompt.addWxSuspensionImgUrl = QStringLiteral("https://files.example.test/kf.GIF?v=2.gif");
    core::UserInfoController::to()->jumpWxInfo = prompt;
    QTRY_VERIFY(page->floatingButtonShown());
    auto *button = page->findChild<QWidget *>(kWxFloatingButtonName);
    QVERIFY(button->property("animated").toBool());

    // An absent value keeps the copy; a still picture for other links.
    core::UserInfoController::to()->jumpWxInfo = std::nullopt;
    QVERIFY(page->promptSettings().has_value());
    prompt.addWxSuspensionImgUrl = QStringLiteral("https://files.example.test/kf.png");
    core::UserInfoController::to()->jumpWxInfo = prompt;
    QTRY_VERIFY(!page->findChild<QWidget *>(kWxFloatingButtonName)->property("animated").toBool());

    // Logged out: no button, whatever the prompt says.
    QVERIFY(waitForSettled(core::UserInfoController::to()->deleteUserInfo()));
    // The prompt still asks for the button here, so it is the logout alone that has to remove it.
    QTRY_VERIFY(!page->floatingButtonShown());
}

// Ordinary window sizes beside the scaled one: whether button and icon meet depends on how the
// header's width scales against the button's place.
void UserPageTest::floatingButtonLeavesTheNameEditable_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("portrait 390x844") << QSize(390, 844);
    QTest::newRow("portrait scaled") << kScaledPortrait;
    QTest::newRow("landscape 1280x800") << QSize(1280, 800);
}

// The prompt is routed after the page is shown and then fetched explicitly, so the button appears
// over a header that is already laid out with the long name.
void UserPageTest::floatingButtonLeavesTheNameEditable()
{
    // A 20-character nickname: the customer-service button in its first place covers no part
    // of the name's edit icon, so a click there edits the name.
    QFETCH(QSize, window);
    m_server.route(QStringLiteral("/kf-button.png"), FakeReply::text(pngBytes(QSize(140, 200), Qt::darkGreen), "image/png"));
    Json user = userJson();
    user["nickName"] = "一二三四五六七八九十一二三四五六七八九十";
    logIn(user);
    auto *page = showPage(window);
    QVERIFY(page);
    m_server.route(kJumpWxPath, FakeReply::envelope(Json{{"showAddWxAlert", 1},
                                                         {"addWxSuspensionImgUrl",
                                                          (m_server.url().toString() + QStringLiteral("/kf-button.png")).toStdString()}}));
    QVERIFY(waitForSettled(core::UserInfoController::to()->refreshJudgeUserJumpWx()));
    QTRY_VERIFY(page->floatingButtonShown());
    auto *button = page->findChild<QWidget *>(kWxFloatingButtonName);
    auto *edit = page->findChild<QWidget *>(kEditNameIconName);
    QVERIFY(button && edit && edit->isVisible());
    QTest::qWait(50);
    // Both boxes are mapped to the page, as the two widgets may sit in different parents and their
    // own positions could not be compared.
    const QRect editBox(edit->mapTo(page, QPoint(0, 0)), edit->size());
    const QRect buttonBox(button->mapTo(page, QPoint(0, 0)), button->size());
    QVERIFY2(!editBox.intersects(buttonBox), qPrintable(QStringLiteral("edit icon %1,%2 %3x%4 under the button %5,%6 %7x%8")
                                                           .arg(editBox.x()).arg(editBox.y()).arg(editBox.width()).arg(editBox.height())
                                                           .arg(buttonBox.x()).arg(buttonBox.y()).arg(buttonBox.width()).arg(buttonBox.height())));
    // The name itself still shows, cut with an ellipsis where the header ends.
    auto *name = page->findChild<core::ElidedLabel *>(QStringLiteral("userNickName"));
    QVERIFY(name);
    // Keeps the overlap from being avoided by squeezing the name to nothing: the label must stay
    // wider than three characters, and those three must be among the text displayed.
    QVERIFY2(name->width() > name->fontMetrics().horizontalAdvance(QStringLiteral("一二三")),
             qPrintable(QStringLiteral("the nickname is %1 px wide").arg(name->width())));
    QVERIFY(name->displayedText().startsWith(QStringLiteral("一二三")));
    // The pupil clicks where the icon shows: the click goes to whatever lies on top there.
    const QPoint atIcon = edit->mapTo(m_window.get(), edit->rect().center());
    // QTest delivers a click to the widget it is given even if another one covers it. Asking the
    // window for the child at that point finds the topmost one, and the position is mapped back
    // into its coordinates, as with a real click.
    QWidget *under = m_window->childAt(atIcon);
    QVERIFY(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(m_window.get(), atIcon));
    QTRY_VERIFY2(topWidget()->findChild<UserNameDialogWidget *>(), "a click on the edit icon opened no nickname dialog");
    QVERIFY2(!m_window->findChild<QWidget *>(QStringLiteral("customerServiceDialog")),
             "a click on the edit icon opened the customer-service dialog");
}

void UserPageTest::floatingButtonShowsThePictureWhole_data()
{
    // The button's size in design units differs per layout: 70 x 100 in landscape and 60 x 40 in
    // portrait, whatever the natural 140 x 200 of the picture.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSizeF>("design");
    QTest::newRow("landscape") << kScaledLandscape << QSizeF(70, 100);
    QTest::newRow("portrait") << kScaledPortrait << QSizeF(60, 40);
}

// Unlike the test before, the prompt is routed before the page is shown, so it is the tab's own
// request that brings up the button.
void UserPageTest::floatingButtonShowsThePictureWhole()
{
    QFETCH(QSize, window);
    QFETCH(QSizeF, design);
    m_server.route(QStringLiteral("/kf-button.png"), FakeReply::text(pngBytes(QSize(140, 200), Qt::darkGreen), "image/png"));
    const QString picture = m_server.url().toString() + QStringLiteral("/kf-button.png");
    // The tab asks for the prompt settings as it comes into view: they ask for the button.
    m_server.route(kJumpWxPath, FakeReply::envelope(Json{{"showAddWxAlert", 1},
                                                         {"addWxSuspensionImgUrl", picture.toStdString()}}));
    logIn();
    auto *page = showPage(window);
    QVERIFY(page);
    QTRY_VERIFY(m_server.count(kJumpWxPath) > 0);
    QTRY_VERIFY(page->floatingButtonShown());
    QTest::qWait(50);
    auto *button = page->findChild<QWidget *>(kWxFloatingButtonName);
    // In the landscape window 70 x 100 becomes 105 x 150 px. In portrait 60 x 40 becomes 90 x 60,
    // as 60 * 563 / 375 is 90.08 and rounds down.
    const QSize expected(qRound(core::SizeExtension::w(design.width())), qRound(core::SizeExtension::h(design.height())));
    // The button is as large as its picture, and the picture is drawn whole inside it.
    QCOMPARE(button->size(), expected);
    auto *image = button->findChild<core::CustomNetworkImage *>();
    QVERIFY(image);
    // Until the download is done the widget may show something else, so the picture's place is
    // judged once it reports the shown state.
    QTRY_COMPARE(image->phase(), core::CustomNetworkImage::Phase::shown);
    QVERIFY(button->rect().contains(QRect(image->mapTo(button, QPoint(0, 0)), image->size())));
    QCOMPARE(image->size(), expected);
    QVERIFY(page->rect().contains(button->geometry()));
}

void UserPageTest::avatarMatchesTheLoggedOutAvatar_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("landscape") << kScaledLandscape;
    QTest::newRow("portrait") << kScaledPortrait;
}

// Measures the default avatar first and then logs in on the same page, so both pictures are
// compared at the same scale.
void UserPageTest::avatarMatchesTheLoggedOutAvatar()
{
    QFETCH(QSize, window);
    m_server.route(QStringLiteral("/avatar.png"), FakeReply::text(pngBytes(QSize(120, 120), Qt::darkCyan), "image/png"));
    auto *page = showPage(window);
    QVERIFY(page);
    auto *loggedOut = page->findChild<QWidget *>(kUserHeaderName)->findChild<core::AssetIconView *>();
    QVERIFY(loggedOut);
    // The size is copied because the header is rebuilt at login, after which the widget it was
    // read from must not be used any more.
    const QSize defaultSize = loggedOut->size();
    QCOMPARE(defaultSize.width(), qRound(core::SizeExtension::r(60)));

    logIn(userJson(m_server.url().toString() + QStringLiteral("/avatar.png")));
    QTRY_VERIFY(page->findChild<ProfilePhoto *>());
    QTest::qWait(20);
    // Looked up again after the short wait rather than kept from the check above, in case the
    // header has been built once more in the meantime.
    auto *photo = page->findChild<ProfilePhoto *>();
    auto *picture = photo->findChild<core::CustomNetworkImage *>();
    QTRY_COMPARE(picture->phase(), core::CustomNetworkImage::Phase::shown);
    // The same scaled circle as the default avatar, and the picture fills all of it.
    QCOMPARE(photo->size(), defaultSize);
    QCOMPARE(picture->geometry(), photo->rect());
    // Centred on the lines beside it (nickname and phone).
    auto *header = page->findChild<QWidget *>(kUserHeaderName);
    // Grows into the rectangle around the header's labels. It starts out null, and uniting a null
    // rectangle with another gives the other, so the first label needs no special case.
    QRect lines;
    for (QLabel *label : header->findChildren<QLabel *>())
        lines |= QRect(label->mapTo(header, QPoint(0, 0)), label->size());
    const QRect avatar(photo->mapTo(header, QPoint(0, 0)), photo->size());
    // One pixel of difference is allowed: QRect::center works in whole pixels, so boxes of even
    // and odd height cannot share an exact middle.
    QVERIFY2(qAbs(avatar.center().y() - lines.center().y()) <= 1,
             qPrintable(QStringLiteral("avatar centre %1, text centre %2").arg(avatar.center().y()).arg(lines.center().y())));
}

void UserPageTest::customerServiceDialogSavesThePictureShown_data()
{
    QTest::addColumn<QString>("addWxUrl");
    QTest::addColumn<bool>("permission");
    // An empty text does not mean silence here, unlike in updateLink: it stands for the failure
    // message, which ends in a reason that varies. An invalid `savedSize` means that nothing may
    // reach the gallery.
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QSize>("savedSize");
    QTest::newRow("built-in picture") << QString() << true << kImageSavedText << QSize(300, 300);
    QTest::newRow("downloaded picture") << QStringLiteral("/kf-code.png") << true << kImageSavedText << QSize(40, 40);
    QTest::newRow("download fails") << QStringLiteral("/missing.png") << true << QString() << QSize();
    QTest::newRow("permission refused") << QString() << false << kNeedStoragePermissionText << QSize();
}

void UserPageTest::customerServiceDialogSavesThePictureShown()
{
    QFETCH(QString, addWxUrl);
    QFETCH(bool, permission);
    QFETCH(QString, toast);
    QFETCH(QSize, savedSize);
    QImage code(40, 40, QImage::Format_RGB32);
    code.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    code.save(&buffer, "PNG");
    m_server.route(QStringLiteral("/kf-code.png"), FakeReply::text(png, "image/png"));
    m_server.route(QStringLiteral("/missing.png"), FakeReply::withStatus(404));
    // Replaces the grant from init. A refusal has to stop the save before any picture is handed
    // over.
    core::PermissionPage::setStatusCheck([permission](core::Permission) {
        return core::Future<core::PermissionStatus>::resolved(permission ? core::PermissionStatus::granted
                                                                         : core::PermissionStatus::denied);
    });
    logIn();
    core::UserInfoController::JudgeUserJumpWx prompt;
    prompt.showAddWxAlert = 1;
    // Left unset for the built-in row, which is how the dialog is made to fall back to its own 300
    // x 300 picture.
    if (!addWxUrl.isEmpty())
        prompt.addWxUrl = m_server.url().toString() + addWxUrl;
    auto *page = showPage();
    QVERIFY(page);
    // Set once the page is open, because the tab does not take over a value that was there before
    // it started.
    core::UserInfoController::to()->jumpWxInfo = prompt;
    QTRY_VERIFY(page->floatingButtonShown());
    page->jumpWx();
    QTRY_VERIFY(topWidget() != page);
    auto *dialog = topWidget()->findChild<core::CustomDialog *>();
    QVERIFY(dialog);
    QVERIFY(texts(dialog).contains(kCustomerServiceTitle));
    QCOMPARE(dialog->confirmButton()->text(), kSaveImageText);
    QCOMPARE(dialog->cancelButton()->text(), kBackText);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The dialog closes at once; the saving goes on behind it.
    QTRY_COMPARE(topWidget(), page);
    // Only the beginning of the failure message is compared, since the text after the colon is the
    // error of the download.
    if (toast.isEmpty())
        QTRY_VERIFY(core::Toast::instance().currentMessage().startsWith(kSaveFailedText + QStringLiteral(": ")));
    else
        QTRY_COMPARE(core::Toast::instance().currentMessage(), toast);
    QCOMPARE(m_saved.size(), savedSize.isValid() ? 1 : 0);
    // The size tells which picture was saved: 40 x 40 is the downloaded code, 300 x 300 the one
    // that comes with the application.
    if (savedSize.isValid())
        QCOMPARE(m_saved.first().size(), savedSize);
}

void UserPageTest::screenshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("landscape logged in") << true << true;
    QTest::newRow("landscape logged out") << true << false;
    QTest::newRow("portrait logged in") << false << true;
    QTest::newRow("portrait logged out") << false << false;
}

// Fills the tab with its most demanding content, a long name, a long menu title, the update hint
// and, when logged in, the floating button, so that clipping and overlap have a chance to show.
void UserPageTest::screenshots()
{
    QFETCH(bool, landscape);
    QFETCH(bool, loggedIn);
    m_server.route(QStringLiteral("/avatar.png"), FakeReply::text(pngBytes(QSize(120, 120), Qt::darkCyan), "image/png"));
    m_server.route(QStringLiteral("/kf-button.png"), FakeReply::text(pngBytes(QSize(140, 200), Qt::darkGreen), "image/png"));
    if (loggedIn) {
        // The longest nickname the dialog takes (15 characters).
        Json user = userJson(m_server.url().toString() + QStringLiteral("/avatar.png"));
        user["nickName"] = "一二三四五六七八九十一二三四五";
        logIn(user);
    }
    m_server.route(QStringLiteral("/menu-icon.png"), FakeReply::text(pngBytes(QSize(48, 48), Qt::darkYellow), "image/png"));
    const std::string icon = (m_server.url().toString() + QStringLiteral("menu-icon.png")).toStdString();
    // A menu name as long as the server may send one.
    setMenus(Json::array({menuEntry(5, {{"menuName", "意见反馈"}, {"iconUrl", icon}}), menuEntry(2, {{"menuName", "联系客服"}, {"iconUrl", icon}}),
                          menuEntry(4, {{"menuName", testsupport::kLongChineseTitle.toStdString()}, {"iconUrl", icon}}),
                          menuEntry(3, {{"menuName", "给个好评"}, {"iconUrl", icon}}), menuEntry(6, {{"menuName", "更多设置"}, {"iconUrl", icon}})}));
    core::UserInfoController::to()->hasNewVersion = true;
    // The tab asks for its menu again as it comes into view and builds its rows anew from the
    // answer: those rows, not the ones before, are what the picture shows.
    QObject menuWatch;
    // The watch is installed after setMenus has settled, so an answer that arrives later belongs
    // to the reload the page starts itself. `menuWatch` ties the callback to this function, whose
    // counter it changes.
    int menuAnswers = 0;
    core::UserInfoController::to()->menuList.watch(&menuWatch, [&menuAnswers]() { ++menuAnswers; });
    // Half as large again as the design: a length left unscaled shows as a fault.
    auto *page = showPage(landscape ? kScaledLandscape : kScaledPortrait);
    QVERIFY(page);
    QTRY_VERIFY(menuAnswers > 0);
    if (loggedIn) {
        // Until now the route said "no prompt". The button is asked for only after the menu has
        // been rebuilt, and the test waits for it and for the avatar so that neither is missing
        // from the picture.
        m_server.route(kJumpWxPath,
                       FakeReply::envelope(Json{{"showAddWxAlert", 1},
                                                {"addWxSuspensionImgUrl",
                                                 (m_server.url().toString() + QStringLiteral("/kf-button.png")).toStdString()}}));
        QVERIFY(waitForSettled(core::UserInfoController::to()->refreshJudgeUserJumpWx()));
        QTRY_VERIFY(page->floatingButtonShown());
        QTRY_COMPARE(page->findChild<ProfilePhoto *>()->findChild<core::CustomNetworkImage *>()->phase(),
                     core::CustomNetworkImage::Phase::shown);
    }
    QVERIFY(testsupport::waitForPictures(m_window.get()));
    // Layout and login are both part of the name, so the four rows write four different pictures.
    const QString name = QStringLiteral("usercenter_user_tab_%1_%2")
                             .arg(landscape ? "landscape" : "portrait", loggedIn ? "logged_in" : "logged_out");
    testsupport::snapshotAndCheck(m_window.get(), name);
}

// ---- avatar compression ----

void UserPageTest::firstScaling_data()
{
    QTest::addColumn<QSize>("input");
    QTest::addColumn<QSize>("scaled");
    QTest::newRow("shorter side 1024 stays") << QSize(1024, 2000) << QSize(1024, 2000);
    // The shorter side is brought down to 1024 and the longer one follows: 2000 * 1024 / 1025 =
    // 1998.05, so 1998. The row above sits exactly on 1024 and stays as it is.
    QTest::newRow("shorter side 1025 scales") << QSize(2000, 1025) << QSize(1998, 1024);
    QTest::newRow("square 3000") << QSize(3000, 3000) << QSize(1024, 1024);
    // The scale is 1024 / 1536, and 2048 times that is 1365.33, so 1365.
    QTest::newRow("half rounds away from zero") << QSize(2048, 1536) << QSize(1365, 1024);
    QTest::newRow("small") << QSize(300, 200) << QSize(300, 200);
}

void UserPageTest::firstScaling()
{
    QFETCH(QSize, input);
    QFETCH(QSize, scaled);
    QCOMPARE(firstScaledSize(input), scaled);
}

void UserPageTest::compressionLadder_data()
{
    // The fake encoder's answer is "fits" (200 KiB exactly) from the given step on, else too big.
    QTest::addColumn<QSize>("input");
    QTest::addColumn<QString>("fitsAt"); // "<width>@<quality>", or empty: nothing fits
    QTest::addColumn<QStringList>("tries");
    QStringList bigToEnd;
    // The first part of the ladder keeps the size and lowers the quality: the rows below spell it
    // out as 92, 82 and so on down to 22.
    for (int q : AvatarLimits::kFirstQualities)
        bigToEnd << QStringLiteral("1024@%1").arg(q);
    // Each side is 0.7 of the one before, rounded: 1024 gives 716.8, so 717, then 501.9, 351.4 and
    // 245.7, so 502, 351 and 246. The shrinking qualities are tried in full at one side before the
    // next is taken.
    for (int side : {717, 502, 351, 246})
        for (int q : AvatarLimits::kShrinkQualities)
            bigToEnd << QStringLiteral("%1@%2").arg(side).arg(q);
    // The last resort keeps the smallest side reached and drops to quality 5. Its result is taken
    // even if it is still too big.
    bigToEnd << QStringLiteral("246@5");
    QTest::newRow("first try fits") << QSize(800, 800) << QStringLiteral("800@92") << QStringList{"800@92"};
    QTest::newRow("exactly the limit at 62")
        << QSize(1024, 1024) << QStringLiteral("1024@62") << QStringList{"1024@92", "1024@82", "1024@72", "1024@62"};
    QTest::newRow("3000 square down to quality 5") << QSize(3000, 3000) << QString() << bigToEnd;
    // With a width of 200 the picture is already small, so after the eight first qualities the
    // ladder goes straight to quality 5 at the unchanged size.
    QTest::newRow("small crop skips the shrinking")
        << QSize(200, 300) << QString()
        << QStringList{"200@92", "200@82", "200@72", "200@62", "200@52", "200@42", "200@32", "200@22", "200@5"};
    // 1600 x 1200 is first scaled to 1365 x 1024. The shrinking then starts from the longer side,
    // 1365 * 0.7 = 955.5, so a square of 956, and the first quality tried there is 50.
    QTest::newRow("wide crop shrinks to a square") << QSize(1600, 1200) << QStringLiteral("956@50")
        << QStringList{"1365@92", "1365@82", "1365@72", "1365@62", "1365@52", "1365@42", "1365@32", "1365@22", "956@50"};
}

void UserPageTest::compressionLadder()
{
    QFETCH(QSize, input);
    QFETCH(QString, fitsAt);
    QFETCH(QStringList, tries);
    QImage image(input, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QStringList seen;
    // Stands in the place of the JPEG encoder and notes each call as "width@quality", so the order
    // of the attempts can be compared without depending on real file sizes.
    const auto encoder = [&](const QImage &candidate, int quality) -> std::optional<QByteArray> {
        const QString step = QStringLiteral("%1@%2").arg(candidate.width()).arg(quality);
        seen << step;
        // The sizes allowed are the picture as first scaled, which may be oblong, and squares.
        // Anything else is reported as a failed encoding, which would turn the ladder off its
        // course and show in `seen`.
        if (candidate.width() != candidate.height() && candidate.size() != firstScaledSize(input))
            return std::nullopt; // shrunk images must be squares
        // The answers lie one byte apart on both sides of the limit, so the test also fixes that a
        // result of exactly the limit is accepted.
        return QByteArray(step == fitsAt ? AvatarLimits::kMaxAvatarBytes : AvatarLimits::kMaxAvatarBytes + 1, 'x');
    };
    const QByteArray result = compressAvatar(image, encoder);
    QCOMPARE(seen, tries);
    // If nothing fits, the last attempt comes back although it is a byte too big; running out of
    // steps is not an error.
    QCOMPARE(result.size(), fitsAt.isEmpty() ? AvatarLimits::kMaxAvatarBytes + 1 : AvatarLimits::kMaxAvatarBytes);
}

// Covers an encoder that fails, as against one whose result is too big. A failure leaves the
// ladder at once: first for a 512 x 512 square at quality 40, then for the original size at
// quality 10, and a third failure in a row throws.
void UserPageTest::compressionFallbacks()
{
    QImage image(QSize(900, 700), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QStringList seen;
    int failUntil = 0; // the number of encodings that fail
    const auto encoder = [&](const QImage &candidate, int quality) -> std::optional<QByteArray> {
        seen << QStringLiteral("%1x%2@%3").arg(candidate.width()).arg(candidate.height()).arg(quality);
        // The current call is already counted in `seen`, so failUntil = 1 makes just the first one
        // fail. That is also why the list is cleared before each of the following runs.
        if (seen.size() <= failUntil)
            return std::nullopt;
        return QByteArray(10, 'x');
    };
    failUntil = 1;
    QCOMPARE(compressAvatar(image, encoder).size(), 10);
    QCOMPARE(seen, (QStringList{"900x700@92", "512x512@40"}));
    seen.clear();
    failUntil = 2;
    compressAvatar(image, encoder);
    QCOMPARE(seen, (QStringList{"900x700@92", "512x512@40", "900x700@10"}));
    seen.clear();
    failUntil = 3;
    QVERIFY_THROWS_EXCEPTION(std::exception, compressAvatar(image, encoder));
}

void UserPageTest::realPhotoCompressesUnderTheLimit()
{
    // Noise is the worst case for JPEG: the ladder has to go down to a small square.
    QImage noise(QSize(1400, 1400), QImage::Format_RGB32);
    // A fixed seed gives the same noise on each run, so the path through the ladder does not
    // change from one run to the next.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    // Called without an encoder, so the real JPEG encoding is used here, and the result is decoded
    // again below to prove it is a picture and not merely few bytes.
    const QByteArray bytes = compressAvatar(noise);
    QVERIFY(bytes.size() <= AvatarLimits::kMaxAvatarBytes);
    QVERIFY(!QImage::fromData(bytes, "JPG").isNull());
}

// ---- the avatar change ----

void UserPageTest::pickedPhotoSizeAndPermission_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("cropped");
    // The numbers are the values of PhotoSource, 0 for the camera and 1 for the library; both have
    // to obey the same limit and the same refusal.
    for (int source : {0, 1}) {
        const QByteArray name = source == 0 ? "camera" : "library";
        // The limit itself is still accepted and one byte more is refused. The refused row uses
        // 100 bytes, so its message cannot come from the size.
        QTest::newRow(name + ", exactly 5 MiB") << source << true << AvatarLimits::kMaxPickedBytes << QString() << true;
        QTest::newRow(name + ", one byte more") << source << true << AvatarLimits::kMaxPickedBytes + 1 << kPhotoTooLargeText << false;
        QTest::newRow(name + ", refused") << source << false << qint64(100) << kPermissionRefusedText << false;
    }
}

void UserPageTest::pickedPhotoSizeAndPermission()
{
    QFETCH(int, source);
    QFETCH(bool, granted);
    QFETCH(qint64, size);
    QFETCH(QString, toast);
    QFETCH(bool, cropped);
    const QString picked = m_dir.filePath(QStringLiteral("picked.bin"));
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Resizing gives a file of the exact length without real content. That is enough, because the
    // size is checked before anything tries to decode the picture.
    QVERIFY(file.resize(size));
    file.close();
    core::showToast(QStringLiteral("-"));
    QList<PhotoSource> asked;
    QStringList croppedFiles;
    ProfilePhotoServices services;
    services.requestPermission = [&](PhotoSource s) {
        asked << s;
        return core::Future<bool>::resolved(granted);
    };
    services.pick = [&](PhotoSource) { return core::Future<std::optional<QString>>::resolved(picked); };
    // Reaching the cropper is the proof that size and permission were accepted. Answering with no
    // file counts as a cancelled crop, so nothing is uploaded.
    services.crop = [&](const QString &f) {
        croppedFiles << f;
        return core::Future<std::optional<QString>>::resolved(std::nullopt);
    };
    services.showOverlay = []() {};
    services.hideOverlay = []() {};
    services.onScreen = []() { return true; };
    // The temporary controller lives until the end of the full expression, which includes the
    // wait, so it is still there while its future settles.
    QVERIFY(waitForSettled(ProfilePhotoController(services).selectPhoto(PhotoSource(source))));
    QCOMPARE(asked, QList<PhotoSource>{PhotoSource(source)});
    QCOMPARE(croppedFiles, cropped ? QStringList{picked} : QStringList{});
    QCOMPARE(core::Toast::instance().currentMessage(), toast.isEmpty() ? QStringLiteral("-") : toast);
}

void UserPageTest::avatarChangeUploadsThenDeletesThePrevious_data()
{
    // The address the account holds before the change decides about the deletion: an upload of
    // ours is removed, while the shared default picture must stay and an empty address leaves
    // nothing to remove.
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("our earlier avatar") << kShowHost + QStringLiteral("app/userAvatar/old.jpg") << true;
    QTest::newRow("default avatar") << QStringLiteral("https://files.example.test/app/default_avatar.png?x=1") << false;
    QTest::newRow("no avatar") << QString() << false;
}

// Runs the whole chain with picking and cropping answered at once: compress, upload, update the
// account, delete the previous picture, reload the user.
void UserPageTest::avatarChangeUploadsThenDeletesThePrevious()
{
    QFETCH(QString, previous);
    QFETCH(bool, deleted);
    logIn(userJson(previous));
    const QString picked = writeImage(QStringLiteral("photo.jpg"), QSize(1200, 900));
    int overlays = 0;
    bool overlayOpen = false;
    ProfilePhotoServices services;
    services.requestPermission = [](PhotoSource) { return core::Future<bool>::resolved(true); };
    services.pick = [&](PhotoSource) { return core::Future<std::optional<QString>>::resolved(picked); };
    services.crop = [&](const QString &f) { return core::Future<std::optional<QString>>::resolved(f); };
    // Counting the openings and tracking the state separately shows both that the overlay came up
    // once for the whole chain and that it was closed at the end.
    services.showOverlay = [&]() { ++overlays; overlayOpen = true; };
    services.hideOverlay = [&]() { overlayOpen = false; };
    services.onScreen = []() { return true; };
    QVERIFY(waitForSettled(ProfilePhotoController(services).selectPhoto(PhotoSource::photoLibrary)));
    QCOMPARE(overlays, 1);
    QVERIFY(!overlayOpen);

    // The compressed avatar stays beside the picked photo.
    const QString avatarFile = picked + kAvatarFileSuffix;
    QVERIFY(QFileInfo::exists(avatarFile));
    QVERIFY(QFileInfo(avatarFile).size() <= AvatarLimits::kMaxAvatarBytes);
    // The shorter side of 900 lies under 1024, and a plain picture fits at full size, so the
    // avatar must keep its 1200 x 900.
    QCOMPARE(QImage(avatarFile).size(), QSize(1200, 900));

    const auto put = std::find_if(m_server.requests().begin(), m_server.requests().end(),
                                  [](const auto &r) { return r.method == "PUT"; });
    QVERIFY(put != m_server.requests().end());
    QVERIFY(put->path.contains(QStringLiteral("app/userAvatar/")));
    QVERIFY(put->path.endsWith(QStringLiteral(".jpg")));
    const Json body = m_server.last(kUpdatePath).json();
    // The update carries the unchanged nickname together with the new address.
    QCOMPARE(QString::fromStdString(body["nickName"].get<std::string>()), QStringLiteral("小明同学"));
    const QString avatarUrl = QString::fromStdString(body["avatarUrl"].get<std::string>());
    QVERIFY(avatarUrl.startsWith(kShowHost + QStringLiteral("app/userAvatar/")));
    // Without the host, the address that was sent leaves the object's key. It has to end the path
    // of the upload, or the account would point at a file other than the one just stored.
    QVERIFY(put->path.endsWith(avatarUrl.mid(kShowHost.size())));
    const bool deleteSent = std::any_of(m_server.requests().begin(), m_server.requests().end(),
                                        [](const auto &r) { return r.method == "DELETE"; });
    QCOMPARE(deleteSent, deleted);
    QTRY_VERIFY(!m_server.last(kDetailPath).path.isEmpty());
}

void UserPageTest::avatarChangeStopsOnFailures_data()
{
    QTest::addColumn<QString>("failure");
    // Each failure stops the chain where it happens. The account update is sent in the two rows
    // that fail at or after it, and the user is reloaded in none, not even when just the deletion
    // went wrong.
    QTest::addColumn<bool>("updateSent");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("cropping cancelled") << QStringLiteral("crop") << false << false;
    QTest::newRow("undecodable crop") << QStringLiteral("decode") << false << false;
    QTest::newRow("upload fails") << QStringLiteral("upload") << false << false;
    QTest::newRow("account update fails") << QStringLiteral("update") << true << false;
    QTest::newRow("deleting the previous fails") << QStringLiteral("delete") << true << false;
    QTest::newRow("view gone before the crop returns") << QStringLiteral("offscreen") << false << false;
}

void UserPageTest::avatarChangeStopsOnFailures()
{
    QFETCH(QString, failure);
    QFETCH(bool, updateSent);
    QFETCH(bool, refreshed);
    logIn();
    const QString picked = writeImage(QStringLiteral("photo.jpg"), QSize(400, 400));
    // Opening the file for writing creates it empty, and the temporary closes it again. It exists
    // but holds no picture, which is what the decoding has to trip over.
    const QString junk = m_dir.filePath(QStringLiteral("junk.jpg"));
    QFile(junk).open(QIODevice::WriteOnly);
    if (failure == QLatin1String("upload"))
        m_server.setDefaultReply(FakeReply::withStatus(403));
    // Keyed by method and full path, bucket first. It fits because logIn uses the default avatar
    // of userJson, so this is the very object the chain tries to delete.
    if (failure == QLatin1String("delete"))
        m_server.route("DELETE", QStringLiteral("/learner-files/app/userAvatar/old.jpg"), FakeReply::withStatus(500));
    if (failure == QLatin1String("update"))
        m_server.route(kUpdatePath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("修改失败")));
    bool overlayOpen = false;
    int overlays = 0;
    // Permission and picking are left unset, as cropAndUpload starts after those two steps.
    ProfilePhotoServices services;
    services.crop = [&](const QString &f) {
        if (failure == QLatin1String("crop"))
            return core::Future<std::optional<QString>>::resolved(std::nullopt);
        return core::Future<std::optional<QString>>::resolved(failure == QLatin1String("decode") ? junk : f);
    };
    services.showOverlay = [&]() { ++overlays; overlayOpen = true; };
    services.hideOverlay = [&]() { overlayOpen = false; };
    // The view is asked for after the crop has returned; if it is gone, the chain must end there
    // without uploading or updating anything.
    services.onScreen = [&]() { return failure != QLatin1String("offscreen"); };
    m_server.clearRequests();
    QVERIFY(waitForSettled(ProfilePhotoController(services).cropAndUpload(picked)));
    // The rows that expect no request need some time for a wrong one to arrive.
    QTest::qWait(50);
    QVERIFY(!overlayOpen);
    QCOMPARE(!m_server.last(kUpdatePath).path.isEmpty(), updateSent);
    QCOMPARE(!m_server.last(kDetailPath).path.isEmpty(), refreshed);
    if (failure == QLatin1String("update")) {
        // With a failed update the account still shows the previous avatar, so deleting that one
        // would leave it without a picture. No DELETE may be sent, although the upload itself went
        // through.
        QCOMPARE(overlays, 1);
        QVERIFY(std::none_of(m_server.requests().begin(), m_server.requests().end(),
                             [](const auto &r) { return r.method == "DELETE"; }));
    }
}

// ---- the desktop cropper and camera ----

void UserPageTest::chooseAvatarSource(UserPage *page, const QString &choice)
{
    // Opens the sheet as a click on the avatar does. A failed check below returns from this helper
    // only, so the callers go on to test for what the choice should have opened.
    page->findChild<ProfilePhoto *>()->clickCover();
    QTRY_VERIFY(topWidget()->findChild<core::CustomCoverPopView *>());
    QPushButton *row = buttonWithText(topWidget(), choice);
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
}

void UserPageTest::cropAreaKeepsTheFrameInsideThePicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("drag");
    // In pixels of the picture. At zoom 1 the frame takes the shorter side, so 400 x 300 gives a
    // square of 300, centred at x = (400 - 300) / 2 = 50. Dragging moves the picture under the
    // frame, so a drag to the right takes the frame towards the left edge.
    QTest::addColumn<QRect>("crop");
    const QSize wide(400, 300);
    QTest::newRow("opens on the centred square") << wide << 1.0 << QPointF() << QRect(50, 0, 300, 300);
    QTest::newRow("dragged far right: stops at the left edge") << wide << 1.0 << QPointF(5000, 0) << QRect(0, 0, 300, 300);
    QTest::newRow("dragged far left: stops at the right edge") << wide << 1.0 << QPointF(-5000, 0) << QRect(100, 0, 300, 300);
    QTest::newRow("no vertical room at zoom 1") << wide << 1.0 << QPointF(0, 5000) << QRect(50, 0, 300, 300);
    QTest::newRow("zoomed twice: half the side, centred") << wide << 2.0 << QPointF() << QRect(125, 75, 150, 150);
    // At zoom 2 the side is 300 / 2 = 150, and the frame stops where it touches the edges: 400 -
    // 150 = 250 and 300 - 150 = 150.
    QTest::newRow("zoomed, dragged to a corner") << wide << 2.0 << QPointF(-5000, -5000) << QRect(250, 150, 150, 150);
    // A zoom of 10 is held at 4, as the side of 75 = 300 / 4 shows. Centred it lies at 162.5 and
    // 112.5, which round to 163 and 113.
    QTest::newRow("zoom beyond the limit is held") << wide << 10.0 << QPointF() << QRect(163, 113, 75, 75);
    QTest::newRow("zoom below 1 is held") << QSize(300, 500) << 0.2 << QPointF() << QRect(0, 100, 300, 300);
}

void UserPageTest::cropAreaKeepsTheFrameInsideThePicture()
{
    QFETCH(QSize, picture);
    QFETCH(double, zoom);
    QFETCH(QPointF, drag);
    QFETCH(QRect, crop);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::gray);
    AvatarCropArea area(image);
    // Size first, then zoom, then drag: how far a drag reaches and where it stops depend on the
    // two set before it. The drags of 5000 go far beyond any room there is, so they test the stop
    // and not the distance.
    area.resize(300, 300);
    area.setZoom(zoom);
    area.panBy(drag);
    QCOMPARE(area.cropRect(), crop);
    QCOMPARE(area.croppedImage().size(), crop.size());
}

void UserPageTest::avatarCropCancelOrConfirm_data()
{
    QTest::addColumn<bool>("confirm");
    // Has to stay the first row. Both rows use halves.png in a directory that lasts for the whole
    // run, and this one checks that no avatar file lies beside it, which the confirming row then
    // creates.
    QTest::newRow("取消 leaves the avatar as it was") << false;
    QTest::newRow("确定 uploads the dragged and zoomed square") << true;
}

void UserPageTest::avatarCropCancelOrConfirm()
{
    QFETCH(bool, confirm);
    // A picture whose left half is red and right half blue: the crop shows which part was kept.
    QImage halves(400, 300, QImage::Format_RGB32);
    // Blue all over first, then the columns 0 to 199 painted red, so the border between the
    // colours is at x = 200.
    halves.fill(Qt::blue);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x)
            halves.setPixelColor(x, y, Qt::red);
    const QString picked = m_dir.filePath(QStringLiteral("halves.png"));
    QVERIFY(halves.save(picked));
    QStringList pickedFrom;
    // Takes the place of the platform's file choice and notes the source asked for, which shows
    // that the sheet's entry leads to the library and not to the camera.
    ProfilePhoto::setPicker([&](QWidget *, PhotoSource source) {
        pickedFrom << (source == PhotoSource::photoLibrary ? QStringLiteral("library") : QStringLiteral("camera"));
        return core::Future<std::optional<QString>>::resolved(picked);
    });
    const QString previous = kShowHost + QStringLiteral("app/userAvatar/old.jpg");
    logIn(userJson(previous));
    auto *page = showPage();
    QVERIFY(page);
    // Requests from the login and the opening of the tab are dropped, so the cancelling row can
    // demand that no upload, deletion or update is found at all.
    m_server.clearRequests();
    chooseAvatarSource(page, QStringLiteral("从相册中选择"));
    QTRY_VERIFY(topWidget()->findChild<AvatarCropDialog *>());
    QCOMPARE(pickedFrom, QStringList{QStringLiteral("library")});
    auto *dialog = topWidget()->findChild<AvatarCropDialog *>();
    QVERIFY(texts(dialog).contains(kCropTitle));
    auto *area = dialog->area();
    QCOMPARE(area->cropRect(), QRect(50, 0, 300, 300));
    // Zoom in, then drag the picture to the right with the mouse: the frame moves onto the
    // red left half.
    area->setZoom(2.0);
    const QPoint centre = area->rect().center();
    QTest::mousePress(area, Qt::LeftButton, {}, centre);
    // A drag over the full width of the area pushes the frame to the left. At zoom 2 the crop is
    // 150 wide, so its right edge stays under 200, all in red, as long as it starts at x = 50 or
    // less.
    QTest::mouseMove(area, centre + QPoint(area->width(), 0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, centre + QPoint(area->width(), 0));
    const QRect chosen = area->cropRect();
    QCOMPARE(chosen.size(), QSize(150, 150));
    QVERIFY2(chosen.right() < 200, qPrintable(QStringLiteral("crop left at %1").arg(chosen.left())));

    QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
    QTRY_COMPARE(topWidget(), page);
    const QString avatarFile = picked + kAvatarFileSuffix;
    if (!confirm) {
        // Time for an upload that must not happen; without it the checks below could pass before a
        // wrong request had arrived.
        QTest::qWait(100);
        QVERIFY(m_server.last(kUpdatePath).path.isEmpty());
        QVERIFY(std::none_of(m_server.requests().begin(), m_server.requests().end(),
                             [](const auto &r) { return r.method == "PUT" || r.method == "DELETE"; }));
        QVERIFY(!QFileInfo::exists(avatarFile));
        QCOMPARE(core::UserInfoController::to()->user()->avatarUrl.value_or(QString()), previous);
        return;
    }
    // The compressed file is written before the account is updated, so once this request is seen
    // the file can be read.
    QTRY_VERIFY(!m_server.last(kUpdatePath).path.isEmpty());
    const QImage uploaded(avatarFile);
    QCOMPARE(uploaded.size(), QSize(150, 150));
    // The kept square is the red part of the picture.
    const QColor middle = uploaded.pixelColor(75, 75);
    // The avatar went through JPEG, which shifts colours a little, so the test asks for clearly
    // red instead of the exact value.
    QVERIFY2(middle.red() > 200 && middle.blue() < 60, qPrintable(middle.name()));
}

void UserPageTest::cameraPath_data()
{
    QTest::addColumn<bool>("hasCamera");
    // The word "file" is only a mark: the test replaces it with the path of a real picture. An
    // invalid value is handed on as it is and stands for a cancelled capture.
    QTest::addColumn<QVariant>("photo"); // what "takePhoto" answers; "file" = a real picture
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("cropOpens");
    QTest::newRow("no camera: a clear message, no prompt") << false << QVariant() << media::kNoCameraText << false;
    QTest::newRow("camera, photo taken: the cropper opens") << true << QVariant(QStringLiteral("file")) << QString() << true;
    QTest::newRow("camera, capture cancelled: nothing") << true << QVariant() << QString() << false;
}

void UserPageTest::cameraPath()
{
    QFETCH(bool, hasCamera);
    QFETCH(QVariant, photo);
    QFETCH(QString, toast);
    QFETCH(bool, cropOpens);
    // The camera calls go over the file selector's channel. The fake is local to this test because
    // no other test needs it.
    testsupport::FakeService camera(names::methods(names::kFileSelector));
    camera.answer(QStringLiteral("hasCamera"), hasCamera);
    if (photo.isValid())
        photo = writeImage(QStringLiteral("camera.jpg"), QSize(640, 480));
    camera.answer(QStringLiteral("takePhoto"), photo);
    // Without a camera the platform would refuse the permission: it must not be asked.
    QList<core::Permission> asked;
    // Notes each request for a permission, so the row without a camera can show that the message
    // came from the missing device and not from a refused permission.
    core::PermissionPage::setStatusCheck([&](core::Permission permission) {
        asked << permission;
        return core::Future<core::PermissionStatus>::resolved(hasCamera ? core::PermissionStatus::granted
                                                                        : core::PermissionStatus::denied);
    });
    logIn();
    auto *page = showPage();
    QVERIFY(page);
    core::showToast(QStringLiteral("-"));
    chooseAvatarSource(page, QStringLiteral("拍摄"));
    QTRY_COMPARE(camera.count(QStringLiteral("hasCamera")), 1);
    // With a camera the call can be waited for. Without one there is nothing to wait for, so a
    // fixed delay has to do before the count is expected to be 0.
    if (hasCamera)
        QTRY_COMPARE(camera.count(QStringLiteral("takePhoto")), 1);
    else
        QTest::qWait(100); // time enough for a photo that must not be taken
    QCOMPARE(camera.count(QStringLiteral("takePhoto")), hasCamera ? 1 : 0);
    QCOMPARE(asked.isEmpty(), !hasCamera);
    QTRY_COMPARE(core::Toast::instance().currentMessage(), toast.isEmpty() ? QStringLiteral("-") : toast);
    QTRY_COMPARE(topWidget()->findChild<AvatarCropDialog *>() != nullptr, cropOpens);
    if (!cropOpens) {
        QCOMPARE(topWidget(), page); // no permission prompt either
        return;
    }
    // Cancelling ends the flow that the photo started, so nothing is left waiting on the local
    // fake when the test returns.
    QTest::mouseClick(topWidget()->findChild<AvatarCropDialog *>()->cancelButton(), Qt::LeftButton);
    QTRY_COMPARE(topWidget(), page);
}

// ---- the nickname ----

void UserPageTest::nicknameDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("serverFails");
    QTest::addColumn<QString>("sent");      // empty: nothing sent
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("closes");
    QTest::newRow("new name") << QStringLiteral("小红") << false << QStringLiteral("小红") << kEditNameDone << true;
    // The name is not trimmed: three spaces are sent as three spaces, and only a truly empty field
    // is refused without asking the server.
    QTest::newRow("only spaces, sent as typed") << QStringLiteral("   ") << false << QStringLiteral("   ") << kEditNameDone << true;
    QTest::newRow("empty refused") << QString() << false << QString() << kEditNameHint << false;
    // The server's own message is shown, and the dialog stays open with the typed text so that the
    // name can be corrected.
    QTest::newRow("server refuses") << QStringLiteral("小红") << true << QStringLiteral("小红") << QStringLiteral("昵称不合法") << false;
}

// Follows one edit from the icon in the header to the request, the message and the closing of the
// dialog.
void UserPageTest::nicknameDialog()
{
    QFETCH(QString, typed);
    QFETCH(bool, serverFails);
    QFETCH(QString, sent);
    QFETCH(QString, toast);
    QFETCH(bool, closes);
    if (serverFails)
        m_server.route(kUpdatePath, FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("昵称不合法")));
    logIn();
    auto *page = showPage();
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QWidget *>(kEditNameIconName), Qt::LeftButton);
    QTRY_VERIFY(topWidget()->findChild<UserNameDialogWidget *>());
    auto *dialog = topWidget()->findChild<UserNameDialogWidget *>();
    QCOMPARE(dialog->field()->text(), QStringLiteral("小明同学"));
    QCOMPARE(dialog->field()->placeholderText(), kEditNameHint);
    dialog->field()->setText(typed);
    // Cleared after the dialog is open, so a request for the user seen later comes from the submit
    // and not from the opening of the tab.
    m_server.clearRequests();
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTRY_COMPARE(core::Toast::instance().currentMessage(), toast);
    QTest::qWait(20);
    if (sent.isEmpty()) {
        QVERIFY(m_server.last(kUpdatePath).path.isEmpty());
    } else {
        const Json body = m_server.last(kUpdatePath).json();
        QCOMPARE(QString::fromStdString(body["nickName"].get<std::string>()), sent);
        // A change of the nickname leaves out the avatar altogether, so it cannot overwrite the
        // stored address.
        QVERIFY(!body.contains("avatarUrl"));
    }
    QTRY_COMPARE(topWidget() == page, closes);
    // The user is reloaded when the change was accepted, the same case in which the dialog closes;
    // a refused name must leave the shown account alone.
    QCOMPARE(!m_server.last(kDetailPath).path.isEmpty(), closes);
    // The field is read only while the dialog is still open, as the pointer must not be used after
    // it has closed.
    if (!closes)
        QCOMPARE(dialog->field()->text(), typed);
}

void UserPageTest::nicknameFieldKeepsFifteenCharacters()
{
    UserNameDialogWidget dialog(QString(), nullptr);
    // The base class is named explicitly so that a `show` declared in the dialog class itself
    // cannot hide the plain one wanted here.
    dialog.QWidget::show();
    dialog.field()->setFocus();
    // Sixteen letters are typed and the sixteenth, "p", is dropped.
    QTest::keyClicks(dialog.field(), QStringLiteral("abcdefghijklmnop"));
    QCOMPARE(dialog.field()->text(), QStringLiteral("abcdefghijklmno"));
    dialog.field()->setText(QStringLiteral("一二三四五六七八九十一二三四五"));
    // The cursor goes to the end without selecting. With a selection the next key would replace
    // text and the limit would not be tested. Fifteen Chinese characters fill the field just as
    // fifteen letters do, so it is characters that count and not bytes.
    dialog.field()->end(false);
    QTest::keyClicks(dialog.field(), QStringLiteral("f"));
    QCOMPARE(dialog.field()->text(), QStringLiteral("一二三四五六七八九十一二三四五"));
    // "取消" sends nothing.
    m_server.clearRequests();
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(m_server.last(kUpdatePath).path.isEmpty());
}

// Both layouts run in one test on the same window and navigator, at the exact design sizes, so the
// scale is 1. Each dialog has to be closed again before the next opens, or the picture would show
// one above the other.
void UserPageTest::editingScreenshots()
{
    logIn();
    for (bool landscape : {true, false}) {
        auto *page = showPage(landscape ? QSize(834, 556) : QSize(375, 812));
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QWidget *>(kEditNameIconName), Qt::LeftButton);
        QTRY_VERIFY(topWidget()->findChild<UserNameDialogWidget *>());
        QTest::qWait(50);
        testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("usercenter_edit_name_%1")
                                                              .arg(landscape ? "landscape" : "portrait"));
        // Popping the top route closes the dialog without using its buttons. The check below waits
        // until the page is on top, as the next step clicks into it.
        core::RouteUtils::pop(topWidget());
        QTRY_COMPARE(topWidget(), page);
        page->findChild<ProfilePhoto *>()->clickCover();
        QTRY_VERIFY(topWidget() != page);
        QTest::qWait(50);
        testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("usercenter_photo_source_%1")
                                                              .arg(landscape ? "landscape" : "portrait"));
        core::RouteUtils::pop(topWidget());
        QTRY_COMPARE(topWidget(), page);
        // The cropper, over a photo wider than tall.
        const QString picked = writeImage(QStringLiteral("wide.jpg"), QSize(800, 500));
        // Opens the cropper directly, past sheet and picker. The future stays pending until the
        // dialog is closed.
        auto cropped = AvatarCropDialog::crop(page, picked);
        QTRY_VERIFY(topWidget()->findChild<AvatarCropDialog *>());
        QTest::qWait(50);
        testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("usercenter_avatar_crop_%1")
                                                          .arg(landscape ? "landscape" : "portrait"));
        QTest::mouseClick(topWidget()->findChild<AvatarCropDialog *>()->cancelButton(), Qt::LeftButton);
        QVERIFY(waitForSettled(cropped));
        // Two levels: the future has a result, and the optional inside it is empty, which is how a
        // cancelled crop is told from a chosen file.
        QVERIFY(!cropped.result()->has_value());
        QTRY_COMPARE(topWidget(), page);
        // The condition is never true, so the navigator pops as far as it can. The page of this
        // layout goes with it, and the next pass builds one for the other orientation.
        m_navigator->popUntil([](core::Route *) { return false; });
    }
}

// Supplies main with an application object and runs the private slots. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(UserPageTest)
#include "tst_user_page.moc"
