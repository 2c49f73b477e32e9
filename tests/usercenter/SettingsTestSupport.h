#pragma once

// The world of the user-centre settings and feedback tests: a loopback API server, a root
// navigator in a window (toasts, dialogs, overlay), a logged-in learner in throw-away
// preferences, and the toasts shown.

#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "PreferenceFixture.h"
#include "../net/NetTestSupport.h"

#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/local/CredentialStore.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace settingstest {

using testsupport::FakeReply;

inline const QSize kLandscape(834, 556);
inline const QSize kPortrait(375, 812);

class World {
public:
    World()
    {
        server = std::make_unique<testsupport::FakeHttpServer>();
        QVERIFY(server->listen());
        nettest::configure(server->url().toString());
        net::DioInstance::instance().setServices({
            [this]() { return core::Future<std::optional<net::StoredUser>>::resolved(storedUser); },
            [this]() { storedUser.reset(); },
            [](const QString &text) { core::showToast(text); },
            []() {},
            []() { return QStringLiteral("1.0.0"); },
            []() { return QStringLiteral("ios"); },
        });
        prefs = std::make_unique<testsupport::PreferenceFixture>();
        core::CredentialStore::setInstance(std::make_unique<core::MemoryCredentialStore>());
        core::ControllerRegistry::instance().put(new core::UserInfoController);
        window = std::make_unique<QWidget>();
        window->resize(kLandscape);
        navigator = core::RouteUtils::createRootNavigator(window.get());
        navigator->resize(kLandscape);
        // The main tab page at the bottom of the stack, as in the application.
        core::RouteSettings home;
        home.name = core::kMainTabRouteName;
        navigator->pushPage(new QWidget, home);
        window->show();
        QObject::connect(&core::Toast::instance(), &core::Toast::shown, &core::Toast::instance(),
                         [this](const QString &text) { toasts << text; });
    }

    // A learner with `domainId`, stored as after a login.
    void logIn(const QString &domainId = QStringLiteral("u42"))
    {
        net::user_detail::UserDetail user;
        user.token = QStringLiteral("tk-9");
        user.domainId = domainId;
        user.nickName = QStringLiteral("小明");
        QVERIFY(testsupport::waitForSettled(core::UserInfoController::to()->saveUserInfo(user)));
        storedUser = net::StoredUser{QStringLiteral("tk-9"), domainId};
    }

    void logOut()
    {
        testsupport::waitForSettled(core::UserInfoController::to()->deleteUserInfo());
        storedUser.reset();
    }

    void reset()
    {
        while (navigator->canPop())
            navigator->pop();
        core::LoadingManager::hide();
        server->clearRequests();
        toasts.clear();
        QTest::qWait(20);
    }

    // The topmost route's widget.
    QWidget *top() const { return navigator->topRoute()->widget(); }

    // Shows `page` as the only page over the tab page, sized for `size`.
    void showPage(QWidget *page, const QSize &size = kLandscape)
    {
        window->resize(size);
        navigator->resize(size);
        core::RouteUtils::push(navigator, page);
        QTest::qWait(30);
    }

    // Presses the dialog button with `text` on the top route.
    bool pressDialogButton(const QString &text)
    {
        for (auto *button : top()->findChildren<QPushButton *>())
            if (button->text() == text && button->isVisible()) {
                button->click();
                QTest::qWait(30);
                return true;
            }
        return false;
    }

    std::unique_ptr<testsupport::FakeHttpServer> server;
    std::unique_ptr<testsupport::PreferenceFixture> prefs;
    std::unique_ptr<QWidget> window;
    core::Navigator *navigator = nullptr;
    std::optional<net::StoredUser> storedUser;
    QStringList toasts;
};

// The pixel size of every visible text of `root` (labels, buttons, text fields), in widget order.
inline QList<int> textSizes(QWidget *root)
{
    QList<int> sizes;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        // A network picture's failure view shows its text only when the picture is tall enough.
        bool inPicture = false;
        for (QWidget *up = w->parentWidget(); up && up != root; up = up->parentWidget())
            inPicture = inPicture || up->inherits("core::CustomNetworkImage");
        if (inPicture)
            continue;
        const auto *label = qobject_cast<QLabel *>(w);
        const auto *button = qobject_cast<QAbstractButton *>(w);
        if ((label && !label->text().isEmpty()) || (button && !button->text().isEmpty()) || qobject_cast<QPlainTextEdit *>(w))
            sizes << QFontInfo(w->font()).pixelSize();
    }
    return sizes;
}

// Shows a page made by `make` in a window of the landscape design size and in one half as
// large again, and checks that every text and the page's side padding grew with the window.
// `ready` says when the shown page has what it loads (its texts are counted then).
template <typename Make, typename Ready>
void checkScalesWithTheWindow(World &world, Make make, Ready ready)
{
    QList<int> sizes[2];
    int padding[2] = {0, 0};
    const double scales[2] = {1.0, 1.5};
    for (int i = 0; i < 2; ++i) {
        world.reset();
        const QSize window = (QSizeF(kLandscape) * scales[i]).toSize();
        core::ScreenAdaptation::instance().configure(QSizeF(window), QSizeF(kLandscape));
        QWidget *page = make();
        world.showPage(page, window);
        QTRY_VERIFY(ready(page));
        sizes[i] = textSizes(page);
        // The first card stands in from the page's left edge by the page padding.
        if (auto *card = page->findChild<QWidget *>(QStringLiteral("whiteCard")))
            padding[i] = card->mapTo(page, QPoint(0, 0)).x();
    }
    world.reset();
    core::ScreenAdaptation::instance().reset();
    QVERIFY(!sizes[0].isEmpty());
    QCOMPARE(sizes[1].size(), sizes[0].size());
    for (int i = 0; i < sizes[0].size(); ++i)
        QVERIFY2(qAbs(sizes[1].at(i) - 1.5 * sizes[0].at(i)) <= 1.0,
                 qPrintable(QStringLiteral("text %1: %2 px, then %3 px").arg(i).arg(sizes[0].at(i)).arg(sizes[1].at(i))));
    QVERIFY2(qAbs(padding[1] - 1.5 * padding[0]) <= 1.0,
             qPrintable(QStringLiteral("padding %1 px, then %2 px").arg(padding[0]).arg(padding[1])));
}

template <typename Make>
void checkScalesWithTheWindow(World &world, Make make)
{
    checkScalesWithTheWindow(world, make, [](QWidget *) { return true; });
}

inline nlohmann::ordered_json record(int autoId, std::optional<int> status, const QString &content = {})
{
    nlohmann::ordered_json json{{"autoId", autoId},
                                {"content", (content.isEmpty() ? QStringLiteral("反馈%1").arg(autoId) : content).toStdString()},
                                {"contentFileList", nlohmann::ordered_json::array()},
                                {"createDatetime", "2026-12-01 10:00:00"},
                                {"type", 1}};
    if (status)
        json["status"] = *status;
    return json;
}

} // namespace settingstest
