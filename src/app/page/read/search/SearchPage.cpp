/*
 * Shows the search field above a stack of two views, the recent terms and the found books, and
 * redraws both from the controller whenever it emits changed(). Typing only tells the controller
 * the text, which decides the view on top; Enter, a chip or a press outside the field goes through
 * submit(), which starts the search. The page watches the whole application's events to notice
 * such presses. Chips and result rows are rebuilt only when a check finds them out of date,
 * because changed() also comes with every edit of the text.
 */
#include "page/read/search/SearchPage.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "page/read/article_list/BookRows.h"
#include "page/read/read_home/ReadHomeWidgets.h"
#include "page/read/search/SearchController.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/FlowLayout.h"
#include "widget/StatePages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

const QString kNoDataText = QStringLiteral("暂无数据");
const QString kBackground = QStringLiteral("assets/images/read/searchBg.png");
const QString kSearchIcon = QStringLiteral("assets/svg/read/searchIcon.svg");
const QString kBinIcon = QStringLiteral("assets/svg/read/delete.svg");
const QColor kHeadingColor(0x19, 0x1D, 0x31);
const QColor kChipText(0x4A, 0x4A, 0x4A);
const QColor kChipBorder(0xE2, 0xE4, 0xEA);
const QColor kHintColor(0xA7, 0xAE, 0xC1);
constexpr double kFieldHeight = 36;
constexpr double kHintSize = 12;
constexpr double kCancelSize = 16;
constexpr double kHeadingSize = 14;
constexpr double kChipTextSize = 14;
constexpr double kChipGap = 10;
constexpr double kBinSize = 18;


// One recent term: the text in a box with a thin border and rounded corners.
class TermChip : public TapArea {
public:
    explicit TermChip(const QString &term, QWidget *parent = nullptr) : TapArea(parent), m_term(term)
    {
        setObjectName(QStringLiteral("recentTerm"));
        setFont(core::widgetFont(SizeExtension::fs(kChipTextSize)));
    }
    QString term() const { return m_term; }
    QSize sizeHint() const override
    {
        // The text is centred, so the added 24 and 12 design units leave 12 on the left and right
        // and 6 above and below.
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(m_term) + px(SizeExtension::w(24)), metrics.height() + px(SizeExtension::h(12))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kChipBorder, 1));
        painter.setBrush(Qt::white);
        const double radius = SizeExtension::r(10);
        // A one-pixel pen is centred on the outline, so the box is pulled in by half a pixel to
        // keep the whole stroke inside the widget: a chip 80 wide is outlined from 0.5 to 79.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(kChipText);
        painter.setFont(font());
        // A term longer than the row is cut with an ellipsis inside its box.
        const int room = width() - px(SizeExtension::w(24));
        // A chip at its hinted width draws the term as it is; only a narrower one, squeezed by the
        // row, goes through elidedText. The room is kept from going below zero for a chip narrower
        // than its own padding.
        const bool fits = width() >= sizeHint().width();
        painter.drawText(rect(), Qt::AlignCenter,
                         fits ? m_term : fontMetrics().elidedText(m_term, Qt::ElideRight, std::max(room, 0)));
    }

private:
    QString m_term;
};

} // namespace

