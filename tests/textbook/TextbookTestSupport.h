/*
 * Builds the surroundings of a textbook test. JSON builders shape the payloads,
 * FakeReply::envelope wraps them, and Fixture routes them on a loopback server that the net layer
 * is pointed at. A test class calls initTestCase once, then init before and cleanup after each
 * test function; init sets the default answers before the controllers start, so that start-up
 * requests find them. show, logIn and logOut work on what init made, so they need it to have
 * succeeded. A test varies an answer by routing or queueing another one on the same path.
 */
#pragma once

// What the textbook tests share: the loopback fake API server with the textbook endpoints'
// canned answers, a logged-in learner, a root navigator with the textbook routes, and the
// window in either layout.

#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "PreferenceFixture.h"
#include "../net/NetTestSupport.h"

#include "app/GetControllerUtils.h"
#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/local/CredentialStore.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/api/AccountApi.h"
#include "core/base/BaseViewRoute.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/DeviceUtil.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "page/read/textbook_reading/TextbookReadingPageRoute.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageRoute.h"
#include "widget/dialog/PlatformDialog.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>

namespace textbooktest {

using net::Json;
using testsupport::FakeReply;

// Each path serves twice: an answer is registered under it, and the recorded requests are later
// counted and read back under it.
inline const QString kHomePath = QStringLiteral("/textbook/loadHomeTextBook");
inline const QString kKindPath = QStringLiteral("/textbook/loadBookKindByGrade");
inline const QString kListPath = QStringLiteral("/textbook/loadBookGradeList");
inline const QString kChoicePath = QStringLiteral("/textbook/addChoice");
inline const QString kGradesPath = QStringLiteral("/textbook/getReadHomeGradeList");
inline const QString kUnitsPath = QStringLiteral("/unit/getBookUnitInfo");
inline const QString kDisclaimerPath = QStringLiteral("/unit/getBookDisclaimerData");
inline const QString kCoverPath = QStringLiteral("/covers/cover.png");
// The reading tab that hosts the card: its home data, the version check and the user refresh.
inline const QString kReadHomePath = QStringLiteral("/home-info/getHomeDataInfo");
inline const QString kVersionPath = QStringLiteral("/app-version/judgeAppBrandUpdate");
inline const QString kUserDetailPath = QStringLiteral("/user-info/getUserDetail");

// Both sizes equal the design sizes in Fixture::show, so a window of either size is laid out at a
// ratio of 1 to its design.
inline const QSize kLandscape(834, 556);
inline const QSize kPortrait(375, 812);

// The token is derived from the id, "d-1" giving "tk-d-1", so two learners have different tokens
// as well as different ids.
inline Json userJson(const std::string &domainId)
{
    return Json{{"domainId", domainId}, {"nickName", "小明"}, {"token", "tk-" + domainId}, {"userPhone", "138****0000"}};
}

// The grade and the version are each given as a number and a name, and nothing checks that they
// match. Tests that need a partial answer erase keys from the result.
inline Json homeJson(int grade, int kindId, const std::string &gradeName, const std::string &typeName, int bookId = 42)
{
    return Json{{"bookCover", ""},
                {"bookDesc", "义务教育教科书 英语 三年级上册"},
                {"bookId", bookId},
                {"bookName", "三年级上册"},
                {"bookTypeName", "人教版 PEP 英语"},
                {"grade", grade},
                {"kindId", kindId},
                {"typeName", typeName},
                {"unitNum", 6},
                {"wordsNum", 120},
                {"gradeName", gradeName}};
}

inline Json book(int autoId, const std::string &name, bool withStage = true)
{
    Json item{{"autoId", autoId}, {"bookCover", ""}, {"bookName", name}};
    // Without a stage the key is left out altogether, not sent as null or 0. The cover cell is
    // expected to show its name band just for a book that has the key.
    if (withStage)
        item["stageType"] = 1;
    return item;
}

inline Json bookList(const std::vector<Json> &books)
{
    return Json{{"id", 1}, {"name", "人教版"}, {"sefBookList", books}};
}

inline Json versions(const std::vector<std::pair<int, std::string>> &list)
{
    // Starts as an array because a default Json is null: an empty list is then still sent as [].
    Json stages = Json::array();
    for (const auto &[id, name] : list)
        stages.push_back(Json{{"id", id}, {"name", name}});
    return Json{{"id", 1}, {"name", "小学"}, {"bookStageResults", stages}};
}

// Three stages with four, no and two grades, so the grade sheet is expected to show two sections
// and six chips. The chips run 1, 2, 3, 4, 7, 8: index 2 is grade 3 and index 3 is grade 4. The
// keys are sent as strings, while the controller holds the grade as a number.
inline Json gradeStages()
{
    return Json::array({Json{{"iconImg", ""},
                             {"textImg", ""},
                             {"list",
                              {Json{{"key", "1"}, {"value", "一年级"}}, Json{{"key", "2"}, {"value", "二年级"}},
                               Json{{"key", "3"}, {"value", "三年级"}}, Json{{"key", "4"}, {"value", "四年级"}}}}},
                        Json{{"iconImg", ""}, {"textImg", ""}, {"list", Json::array()}},
                        Json{{"iconImg", ""},
                             {"textImg", ""},
                             {"list", {Json{{"key", "7"}, {"value", "七年级"}}, Json{{"key", "8"}, {"value", "八年级"}}}}}});
}

// A plain cover picture served by the fake server, so screenshots show covers.
inline QByteArray coverPng(QColor colour)
{
    // The proportion of a cover cell: coverCellHeight(109) is expected to be 153.
    QImage image(109, 153, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Holds the server for the whole run, and the preferences and the window for one test function at
// a time.
class Fixture {
public:
    testsupport::FakeHttpServer server;
    std::unique_ptr<testsupport::PreferenceFixture> prefs;
    std::unique_ptr<QWidget> window;
    // Set between init and cleanup and null otherwise; the methods below use it without a check.
    core::Navigator *navigator = nullptr;

    bool initTestCase()
    {
        // The probe looks the controller up at each call instead of keeping a pointer, because
        // init and cleanup both reset the registry.
        core::PlatformDialog::setLoginProbe([]() {
            auto *user = core::UserInfoController::to();
            return user && user->isLogin();
        });
        core::DeviceUtil::deviceType = 1;
        return server.listen();
    }

    bool init()
    {
        // Counts start from zero in each test function, since several tests compare them with
        // fixed numbers.
        server.clearRequests();
        server.setHandler({});
        nettest::configure(server.url().toString());
        // The callbacks are matched by position. The last two have the same signature, so swapping
        // them would still compile.
        net::DioInstance::instance().setServices({
            []() {
                auto *info = core::UserInfoController::to();
                std::optional<net::StoredUser> stored;
                // No user gives an empty optional; a user without a token or id gives empty
                // strings instead.
                if (info && info->user())
                    stored = net::StoredUser{info->user()->token.value_or(QString()),
                                             info->user()->domainId.value_or(QString())};
                return core::Future<std::optional<net::StoredUser>>::resolved(stored);
            },
            []() { core::UserInfoController::to()->deleteUserInfo(); },
            [](const QString &text) { core::showToast(text); },
            []() { core::LoadingManager::hide(); },
            []() { return QStringLiteral("2.3.1"); },
            []() { return QStringLiteral("desktop"); },
        });
        // The defaults fit together: grade 3 and version 5 of the home textbook also occur in the
        // grade stages and the versions, so the sheets have a current value to mark.
        server.route(kHomePath, FakeReply::envelope(homeJson(3, 5, "三年级", "人教版")));
        server.route(kKindPath, FakeReply::envelope(versions({{5, "人教版"}, {6, "外研版"}, {7, "译林版"}})));
        server.route(kListPath, FakeReply::envelope(bookList({book(101, "三年级上册"), book(102, "三年级下册")})));
        server.route(kChoicePath, FakeReply::envelope(Json(1)));
        server.route(kGradesPath, FakeReply::envelope(gradeStages()));
        server.route(kCoverPath, FakeReply::withStatus(200, coverPng(QColor(0x4A, 0x90, 0xE2)), "image/png"));
        // The reading tab shows the card beside its hot-article block; its start-up user
        // refresh is what loads a logged-in learner's card.
        server.route(kReadHomePath, FakeReply::envelope(Json{
                                        {"allKindList", Json::array()},
                                        {"homeKindList", Json::array({Json{{"type", 1}, {"kindName", "热门文章"}}})}}));
        server.route(kVersionPath, FakeReply::envelope(Json{{"canUpdate", 0}}));
        server.route(kUserDetailPath, FakeReply::envelope(userJson("d-1")));
        core::UserInfoController::setAccountApi(
            core::UserAccountApi{[]() { return net::UserApi::instance().getUserDetail(); }, {}, {}});
        // Preferences and credentials are replaced before the controllers come up, so a controller
        // that reads them while starting gets this test's stores and not the last one's.
        prefs = std::make_unique<testsupport::PreferenceFixture>();
        core::CredentialStore::setInstance(std::make_unique<core::MemoryCredentialStore>());
        core::ControllerRegistry::instance().reset();
        core::ScreenAdaptation::instance().reset();
        if (!testsupport::waitForSettled(core::GetControllerUtils::instance().lazyInitAllController()))
            return false;
        // The user controller has its own start-up to finish; logIn must not run into it.
        if (!testsupport::waitForSettled(core::UserInfoController::to()->initialized()))
            return false;
        window = std::make_unique<QWidget>();
        navigator = core::RouteUtils::createRootNavigator(window.get());
        navigator->addPage(core::getPage<textbook::TextbookUnitListPageRoute>());
        navigator->addPage(core::getPage<textbook::TextbookReadingPageRoute>());
        return true;
    }

    // The order matters: the window and its pages go while the controllers they use still exist,
    // and the preferences go last.
    void cleanup()
    {
        core::LoadingManager::hide();
        window.reset();
        navigator = nullptr;
        // Turns the event loop once, so deferred deletions and queued calls run before the
        // controllers are reset.
        QTest::qWait(1);
        core::ControllerRegistry::instance().reset();
        core::UserInfoController::setAccountApi({});
        prefs.reset();
    }

    // Saves the user straight into the controller, with no login request. True means the save has
    // settled, which by itself does not tell success from failure.
    bool logIn(const std::string &domainId = "d-1")
    {
        return testsupport::waitForSettled(core::UserInfoController::to()->saveUserInfo(
            net::user_detail::UserDetail::fromJson(userJson(domainId))));
    }

    bool logOut() { return testsupport::waitForSettled(core::UserInfoController::to()->deleteUserInfo()); }

    // Lays the window out at `size` in the matching layout and shows `page` as its first route.
    bool show(QWidget *page, QSize size = kLandscape)
    {
        window->resize(size);
        navigator->resize(size);
        // A square window counts as portrait. A size such as 1000x700 is laid out against the
        // 834x556 design.
        const QSizeF design = size.width() > size.height() ? QSizeF(834, 556) : QSizeF(375, 812);
        // Set before the page is pushed, so the page is built against the right design.
        core::ScreenAdaptation::instance().configure(QSizeF(size), design);
        // The page becomes depth 1, which the tests count from: a sheet over it makes 2.
        navigator->pushPage(page, core::RouteSettings{QStringLiteral("/"), {}});
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QTest::qWait(20);
        return true;
    }

    core::Route *top() const { return navigator->topRoute(); }
    QWidget *topWidget() const { return top() ? top()->widget() : nullptr; }

    // Waits until `n` requests to `path` have arrived.
    bool waitForCount(const QString &path, int n, int timeoutMs = 5000)
    {
        // `n` is a total since the requests were last cleared, so callers that expect one more
        // pass the earlier count plus one. An arrived request says nothing of its answer having
        // been read.
        return QTest::qWaitFor([&]() { return server.count(path) >= n; }, timeoutMs);
    }
};

// A left click in the middle of `widget`.
inline void tap(QWidget *widget)
{
    // The event goes straight to `widget`, so a tap also works on one that something else covers.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The texts of the visible labels under `root`.
inline QStringList visibleTexts(const QWidget *root)
{
    QStringList all;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root->window()))
            all << label->text();
    return all;
}

} // namespace textbooktest

// Lets Json be a column of a data-driven test. The macro has to stand outside the namespace.
Q_DECLARE_METATYPE(net::Json)
