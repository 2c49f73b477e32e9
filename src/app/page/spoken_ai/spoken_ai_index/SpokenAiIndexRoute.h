#pragma once

// Filled in when the spoken-English tutor pages arrive.

#include "core/base/PlaceholderPages.h"

namespace spoken {

class SpokenAiIndexController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class SpokenAiIndexView : public core::PlaceholderView<SpokenAiIndexController> {
public:
    SpokenAiIndexView() : PlaceholderView(QStringLiteral("口语")) {}
};

class SpokenAiIndexRoute : public core::PlaceholderRoute<SpokenAiIndexController, SpokenAiIndexView> {
public:
    QString name() const override { return QStringLiteral("/page/spoken_ai/spoken_ai_index"); }
};

} // namespace spoken
