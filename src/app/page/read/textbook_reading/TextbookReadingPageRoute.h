#pragma once

// Filled in when the textbook reading pages arrive.

#include "common/navigation/RouteUtils.h"
#include "common/repository/model/TextbookBookUnitInfo.h"
#include "core/base/PlaceholderPages.h"

#include <QVariantMap>

namespace textbook {

class TextbookReadingPageController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class TextbookReadingPageView : public core::PlaceholderView<TextbookReadingPageController> {
public:
    TextbookReadingPageView() : PlaceholderView(QStringLiteral("课本阅读")) {}
};

class TextbookReadingPageRoute : public core::PlaceholderRoute<TextbookReadingPageController, TextbookReadingPageView> {
public:
    static inline const QString kName = QStringLiteral("/textbook_reading_page");
    QString name() const override { return kName; }

    // Opens the reading page of one unit: {"bookId": the textbook, "bookUnitItem": the unit}.
    static core::Future<QVariant> toPage(qint64 bookId, const model::textbook_book_unit_info::TextbookBookUnitItem &unit)
    {
        core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
        if (!navigator)
            return core::Future<QVariant>::failed(core::Failure::of(QStringLiteral("no navigator")));
        return navigator->pushNamed(kName, QVariantMap{{QStringLiteral("bookId"), QVariant::fromValue(bookId)},
                                                       {QStringLiteral("bookUnitItem"), QVariant::fromValue(unit)}});
    }
};

} // namespace textbook
