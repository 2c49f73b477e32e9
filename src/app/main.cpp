#include "main.h"

#include "app/AppStartup.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/controller/UserInfoController.h"
#include "common/http/AppHttpClient.h"
#include "common/keyboard/CustomKeyboardManager.h"
#include "common/repository/api/AccountApi.h"
#include "common/repository/api/ReadApi.h"
#include "common/repository/api/SpeechTokenApi.h"
#include "common/route/RoutePages.h"
#include "common/utils/SqlUtils.h"
#include "core/utils/TimeUtils.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/login/LoginPage.h"
#include "page/user/UserPageController.h"
#include "page/user/feedback/SuggestionPage.h"
#include "page/user/feedback/SuggestionRecordPage.h"
#include "page/user/more_settings/UserMoreConfigPage.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/dialog/word/WordDialogs.h"
#include "widget/media/LyricView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QWidget>

namespace app {

core::UserAccountApi userAccountApi()
{
    return core::UserAccountApi{
        []() { return net::UserApi::instance().getUserDetail(); },
        []() {
            return net::UserApi::instance().judgeUserJumpWx().then(QCoreApplication::instance(), [](const auto &jump) {
                return std::optional<core::UserInfoController::JudgeUserJumpWx>(jump);
            });
        },
        []() { return net::UserApi::instance().getUserMenuList(); }};
}

namespace {

// Joins the layers that must not know each other: the logged-in user reaches its account
// routines, the login check reaches the logged-in user, and the server clock, the speech
// services and the chapter player reach the API.
void connectLayers()
{
    core::UserInfoController::setAccountApi(userAccountApi());
    core::PlatformDialog::setLoginProbe([]() {
        auto *user = core::UserInfoController::to();
        return user && user->isLogin();
    });
    // The login checks of the shell open the login page by its route name.
    core::RoutePages::registerPage(core::kLoginRouteName, []() { return new usercenter::LoginPage; });
    // The user tab opens its settings and feedback pages by name.
    core::RoutePages::registerPage(usercenter::kUserMoreConfigPageName,
                                   []() { return new usercenter::UserMoreConfigPage; });
    core::RoutePages::registerPage(usercenter::kSuggestionPageName, []() { return new usercenter::Suggestion_Page; });
    core::RoutePages::registerPage(usercenter::kSuggestionRecordPageName,
                                   []() { return new usercenter::SuggestionRecordPage; });
    // The notebook list opens the default new-word book by name.
    core::RoutePages::registerPage(QStringLiteral("BookShelfWordWidget"), []() { return new bookshelf::BookShelfWordWidget; });
    core::setServerTimestampRequest([]() { return net::SystemApi::instance().getNowTimestamp(); });
    media::SpeechServerApi::install(std::make_shared<net::ServerSpeechApi>());
    // The chapter player loads the next chapter itself when no book page is open.
    media::TxVodPlayerGetController::setDefaultChapterFetcher([](std::int64_t bookId, std::int64_t catalogueId) {
        return net::ReadApi::instance().getCatalogueDetailData(bookId, catalogueId);
    });
    // A word tapped in the sentence list opens the tap-a-word look-up.
    interaction::installWordDialogs();
    media::LyricView::setWordLookup([](QWidget *context, const QString &word) {
        return interaction::WordClick::instance().handleWordTap(context, word);
    });
}

core::StartupHooks startupHooks()
{
    core::StartupHooks hooks;
    hooks.installHttpOverrides = []() { net::AppHttpOverrides::install(); };
    // Without its database (no password configured, a damaged file) the application still
    // starts: recording pages then meet the database's own not-initialised error.
    hooks.initDatabase = []() {
        return media::SqlUtils::instance().init().recover(
            QCoreApplication::instance(), [](const core::Failure &failure) {
                qWarning().noquote() << "Local database unavailable:" << failure.message;
            });
    };
    hooks.closeDatabase = []() { media::SqlUtils::instance().close(); };
    hooks.initKeyboard = []() { return interaction::CustomKeyboardManager::instance().init(); };
    return hooks;
}

} // namespace

void main(QWidget *contentView)
{
    connectLayers();
    auto *startup = new core::AppStartup(contentView, startupHooks(), contentView);
    startup->run().onFailed(contentView, [](const core::Failure &failure) {
        qCritical().noquote() << "Start-up stopped:" << failure.code << failure.message;
    });
}

} // namespace app
