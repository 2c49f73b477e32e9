#pragma once

// The unit reading page of a textbook, "/textbook_reading_page" {"bookId", "bookUnitItem"}:
// opened by the rows of the unit list.

#include "common/repository/model/TextbookBookUnitInfo.h"
#include "core/base/BaseViewRoute.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageController.h"

#include <QVariantMap>

namespace textbook {

class TextbookReadingPageRoute : public core::BaseViewRoute<TextbookReadingPageController> {
public:
    static inline const QString kName = QStringLiteral("/textbook_reading_page");

    QString name() const override { return kName; }
    QWidget *page() const override;
    TextbookReadingPageController *controller(const QVariant &arguments) const override;

    // Opens the reading page of one unit: {"bookId": the textbook, "bookUnitItem": the unit}.
    static core::Future<QVariant> toPage(qint64 bookId, const model::textbook_book_unit_info::TextbookBookUnitItem &unit);
};

} // namespace textbook
