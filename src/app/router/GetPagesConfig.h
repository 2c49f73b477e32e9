#pragma once

// The named feature pages of the outer application, in the order it registers them.

#include "common/route/GetPage.h"

#include <QList>

namespace core {

class GetPagesConfig {
public:
    static const QList<GetPage> &appPages();
};

} // namespace core
