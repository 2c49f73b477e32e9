#pragma once

#include "core/base/AppLifecycle.h"

#include <QObject>

#include <functional>

namespace core {

// Back in the foreground the user and the WeChat settings are refreshed; when the application
// goes away the local database is closed. Other changes do nothing.
class AppLifecycleObserver : public QObject {
    Q_OBJECT
public:
    explicit AppLifecycleObserver(std::function<void()> closeDatabase, QObject *parent = nullptr);

    void didChangeAppLifecycleState(AppLifecycleState state);

private:
    std::function<void()> m_closeDatabase;
};

} // namespace core
