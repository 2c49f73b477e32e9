/*
 * Runs a page's loadData and turns its outcome, life-cycle changes and connectivity events into
 * load states that the view follows. The first load and the automatic reloads go through
 * safeLoadData, which drops a call while another load runs, whereas supersedingLoad starts
 * regardless. Both share m_loadRunning and m_loadTicket, so the guard reflects the newest load.
 * Reactions live from onInit to onClose.
 */
#include "BaseController.h"

#include "common/repository/api/ApiRequest.h"
#include "core/base/FailureLook.h"
#include "core/base/Snackbar.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/utils/Clock.h"

#include <QDebug>

namespace core {

QString textOf(LoadState state)
{
    switch (state) {
    case LoadState::loading:
        return QStringLiteral("LoadState.loading");
    case LoadState::success:
        return QStringLiteral("LoadState.success");
    case LoadState::empty:
        return QStringLiteral("LoadState.empty");
    case LoadState::error:
        return QStringLiteral("LoadState.error");
    }
    return {};
}

namespace {

// Accepts a list or a single string, lower-cased: "WiFi" becomes ["wifi"]. An empty payload gives
// an empty list, which isOnline treats as offline.
QStringList connectionKinds(const QVariant &payload)
{
    QStringList kinds;
    for (const QVariant &kind : payload.toList())
        kinds.append(kind.toString().toLower());
    if (kinds.isEmpty() && payload.canConvert<QString>() && !payload.toString().isEmpty())
        kinds.append(payload.toString().toLower());
    return kinds;
}

bool isOnline(const QStringList &kinds)
{
    static const QStringList usable{QStringLiteral("wifi"), QStringLiteral("ethernet"),
                                    QStringLiteral("mobile"), QStringLiteral("vpn")};
    // "none" outweighs whatever else is listed: ["wifi", "none"] is offline. A kind outside the
    // usable list does not count as online by itself.
    if (kinds.contains(QStringLiteral("none")))
        return false;
    for (const QString &kind : kinds) {
        if (usable.contains(kind))
            return true;
    }
    return false;
}

} // namespace

BaseController::BaseController(QObject *parent) : Controller(parent) {}

// Defined here because the header only forward-declares net::ApiRequest, and unique_ptr needs the
// complete type to delete it.
BaseController::~BaseController() = default;

net::ApiRequest &BaseController::api()
{
    if (!m_api)
        m_api = std::make_unique<net::ApiRequest>();
    return *m_api;
}

void BaseController::onInit()
{
    Controller::onInit();
    m_lifecycleConnection = connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                                    &BaseController::didChangeAppLifecycleState);
    namespace names = channel::names;
    // Without a connectivity channel the page still loads and still reacts to resume.
    if (auto *events = channel::ServiceRegistry::instance().eventChannel(names::events(names::kConnectivity))) {
        m_connectivitySubscription = connect(events, &channel::EventChannel::event, this,
                                             [this](const QVariant &payload) {
                                                 onConnectivityChanged(connectionKinds(payload));
                                             });
    }
    safeLoadData();
}

void BaseController::onClose()
{
    // If no channel was found, the second connection is empty and disconnecting it does nothing.
    disconnect(m_lifecycleConnection);
    disconnect(m_connectivitySubscription);
    Controller::onClose();
}

Future<void> BaseController::safeLoadData()
{
    // The dropped caller gets a future that is already settled, not one that waits for the running
    // load.
    if (m_loadRunning)
        return Future<void>::resolved();
    // Example: this load takes ticket 1, then supersedingLoad takes 2. When load 1 ends, 1 != 2
    // leaves the guard up; load 2 lowers it.
    const quint64 ticket = ++m_loadTicket;
    m_loadRunning = true;
    m_lastLoadStart = Clock::current().now();
    // The failure is shown before the guard comes down: a load has ended with its reaction.
    return startLoad()
        .recover(this, [this](const Failure &failure) { handleApiError(failure); })
        .finally(this, [this, ticket]() {
            if (ticket == m_loadTicket)
                m_loadRunning = false;
        });
}

// Skips the m_loadRunning check, and a failure is neither logged nor shown here, so the caller has
// to handle it.
Future<void> BaseController::supersedingLoad()
{
    return runLoad();
}

// Only the newest load lowers the guard: an older one ending first leaves it up for the newer.
Future<void> BaseController::runLoad()
{
    const quint64 ticket = ++m_loadTicket;
    m_loadRunning = true;
    m_lastLoadStart = Clock::current().now();
    return startLoad().finally(this, [this, ticket]() {
        if (ticket == m_loadTicket)
            m_loadRunning = false;
    });
}

// A load that throws before its first wait is caught like a later failure.
Future<void> BaseController::startLoad()
{
    // An exception escaping here would skip attaching finally, leaving m_loadRunning true and
    // blocking every later safeLoadData.
    try {
        return loadData();
    } catch (...) {
        return Future<void>::failed(detail::failureFromException(std::current_exception()));
    }
}

void BaseController::handleApiError(const Failure &failure)
{
    // The failure's code and message only: messages never carry a token, key or signature.
    qWarning().noquote() << "API Error:" << failure.code << failure.message;
    const FailureLook look = failureLook(failure);
    showFailure(look.message, look.retryable);
}

void BaseController::setLoadState(LoadState state)
{
    // Compared before the assignment, so loadStateChanged fires only on a real change. update()
    // runs either way, which lets a view in the error state pick up a new message.
    const bool changed = m_loadState != state;
    m_loadState = state;
    if (changed)
        emit loadStateChanged(state);
    update();
}

void BaseController::showLoading()
{
    setLoadState(LoadState::loading);
}

void BaseController::showSuccess()
{
    setLoadState(LoadState::success);
}

void BaseController::showEmpty()
{
    setLoadState(LoadState::empty);
}

void BaseController::showError(const QString &message)
{
    showFailure(message, true);
}

void BaseController::showFailure(const QString &message, bool retryable)
{
    // Message and retry flag are set before the state, because views read both while handling
    // loadStateChanged.
    m_errorMessage = message.isEmpty() ? kDefaultErrorText : message;
    m_errorRetryable = retryable;
    setLoadState(LoadState::error);
    showToast(m_errorMessage);
}

void BaseController::showToast(const QString &message)
{
    Snackbar::show(kSnackbarTitle, message);
}

void BaseController::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (state != AppLifecycleState::resumed)
        return;
    const bool failedOrEmpty = m_loadState == LoadState::error || m_loadState == LoadState::empty;
    bool staleLoading = false;
    if (m_loadState == LoadState::loading) {
        // No recorded start counts as stale. Otherwise 1999 ms since the start is not stale and
        // 2000 ms is. safeLoadData still drops the reload while the guard is up, so it takes
        // effect only once the earlier load has ended without leaving the loading state.
        staleLoading = !m_lastLoadStart
                       || m_lastLoadStart->msecsTo(Clock::current().now()) >= kStaleLoadMs;
    }
    if (failedOrEmpty || staleLoading)
        safeLoadData();
}

void BaseController::onConnectivityChanged(const QStringList &kinds)
{
    if (!isOnline(kinds))
        return;
    // A page in loading or success is left alone, so regaining the network does not refresh
    // content already shown.
    if (m_loadState == LoadState::error || m_loadState == LoadState::empty)
        safeLoadData();
}

} // namespace core
