/*
 * Holds the state of a chapter page and announces changes through one signal, changed(). No tab is
 * offered until initData() has finished, which happens at once without a chapter id and otherwise
 * when the detail request ends, well or not. Later chapters come in through onCatalogueChanged().
 * Both paths check the chosen tab against the new chapter before they signal, so listeners never
 * see a tab that is not offered.
 */
#include "BookContentController.h"

#include "BookReadSettingController.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/repository/api/ReadApi.h"

#include <QDebug>

namespace reader {

QString contentTabLabel(ContentTab tab)
{
    switch (tab) {
    case ContentTab::read: return QStringLiteral("阅读");
    case ContentTab::pdf: return QStringLiteral("PDF");
    case ContentTab::word: return QStringLiteral("单词");
    }
    return {};
}

BookContentController::BookContentController(qint64 bookId, std::optional<qint64> catalogueId,
                                             std::optional<BookDetailData> bookDetail, QObject *parent)
    : core::Controller(parent), m_bookId(bookId), m_initialCatalogueId(catalogueId), m_currentCatalogueId(catalogueId),
      m_bookDetail(std::move(bookDetail))
{
}

core::Future<void> BookContentController::initData()
{
    // The ready flag comes first: tabs() is empty without it, and keepTabValid() would then reset
    // any chosen tab.
    const auto finish = [this]() {
        m_ready = true;
        keepTabValid();
        emit changed();
    };
    if (!m_initialCatalogueId) {
        finish();
        return core::Future<void>::resolved();
    }
    // recover() turns a failure into a normal end, so the future resolves and the page opens
    // without a detail.
    return net::ReadApi::instance()
        .getCatalogueDetailData(m_bookId, *m_initialCatalogueId)
        .then(this,
              [this](const CatalogueDetailData &detail) {
                  // The read view may have moved on already.
                  if (!m_catalogueDetail && m_currentCatalogueId == m_initialCatalogueId)
                      m_catalogueDetail = detail;
              })
        .recover(this, [](const core::Failure &) {})
        .finally(this, finish);
}

QList<ContentTab> BookContentController::tabs() const
{
    if (!m_ready)
        return {};
    // The reading tab stays first: BookContentPage::tapTab() asks for a login at every index above
    // 0.
    QList<ContentTab> list{ContentTab::read};
    if (m_catalogueDetail && !m_catalogueDetail->pdfUrl.value_or(QString()).isEmpty())
        list.append(ContentTab::pdf);
    if (m_catalogueDetail && m_catalogueDetail->showWord == 1)
        list.append(ContentTab::word);
    return list;
}

QString BookContentController::pdfUrl() const
{
    return m_catalogueDetail ? m_catalogueDetail->pdfUrl.value_or(QString()) : QString();
}

bool BookContentController::chooseTab(ContentTab tab)
{
    if (!tabs().contains(tab))
        return false;
    // Choosing the tab already shown succeeds but emits nothing, which spares the listeners a
    // rebuild.
    if (m_currentTab != tab) {
        m_currentTab = tab;
        emit changed();
    }
    return true;
}

void BookContentController::keepTabValid()
{
    // A tab the new chapter does not offer gives way to "阅读".
    if (!tabs().contains(m_currentTab))
        m_currentTab = ContentTab::read;
}

void BookContentController::onCatalogueChanged(qint64 catalogueId, const std::optional<CatalogueDetailData> &detail)
{
    // A report without a detail clears the old one only when the chapter differs: after chapter 7
    // with its detail, 7 without one keeps it and 8 without one drops it. The comparison needs the
    // old id, so the id is stored afterwards.
    if (detail)
        m_catalogueDetail = detail;
    else if (m_currentCatalogueId != catalogueId)
        m_catalogueDetail.reset();
    m_currentCatalogueId = catalogueId;
    keepTabValid();
    emit changed();
}

std::optional<int> BookContentController::mediaType() const
{
    if (!m_catalogueDetail || !m_catalogueDetail->mediaType)
        return std::nullopt;
    return int(*m_catalogueDetail->mediaType);
}

void BookContentController::afterSettingsClosed()
{
    auto *player = media::TxVodPlayerGetController::to();
    auto *settings = BookReadSettingController::to();
    if (!player || !settings)
        return;
    // An absent setting matches no player kind, so it leads to a switch to kind 0 even if the
    // player already has that kind.
    const std::optional<int> kind = settings->readSetting().playModel;
    if (kind && *kind == player->playerKind())
        return;
    qInfo().noquote() << QStringLiteral("切换播放器类型: ") + (kind ? QString::number(*kind) : QStringLiteral("null"));
    player->switchPlayer(kind.value_or(0));
}

} // namespace reader
