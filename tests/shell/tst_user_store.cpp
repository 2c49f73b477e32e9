// The logged-in user and the preference stores: what survives a run, what never reaches the
// preference file, and which answers may no longer change the user.

#include "AsyncTestSupport.h"
#include "PreferenceFixture.h"
#include "common/controller/UserInfoController.h"
#include "common/local/CredentialStore.h"
#include "common/local/LocalStorage.h"
#include "common/local/PrivacyManager.h"
#include "common/local/UserUtils.h"
#include "core/utils/Toast.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"

#include <QSignalSpy>
#include <QTest>

using namespace core;
using net::judge_user_jump_wx::JudgeUserJumpWx;
using net::user_detail::UserDetail;
using net::user_menu::UserMenu;
using testsupport::waitForSettled;

namespace {

// Checks how a login is kept, restored, refreshed and ended, using a preference fixture, an
// in-memory credential store and scripted account endpoints. Saving a user splits it: the token
// goes to the credential store and the rest to the preference file, and a later controller joins
// them again in onInit(). restart() on the fixture stands for the next run of the program. File
// writes can lag behind the futures, so a test waits for the file's text before it restarts or
// looks for something missing. A controller's state counts only once initialized() has settled.
const QString kToken = QStringLiteral("tok-SECRET-4711");

UserDetail sampleUser(const QString &token = kToken)
{
    UserDetail user;
    user.domainId = QStringLiteral("d-42");
    user.nickName = QStringLiteral("小明");
    user.userPhone = QStringLiteral("13800000000");
    user.token = token;
    return user;
}

template <typename T>
T valueOf(const Future<T> &future)
{
    // QVERIFY returns without a value and cannot be used in a function that returns T, so a
    // missing result ends the whole test program here.
    if (!waitForSettled(future) || future.isFailed())
        qFatal("future did not deliver a value");
    return *future.result();
}

// Waits only for the future to finish and, unlike valueOf(), does not look at isFailed(). A
// timeout marks the test as failed but returns only from this helper.
void settle(const Future<void> &future) { QVERIFY(waitForSettled(future)); }

// Scripted account endpoints: counts calls and lets a test hold the user-detail answer.
struct FakeAccount {
    int detailCalls = 0;
    int jumpWxCalls = 0;
    int menuCalls = 0;
    // While set, getUserDetail answers with this promise's future, so a test decides when the
    // answer arrives. While empty, detailAnswer is delivered at once.
    std::optional<Promise<UserDetail>> heldDetail;
    UserDetail detailAnswer;
    // An empty value is a valid answer too and means that the endpoint has no settings to give.
    std::optional<JudgeUserJumpWx> jumpWxAnswer;

    void install()
    {
        // The handlers capture this object, so it must stay at its address until they are
        // replaced; cleanup() does that by installing an empty set.
        UserAccountApi api;
        api.getUserDetail = [this]() {
            ++detailCalls;
            if (heldDetail)
                return heldDetail->future();
            return Future<UserDetail>::resolved(detailAnswer);
        };
        api.judgeUserJumpWx = [this]() {
            ++jumpWxCalls;
            return Future<std::optional<JudgeUserJumpWx>>::resolved(jumpWxAnswer);
        };
        api.getUserMenuList = [this]() {
            ++menuCalls;
            UserMenu menu;
            menu.menuName = QStringLiteral("意见反馈");
            return Future<QList<UserMenu>>::resolved({menu});
        };
        UserInfoController::setAccountApi(api);
    }
};

} // namespace

class UserStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void localStorageReadsAbsentAsEmptyAndKeepsWrites();
    void storedLoginKeepsTheTokenOutOfThePreferenceFile();
    void unreadableStoredUserReadsAsNoUser_data();
    void unreadableStoredUserReadsAsNoUser();
    void tokenLeftInTheTextMovesToTheCredentialStore();
    void storedUserWhoseTokenIsLostIsNoLogin();
    void startWithoutUserStillFetchesTheMenu();
    void refreshWithoutUserMakesNoRequest();
    void refreshKeepsTheCurrentToken();
    void refreshAnsweredAfterLogoutDoesNotBringTheUserBack();
    void weChatSettingsFetchedOnlyUntilTheUserAddedTheService();
    void logoutLeavesWeChatSettingsUntouched();
    void jumpWxFlagsPerDomainId();

