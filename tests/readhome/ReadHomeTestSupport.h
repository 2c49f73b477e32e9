/*
 * Gives each reading-home test a home of its own: fake endpoints with default answers, fresh
 * stores and controllers, and a window with a navigator. A test replaces the answers it cares
 * about with JSON from the builders, sets the layout, shows a page, and then reads that page, the
 * top route or the server's request counts. Routes and layout have to be in place before the page
 * is made. The server and the manual timers live for the whole run, while the stores, controllers
 * and window are made again before each test and dropped after it, the window first because its
 * pages use the rest.
 */
#pragma once

// What the reading-home tests share: the loopback fake API server with the home, banner,
// version, user and textbook endpoints answered, a fake browser ("url_launcher"), a manual
// clock for the carousel's turns, a root navigator in a window of either layout, and small
// builders of the server's JSON.

#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "FakeService.h"
#include "FixtureContent.h"
#include "ManualTimerSource.h"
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
#include "core/base/ControllerRegistry.h"
#include "core/channel/ChannelNames.h"
#include "core/device/DeviceUtil.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "page/read/read_home/ReadCarousel.h"
#include "widget/dialog/PlatformDialog.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>

namespace readhometest {

using net::Json;
using testsupport::FakeReply;

inline const QString kHomeDataPath = QStringLiteral("/home-info/getHomeDataInfo");
inline const QString kBannerPath = QStringLiteral("/home-info/getBannerList");
inline const QString kVersionPath = QStringLiteral("/app-version/judgeAppBrandUpdate");
inline const QString kUserPath = QStringLiteral("/user-info/getUserDetail");
inline const QString kTextbookHomePath = QStringLiteral("/textbook/loadHomeTextBook");
inline const QString kTextbookKindPath = QStringLiteral("/textbook/loadBookKindByGrade");
inline const QString kAllKindPath = QStringLiteral("/home-info/getAllKindInfo");
inline const QString kMoreKindPath = QStringLiteral("/home-info/getHomeMoreKindInfo");
inline const QString kKindBooksPath = QStringLiteral("/home-info/getKindBookList");
inline const QString kMoreBooksPath = QStringLiteral("/home-info/getHomeMoreKindBookList");
inline const QString kStudyKindPath = QStringLiteral("/home-info/getStudyAllKindInfo");
inline const QString kSearchPath = QStringLiteral("/home-info/bookSearchList");
inline const QString kPicturePath = QStringLiteral("/pictures/p.png");

// Both sizes equal the design sizes that layOut() picks, so a test using one of them has window
// and design in a ratio of 1.
inline const QSize kLandscape(834, 556);
inline const QSize kPortrait(375, 812);

// The token is derived from the id ("d-1" gives "tk-d-1"), so two learners differ in both fields.
inline Json userJson(const std::string &domainId)
{
    return Json{{"domainId", domainId}, {"nickName", "小明"}, {"token", "tk-" + domainId}, {"userPhone", "138****0000"}};
}

// Only the book id varies, so a test can send a second answer that differs from the default 42;
// the logout test uses 77.
inline Json textbookHome(int bookId = 42)
{
    return Json{{"bookCover", ""}, {"bookDesc", "义务教育教科书 英语"}, {"bookId", bookId}, {"bookName", "三年级上册"},
                {"grade", 3},      {"kindId", 5},                      {"typeName", "人教版"}, {"gradeName", "三年级"},
                {"unitNum", 6},    {"wordsNum", 120}};
}

// Ids count from 100, so the kind at index 4 has id 104. Names repeat after twelve: index 12 would
// be called 童话 again, with id 112, so a test that looks kinds up by name should stay at 12 or
// fewer.
inline Json kinds(int count)
{
    static const char *names[] = {"童话", "科普", "名著", "历史", "诗歌", "传记", "寓言", "小说", "散文", "戏剧", "神话", "游记"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"kindId", 100 + i}, {"kindImage", ""}, {"kindName", names[i % 12]}});
    return list;
}