SearchPage::SearchPage(QWidget *parent)
    : QWidget(parent), m_controller(new SearchController(this)), m_field(new QLineEdit), m_cancel(new QLabel(kCancelText)),
      m_body(new QStackedWidget), m_recentView(nullptr), m_resultsView(new QWidget)
{
    setObjectName(QStringLiteral("searchPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The two build methods create the bin and the chip box and put the field and "取消" into their
    // row. Both must have run before the first refresh(), which uses the layout of the chip box.
    column->addWidget(buildBar());
    m_recentView = buildRecentView();
    m_body->addWidget(m_recentView);
    auto *resultsLayout = new QVBoxLayout(m_resultsView);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(m_resultsView);
    column->addWidget(m_body, 1);

    connect(m_field, &QLineEdit::textChanged, m_controller, &SearchController::setFieldText);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchPage::submit);
    // Connected before initData(), so the stored terms reach the chips whenever they arrive; the
    // refresh() at the end shows the state held until then.
    connect(m_controller, &SearchController::changed, this, &SearchPage::refresh);
    // A press outside the field is delivered to some other widget, so the page can notice it only
    // by filtering the events of the whole application.
    qApp->installEventFilter(this);
    m_controller->initData();
    refresh();
}

QWidget *SearchPage::buildBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("searchBar"));
    auto *row = new QHBoxLayout(bar);
    const int side = px(SizeExtension::w(16));
    row->setContentsMargins(side, px(SizeExtension::h(10)), side, px(SizeExtension::h(10)));
    row->setSpacing(px(SizeExtension::w(12)));

    const int height = px(SizeExtension::h(kFieldHeight));
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(kSearchHint);
    m_field->setFixedHeight(height);
    m_field->setFont(core::widgetFont(SizeExtension::fs(kHintSize)));
    // The left margin keeps the text clear of the icon: at a scale of 1 the icon covers 10 to 26
    // and the text starts at 30.
    m_field->setTextMargins(px(SizeExtension::w(30)), 0, px(SizeExtension::w(10)), 0);
    // A radius of half the height rounds the ends into half circles: 18 for a field 36 high.
    m_field->setStyleSheet(QStringLiteral("QLineEdit#searchField { background: white; border: none; border-radius: %1px; "
                                          "color: %2; }")
                               .arg(height / 2)
                               .arg(kHeadingColor.name()));
    // The style sheet gives the colour of the typed text; the paler hint has a palette role of its
    // own.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, kHintColor);
    m_field->setPalette(palette);
    auto *icon = new core::AssetIconView(kSearchIcon, QSizeF(SizeExtension::r(16), SizeExtension::r(16)), m_field);
    icon->setObjectName(QStringLiteral("searchFieldIcon"));
    icon->setTint(kHintColor);
    icon->setProperty("layoutOverlay", true);
    // The icon lies on top of the field, so presses have to pass through it to put the cursor in
    // the text.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon is a plain child outside any layout, so it is centred by hand: (36 - 16) / 2 puts
    // it 10 below the top edge.
    icon->setGeometry(px(SizeExtension::w(10)), (height - px(SizeExtension::r(16))) / 2, px(SizeExtension::r(16)),
                      px(SizeExtension::r(16)));
    row->addWidget(m_field, 1);

    m_cancel->setObjectName(QStringLiteral("searchCancel"));
    m_cancel->setFont(core::widgetFont(SizeExtension::fs(kCancelSize)));
    m_cancel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kHeadingColor.name()));
    m_cancel->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter() turns the release of the mouse on it into
    // leaving the page.
    m_cancel->installEventFilter(this);
    row->addWidget(m_cancel);
    return bar;
}

QWidget *SearchPage::buildRecentView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("recentSearchView"));
    auto *column = new QVBoxLayout(view);
    const int side = px(SizeExtension::w(16));
    column->setContentsMargins(side, px(SizeExtension::h(8)), side, 0);
    column->setSpacing(px(SizeExtension::h(12)));
    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(kRecentSearchText);
    title->setObjectName(QStringLiteral("recentHeading"));
    title->setFont(core::widgetFont(SizeExtension::fs(kHeadingSize), QFont::Medium));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kHeadingColor.name()));
    heading->addWidget(title);
    heading->addStretch(1);
    m_bin = new core::AssetIconButton(kBinIcon, QSizeF(SizeExtension::r(kBinSize), SizeExtension::r(kBinSize)));
    m_bin->setObjectName(QStringLiteral("recentBin"));
    connect(m_bin, &core::AssetIconButton::clicked, m_controller, &SearchController::clearRecentTerms);
    heading->addWidget(m_bin);
    column->addLayout(heading);
    m_chipBox = new QWidget;
    m_chipBox->setObjectName(QStringLiteral("recentTerms"));
    // The layout installs itself on the chip box, which is why the other methods reach it through
    // m_chipBox->layout().
    new core::FlowLayout(px(SizeExtension::w(kChipGap)), px(SizeExtension::h(kChipGap)), m_chipBox);
    m_chipBox->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipBox);
    // The stretch takes the spare height, so the heading and the chips stay at the top.
    column->addStretch(1);
    return view;
}

QList<QWidget *> SearchPage::recentChips() const
{
    QList<QWidget *> chips;
    // The chips are added in the order of the terms, so walking the layout gives them back in that
    // order.
    for (int i = 0; i < m_chipBox->layout()->count(); ++i)
        if (QWidget *chip = m_chipBox->layout()->itemAt(i)->widget())
            chips << chip;
    return chips;
}

bool SearchPage::showsResults() const { return m_body->currentWidget() == m_resultsView; }

void SearchPage::refresh()
{
    // The text in the field alone picks the view, not the presence of results. Both views are then
    // brought up to date, the covered one too, so a later switch shows current content.
    m_body->setCurrentWidget(m_controller->hasText() ? m_resultsView : m_recentView);
    refreshRecentChips();
    refreshResults();
}

