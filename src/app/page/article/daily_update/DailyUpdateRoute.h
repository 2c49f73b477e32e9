/*
 * Ties the daily-update view and its controller to one route name. Each call for the page or the
 * controller makes a new object, and the argument handed to the controller's maker is ignored.
 */
#pragma once

// The daily-update page's named route "/page/article/daily_update" (no arguments).

#include "core/async/Future.h"
#include "core/base/BaseViewRoute.h"
#include "page/article/daily_update/DailyUpdateController.h"

namespace browse {

class DailyUpdateRoute : public core::BaseViewRoute<DailyUpdateController> {
public:
    static inline const QString kName = QStringLiteral("/page/article/daily_update");

    QString name() const override { return kName; }
    QWidget *page() const override;
    DailyUpdateController *controller(const QVariant &) const override { return new DailyUpdateController; }

    static core::Future<QVariant> toPage();
};

} // namespace browse
