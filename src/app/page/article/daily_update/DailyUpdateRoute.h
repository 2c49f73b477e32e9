#pragma once

// Filled in when the content browsing pages arrive.

#include "core/base/PlaceholderPages.h"

namespace browse {

class DailyUpdateController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class DailyUpdateView : public core::PlaceholderView<DailyUpdateController> {
public:
    DailyUpdateView() : PlaceholderView(QStringLiteral("每日更新")) {}
};

class DailyUpdateRoute : public core::PlaceholderRoute<DailyUpdateController, DailyUpdateView> {
public:
    QString name() const override { return QStringLiteral("/page/article/daily_update"); }
};

} // namespace browse