private:
    std::unique_ptr<testsupport::PreferenceFixture> m_prefs;
    FakeAccount m_account;
};

void UserStoreTest::init()
{
    m_prefs = std::make_unique<testsupport::PreferenceFixture>();
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    // Assigning a new value clears the counters and any held answer but keeps the member's
    // address, which the installed handlers point to.
    m_account = FakeAccount();
    m_account.install();
}

void UserStoreTest::cleanup()
{
    UserInfoController::setAccountApi({});
    m_prefs.reset();
}

void UserStoreTest::localStorageReadsAbsentAsEmptyAndKeepsWrites()
{
    QCOMPARE(valueOf(LocalStorage::get(QStringLiteral("never_written"))), QString());
    settle(LocalStorage::save(QStringLiteral("hotKey"), QStringLiteral("[\"cat\"]")));
    // Reading after a restart shows that the value was really stored and did not just linger in
    // memory.
    m_prefs->restart();
    QCOMPARE(valueOf(LocalStorage::get(QStringLiteral("hotKey"))), QStringLiteral("[\"cat\"]"));
    // The removal is not waited for, so the very next read must already find the key absent.
    LocalStorage::remove(QStringLiteral("hotKey"));
    QCOMPARE(valueOf(LocalStorage::get(QStringLiteral("hotKey"))), QString());
}

void UserStoreTest::storedLoginKeepsTheTokenOutOfThePreferenceFile()
{
    {
        UserInfoController controller;
        settle(controller.saveUserInfo(sampleUser()));
        QVERIFY(controller.isLogin());
        // The user has to be in the file before the token is looked for; a file not yet written
        // would pass that check without proving anything.
        QTRY_VERIFY(m_prefs->fileText().contains(QStringLiteral("d-42")));
    }
    QVERIFY(!m_prefs->fileText().contains(kToken));

    // The next run restores the user, token included, from the two stores.
    m_prefs->restart();
    // The credential store was not replaced, so it still holds the token, as a keyring would
    // between two runs.
    UserInfoController restored;
    restored.onInit();
    settle(restored.initialized());
    QVERIFY(restored.isLogin());
    QCOMPARE(restored.user()->domainId, std::optional<QString>(QStringLiteral("d-42")));
    QCOMPARE(restored.user()->token, std::optional<QString>(kToken));
}

void UserStoreTest::unreadableStoredUserReadsAsNoUser_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("not JSON") << QStringLiteral("{domainId: d-42");
    QTest::newRow("not an object") << QStringLiteral("[1,2]");
    // Valid JSON, but a number stands where text is expected. One such field makes the whole user
    // unreadable, not just that field.
    QTest::newRow("wrong kind of field") << QStringLiteral("{\"domainId\": 42}");
}

void UserStoreTest::unreadableStoredUserReadsAsNoUser()
{
    QFETCH(QString, stored);
    settle(LocalStorage::save(kUserDetailKey, stored));
    // The stored text is read directly and then through a controller: neither may fail, and both
    // must end with no user.
    QVERIFY(!valueOf(UserUtils::getUserDetailInfo()).has_value());

    UserInfoController controller;
    controller.onInit();
    settle(controller.initialized());
    QVERIFY(!controller.isLogin());
    QVERIFY(!controller.user());
}

