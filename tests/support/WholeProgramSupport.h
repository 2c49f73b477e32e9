#pragma once

// What the whole-program tests share: media the fake server can serve and finding the page
// the learner sees among the pages the window holds.

#include "AsyncTestSupport.h"
#include "wirefake/SilentWav.h"

#include "common/controller/UserInfoController.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"

#include <QTest>
#include <QWidget>

namespace testsupport {

using wirefake::silentWav;

// The shown page of type T in `window` (pages under the top one are hidden), or null.
template <typename T>
T *shownPage(QWidget *window)
{
    const auto pages = window->findChildren<T *>();
    for (T *page : pages)
        if (page->isVisible())
            return page;
    return nullptr;
}

// Logs a learner in as a saved user, so the reading tab's start-up user refresh keeps the login.
inline bool logInSavedLearner()
{
    return waitForSettled(core::UserInfoController::to()->saveUserInfo(net::user_detail::UserDetail::fromJson(
        nlohmann::ordered_json{{"domainId", "d-1"}, {"token", "tk-1"}, {"nickName", "小明"}})));
}

// The route of that name on `navigator`, or null.
inline core::Route *routeNamed(core::Navigator *navigator, const QString &name)
{
    for (core::Route *route : navigator->routes())
        if (route->name() == name)
            return route;
    return nullptr;
}

// `root` or its first descendant of type V (also types without their own meta-object), or null.
template <typename V>
V *findIn(QWidget *root)
{
    if (!root)
        return nullptr;
    if (auto *view = dynamic_cast<V *>(root))
        return view;
    for (QWidget *child : root->findChildren<QWidget *>())
        if (auto *view = dynamic_cast<V *>(child))
            return view;
    return nullptr;
}

inline void tapCentre(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

} // namespace testsupport
