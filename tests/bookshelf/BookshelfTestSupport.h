#pragma once

// The bookshelf tests' world: the word-plan tests' world (loopback API server, root navigator,
// login check answered by the test) with the learner logged in or out through the user
// controller, as the application's own login and logout do it.

#include "../wordplan/WordPlanTestSupport.h"

#include "common/controller/UserInfoController.h"
#include "common/controller/BookController.h"
#include "page/bookshelf/BookshelfSourceTabBar.h"
#include "widget/StatePages.h"

namespace shelftest {

using plantest::FakeReply;
using plantest::Json;
using plantest::kLandscape;
using plantest::kPortrait;

inline const QString kCourses = QStringLiteral("/user-collect-info/getUserVideoCourseList");
inline const QString kPlanBook = QStringLiteral("/homePlan/loginPlanBookInfo");
inline const QString kTodayPlan = QStringLiteral("/homePlan/homeTodayPlanBookInfo");
inline const QString kLastRead = QStringLiteral("/user-collect-info/lastReadBookList");
inline const QString kLastReadDays = QStringLiteral("/user-collect-info/lastSwReadBookDaysList");

class World : public plantest::World {
public:
    World()
    {
        auto &registry = core::ControllerRegistry::instance();
        if (!core::UserInfoController::to()) {
            registry.put(new core::UserInfoController);
            // The stored user is restored first; the tests' own login comes after it.
            const auto ready = core::UserInfoController::to()->initialized();
            (void)QTest::qWaitFor([ready]() { return ready.isSettled(); }, 3000);
        }
        if (!reader::BookController::to())
            registry.put(new reader::BookController);
        logOut();
    }
    ~World() { logOut(); }

    void logIn(qint64 userId = 42)
    {
        loggedIn = true;
        auto *user = core::UserInfoController::to();
        net::user_detail::UserDetail detail;
        detail.domainId = QString::number(userId);
        user->user = std::optional(detail);
        user->isLogin = true;
    }
    void logOut()
    {
        loggedIn = false;
        auto *user = core::UserInfoController::to();
        user->user = std::nullopt;
        user->isLogin = false;
    }
};

// `count` book rows of `bookType`, ids from `first`.
inline Json bookRows(int first, int count, int bookType = 1)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"bookId", first + i},
                            {"bookName", QStringLiteral("书籍 %1").arg(first + i).toStdString()},
                            {"bookType", bookType}});
    return list;
}

// `count` day groups of two articles each.
inline Json dayGroups(int first, int count)
{
    Json groups = Json::array();
    for (int i = 0; i < count; ++i) {
        Json articles = Json::array();
        for (int a = 0; a < 2; ++a)
            articles.push_back(Json{{"bookId", (first + i) * 10 + a},
                                    {"bookName", QStringLiteral("时文 %1").arg((first + i) * 10 + a).toStdString()}});
        groups.push_back(Json{{"date", QStringLiteral("2024-05-%1").arg(1 + (first + i) % 28, 2, 10, QLatin1Char('0')).toStdString()},
                              {"bookInfoList", articles}});
    }
    return Json{{"dataList", groups}};
}

} // namespace shelftest
