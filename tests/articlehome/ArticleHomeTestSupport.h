#pragma once

// What the article-list tests share: the loopback API server answering by path (held and
// queued replies first), a learner who is logged in or not, the app-wide BookController, a
// root navigator in a window of either layout, and the toasts shown.

#include "../net/NetTestSupport.h"
#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "PreferenceFixture.h"

#include "common/http/DioInstance.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/base/LoadState.h"
#include "core/channel/ServiceRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/Toast.h"
#include "common/route/GetPage.h"
#include "common/controller/BookController.h"
#include "router/GetPagesConfig.h"
#include "widget/dialog/PlatformDialog.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>

namespace articletest {

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

struct Layout {
    QString name;
    QSize window;
    // The size the scaling is based on, while window is the real one. They are equal in the two
    // constants below, but a test may pair a window of 1200 x 800 with a design of 834 x 556.
    QSizeF design;
};
inline const Layout kLandscape{QStringLiteral("landscape"), QSize(834, 556), QSizeF(834, 556)};
inline const Layout kPortrait{QStringLiteral("portrait"), QSize(375, 812), QSizeF(375, 812)};

// JSON as compact text, for comparing request bodies.
inline QString text(const Json &json) { return QString::fromStdString(json.dump()); }

// One article of a list.
inline Json articleJson(qint64 id, const Json &extra = Json::object())
{
    Json article = {{"bookCnName", "第" + std::to_string(id) + "篇 校园里的春天"},
                    {"bookEnName", "Spring on Campus " + std::to_string(id)},
                    {"bookId", id},
                    {"bookImg", ""},
                    {"wordNum", 300 + id},
                    {"kindParentName", "初中"},
                    {"createTime", "2024-05-06"},
                    {"studyStatus", 0}};
    // Entries of extra replace a default of the same key or are added. A null replaces too:
    // {"bookId", nullptr} leaves the key in place with a null value.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        article[it.key()] = it.value();
    return article;
}

// `count` articles numbered from `first`.
inline Json articlesJson(int first, int count)
{
    // Starts as an array so that a count of 0 gives [] and not null. articlesJson(1, 3) gives the
    // ids 1, 2 and 3.
    Json list = Json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back(articleJson(i));
    return list;
}

// A reading level with `categories` categories numbered from id * 10 + 1.
inline Json levelJson(qint64 id, int categories)
{
    // levelJson(2, 3) gives the categories 21, 22 and 23. Ids stay distinct between levels up to
    // ten categories; an eleventh in level 1 would be 21 as well.
    Json children = Json::array();
    for (int i = 1; i <= categories; ++i)
        children.push_back({{"kindId", id * 10 + i},
                            {"kindName", "分类" + std::to_string(id * 10 + i)},
                            {"kindImg", ""}});
    return {{"kindId", id}, {"kindName", "Level " + std::to_string(id)}, {"kindImg", ""}, {"childKindList", children}};
}

// The three banner addresses differ so that a test can tell from the address which one the layout
// chose.
inline Json homeJson(int levels, int categoriesEach = 3)
{
    Json list = Json::array();
    for (int i = 1; i <= levels; ++i)
        list.push_back(levelJson(i, categoriesEach));
    return {{"kindList", list},
            {"realExamBannerUrl", "http://127.0.0.1:9/phone.png"},
            {"realExamBannerPadUrl", "http://127.0.0.1:9/pad.png"},
            {"realExamBannerLandscapeUrl", "http://127.0.0.1:9/landscape.png"}};
}

inline const QString kHomePath = QStringLiteral("/swHome/swHomeData");
inline const QString kDailyPath = QStringLiteral("/swHome/swBookListByTime");
inline const QString kKindListPath = QStringLiteral("/swHome/swBookListByKind");
inline const QString kPastExamPath = QStringLiteral("/real-exam-info/realExamListByKind");
inline const QString kSearchPath = QStringLiteral("/swBook/swSearchBook");
inline const QString kClockPath = QStringLiteral("/ability/getNowTimestamp");
inline const QString kDaysPath = QStringLiteral("/swHome/swBookTimeList");
inline const QString kHistoryPath = QStringLiteral("/swHome/swBookHistoryTimeList");

// Borrows the server, which has to outlive the fixture. Member functions hand out plain pointers
// into the window's widgets; these end with the window.
class ArticleFixture {
public:
    explicit ArticleFixture(testsupport::FakeHttpServer &server, const Layout &layout = kLandscape) : m_server(server)
    {
        nettest::configure(server.url().toString());
        // The network layer gets a stored user regardless of loggedIn; that flag reaches the pages
        // only through the dialog's login probe. The callbacks are matched by position, so their
        // order matters.
        net::DioInstance::instance().setServices({
            []() {
                return core::Future<std::optional<net::StoredUser>>::resolved(
                    net::StoredUser{QStringLiteral("token"), QStringLiteral("42")});
            },
            []() {},
            [](const QString &text) { core::showToast(text); },
            []() {},
            []() { return QStringLiteral("1.0.0"); },
            []() { return QStringLiteral("desktop"); },
        });
        // The server is shared by a whole test class; without this, counts would include requests
        // of the test before.
        server.clearRequests();
        server.setHandler({});
        // Reads loggedIn on each call, so a test can log the learner out while a page is open. It
        // captures this, which is why the destructor takes it away again.
        core::PlatformDialog::setLoginProbe([this]() { return loggedIn; });
        core::channel::ServiceRegistry::instance().reset();
        prefs = std::make_unique<testsupport::PreferenceFixture>();
        auto &registry = core::ControllerRegistry::instance();
        registry.reset();
        books = registry.put(new reader::BookController);
        window = std::make_unique<QWidget>();
        // Needs the window, which it resizes, and comes before the navigator so that the pages are
        // built with the scaling already set.
        setLayout(layout);
        navigator = core::RouteUtils::createRootNavigator(window.get());
        for (const auto &page : core::GetPagesConfig::appPages())
            navigator->addPage(page);
        // The reader stands in as a plain page that records what it was opened with.
        for (const QString &name : {QStringLiteral("/article_read_tab"), QStringLiteral("/page/article/study_record")}) {
            // Added after the app's own pages. The tests rely on these two names leading here,
            // since opened is filled nowhere else.
            core::GetPage fake;
            fake.name = name;
            fake.page = [this, name](core::Route *route) {
                opened.append({name, route->arguments()});
                auto *page = new QWidget;
                page->setObjectName(QStringLiteral("fakePage"));
                return page;
            };
            navigator->addPage(fake);
        }
        core::RouteSettings home;
        home.name = QStringLiteral("/");
        // An empty page at the bottom of the stack, so a test can pop the page it opened and still
        // have a route beneath.
        navigator->pushPage(new QWidget, home);
        auto *frame = new QVBoxLayout(window.get());
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(navigator);
        // The window is the context object, so the connection ends with it and no toast reaches a
        // destroyed fixture.
        QObject::connect(&core::Toast::instance(), &core::Toast::shown, window.get(),
                         [this](const QString &text) { toasts.append(text); });
        window->show();
    }

