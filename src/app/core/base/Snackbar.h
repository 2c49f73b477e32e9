#pragma once

// The controller framework's snackbar: a title and a message at the bottom of the window,
// white text on a 54 % black box, for 2 s. Controllers call it without knowing any widget;
// the root navigator shows it (or nothing, before a navigator exists).

#include <QObject>
#include <QString>

namespace core {

class Snackbar : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 2000;

    static Snackbar &instance();
    static void show(const QString &title, const QString &message);

    QString currentTitle() const { return m_title; }
    QString currentMessage() const { return m_message; }
    bool isShowing() const;

signals:
    void shown(const QString &title, const QString &message);

private:
    Snackbar() = default;
    void present(const QString &title, const QString &message);

    QString m_title;
    QString m_message;
};

} // namespace core
