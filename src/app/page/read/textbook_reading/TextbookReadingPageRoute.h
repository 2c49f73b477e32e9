#pragma once

// Filled in when the textbook reading pages arrive.

#include "core/base/PlaceholderPages.h"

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
    QString name() const override { return QStringLiteral("/textbook_reading_page"); }
};

} // namespace textbook
