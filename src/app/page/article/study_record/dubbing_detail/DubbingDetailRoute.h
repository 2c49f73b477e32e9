#pragma once

// "我的配音作品": the learner's dubbing work of one article, opened by name with
// {"bookId": the article's id}.

#include "core/base/BaseViewRoute.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailController.h"

#include <QVariantMap>

namespace browse {

class DubbingDetailRoute : public core::BaseViewRoute<DubbingDetailController> {
public:
    static inline const QString kName = QStringLiteral("/page/article/study_record/dubbing_detail");

    QString name() const override { return kName; }
    QWidget *page() const override;
    DubbingDetailController *controller(const QVariant &arguments) const override;

    // Opens the page with `arguments` ({"bookId": the article's id}).
    static core::Future<QVariant> toPage(const QVariantMap &arguments);
};

} // namespace browse
