/*
 * Brings the application up in a chain of futures. The foundations are started together and
 * awaited, then the window service is initialized, and startUi finally builds the widgets inside
 * the content view. The optional hooks supply the work of other subsystems, and each step adds its
 * name to the shared step list as it begins. The result is two nested navigators: the outer one
 * made here, whose "/" page is an AppRoot holding the inner one.
 */
#include "app/AppStartup.h"

#include "app/AppLifecycleObserver.h"
#include "app/AppRoot.h"
#include "app/GetControllerUtils.h"
#include "common/controller/UserInfoController.h"
#include "common/local/PreferenceStore.h"
#include "common/navigation/RouteUtils.h"
#include "common/service/DesktopWindowService.h"
#include "core/device/DeviceUtil.h"
#include "router/GetPagesConfig.h"
#include "widget/ScrollBarStyle.h"
#include "widget/dialog/PlatformDialog.h"

#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

namespace {

// The white under every page.
class AppBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }
};

} // namespace

AppStartup::AppStartup(QWidget *contentView, StartupHooks hooks, QObject *parent)
    : QObject(parent), m_contentView(contentView), m_hooks(std::move(hooks))
{
}

Future<void> AppStartup::run()
{
    record(QStringLiteral("binding"));
    record(QStringLiteral("httpOverrides"));
    if (m_hooks.installHttpOverrides)
        m_hooks.installHttpOverrides();
    record(QStringLiteral("lifecycleObserver"));
    // Parented to this object, so the database is closed on detach only while the AppStartup is
    // alive.
    new AppLifecycleObserver(m_hooks.closeDatabase, this);
    // The desktop window has no system status or navigation bar to make transparent.
    record(QStringLiteral("systemOverlay"));
    return awaitFoundations()
        .then(this,
              [this]() {
                  record(QStringLiteral("keyboard"));
                  // The returned future is not passed on, so the chain waits for the window
                  // service alone.
                  optional(m_hooks.initKeyboard);
                  record(QStringLiteral("window"));
                  return DesktopWindowService::instance().initialize();
              })
        .then(this, [this]() {
            // Every orientation is allowed; on the desktop the window service decides the layout.
            record(QStringLiteral("orientations"));
            startUi();
        });
}

// All five pieces of work are started before any is waited for, so they can overlap. The recorded
// names therefore show the order of starting, not of finishing.
Future<void> AppStartup::awaitFoundations()
{
    record(QStringLiteral("controllers"));
    auto controllers = GetControllerUtils::instance().lazyInitAllController();
    record(QStringLiteral("screenSize"));
    auto screen = waitForScreenSize();
    record(QStringLiteral("deviceInfo"));
    auto device = DeviceUtil::initAppAllInfo();
    record(QStringLiteral("preferences"));
    auto preferences = PreferenceStore::instance().load();
    record(QStringLiteral("database"));
    auto database = optional(m_hooks.initDatabase);
    return whenAll({controllers, screen, device, preferences, database});
}

Future<void> AppStartup::waitForScreenSize()
{
    Promise<void> ready;
    auto *poll = new QTimer(this);
    poll->setInterval(kScreenSizePollMs);
    auto check = [this, poll, ready]() {
        if (m_contentView && !m_contentView->size().isEmpty()) {
            // The check may be running from the timer's own signal, so the timer is deleted later,
            // from the event loop, and not on the spot.
            poll->deleteLater();
            ready.resolve();
        }
    };
    connect(poll, &QTimer::timeout, this, check);
    poll->start();
    // Checking once at once lets a view that is already 800 by 600 go on without waiting for the
    // first tick. A size of 0 by 600 counts as empty and keeps the poll running.
    check();
    return ready.future();
}

// An unset hook becomes a resolved future, so the callers can wait on it without a special case.
Future<void> AppStartup::optional(const std::function<Future<void>()> &step)
{
    return step ? step() : Future<void>::resolved();
}

void AppStartup::startUi()
{
    record(QStringLiteral("ui"));
    // The view is held by a QPointer and may have been destroyed during the waiting; then no UI is
    // built and rootNavigator() stays null.
    if (!m_contentView)
        return;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScrollBarStyle::install();
    // The framework and the logic ask their questions through the framework's presenter.
    PlatformDialog::installPresenter();
    PlatformDialog::setLoginProbe([]() {
        const auto *user = UserInfoController::to();
        return user && user->isLogin();
    });
    // Painted, not styled: a style sheet here would lie above every widget of the program and
    // overrule the colours they take from their palettes.
    auto *background = new AppBackground(m_contentView);
    background->setObjectName(QStringLiteral("appBackground"));
    auto *box = new QVBoxLayout(background);
    box->setContentsMargins(0, 0, 0, 0);
    m_root = RouteUtils::createRootNavigator(background);
    box->addWidget(m_root);
    m_root->addPage(GetPage{QStringLiteral("/"), [](Route *) { return new AppRoot; }, {}});
    // Every page is added before "/" is pushed at the end, so the first page can already open the
    // others by name.
    for (const GetPage &page : GetPagesConfig::appPages())
        m_root->addPage(page);
    if (QLayout *layout = m_contentView->layout())
        layout->addWidget(background);
    else
        background->setGeometry(m_contentView->rect());
    // A child created under a parent that is already visible stays hidden until it is shown.
    background->show();
    m_root->pushNamed(QStringLiteral("/"));
}

} // namespace core
