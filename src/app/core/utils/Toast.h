#pragma once

// The short toast at the top of the window: one at a time, a newer one replaces the older at
// once, each stays 2 s. Callable from anywhere (services, the server client); it does nothing
// while no root navigator exists.

#include <QObject>
#include <QString>

namespace core {

void showToast(const QString &message);

// The process-wide toast slot, for observers (tests, logging of shown texts).
class Toast : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 2000;

    static Toast &instance();

    bool isShowing() const;
    QString currentMessage() const;
    // Milliseconds until the toast on screen goes; -1 when none is shown.
    int remainingMs() const;

signals:
    void shown(const QString &message);
    void hidden();

private:
    friend void showToast(const QString &message);
    Toast() = default;
};

} // namespace core
