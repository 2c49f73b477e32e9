#pragma once

// Opens word study from the plan and review word lists (pushed on the nearest navigator, kept
// alive while covered); the future settles when word study closes. Tests replace the opener.

#include "common/repository/api/WordDetailParams.h"
#include "core/async/Future.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <variant>

class QWidget;

namespace notebook {

using PlanStudyParams = std::variant<net::PlanDetailParams, net::PlanReviewDetailParams>;
using PlanStudyOpener = std::function<core::Future<QVariant>(QWidget *context, const QString &title,
                                                             const PlanStudyParams &params)>;

core::Future<QVariant> openPlanWordStudy(QWidget *context, const QString &title, const PlanStudyParams &params);
// An empty opener restores the application's own.
void setPlanWordStudyOpener(PlanStudyOpener opener);

} // namespace notebook