    ~ArticleFixture()
    {
        // The window goes first, so pages close while the controllers and preferences they use
        // still exist. Pending requests are ended next, and one turn of the event loop lets their
        // consequences run before the registry is emptied.
        window.reset();
        nettest::endRequests();
        QTest::qWait(1);
        core::ControllerRegistry::instance().reset();
        prefs.reset();
        core::PlatformDialog::setLoginProbe({});
        core::ScreenAdaptation::instance().reset();
        m_server.setHandler({});
    }

    void setLayout(const Layout &layout)
    {
        // The scaling is set before the resize, so whatever reacts to the new size already
        // computes with the new values.
        core::ScreenAdaptation::instance().configure(QSizeF(layout.window), layout.design);
        window->resize(layout.window);
    }

    QWidget *top() const { return navigator->topRoute() ? navigator->topRoute()->widget() : nullptr; }

    // Presses the visible button of that text on the top route (a dialog's "确认").
    bool pressButton(const QString &text)
    {
        QWidget *page = top();
        if (!page)
            return false;
        // Searches the top route only, so a button with the same text on the page below a dialog
        // is not pressed. Returns false when no visible button matches.
        for (auto *button : page->findChildren<QPushButton *>())
            if (button->text() == text && button->isVisible()) {
                button->click();
                QTest::qWait(10);
                return true;
            }
        return false;
    }

    // Opens a named route and returns the view of type V once it shows.
    template <typename V>
    V *open(const QString &name, const QVariant &arguments = {})
    {
        navigator->pushNamed(name, arguments);
        V *view = nullptr;
        // Null when it does not show in time: the caller checks.
        (void)QTest::qWaitFor([&]() {
            // Looked up anew on each poll, since the route may show later. The route's own widget
            // is tried first, then its descendants; dynamic_cast also finds a V that lacks
            // Q_OBJECT.
            QWidget *page = top();
            view = page ? dynamic_cast<V *>(page) : nullptr;
            if (!view && page)
                for (QWidget *child : page->findChildren<QWidget *>())
                    if ((view = dynamic_cast<V *>(child)))
                        break;
            return view != nullptr;
        }, 3000);
        QTest::qWait(20);
        return view;
    }

    // The named routes opened on the stand-in pages, with their arguments.
    QList<QPair<QString, QVariant>> opened;
    bool loggedIn = true;
    QStringList toasts;
    std::unique_ptr<testsupport::PreferenceFixture> prefs;
    reader::BookController *books = nullptr;
    std::unique_ptr<QWidget> window;
    core::Navigator *navigator = nullptr;

private:
    testsupport::FakeHttpServer &m_server;
};

} // namespace articletest

// Needed for a Layout or LoadState as a test data column. The macro has to stand outside any
// namespace, hence its place after the closing brace.
Q_DECLARE_METATYPE(articletest::Layout)
Q_DECLARE_METATYPE(core::LoadState)