void UserStoreTest::tokenLeftInTheTextMovesToTheCredentialStore()
{
    // Plants a user text that still carries its token, written directly because saveUserInfo()
    // would keep the token out.
    settle(LocalStorage::save(kUserDetailKey, QStringLiteral("{\"domainId\":\"d-7\",\"token\":\"old-token\"}")));
    const auto user = valueOf(UserUtils::getUserDetailInfo());
    // The read that moves the token also returns it, so the learner stays logged in during the
    // move.
    QCOMPARE(user->token, std::optional<QString>(QStringLiteral("old-token")));
    QCOMPARE(valueOf(CredentialStore::instance().readToken()), QStringLiteral("old-token"));
    // The file is rewritten without the token some time after the read, and the other fields have
    // to survive that.
    QTRY_VERIFY(!m_prefs->fileText().contains(QStringLiteral("old-token")));
    QVERIFY(m_prefs->fileText().contains(QStringLiteral("d-7")));
}

// A run whose credential store cannot give the token back (no keyring: the token lived in
// memory only) starts logged out, says so once, and sends nothing as that user.
void UserStoreTest::storedUserWhoseTokenIsLostIsNoLogin()
{
    {
        UserInfoController controller;
        settle(controller.saveUserInfo(sampleUser()));
        QTRY_VERIFY(m_prefs->fileText().contains(QStringLiteral("d-42")));
    }
    m_prefs->restart();
    // An empty store takes the place of the one holding the token, while the preference file still
    // names the user.
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    QWidget window; // toasts show over the root navigator
    RouteUtils::createRootNavigator(&window);
    // The spy has to be in place before the first read, since that read may already discover the
    // loss and show the toast.
    QSignalSpy toasts(&Toast::instance(), &Toast::shown);

    QVERIFY(!valueOf(UserUtils::getUserDetailInfo()).has_value()); // what the request headers read
    UserInfoController restored;
    restored.onInit();
    settle(restored.initialized());
    QVERIFY(!restored.isLogin());
    QVERIFY(!restored.user());
    // The direct read and the controller's start both meet the lost token, yet the learner is told
    // once.
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.first().at(0).toString(), kLoginNotKeptText);
    // The leftover user is also removed from the file, which is what keeps the next start silent.
    QTRY_VERIFY(!m_prefs->fileText().contains(QStringLiteral("d-42")));

    // The next start has nothing stored and nothing to tell.
    m_prefs->restart();
    UserInfoController next;
    next.onInit();
    settle(next.initialized());
    QVERIFY(!next.isLogin());
    QCOMPARE(toasts.count(), 1);
}

void UserStoreTest::startWithoutUserStillFetchesTheMenu()
{
    UserInfoController controller;
    controller.onInit();
    settle(controller.initialized());
    QVERIFY(!controller.isLogin());
    QVERIFY(!controller.user());
    QCOMPARE(m_account.menuCalls, 1);
    QCOMPARE(controller.menuList().size(), 1);
    // Jump settings belong to a user, so a start without one asks for the menu alone.
    QCOMPARE(m_account.jumpWxCalls, 0);
}

void UserStoreTest::refreshWithoutUserMakesNoRequest()
{
    UserInfoController controller;
    const auto user = valueOf(controller.refreshUserInfo());
    QVERIFY(!user);
    // The refresh still completes, with an empty user, but the endpoint is never called.
    QCOMPARE(m_account.detailCalls, 0);
    QVERIFY(!controller.isLogin());
}

void UserStoreTest::refreshKeepsTheCurrentToken()
{
    UserInfoController controller;
    settle(controller.saveUserInfo(sampleUser()));
    // The answer brings a token of its own, which must not replace the current one, while its new
    // nickname must be taken over.
    m_account.detailAnswer = sampleUser(QStringLiteral("token-from-answer"));
    m_account.detailAnswer.nickName = QStringLiteral("小红");

    const auto user = valueOf(controller.refreshUserInfo());
    QCOMPARE(user->nickName, std::optional<QString>(QStringLiteral("小红")));
    QCOMPARE(user->token, std::optional<QString>(kToken));
    // The stored copy is checked as well, since the refreshed user is what the next run will read.
    QCOMPARE(valueOf(UserUtils::getUserDetailInfo())->token, std::optional<QString>(kToken));
}

