#pragma once

// The unit list of a textbook, "/textbook_unit_list" {"bookId"}: opened by the chosen-textbook
// card; its rows open the unit reading page.

#include "core/base/BaseViewRoute.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageController.h"

#include <QVariantMap>

namespace textbook {

class TextbookUnitListPageRoute : public core::BaseViewRoute<TextbookUnitListPageController> {
public:
    static inline const QString kName = QStringLiteral("/textbook_unit_list");

    QString name() const override { return kName; }
    QWidget *page() const override;
    TextbookUnitListPageController *controller(const QVariant &arguments) const override;

    // Opens the unit list with `arguments` ({"bookId": the textbook's id}).
    static core::Future<QVariant> toPage(const QVariantMap &arguments);
};

} // namespace textbook
