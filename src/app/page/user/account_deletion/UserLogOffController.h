#pragma once

// Account deletion: the chosen reason, the one-second guard against a second confirmation and
// the request. Free of widget headers.

#include "core/async/Future.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <optional>

namespace usercenter {

class UserLogOffController : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kGuardMs = 1000;
    static inline const QString kNoReason = QStringLiteral("请选择原因");
    static inline const QString kDone = QStringLiteral("操作成功");

    using QObject::QObject;

    static const QStringList &reasons();

    std::optional<int> selected() const { return m_selected; }
    void select(int index);
    // The number sent for the selected reason (its position from 1); nothing when none.
    std::optional<int> reasonNumber() const;

    // "同意注销": false (with the toast) when no reason is selected.
    bool canAgree() const;
    // "确认" in the confirmation: false when within a second of the last accepted one.
    // Otherwise sends the request; after it, the toast, the logout and `deleted`.
    bool confirm(int reasonNumber);

signals:
    void selectionChanged();
    // The account is gone: the page closes down to the main tab page.
    void deleted();

private:
    std::optional<int> m_selected;
    // None until a confirmation was accepted, so the first is always accepted.
    std::optional<QDateTime> m_lastAccepted;
};

} // namespace usercenter