void UserStoreTest::refreshAnsweredAfterLogoutDoesNotBringTheUserBack()
{
    UserInfoController controller;
    settle(controller.saveUserInfo(sampleUser()));
    // Holding the answer before the refresh starts fixes the order: request sent, user logged out,
    // answer delivered.
    m_account.heldDetail.emplace();
    const auto refreshing = controller.refreshUserInfo();

    settle(controller.deleteUserInfo());
    m_account.heldDetail->resolve(sampleUser());
    // The late answer contains a complete user, but the refresh has to give none, and neither the
    // controller nor the two stores may take it in.
    QVERIFY(!valueOf(refreshing));

    QVERIFY(!controller.isLogin());
    QVERIFY(!controller.user());
    QVERIFY(!valueOf(UserUtils::getUserDetailInfo()));
    QCOMPARE(valueOf(CredentialStore::instance().readToken()), QString());
}

void UserStoreTest::weChatSettingsFetchedOnlyUntilTheUserAddedTheService()
{
    JudgeUserJumpWx added;
    added.addReal = 1;
    m_account.jumpWxAnswer = added;
    // Stored without a controller, so that the login and the fetch below come from onInit() and
    // not from saveUserInfo().
    settle(UserUtils::saveUserDetailInfo(sampleUser()));

    UserInfoController first;
    first.onInit();
    settle(first.initialized());
    QVERIFY(first.isLogin());
    // The fetch may still be running when initialized() settles, so its call is awaited.
    QTRY_COMPARE(m_account.jumpWxCalls, 1);
    QTRY_VERIFY(m_prefs->fileText().contains(QStringLiteral("home_jump_wx")));
    // An addReal of 1 is remembered as a true flag for this user. It has to be stored before the
    // second controller starts, or that one would fetch again.
    QTRY_VERIFY(valueOf(LocalStorage::get(kHomeJumpWxKey)).contains(QStringLiteral("true")));

    UserInfoController second;
    second.onInit();
    settle(second.initialized());
    // The endpoint would still answer, so the empty result and the unchanged count show that the
    // stored flag stopped the request.
    QVERIFY(valueOf(second.refreshJudgeUserJumpWx()) == std::nullopt);
    QCOMPARE(m_account.jumpWxCalls, 1);
}

void UserStoreTest::logoutLeavesWeChatSettingsUntouched()
{
    JudgeUserJumpWx notYet;
    notYet.addReal = 0;
    m_account.jumpWxAnswer = notYet;
    UserInfoController controller;
    settle(controller.saveUserInfo(sampleUser()));
    QCOMPARE(valueOf(controller.refreshJudgeUserJumpWx())->addReal, std::optional<qint64>(0));

    settle(controller.deleteUserInfo());
    // After logout the settings fetched earlier are returned without a new request, so the count
    // remains 1.
    QCOMPARE(valueOf(controller.refreshJudgeUserJumpWx())->addReal, std::optional<qint64>(0));
    QCOMPARE(m_account.jumpWxCalls, 1);
}

void UserStoreTest::jumpWxFlagsPerDomainId()
{
    QCOMPARE(valueOf(PrivacyManager::getUserJumpWx(std::nullopt)), false);
    QCOMPARE(valueOf(PrivacyManager::getUserJumpWx(QString())), false);
    // A missing or empty id reads as false and leaves no entry behind.
    QCOMPARE(valueOf(LocalStorage::get(kHomeJumpWxKey)), QString());

    QCOMPARE(valueOf(PrivacyManager::getUserJumpWx(QStringLiteral("d-1"))), false);
    // Asking for an unknown id is not a pure read: it records that id with false.
    QCOMPARE(valueOf(LocalStorage::get(kHomeJumpWxKey)), QStringLiteral("{\"d-1\":false}"));

    // A damaged flag text counts as no flags at all.
    settle(LocalStorage::save(kHomeJumpWxKey, QStringLiteral("not json")));
    // The damaged text must not make the call fail; the id is treated as unknown and reads as
    // false.
    QCOMPARE(valueOf(PrivacyManager::getUserJumpWx(QStringLiteral("d-1"))), false);
}

QTEST_MAIN(UserStoreTest)
#include "tst_user_store.moc"
