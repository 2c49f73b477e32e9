#pragma once

// The state and actions of the "更多设置" page: the layout switch, the size of the learner's
// follow-read recordings and their clearing, the menu entries, the agreements and logout.
// Free of widget headers; tests hand in fakes for the window and the recordings.

#include "page/user/AgreementLinks.h"
#include "core/async/Future.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace usercenter {

// The outside calls of the page; empty members use the application's own.
struct MoreConfigServices {
    std::function<bool()> isLandscape;
    std::function<core::Future<void>(bool landscape)> setLandscape;
    std::function<core::Future<qint64>(const QString &learnerId)> recordingsSize;
    std::function<core::Future<void>(const QString &learnerId)> clearRecordings;
    std::function<core::Future<void>(const QString &url)> openUrl;
};

struct MoreMenuEntry {
    QString title;
    QString icon;
    QString type;
    QString url;
};

class UserMoreConfigController : public QObject {
    Q_OBJECT
public:
    static inline const QString kZeroSize = QStringLiteral("0.0KB");
    static inline const QString kTypeUserAgreement = QStringLiteral("1");
    static inline const QString kTypePrivacy = QStringLiteral("2");
    static inline const QString kTypeReport = QStringLiteral("3");
    static inline const QString kTypeLogOff = QStringLiteral("4");
    static inline const QString kTypeLogout = QStringLiteral("5");

    explicit UserMoreConfigController(MoreConfigServices services = {}, QObject *parent = nullptr);

    static QString _formatSize(qint64 bytes);

    bool isLoggedIn() const;
    // The rows under the layout row, for the current login state.
    QList<MoreMenuEntry> menuEntries() const;

    bool shownLandscape() const { return m_shownLandscape; }
    bool isSwitching() const { return m_switching; }
    QString recordingSize() const { return m_sizeText; }

    core::Future<void> _calculateCacheSize();
    // After the learner confirmed: clears the recordings under the loading overlay.
    core::Future<void> clearCache();
    // The switch was turned; false when a switch-over is still running.
    bool switchLandscape(bool landscape);
    core::Future<void> openAgreement(const MoreMenuEntry &entry);
    core::Future<void> logout();

signals:
    void changed();

private:
    QString learnerId() const;

    MoreConfigServices m_services;
    bool m_shownLandscape = true;
    bool m_switching = false;
    QString m_sizeText = kZeroSize;
};

} // namespace usercenter
