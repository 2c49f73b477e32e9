/*
 * Shows one chapter of a book as a header with tabs above a stack of views. Taps go to the
 * controller, whose changed() signal leads back to refresh(), and that rebuilds the header and
 * brings up the chosen tab. The read view reports a chapter change to the controller through a
 * callback, so it takes the same way back. Until the controller is ready only the header and a
 * loading placeholder are shown; the views are built when first needed.
 */
#include "BookContentPage.h"

#include "BookContentController.h"
#include "book_word/book_word_study/BookWordStudyPage.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/controller/UserInfoController.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "pdf_viewer/PdfViewerView.h"
#include "read/BookReadPage.h"
#include "settings/BookReadSettingWidget.h"
#include "widget/AssetIconView.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

BookContentPage::BookContentPage(std::optional<qint64> bookId, std::optional<qint64> catalogueId,
                                 std::optional<BookDetailData> bookDetail, QWidget *parent)
    : QWidget(parent), m_bookId(bookId), m_catalogueId(catalogueId),
      m_controller(new BookContentController(bookId.value_or(0), catalogueId, std::move(bookDetail), this))
{
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xF5, 0xF5, 0xF7)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QWidget;
    column->addWidget(m_header);
    m_body = new QStackedLayout;
    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->setContentsMargins(int(SizeExtension::w(16)), 0, int(SizeExtension::w(16)), 0);
    loadingLayout->addWidget(new core::LoadingArticleSkeletonizer);
    m_loading = loading;
    m_body->addWidget(m_loading);
    column->addLayout(m_body, 1);

    connect(m_controller, &BookContentController::changed, this, [this] { refresh(); });
    // Header sizes are computed while it is built, so a change of screen needs a new header.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this] { rebuildHeader(); });
    if (auto *users = core::UserInfoController::to())
        users->user.watch(this, [this, users] {
            // A login refreshes the views that depend on it.
            if (m_isActive && users->user())
                refresh();
        });
    m_isActive = true;
    // Comes after the connection above, because without a chapter id it emits changed() before it
    // returns. With one, the refresh() below draws the header while the detail is still on its
    // way.
    m_controller->initData();
    refresh();
}

// From here on a change of the user no longer leads to a refresh.
BookContentPage::~BookContentPage() { m_isActive = false; }

BookReadPage *BookContentPage::readPage() const { return m_readPage; }
PdfViewerView *BookContentPage::pdfView() const { return m_pdfView; }
BookWordStudyPage *BookContentPage::wordPage() const { return m_wordPage; }

QStringList BookContentPage::tabLabels() const
{
    QStringList labels;
    for (ContentTab tab : m_controller->tabs())
        labels.append(contentTabLabel(tab));
    return labels;
}

QString BookContentPage::currentTabLabel() const { return contentTabLabel(m_controller->currentTab()); }

void BookContentPage::refresh()
{
    rebuildHeader();
    // The placeholder stays in front until then; changed() brings control back here once the
    // detail request has ended.
    if (!m_controller->isReady())
        return;
    // Built once and then kept. The parameters give only the starting chapter; later changes come
    // from the read view itself.
    if (!m_readPage) {
        BookReadPageController::Params params;
        params.bookId = m_controller->bookId();
        params.bookDetail = m_controller->bookDetail();
        params.catalogueDetail = m_controller->catalogueDetail();
        params.catalogueId = m_controller->currentCatalogueId();
        // The controller is a child of this page, as the read view becomes, and may be destroyed
        // before it. The guarded pointer is null by then, so a late report does nothing.
        QPointer<BookContentController> controller = m_controller;
        params.onCatalogueChanged = [controller](qint64 id, const std::optional<CatalogueDetailData> &detail) {
            if (controller)
                controller->onCatalogueChanged(id, detail);
        };
        m_readPage = new BookReadPage(std::move(params));
        m_body->addWidget(m_readPage);
    }
    showCurrentTab();
}

