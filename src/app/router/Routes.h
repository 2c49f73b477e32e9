#pragma once

// The inner application's route table: "/" is the main tab page; any name it does not know
// opens a page that says so.

#include "common/navigation/Route.h"

namespace core {

inline const QString kNoRouteText = QStringLiteral("No route defined for ");

class Routes {
public:
    static Route *generateRoute(const RouteSettings &settings);
    static Route *pageRoute(QWidget *page, const RouteSettings &settings);
};

} // namespace core
