#pragma once

// The book info page as a named page, "/bookInfoPage" {"bookId"}: shared rows that show a book
// open it by this name, without knowing the page.

#include "common/route/GetPage.h"
#include "common/route/RoutePages.h"

#include <QString>

namespace reader {

class BookInfoRoute {
public:
    static inline const QString kName = core::kBookInfoRouteName;
    static inline const QString kBookId = QStringLiteral("bookId");

    // The entry of the application's route table.
    static core::GetPage getPage();
};

} // namespace reader
