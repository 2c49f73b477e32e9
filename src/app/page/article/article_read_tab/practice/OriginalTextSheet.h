#pragma once

// The article's text in a bottom sheet (portrait layout only): tappable words and phrase
// bubbles; the sheet closes itself when the window turns to the landscape layout.

#include "common/repository/model/SwBookReadDetail.h"
#include "core/async/Future.h"

#include <QVariant>

class QWidget;

namespace article {

class OriginalTextSheet {
public:
    static constexpr double kHeightShare = 0.776;

    // Completes when the sheet has closed.
    static core::Future<QVariant> show(QWidget *context,
                                       const std::vector<model::sw_book_read_detail::ExtensiveList> &paragraphs,
                                       const std::optional<std::vector<model::sw_book_read_detail::SpecialWords>> &specialWords);
};

} // namespace article
