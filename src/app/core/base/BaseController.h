#pragma once

// The page controller: load state, the guarded load, the uniform failure reaction and the
// automatic reloads after the application returns to the foreground or the network comes
// back.
//
// Asynchronous work of a controller names the controller as its context:
//     api().swBookReadDetail(id).then(this, [this](const auto &detail) { ... showSuccess(); });
// Once the page's route has gone the registry deletes the controller, and every step that
// named it is dropped: a late answer touches nothing.

#include "core/async/Future.h"
#include "core/base/AppLifecycle.h"
#include "core/base/Controller.h"
#include "core/base/LoadState.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

namespace net {
class ApiRequest;
}

namespace core {

// The message of a failure that a page raises as plain text ("text" code): shown unchanged.
// How other failures read is decided in one place, core::failureLook (FailureLook.h).
inline const QString kTextFailureCode = QStringLiteral("text");
inline Failure textFailure(const QString &message)
{
    return Failure::of(message, kTextFailureCode);
}

inline const QString kNetworkFailedText = QStringLiteral("网络请求失败");
inline const QString kDefaultErrorText = QStringLiteral("加载失败，请稍后重试");
inline const QString kSnackbarTitle = QStringLiteral("提示");

class BaseController : public Controller {
    Q_OBJECT
public:
    // A load still "loading" this long after it began is started again on resume.
    static constexpr qint64 kStaleLoadMs = 2000;

    explicit BaseController(QObject *parent = nullptr);
    ~BaseController() override;

    LoadState loadState() const { return m_loadState; }
    QString errorMessage() const { return m_errorMessage; }
    // Whether trying the load again can help (not while the server is not configured).
    bool errorRetryable() const { return m_errorRetryable; }
    bool loadRunning() const { return m_loadRunning; }
    std::optional<QDateTime> lastLoadStart() const { return m_lastLoadStart; }

    // Registers the life-cycle and connectivity reactions and starts the first load.
    void onInit() override;
    // Ends both reactions. Subclasses release their own resources first, then call this.
    void onClose() override;

    // The guarded load: dropped while another runs; failures go to handleApiError. The
    // future settles when the load has ended and never fails.
    Future<void> safeLoadData();
    void handleApiError(const Failure &failure);

    void showLoading();
    void showSuccess();
    void showEmpty();
    void showError(const QString &message = {});
    // The error state with the retry offered only when trying again can help.
    void showFailure(const QString &message, bool retryable);
    // The framework's snackbar: title "提示" and the message at the bottom, for 2 s.
    void showToast(const QString &message);

    // Reactions, public so hosts and tests can report changes directly.
    void didChangeAppLifecycleState(AppLifecycleState state);
    void onConnectivityChanged(const QStringList &kinds);

    // The page's endpoint object over the shared API client, made on first use.
    net::ApiRequest &api();

signals:
    void loadStateChanged(core::LoadState state);

protected:
    // A load that replaces the running one (the page has changed what it shows and drops the
    // older answer itself). The guard stays up until the newest load has ended, so a resume or
    // reconnection reload cannot start a third load under it. Failures are passed on.
    Future<void> supersedingLoad();
    // The page's own load; it ends with showSuccess, showEmpty or showError. A failure (or a
    // throw) ends in the error state.
    virtual Future<void> loadData() = 0;

private:
    void setLoadState(LoadState state);
    Future<void> runLoad();
    Future<void> startLoad();

    LoadState m_loadState = LoadState::loading;
    QString m_errorMessage;
    bool m_errorRetryable = true;
    bool m_loadRunning = false;
    quint64 m_loadTicket = 0;
    std::optional<QDateTime> m_lastLoadStart;
    QMetaObject::Connection m_lifecycleConnection;
    QMetaObject::Connection m_connectivitySubscription;
    std::unique_ptr<net::ApiRequest> m_api;
};

} // namespace core