// Called at every refresh, not only when the tab changes. m_shownTab holds the tab shown last,
// which tells a real switch from a refresh of the same tab.
void BookContentPage::showCurrentTab()
{
    const ContentTab tab = m_controller->currentTab();
    switch (tab) {
    case ContentTab::read:
        m_shownTab = int(tab);
        m_body->setCurrentWidget(m_readPage);
        return;
    case ContentTab::pdf:
        // Kept once built; a chapter with another PDF replaces its document.
        if (!m_pdfView) {
            m_pdfView = new PdfViewerView(m_controller->pdfUrl(), false);
            m_body->addWidget(m_pdfView);
        } else {
            // Runs at each refresh of this tab, so a new chapter's document is picked up without
            // rebuilding the view.
            m_pdfView->setPdfUrl(m_controller->pdfUrl());
        }
        // Pauses on the switch to this tab only: a refresh while the PDF is already shown leaves
        // the player alone.
        if (m_shownTab != int(tab))
            if (auto *player = media::TxVodPlayerGetController::to())
                player->pause();
        m_body->setCurrentWidget(m_pdfView);
        break;
    // A refresh while this tab is shown keeps the page as long as the chapter is the same: with
    // chapter 7 shown, a login leaves it, and a move to chapter 8 builds a new one. A missing
    // chapter counts as 0 both here and when the page is built.
    case ContentTab::word:
        // Built anew at each showing, for the current chapter.
        if (m_shownTab != int(tab) || !m_wordPage ||
            m_wordPage->logic()->catalogueId() != m_controller->currentCatalogueId().value_or(0)) {
            if (m_wordPage) {
                // This only takes the page out of the stack; the widget itself has to be deleted
                // separately.
                m_body->removeWidget(m_wordPage);
                delete m_wordPage;
            }
            m_wordPage = new BookWordStudyPage(m_controller->bookId(), m_controller->currentCatalogueId().value_or(0));
            m_body->addWidget(m_wordPage);
        }
        m_body->setCurrentWidget(m_wordPage);
        break;
    }
    m_shownTab = int(tab);
}

void BookContentPage::rebuildHeader()
{
    // The old header goes later: a tap on one of its tabs may be what rebuilt it.
    QWidget *old = m_header;
    m_header = new QWidget;
    // replaceWidget() hands back the layout item of the old header, which the caller owns.
    // Deleting it frees the item and not the widget, which is still needed below.
    delete static_cast<QVBoxLayout *>(layout())->replaceWidget(old, m_header);
    // The old header is out of the layout but still a child of this page, so it would stay visible
    // over the new one until it is deleted.
    old->hide();
    old->deleteLater();
    auto *row = new QHBoxLayout(m_header);
    const bool landscape = SizeExtension::isLandscapeWindow();
    row->setContentsMargins(int(SizeExtension::w(16)), landscape ? int(SizeExtension::h(12)) : 0,
                            int(SizeExtension::w(16)), 0);
    row->setSpacing(int(SizeExtension::w(16)));
    const double arrow = SizeExtension::dr(16, 18);
    auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/icon/icon_left.svg"), QSizeF(arrow, arrow), m_header);
    connect(back, &core::AssetIconButton::clicked, this, [this] { core::RouteUtils::pop(this); });
    row->addWidget(back);
    // Empty before the controller is ready, which leaves only the back and settings buttons.
    const QList<ContentTab> tabs = m_controller->tabs();
    for (int i = 0; i < tabs.size(); ++i) {
        const bool chosen = tabs[i] == m_controller->currentTab();
        // The tap carries a position, not a tab. It fits the controller's list because each
        // changed() builds the header again.
        auto *tab = new ui::TapArea([this, i] { tapTab(i); }, m_header);
        tab->setFixedHeight(int(SizeExtension::h(40)));
        auto *tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        auto *text = ui::label(contentTabLabel(tabs[i]), chosen ? 20 : 16, chosen ? ui::kTitle : QColor(0x8E, 0x8F, 0x8A),
                               chosen ? 500 : 400, true);
        text->setAlignment(Qt::AlignCenter);
        tabLayout->addWidget(text);
        row->addWidget(tab);
    }
    row->addStretch();
    auto *settings = new core::AssetIconButton(QStringLiteral("assets/svg/icon/icon_setting.svg"),
                                               QSizeF(SizeExtension::r(20), SizeExtension::r(20)), m_header);
    connect(settings, &core::AssetIconButton::clicked, this, [this] { tapSettings(); });
    row->addWidget(settings);
}

void BookContentPage::tapTab(int index)
{
    const QList<ContentTab> tabs = m_controller->tabs();
    // The list is read afresh at the tap, so the position is checked against what the chapter
    // offers now.
    if (index < 0 || index >= tabs.size())
        return;
    // Only "阅读" is open without a login.
    if (index > 0 && !core::PlatformDialog::checkLogin(this))
        return;
    // A different tab comes back through changed() and refresh(), which show it; nothing more is
    // to be done here.
    m_controller->chooseTab(tabs[index]);
}

void BookContentPage::tapSettings()
{
    // The first test guarantees the chapter id that is dereferenced below; the second keeps a
    // repeated tap from opening another sheet over the first.
    if (!m_controller->canOpenSettings() || m_settingsOpen)
        return;
    if (auto *player = media::TxVodPlayerGetController::to())
        player->pause();
    m_settingsOpen = true;
    auto *sheet = new BookReadSettingWidget(m_controller->bookId(), *m_controller->currentCatalogueId(),
                                            m_controller->mediaType());
    QPointer<BookContentController> controller = m_controller;
    // finally() runs however the sheet ends, so the flag cannot stay set and block the button.
    // Only then is the stored player kind compared with the player's.
    showSheet(this, sheet, SheetSide::bottom).finally(this, [this, controller] {
        m_settingsOpen = false;
        if (controller)
            controller->afterSettingsClosed();
    });
}

} // namespace reader
