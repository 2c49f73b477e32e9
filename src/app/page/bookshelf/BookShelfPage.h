#pragma once

// Filled in when the bookshelf page arrives.

#include "core/base/PlaceholderPages.h"

namespace bookshelf {

class BookShelfPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    explicit BookShelfPage(QWidget *parent = nullptr) : PlaceholderWidget(QStringLiteral("书架"), parent) {}
};

} // namespace bookshelf
