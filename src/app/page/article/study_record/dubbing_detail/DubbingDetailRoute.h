#pragma once

// Filled in when the content browsing pages arrive.

#include "core/base/PlaceholderPages.h"

namespace browse {

class DubbingDetailController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class DubbingDetailView : public core::PlaceholderView<DubbingDetailController> {
public:
    DubbingDetailView() : PlaceholderView(QStringLiteral("配音详情")) {}
};

class DubbingDetailRoute : public core::PlaceholderRoute<DubbingDetailController, DubbingDetailView> {
public:
    QString name() const override { return QStringLiteral("/page/article/study_record/dubbing_detail"); }
};

} // namespace browse
