#pragma once

// The named route of the AI home (also the third tab of the main page).

#include "core/base/BaseViewRoute.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexController.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexView.h"

namespace spoken {

class SpokenAiIndexRoute : public core::BaseViewRoute<SpokenAiIndexController> {
public:
    static inline const QString kName = QStringLiteral("/page/spoken_ai/spoken_ai_index");

    QString name() const override { return kName; }
    QWidget *page() const override { return new SpokenAiIndexView; }
    SpokenAiIndexController *controller(const QVariant &) const override { return new SpokenAiIndexController; }
};

} // namespace spoken
