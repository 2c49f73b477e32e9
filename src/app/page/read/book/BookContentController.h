#pragma once

// The chapter page without widgets: the current chapter (id and detail, as the read view
// reports them), the tabs it offers, the chosen tab, and what closing the settings sheet
// changes in the chapter player.

#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"

#include <QList>

#include <optional>

namespace reader {

enum class ContentTab { read, pdf, word };

QString contentTabLabel(ContentTab tab);

class BookContentController : public core::Controller {
    Q_OBJECT
public:
    using BookDetailData = model::book_detail_data::BookDetailData;
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;

    BookContentController(qint64 bookId, std::optional<qint64> catalogueId, std::optional<BookDetailData> bookDetail,
                          QObject *parent = nullptr);

    qint64 bookId() const { return m_bookId; }
    const std::optional<BookDetailData> &bookDetail() const { return m_bookDetail; }
    std::optional<qint64> initialCatalogueId() const { return m_initialCatalogueId; }
    std::optional<qint64> currentCatalogueId() const { return m_currentCatalogueId; }
    const std::optional<CatalogueDetailData> &catalogueDetail() const { return m_catalogueDetail; }
    bool isReady() const { return m_ready; }

    // The tabs the current chapter offers: "阅读" always, "PDF" with a PDF, "单词" with a
    // word list. Before the page is ready, none.
    QList<ContentTab> tabs() const;
    ContentTab currentTab() const { return m_currentTab; }
    // Chooses a tab the chapter offers (the caller has checked the login for the others).
    bool chooseTab(ContentTab tab);
    QString pdfUrl() const;

    // The chapter's detail before the read view takes over; a failure leaves the chapter
    // unknown, so only "阅读" is offered.
    core::Future<void> initData();
    // The read view shows another chapter (with its detail once loaded).
    void onCatalogueChanged(qint64 catalogueId, const std::optional<CatalogueDetailData> &detail);

    // The settings sheet needs a chapter.
    bool canOpenSettings() const { return m_currentCatalogueId.has_value(); }
    std::optional<int> mediaType() const;
    // After the sheet closed: switches the chapter player when the stored player kind
    // differs from the player's (an absent setting always differs).
    void afterSettingsClosed();

    void onInit() override { initData(); }

signals:
    void changed();

private:
    void keepTabValid();

    qint64 m_bookId;
    std::optional<qint64> m_initialCatalogueId;
    std::optional<qint64> m_currentCatalogueId;
    std::optional<BookDetailData> m_bookDetail;
    std::optional<CatalogueDetailData> m_catalogueDetail;
    ContentTab m_currentTab = ContentTab::read;
    bool m_ready = false;
};

} // namespace reader
