/*
 * Builds the search screen around an ArticleSearchState and redraws it from there. Typing, Return,
 * a chip, the bin and a press beside the field go into the state; its changed signal runs
 * rebuild(), which makes the recent-terms view and the results view anew and shows the one that
 * hasText() calls for. Chips and rows hand back just an index, which tapChip() and tapResult()
 * look up in the state again. The field and the cancel pill stand outside the rebuilt part, so
 * they live as long as the page.
 */
#include "ArticleSearchPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/article/article_common/ArticleListNavigation.h"
#include "page/article/article_common/ArticleListWidgets.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/StatePages.h"
#include "widget/WidgetColors.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/list_row/ListRowParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace browse {

using core::SizeExtension;

namespace {

const QColor kChipText(0x4A, 0x4A, 0x4A);
const QColor kChipBorder(0xE2, 0xE4, 0xEA);
const QString kSearchIcon = QStringLiteral("assets/svg/read/searchIcon.svg");
const QColor kSearchIconTint(0x9B, 0x9E, 0xA8);

// Frame and fills are off so that the picture painted by paintEvent() shows behind the rows. The
// sideways bar is off too, as setWidgetResizable() makes the content follow the width of the view.
QScrollArea *transparentScroll()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace

// The state is a child of the page, so it goes when the page does and needs no delete here.
ArticleSearchPage::ArticleSearchPage(QWidget *parent) : QWidget(parent), m_state(new ArticleSearchState(this))
{
    setObjectName(QStringLiteral("articleSearchPage"));
    auto *column = new QVBoxLayout(this);
    const int side = px(SizeExtension::dw(16, 12));
    column->setContentsMargins(side, px(SizeExtension::r(12)), side, 0);
    column->setSpacing(px(SizeExtension::r(14)));

    auto *header = new QHBoxLayout;
    header->setSpacing(px(SizeExtension::r(12)));
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("articleSearchInput"));
    m_field->setPlaceholderText(QStringLiteral("搜索你想找的书"));
    m_field->setFont(core::widgetFont(SizeExtension::r(14)));
    const int height = px(SizeExtension::r(38));
    m_field->setFixedHeight(height);
    // Half the height as the radius gives the field round ends: a height of 38 gives a radius of
    // 19.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: %1px; "
                                          "padding: 0 %2px; color: #191D31; }")
                               .arg(height / 2)
                               .arg(px(SizeExtension::r(8))));
    // The shared magnifier is white (it sits on blue pills elsewhere); on this white field it is
    // tinted grey, or it would not show at all.
    const double iconSide = SizeExtension::r(32);
    const QImage magnifier = core::renderAsset(kSearchIcon, QSizeF(iconSide, iconSide), 1.0,
                                               kSearchIconTint);
    m_field->addAction(new QAction(QIcon(QPixmap::fromImage(magnifier)), QString(), m_field),
                       QLineEdit::LeadingPosition);
    // textChanged fires for typed text and for setText() alike, so a term put in by tapChip()
    // reaches the state this way as well.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) { m_state->setFieldText(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this]() { m_state->submitSearch(m_field->text()); });
    header->addWidget(m_field, 1);
    auto *cancel = new GradientPill(QStringLiteral("取消"),
                                    {core::widgetFont(SizeExtension::r(15)), core::widget_colors::kTitleDark, false,
                                     Qt::transparent, {}, 0, 2, double(height)},
                                    [this]() { core::RouteUtils::pop(this); });
    cancel->setObjectName(QStringLiteral("searchCancel"));
    header->addWidget(cancel);
    column->addLayout(header);

    m_body = new QStackedWidget;
    column->addWidget(m_body, 1);
    // The order matters: rebuild() needs m_body, and the connection has to stand before
    // initData(), whose changed signal brings the stored terms onto the screen. The direct call
    // fills the page in the meantime.
    connect(m_state, &ArticleSearchState::changed, this, &ArticleSearchPage::rebuild);
    rebuild();
    m_state->initData();
}

void ArticleSearchPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once, for example after being hidden; the flag keeps the later
    // times from pulling the focus back into the field.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        // The zero timer puts the focus off until this show event has been dealt with and the
        // event loop runs again.
        QTimer::singleShot(0, m_field, [field = QPointer<QLineEdit>(m_field)]() {
            if (field)
                field->setFocus();
        });
    }
}

// A tap outside the field takes the focus away and submits what it holds.
void ArticleSearchPage::mousePressEvent(QMouseEvent *event)
{
    if (m_field->hasFocus())
        m_field->clearFocus();
    // This happens whether or not the field had the focus, so a press on the page with text in the
    // field runs the search again, and with a blank field it drops the results.
    m_state->submitSearch(m_field->text());
    QWidget::mousePressEvent(event);
}

void ArticleSearchPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    core::paintAsset(painter, QStringLiteral("assets/images/read/searchBg.png"), QRectF(rect()), core::BoxFit::cover);
}

bool ArticleSearchPage::showsResults() const { return m_body->currentWidget() == m_resultsView; }