// Ids count from 500 while titles count from 1: the card at index 1 has dataId 501 and the title
// "Card 2". Every block starts again at 500, so a card's id is unique only within its block.
inline Json cards(int count, const std::string &prefix = "Card")
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"dataId", 500 + i}, {"dataImage", ""}, {"title", prefix + " " + std::to_string(i + 1)},
                            {"secondTitle", "副标题"}});
    return list;
}

// An optional passed as std::nullopt leaves its key out of the object altogether instead of
// sending null. That is how tests make a block without a book type, kind or book id; an argument
// not given falls back to 1, 7 and 900.
inline Json block(int type, const std::string &name, int cardCount = 3, std::optional<int> bookType = 1,
                  std::optional<int> kindId = 7, std::optional<int> bookId = 900)
{
    Json item{{"type", type}, {"kindName", name}, {"bookInfoList", cards(cardCount)}, {"logoUrl", ""}};
    if (bookType)
        item["bookType"] = *bookType;
    if (kindId)
        item["kindId"] = *kindId;
    if (bookId)
        item["bookId"] = *bookId;
    return item;
}

inline Json homeData(int kindCount, const Json &blocks = Json::array())
{
    return Json{{"allKindList", kinds(kindCount)}, {"homeKindList", blocks}};
}

// Each pair is a kind's id and its children's ids: {104, {1, 2}} gives the kind 分类104 with the
// children 子类1 and 子类2, both with parentId 104.
inline Json studyKinds(const std::vector<std::pair<int, std::vector<int>>> &tree)
{
    Json list = Json::array();
    for (const auto &[id, children] : tree) {
        // Made as an array from the start, so a kind without children sends an empty list where a
        // default-made value would send null.
        Json kids = Json::array();
        for (int child : children)
            kids.push_back(Json{{"kindId", child}, {"kindName", "子类" + std::to_string(child)}, {"parentId", id}});
        list.push_back(Json{{"kindId", id}, {"kindName", "分类" + std::to_string(id)}, {"kindChildList", kids}});
    }
    return list;
}

// Ids and names both follow firstId, so a further page can continue the list: books(2, 11) gives
// "Book 11" and "Book 12".
inline Json books(int count, int firstId = 1)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"bookId", firstId + i}, {"bookName", "Book " + std::to_string(firstId + i)}, {"bookUrl", ""},
                            {"wordNum", 1200}, {"startNums", 3}, {"clickNum", 10}, {"collectNum", 2},
                            {"bookDesc", "A graded reader."}, {"bookTagList", Json::array({"A1"})}});
    return list;
}

// `home` with a real picture at every cover and kind icon, and the longest names where the
// server sends names: a kind, a block, card titles and subtitles.
inline Json withPicturesAndLongNames(Json home, const std::string &picture)
{
    using namespace testsupport;
    // The loops go by reference so that the writes land in `home`, which is this function's own
    // copy; the JSON the caller passed in is unchanged.
    for (auto &kind : home["allKindList"])
        kind["kindImage"] = picture;
    // Writing through index 0 of an empty array would add an element, so without this check a home
    // with no kinds would gain one that has only a name.
    if (!home["allKindList"].empty())
        home["allKindList"][0]["kindName"] = kLongName.toStdString();
    for (auto &b : home["homeKindList"]) {
        for (auto &card : b["bookInfoList"])
            card["dataImage"] = picture;
        // The long texts are spread over cards 0 and 1, so a block with fewer than two cards keeps
        // its short names.
        if (b["bookInfoList"].size() >= 2) {
            b["bookInfoList"][0]["title"] = kLongChineseTitle.toStdString();
            b["bookInfoList"][0]["secondTitle"] = kLongPhrase.toStdString();
            b["bookInfoList"][1]["title"] = kLongWord.toStdString();
        }
    }
    if (!home["homeKindList"].empty())
        home["homeKindList"][0]["kindName"] = kLongChineseTitle.toStdString();
    return home;
}