void SearchPage::refreshRecentChips()
{
    // Typing emits changed() as well, and the terms are the same then, so the chips are left
    // alone. The count is compared too, so the chips on screen must match the remembered list in
    // number.
    if (m_shownTerms == m_controller->recentTerms() && m_chipBox->layout()->count() == m_shownTerms.size())
        return;
    m_shownTerms = m_controller->recentTerms();
    while (QLayoutItem *item = m_chipBox->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &term : m_shownTerms) {
        auto *chip = new TermChip(term);
        connect(chip, &TapArea::clicked, this, [this, term]() {
            m_field->setText(term);
            submit();
        });
        m_chipBox->layout()->addWidget(chip);
    }
}

void SearchPage::refreshResults()
{
    const auto &results = m_controller->results();
    // No results covers a search that found nothing as well as one not yet answered or submitted;
    // each shows the same empty page.
    if (results.empty()) {
        // At most one of the list and the empty page exists at a time. Both are held by QPointer,
        // so deleting one also clears its member, and the next call sees that it has to be created
        // again.
        if (m_results) {
            delete m_results;
        }
        if (!m_noResults) {
            m_noResults = new core::EmptyPage(kNoDataText);
            m_resultsView->layout()->addWidget(m_noResults);
        }
        return;
    }
    if (m_noResults)
        delete m_noResults;
    if (!m_results) {
        m_results = new LazyRowList;
        m_results->setObjectName(QStringLiteral("searchResults"));
        prepareBookRowList(m_results);
        m_resultsView->layout()->addWidget(m_results);
    }
    // The rows are made again for each answer; they read the books held by the controller.
    if (m_shownResults == static_cast<const void *>(results.data()) && m_results->rowCount() == int(results.size()))
        return;
    m_shownResults = results.data();
    // The builder keeps no book of its own but looks it up by index when a row is needed, so a row
    // made again shows a status changed by markNotCollected().
    showBookRows(m_results, int(results.size()), [this](int index) -> QWidget * {
        const auto &books = m_controller->results();
        // The list may ask with an index that the present results no longer have; it gets no row
        // then.
        if (index < 0 || index >= int(books.size()))
            return nullptr;
        return makeBookRow(books[size_t(index)],
                           [controller = m_controller](qint64 bookId) { controller->markNotCollected(bookId); });
    }, true);
}

void SearchPage::submit()
{
    // Giving up the focus first matters for a press outside the field: the same press may travel
    // on to parent widgets and pass through eventFilter() again, and without the focus it cannot
    // submit a second time.
    m_field->clearFocus();
    m_controller->submitSearch(m_field->text());
}

bool SearchPage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here. The page filters both the application and this label, so
    // without it the same release would come round again and leave the page twice.
    if (watched == m_cancel && event->type() == QEvent::MouseButtonRelease) {
        core::RouteUtils::pop(this);
        return true;
    }
    // A press anywhere outside the focused field ends the editing and searches, except on a
    // control that acts on its own: "取消" abandons the text, a chip searches its own term.
    // A press that a widget ignores travels on to its parents, so the widget under the
    // pointer is asked as well as the one the press has reached.
    if (event->type() == QEvent::MouseButtonPress && m_field->hasFocus()) {
        // An application filter also sees events of objects that are no widgets, such as the
        // window's own QWindow; the cast gives null for them and they are passed over.
        auto *widget = qobject_cast<QWidget *>(watched);
        const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
        QWidget *hit = widget ? widget->window()->childAt(widget->window()->mapFromGlobal(global.toPoint())) : nullptr;
        // The press counts only inside this page and outside the field, so another window, or
        // another page in the same window, does not start a search.
        if (widget && widget->window() == window() && widget != m_field && !m_field->isAncestorOf(widget) &&
            (widget == this || isAncestorOf(widget)) && !actsOnItsOwn(widget) && !(hit && actsOnItsOwn(hit)))
            submit();
    }
    return QWidget::eventFilter(watched, event);
}

bool SearchPage::actsOnItsOwn(const QWidget *widget) const
{
    // The whole chip box counts, so a press in the gap between two chips does not submit either.
    // The ancestor test covers children, such as a chip inside the box.
    for (const QWidget *control : {static_cast<const QWidget *>(m_cancel), static_cast<const QWidget *>(m_chipBox),
                                   static_cast<const QWidget *>(m_bin)})
        if (control && (widget == control || control->isAncestorOf(widget)))
            return true;
    return false;
}

void SearchPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The picture is drawn over a white ground, and "cover" fills the page at any proportion by
    // cropping what sticks out.
    core::paintAsset(painter, kBackground, rect(), core::BoxFit::cover);
}

void SearchPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The field takes the focus each time the page is shown, so typing can start at once; the
    // focus is also what eventFilter() requires before a press outside submits.
    m_field->setFocus();
}

} // namespace browse
