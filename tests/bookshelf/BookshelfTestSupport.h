#pragma once

// The bookshelf tests' world: the word-plan tests' world (loopback API server, root navigator,
// login check answered by the test) with the learner logged in or out through the user
// controller, as the application's own login and logout do it.

#include "PngBytes.h"
#include "../wordplan/WordPlanTestSupport.h"

#include "common/controller/UserInfoController.h"
#include "common/controller/BookController.h"
#include "page/bookshelf/BookshelfSourceTabBar.h"
#include "core/widgets/PageStateViews.h"
#include "widget/StatePages.h"

#include <QLabel>
#include <QBuffer>
#include <QImage>
#include <QPainter>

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

// The pictures of the fixtures and the long names the screenshots carry.
inline const QString kPicturePath = QStringLiteral("/pictures/shelf.png");
inline const QString kLongTitle = QStringLiteral("国际音标与自然拼读系统训练课程第一季全部四十八个音标精讲合集与配套练习");

inline QByteArray picturePng()
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(QColor(0x4A, 0x90, 0xE2));
    QPainter painter(&image);
    painter.fillRect(QRect(24, 24, 96, 112), QColor(0xFF, 0xC1, 0x07));
    painter.fillRect(QRect(136, 56, 80, 48), QColor(0x2D, 0xB8, 0x7D));
    painter.end();
    return testsupport::pngBytes(image);
}

class World : public plantest::World {
public:
    // The address of a real picture the fake server hands out.
    QString pictureUrl() const { return server->url().toString() + kPicturePath; }

    World()
    {
        server->route(kPicturePath, FakeReply::withStatus(200, picturePng(), "image/png"));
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

// `count` book rows of `bookType`, ids from `first`. With a picture, every row shows it and
// the first row has a long name.
inline Json bookRows(int first, int count, int bookType = 1, const QString &picture = {})
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json row{{"bookId", first + i},
                 {"bookName", QStringLiteral("书籍 %1").arg(first + i).toStdString()},
                 {"bookType", bookType}};
        if (!picture.isEmpty()) {
            row["bookUrl"] = picture.toStdString();
            if (i == 0) {
                row["bookName"] = kLongTitle.toStdString();
                row["bookEnName"] = "Internationalization of Reading: A Long English Title";
            }
        }
        list.push_back(row);
    }
    return list;
}

// `count` day groups of two articles each.
// With a picture, every article shows it and the first has a long name.
inline Json dayGroups(int first, int count, const QString &picture = {})
{
    Json groups = Json::array();
    for (int i = 0; i < count; ++i) {
        Json articles = Json::array();
        for (int a = 0; a < 2; ++a) {
            Json article{{"bookId", (first + i) * 10 + a},
                         {"bookName", QStringLiteral("时文 %1").arg((first + i) * 10 + a).toStdString()}};
            if (!picture.isEmpty()) {
                article["bookImg"] = picture.toStdString();
                if (i == 0 && a == 0) {
                    article["bookName"] = kLongTitle.toStdString();
                    article["bookEnName"] = "Internationalization of Reading: A Long English Title";
                }
            }
            articles.push_back(article);
        }
        groups.push_back(Json{{"date", QStringLiteral("2024-05-%1").arg(1 + (first + i) % 28, 2, 10, QLatin1Char('0')).toStdString()},
                              {"bookInfoList", articles}});
    }
    return Json{{"dataList", groups}};
}

} // namespace shelftest

// What a bookshelf tab shows after a failed first page.
namespace failurecheck {

// A label showing `text` is on screen under `root`.
inline bool showsText(QWidget *root, const QString &text)
{
    for (auto *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

inline QWidget *shownFailure(QWidget *root)
{
    auto *view = root->findChild<core::ErrorStateView *>(QStringLiteral("firstPageFailure"));
    return view && view->isVisible() ? view : nullptr;
}

} // namespace failurecheck
