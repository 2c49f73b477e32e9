#pragma once

// The world of the notebook tests: a loopback API server, a root navigator in a window that
// knows the notebook routes (toasts, dialogs, overlay), a logged-in learner in throw-away
// preferences, and the toasts shown.

#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "FixtureContent.h"
#include "PreferenceFixture.h"
#include "LayoutCheck.h"
#include "WidgetSnapshot.h"
#include "WholeProgramSupport.h"
#include "../net/NetTestSupport.h"

#include "common/controller/UserInfoController.h"
#include "common/http/DioInstance.h"
#include "common/local/CredentialStore.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/ControllerRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "router/GetPagesConfig.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace notetest {

using Json = nlohmann::ordered_json;
using testsupport::FakeReply;

inline const QSize kLandscape(834, 556);
inline const QSize kPortrait(375, 812);

// The view of type V at or under `root`.
template <typename V>
V *findView(QWidget *root)
{
    return testsupport::findIn<V>(root);
}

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
        storedUser = net::StoredUser{QStringLiteral("tk-9"), QStringLiteral("u42")};
        window = std::make_unique<QWidget>();
        navigator = core::RouteUtils::createRootNavigator(window.get());
        for (const auto &page : core::GetPagesConfig::appPages())
            navigator->addPage(page);
        resize(kLandscape);
        core::RouteSettings home;
        home.name = core::kMainTabRouteName;
        navigator->pushPage(new QWidget, home);
        window->show();
        // The world's own context ends the subscription with the world.
        QObject::connect(&core::Toast::instance(), &core::Toast::shown, context.get(),
                         [this](const QString &text) { toasts << text; });
    }

    ~World()
    {
        while (navigator && navigator->canPop())
            navigator->pop();
        core::LoadingManager::hide();
        QTest::qWait(20);
    }

    void resize(const QSize &size)
    {
        window->resize(size);
        navigator->resize(size);
        const QSizeF design = size.width() > size.height() ? QSizeF(834, 556) : QSizeF(375, 812);
        core::ScreenAdaptation::instance().configure(QSizeF(size), design);
        QCoreApplication::processEvents();
    }

    // Opens the named route and waits for its page to show.
    template <typename View>
    View *open(const QString &name, const QVariant &arguments = {})
    {
        lastResult = navigator->pushNamed(name, arguments);
        View *view = nullptr;
        const bool shown = QTest::qWaitFor([&]() {
            view = findView<View>(top());
            return view != nullptr;
        }, 3000);
        QTest::qWait(30);
        return shown ? view : nullptr;
    }

    QWidget *top() const { return navigator->topRoute()->widget(); }

    // A notebook cover the fake server hands out (a route, so only for tests without a handler).
    QString coverUrl()
    {
        return testsupport::servePicture(*server, QStringLiteral("/pictures/notebook-cover.png"), QColor(0x6C, 0x9E, 0xE8),
                                         QSize(136, 180));
    }

    bool toastShown(const QString &text, int timeoutMs = 3000)
    {
        return QTest::qWaitFor([&]() { return toasts.contains(text); }, timeoutMs);
    }

    // Saves a screenshot of the whole window and checks the layout of the top route (a dialog
    // or sheet lies over the page below it on purpose).
    void snapshot(const QString &name)
    {
        QCoreApplication::processEvents();
        QTest::qWait(30);
        const bool picturesShown = testsupport::waitForPictures(window.get());
        QVERIFY2(picturesShown || !requireShownPictures, qPrintable(name));
        QVERIFY(!testsupport::saveSnapshot(window.get(), name).isEmpty());
        testsupport::checkLayout(top());
    }

    // Whether a screenshot fails when a picture on it failed to arrive (rather than showing
    // the failure view).
    bool requireShownPictures = true;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    std::unique_ptr<testsupport::FakeHttpServer> server;
    std::unique_ptr<testsupport::PreferenceFixture> prefs;
    std::unique_ptr<QWidget> window;
    core::Navigator *navigator = nullptr;
    std::optional<net::StoredUser> storedUser;
    QStringList toasts;
    core::Future<QVariant> lastResult;
};

inline Json notebook(int id, const QString &name, std::optional<int> words = std::nullopt,
                     std::optional<bool> hasWord = std::nullopt)
{
    Json json{{"bookId", id}, {"bookName", name.toStdString()}, {"bookCover", ""}};
    if (words)
        json["wordsNum"] = *words;
    if (hasWord)
        json["hasWord"] = *hasWord;
    return json;
}

inline Json word(int id, const QString &name, const QStringList &translations = {QStringLiteral("释义")})
{
    Json list = Json::array();
    for (const QString &t : translations)
        list.push_back(t.toStdString());
    return {{"wordName", name.toStdString()},
            {"wordTranslateList", list},
            {"wordVoiceEn", ""},
            {"wordSymbolEn", "sym"},
            {"wordsBasicId", id}};
}

// Words `first` .. `first + count - 1`.
inline Json words(int first, int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(word(first + i, QStringLiteral("word%1").arg(first + i)));
    return list;
}

// The words a screenshot shows at their longest: a long word with a long meaning, a phrase
// with two meanings, a word meaning a forty-character title. `id` is the first one's id.
inline Json longWords(int id)
{
    using namespace testsupport;
    return Json::array({word(id, kLongWord, {kLongOption}),
                        word(id + 1, kLongPhrase, {QStringLiteral("v. 考虑到"), kLongOption}),
                        word(id + 2, QStringLiteral("textbook"), {kLongChineseTitle})});
}

// `words` with the names and meanings of its first rows (as many as there are) taken from
// longWords(); everything else kept.
inline Json withLongWords(Json words)
{
    const Json long_ = longWords(0);
    for (size_t i = 0; i < words.size() && i < long_.size(); ++i) {
        words[i]["wordName"] = long_[i]["wordName"];
        words[i]["wordTranslateList"] = long_[i]["wordTranslateList"];
    }
    return words;
}

inline Json withCover(Json book, const QString &cover)
{
    book["bookCover"] = cover.toStdString();
    return book;
}

// Notebooks with long names and real covers: `cover` is a picture the fake server hands out.
inline Json longNotebooks(int firstId, const QString &cover)
{
    using namespace testsupport;
    Json list = Json::array();
    const QStringList names{kLongName, kLongChineseTitle, kLongWord};
    for (int i = 0; i < names.size(); ++i) {
        list.push_back(withCover(notebook(firstId + i, names.at(i), 1000 + i * 2345), cover));
    }
    return list;
}

} // namespace notetest

Q_DECLARE_METATYPE(nlohmann::ordered_json)
