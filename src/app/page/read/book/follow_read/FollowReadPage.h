#pragma once

// Filled in when the book practice pages arrive.

#include "common/navigation/RouteUtils.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/PlaceholderPages.h"

#include <optional>

namespace reader {

// The read-after list of a chapter's sentences with their scores.
class FollowReadPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;

    FollowReadPage(qint64 bookId, std::optional<QString> bookName, CatalogueDetailData chapter, qint64 catalogueId,
                   int initialIndex, QWidget *parent = nullptr)
        : PlaceholderWidget(bookName.value_or(QString()), parent), m_bookId(bookId), m_chapter(std::move(chapter)),
          m_catalogueId(catalogueId), m_initialIndex(initialIndex)
    {
    }

    // Pushes the page; settles when it has closed.
    static core::Future<QVariant> push(QWidget *context, qint64 bookId, std::optional<QString> bookName,
                                       const CatalogueDetailData &chapter, qint64 catalogueId, int initialIndex)
    {
        return core::RouteUtils::push(context,
                                      new FollowReadPage(bookId, std::move(bookName), chapter, catalogueId, initialIndex));
    }

    qint64 catalogueId() const { return m_catalogueId; }
    int initialIndex() const { return m_initialIndex; }

private:
    qint64 m_bookId;
    CatalogueDetailData m_chapter;
    qint64 m_catalogueId;
    int m_initialIndex;
};

} // namespace reader
