#pragma once

// The book info page without widgets: the book's detail, the header picture, the chapter
// lines and the collect button, which flips at once and back when the server refuses or the
// request fails.

#include "common/repository/model/BookDetailData.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/FailureLook.h"

#include <optional>

namespace reader {

inline const QString kDefaultBookCoverSetting = QStringLiteral("default_book_cover_url");
inline const QString kDefaultBookCoverAsset = QStringLiteral("assets/images/book/default_cover.png");

class BookInfoController : public core::Controller {
    Q_OBJECT
public:
    using BookDetailData = model::book_detail_data::BookDetailData;
    using CatalogueDtoList = model::book_detail_data::CatalogueDtoList;

    explicit BookInfoController(qint64 bookId, QObject *parent = nullptr);

    qint64 bookId() const { return m_bookId; }
    bool isLoading() const { return m_loading; }
    const std::optional<BookDetailData> &bookDetail() const { return m_bookDetail; }
    // What the last load failed with while no book is shown: the page shows it, with a
    // retry, instead of an empty book.
    const std::optional<core::FailureLook> &failure() const { return m_failure; }

    // The header picture: the book's "bookUrl" once loaded, else the configured default
    // cover (empty when unset: the page then shows its own picture).
    QString coverUrl() const;
    static QString defaultCoverUrl();

    // "durationStr | N人学习", or "N人学习" for a chapter without a duration.
    static QString chapterLine(const CatalogueDtoList &chapter);
    bool isCollected() const;
    QString collectText() const;

    core::Future<void> load();
    // The collect button (after the login check); nothing before the book has loaded.
    void toggleCollect();

    void onInit() override { load(); }

signals:
    void changed();

private:
    void setCollectStatus(std::int64_t status);

    qint64 m_bookId;
    bool m_loading = true;
    std::optional<BookDetailData> m_bookDetail;
    std::optional<core::FailureLook> m_failure;
    int m_collectRequest = 0;
};

} // namespace reader
