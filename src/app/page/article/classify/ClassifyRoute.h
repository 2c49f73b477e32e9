#pragma once

// The article category page's named route "/page/article/classify" with
// {"kindId": level id, "categoryId": category id} (either may be absent).

#include "core/async/Future.h"
#include "core/base/BaseViewRoute.h"
#include "page/article/classify/ClassifyController.h"

namespace browse {

class ClassifyRoute : public core::BaseViewRoute<ClassifyController> {
public:
    static inline const QString kName = QStringLiteral("/page/article/classify");

    QString name() const override { return kName; }
    QWidget *page() const override;
    ClassifyController *controller(const QVariant &arguments) const override
    {
        return new ClassifyController(arguments.toMap());
    }

    static core::Future<QVariant> toPage(const QVariantMap &arguments);
};

} // namespace browse
