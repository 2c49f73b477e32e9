#pragma once

// Filled in when the textbook reading pages arrive.

#include "core/base/PlaceholderPages.h"

namespace textbook {

class TextbookUnitListPageController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class TextbookUnitListPageView : public core::PlaceholderView<TextbookUnitListPageController> {
public:
    TextbookUnitListPageView() : PlaceholderView(QStringLiteral("课本单元")) {}
};

class TextbookUnitListPageRoute : public core::PlaceholderRoute<TextbookUnitListPageController, TextbookUnitListPageView> {
public:
    QString name() const override { return QStringLiteral("/textbook_unit_list"); }
};

} // namespace textbook