// Runs for each changed signal, thus for each typed character too. Whatever the two views hold
// themselves, such as the scroll position, is lost here; what has to last belongs in the state or
// in a member of the page.
void ArticleSearchPage::rebuild()
{
    // Both pointers are null on the first run from the constructor, so there is nothing to remove
    // then.
    for (QWidget *old : {m_recentView, m_resultsView})
        if (old) {
            // removeWidget() takes the view out of the stack but does not delete it.
            m_body->removeWidget(old);
            old->hide();
            // The rebuild may have been set off by a click on a chip inside this very view.
            // deleteLater() keeps that chip alive until its click handler has returned; a plain
            // delete would destroy it in the middle of the call.
            old->deleteLater();
        }
    m_recentView = buildLastSearchContainer();
    m_resultsView = buildSearchContainer();
    m_body->addWidget(m_recentView);
    m_body->addWidget(m_resultsView);
    // Both views are in the stack at this point, and the state alone decides between them: text
    // typed but not yet submitted already shows the results view, with whatever the last search
    // left there.
    m_body->setCurrentWidget(m_state->hasText() ? m_resultsView : m_recentView);
}

QWidget *ArticleSearchPage::buildLastSearchContainer()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("recentSearchView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::r(12)));
    auto *heading = new QHBoxLayout;
    auto *title = new RowText(QStringLiteral("最近搜索"),
                              {core::widgetFont(SizeExtension::r(16), QFont::Medium), core::widget_colors::kTitleDark, 1});
    // Fixed to the width of its own text, so the stretch after it takes the rest of the row and
    // pushes the bin to the right edge.
    title->setFixedWidth(title->sizeHint().width());
    heading->addWidget(title);
    heading->addStretch();
    const double icon = SizeExtension::r(20);
    auto *bin = new core::AssetIconButton(QStringLiteral("assets/svg/read/delete.svg"), QSizeF(icon, icon));
    bin->setObjectName(QStringLiteral("searchBin"));
    connect(bin, &core::AssetIconButton::clicked, this, &ArticleSearchPage::tapBin);
    heading->addWidget(bin);
    column->addLayout(heading);

    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("recentChips"));
    auto *flow = new core::FlowLayout(px(SizeExtension::r(10)), px(SizeExtension::r(10)), chips);
    const QStringList terms = m_state->recentTerms();
    // The lambda copies i, since it is called long after the loop has ended. The index fits the
    // list for as long as the chip is on screen, because a changed list makes new chips.
    for (int i = 0; i < terms.size(); ++i) {
        auto *chip = new GradientPill(terms[i],
                                      {core::widgetFont(SizeExtension::r(13)), kChipText, false, Qt::white, {}, 0,
                                       SizeExtension::r(12), SizeExtension::r(30), kChipBorder, SizeExtension::r(6)},
                                      [this, i]() { tapChip(i); });
        chip->setObjectName(QStringLiteral("recentChip"));
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    column->addStretch();
    return view;
}

QWidget *ArticleSearchPage::buildSearchContainer()
{
    const auto &results = m_state->results();
    // Only an answer with an empty list gives the "暂无数据" page. With no answer yet, or an answer
    // without a list, the code goes on and shows a scroll area without rows.
    if (results && results->bookInfoList && results->bookInfoList->empty()) {
        auto *empty = new core::EmptyPage(QStringLiteral("暂无数据"));
        empty->setObjectName(QStringLiteral("searchNoData"));
        return empty;
    }
    auto *scroll = transparentScroll();
    scroll->setObjectName(QStringLiteral("searchResults"));
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, px(SizeExtension::r(4)), 0, 0);
    column->setSpacing(0);
    if (results && results->bookInfoList) {
        for (size_t i = 0; i < results->bookInfoList->size(); ++i) {
            auto *row = new DailyUpdateItem((*results->bookInfoList)[i], [this, i]() { tapResult(int(i)); });
            column->addWidget(row);
        }
    }
    column->addStretch();
    // setWidget() switches the fill of the widget on, so switching it off has to come after this
    // call, not before.
    scroll->setWidget(rows);
    rows->setAutoFillBackground(false); // the panel below shows through
    return scroll;
}

QStringList ArticleSearchPage::chipTexts() const { return m_state->recentTerms(); }

void ArticleSearchPage::tapChip(int index)
{
    // A copy of the list, because the calls below change the state's own list while the term is
    // still in use.
    const QStringList terms = m_state->recentTerms();
    if (index < 0 || index >= terms.size())
        return;
    const QString term = terms[index];
    // The text goes in first: through textChanged it sets hasText(), which submitSearch() does not
    // do for a term that is not blank. Submitting alone would leave the recent terms on screen.
    m_field->setText(term);
    m_state->submitSearch(term);
}

void ArticleSearchPage::tapBin() { m_state->clearHistory(); }

int ArticleSearchPage::resultRowCount() const
{
    // The rows sit several levels down inside the scroll area; findChildren() searches the whole
    // tree below the view, and the no-data page gives 0.
    return m_resultsView ? int(m_resultsView->findChildren<DailyUpdateItem *>().size()) : 0;
}

bool ArticleSearchPage::showsNoData() const
{
    // The object name given in buildSearchContainer() is what tells the no-data page from the
    // scroll area, so the two places have to keep the same text.
    return m_resultsView && m_resultsView->objectName() == QStringLiteral("searchNoData");
}

void ArticleSearchPage::tapResult(int index)
{
    const auto &results = m_state->results();
    // A row passes a fitting index, but the method is public, so a missing answer, a missing list
    // and an index out of range are all turned away before the access.
    if (!results || !results->bookInfoList || index < 0 || index >= int(results->bookInfoList->size()))
        return;
    const auto &article = (*results->bookInfoList)[size_t(index)];
    // The login check comes before the reader is opened; when it returns false the tap ends here.
    if (!core::PlatformDialog::checkLogin(this))
        return;
    // The reader opens over the search, which stays as it is.
    if (article.bookId)
        article::ArticleReadTabRoute::toPage(*article.bookId);
}

} // namespace browse