// Books with a real cover each; the first two carry the longest title and word.
inline Json booksWithPictures(int count, const std::string &picture, int firstId = 1)
{
    using namespace testsupport;
    Json list = books(count, firstId);
    for (auto &book : list)
        book["bookUrl"] = picture;
    // Both indexes must exist, so a list of one book keeps its short name even though it gets the
    // picture.
    if (list.size() >= 2) {
        list[0]["bookName"] = kLongChineseTitle.toStdString();
        list[0]["bookDesc"] = kLongPhrase.toStdString();
        list[0]["bookTagList"] = Json::array({kLongWord.toStdString(), "A1"});
        list[1]["bookName"] = kLongWord.toStdString();
    }
    return list;
}

// A plain picture in `colour`, for the pictures the fake server hands out.
inline QByteArray picturePng(QColor colour, QSize size = QSize(120, 120))
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size alone has uninitialised pixels; the fill is what makes the picture
    // plain.
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes` and holds only a pointer to it, so `bytes` is
    // declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Call initTestCase() once, then for each test init(), layOut(), show() and at the end cleanup().
// The window and navigator exist only between init() and cleanup().
class Fixture {
public:
    testsupport::FakeHttpServer server;
    std::unique_ptr<testsupport::PreferenceFixture> prefs;
    std::unique_ptr<testsupport::FakeService> launcher;
    // Lent to the carousel by address in init() and taken back in cleanup(). Its time moves only
    // when a test advances it, so no banner turns by itself.
    testsupport::ManualTimerSource timers;
    std::unique_ptr<QWidget> window;
    // Not owned here: made on the window in init() and set to null in cleanup() once the window is
    // gone.
    core::Navigator *navigator = nullptr;

    bool initTestCase()
    {
        // Looks the controller up at each call instead of capturing it, because init() and
        // cleanup() reset the registry and a kept pointer would dangle. No controller counts as
        // not logged in.
        core::PlatformDialog::setLoginProbe([]() {
            auto *user = core::UserInfoController::to();
            return user && user->isLogin();
        });
        core::DeviceUtil::deviceType = 1;
        return server.listen();
    }

    // Returns false when the controllers do not settle; the window and navigator are then not
    // made, so the test must not go on.
    bool init()
    {
        // Tests compare exact request counts, so the requests of the test before must not be
        // counted.
        server.clearRequests();
        server.setHandler({});
        nettest::configure(server.url().toString());
        net::DioInstance::instance().setServices({
            []() {
                // Without a user the future resolves to an empty optional; a user lacking a token
                // or id gives empty strings for them.
                auto *info = core::UserInfoController::to();
                std::optional<net::StoredUser> stored;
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
        core::UserInfoController::setAccountApi(
            core::UserAccountApi{[]() { return net::UserApi::instance().getUserDetail(); }, {}, {}});
        // These are defaults: four kinds and one hot block, no banners, no update. A test routes
        // the same path again to replace one, before it makes its page.
        server.route(kHomeDataPath, FakeReply::envelope(homeData(4, Json::array({block(1, "热门文章", 3)}))));
        server.route(kBannerPath, FakeReply::envelope(Json::array()));
        server.route(kVersionPath, FakeReply::envelope(Json{{"canUpdate", 0}}));
        server.route(kUserPath, FakeReply::envelope(userJson("d-1")));
        server.route(kTextbookHomePath, FakeReply::envelope(textbookHome()));
        server.route(kTextbookKindPath, FakeReply::envelope(Json{{"id", 1}, {"name", "小学"}, {"bookStageResults", Json::array()}}));
        // The new preferences and the in-memory credential store come before the controllers are
        // started below, so that those start from this test's stores.
        prefs = std::make_unique<testsupport::PreferenceFixture>();
        core::CredentialStore::setInstance(std::make_unique<core::MemoryCredentialStore>());
        core::ControllerRegistry::instance().reset();
        core::ScreenAdaptation::instance().reset();
        launcher = std::make_unique<testsupport::FakeService>(
            core::channel::names::methods(core::channel::names::kUrlLauncher));
        launcher->answer(QStringLiteral("launch"), true);
        // Has to be set before a test makes a carousel, or its turns would not follow the manual
        // clock.
        browse::ReadCarousel::setTimerSource(&timers);
        if (!testsupport::waitForSettled(core::GetControllerUtils::instance().lazyInitAllController()))
            return false;
        // The user controller has a start-up future of its own; waiting for it keeps that load
        // from running alongside a test's logIn().
        if (!testsupport::waitForSettled(core::UserInfoController::to()->initialized()))
            return false;
        window = std::make_unique<QWidget>();
        navigator = core::RouteUtils::createRootNavigator(window.get());
        return true;
    }

    // The window goes first, and its pages with it, while the timer source, launcher and
    // controllers still exist for them.
    void cleanup()
    {
        core::LoadingManager::hide();
        window.reset();
        nettest::endRequests();
        navigator = nullptr;
        // One short turn of the event loop lets queued work left by the pages and the ended
        // requests run before the objects below are taken away.
        QTest::qWait(1);
        browse::ReadCarousel::setTimerSource(nullptr);
        launcher.reset();
        core::ControllerRegistry::instance().reset();
        core::UserInfoController::setAccountApi({});
        prefs.reset();
    }

    // Saves the learner directly, without asking the server. The default id is the one the default
    // user endpoint answers with, so the start-up refresh finds the same learner.
    bool logIn(const std::string &domainId = "d-1")
    {
        return testsupport::waitForSettled(core::UserInfoController::to()->saveUserInfo(
            net::user_detail::UserDetail::fromJson(userJson(domainId))));
    }

    bool logOut() { return testsupport::waitForSettled(core::UserInfoController::to()->deleteUserInfo()); }

    // Lays the window out at `size` in the matching layout (before the page is made, so it
    // takes that layout's sizes) and shows `page` as its first route.
    void layOut(QSize size = kLandscape)
    {
        window->resize(size);
        navigator->resize(size);
        // Only a window wider than it is high gets the landscape design; a square one counts as
        // portrait.
        const QSizeF design = size.width() > size.height() ? QSizeF(834, 556) : QSizeF(375, 812);
        core::ScreenAdaptation::instance().configure(QSizeF(size), design);
    }

    // Hands the page to the navigator as the root route, then waits until the window is exposed
    // and 20 ms more for pending layout. Call layOut() first.
    bool show(QWidget *page)
    {
        navigator->pushPage(page, core::RouteSettings{QStringLiteral("/"), {}});
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QTest::qWait(20);
        return true;
    }

    // The address of a real picture the fake server hands out.
    std::string pictureUrl()
    {
        return testsupport::servePicture(server, kPicturePath, QColor(0x7F, 0xB8, 0xF0)).toStdString();
    }

    core::Route *top() const { return navigator->topRoute(); }
    QWidget *topWidget() const { return top() ? top()->widget() : nullptr; }
    template <typename T>
    T *topPage() const
    {
        // Gives null both when there is no route and when the top page is of another type, so
        // tests also use it to ask which page is open.
        return qobject_cast<T *>(topWidget());
    }

    // Waits for at least n requests, not exactly n; a test that needs the exact number compares
    // the count itself.
    bool waitForCount(const QString &path, int n, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&]() { return server.count(path) >= n; }, timeoutMs);
    }
};

inline void tap(QWidget *widget, QPoint at = {})
{
    // QPoint(0, 0) is a null point, so asking for the top left corner taps the centre instead. The
    // widget must not be null.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// A tap on the middle of the banner in view, landing on whatever the banner shows there.
inline void tapBanner(browse::ReadCarousel *carousel)
{
    QWidget *page = carousel->currentPage();
    // QTest sends the click to the widget it is given and does not look for a child on top of it,
    // so the child in the middle is found here. With no child the page takes the tap, and with no
    // page the carousel does.
    QWidget *under = page ? page->childAt(page->rect().center()) : nullptr;
    QWidget *target = under ? under : page ? page : static_cast<QWidget *>(carousel);
    tap(target);
}

} // namespace readhometest

// Lets JSON values be columns of the data-driven tests.
Q_DECLARE_METATYPE(net::Json)
