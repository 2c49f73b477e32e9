#pragma once

// Filled in when the book reader pages arrive.

#include "core/base/PlaceholderPages.h"

#include <optional>

namespace reader {

// The chapter page of a book, opened with the book and chapter ids.
class BookContentPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    BookContentPage(std::optional<qint64> bookId, std::optional<qint64> catalogueId, QWidget *parent = nullptr)
        : PlaceholderWidget(QStringLiteral("章节"), parent), m_bookId(bookId), m_catalogueId(catalogueId)
    {
    }
    std::optional<qint64> bookId() const { return m_bookId; }
    std::optional<qint64> catalogueId() const { return m_catalogueId; }

private:
    std::optional<qint64> m_bookId;
    std::optional<qint64> m_catalogueId;
};

} // namespace reader
