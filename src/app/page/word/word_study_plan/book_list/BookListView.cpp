/*
 * Draws the book chooser: a strip of type tabs in the app bar and, below it, a stack that shows a
 * blank page, the no-data page or the scrolling books. Taps go to the controller, and its
 * observables lead back to fillTabs and _buildCategoryContent, which discard the old tabs or cards
 * and build new ones from the controller's state. Discarded widgets are hidden and deleted later,
 * because a rebuild can start inside the tap handler of a widget being replaced. buildAppBar also
 * gives the controller its way to close the page.
 */
#include "page/word/word_study_plan/book_list/BookListView.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/word_study_plan/widget/BookCoverImage.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;

const QString kBackIcon = QStringLiteral("assets/svg/back.svg");
const QString kTabLine = QStringLiteral("assets/svg/article/tab_select_line.svg");

int px(double value) { return qRound(value); }

// One tab of the strip. Its font, colour and underline are settled by the selected flag at
// construction, so a change of selection needs new tabs rather than an update.
class TypeTab : public QWidget {
public:
    TypeTab(const QString &text, bool selected, std::function<void()> onTap) : m_selected(selected), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("typeTab"));
        setProperty("selectedTab", selected);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(px(SizeExtension::h(44)));
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        m_label = new QLabel(text);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setFont(core::widgetFont(SizeExtension::fs(selected ? 22 : 18), selected ? QFont::Medium : QFont::Normal));
        m_label->setStyleSheet(selected ? QStringLiteral("color: #191D31;") : QStringLiteral("color: #8E8F8A;"));
        box->addWidget(m_label);
    }
    QString text() const { return m_label->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        const double w = SizeExtension::w(18);
        const double h = SizeExtension::h(6);
        core::paintAsset(painter, kTabLine, QRectF((width() - w) / 2, height() - h, w, h), core::BoxFit::contain);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a release inside the tab counts as a tap, so sliding off before letting go cancels
        // it.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    bool m_selected;
    std::function<void()> m_onTap;
    QLabel *m_label;
};

// White at 60 % with a white border, the top corners rounded by 20.
class ContentPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = SizeExtension::r(20);
        // The bottom edge is pushed one radius below the widget, where clipping hides the lower
        // corners: at height 400 and radius 20 the box ends at 420 and its sides are still
        // straight at 400. The half-pixel inset centres the 1-pixel border on the pixels.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, r);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor(255, 255, 255, 153));
        painter.drawRoundedRect(box, r, r);
    }
};

// The clickable frame of one book. Whether it is the current book is fixed at construction, so a
// change of currentBookId leads to new cards.
class BookCard : public QWidget {
public:
    BookCard(bool current, std::function<void()> onTap) : m_current(current), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("bookCard"));
        setProperty("currentBook", current);
        setCursor(Qt::PointingHandCursor);
    }
    bool current() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = SizeExtension::r(12);
        // The face stops 3 pixels above the bottom, leaving room for the lowest shadow layer,
        // which is shifted down by 3.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
        painter.setPen(Qt::NoPen);
        // Three stacked layers make the shadow, the farthest first and faintest: offsets 3, 2 and
        // 1 get alpha 3, 6 and 9, so it darkens towards the card.
        for (int i = 3; i >= 1; --i) {
            painter.setBrush(QColor(0, 0, 0, 3 * (4 - i)));
            painter.drawRoundedRect(box.translated(0, i), r, r);
        }
        painter.setBrush(m_current ? QColor(0xE5, 0xF2, 0xFF) : QColor(Qt::white));
        painter.setPen(QPen(m_current ? QColor(0x15, 0xA4, 0xFF) : QColor(Qt::white), 1));
        painter.drawRoundedRect(box, r, r);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    bool m_current;
    std::function<void()> m_onTap;
};

} // namespace

BookListView::BookListView(Factory factory, QWidget *parent) : BaseView(std::move(factory), parent)
{
    setObjectName(QStringLiteral("bookListView"));
}

core::PageDecoration BookListView::pageDecoration() const
{
    return core::PageDecoration{QColor(0xFB, 0xFB, 0xFF), {{0.0, QColor(0xBA, 0xDB, 0xFF)}, {1.0, QColor(0xFB, 0xFB, 0xFF)}}};
}

QWidget *BookListView::buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(px(SizeExtension::h(44)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(px(SizeExtension::dw(12, 8)), 0, 0, 0);
    row->setSpacing(px(SizeExtension::w(8)));
    auto *back = new core::AssetIconButton(kBackIcon, QSizeF(SizeExtension::r(24), SizeExtension::r(24)), bar);
    back->setObjectName(QStringLiteral("bookListBack"));
    BookListController *c = controller();
    QObject::connect(back, &core::AssetIconButton::clicked, bar, [c]() { c->onTapBack(); });
    row->addWidget(back);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("typeTabs"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(scroll);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    auto *strip = new QWidget;
    m_tabBox = new QHBoxLayout(strip);
    m_tabBox->setContentsMargins(0, 0, 0, 0);
    m_tabBox->setSpacing(0);
    scroll->setWidget(strip);
    row->addWidget(scroll, 1);
    m_tabStrip = scroll;
    // The controller holds on to closePage, so the view is captured through a QPointer and a call
    // after the view is gone does nothing.
    QPointer<BookListView> self(this);
    c->closePage = [self]() {
        if (self)
            core::RouteUtils::pop(self);
    };
    // Both a new list of types and a new selection rebuild the whole strip, as a tab cannot change
    // its look.
    c->typeList.watch(scroll, [this]() { fillTabs(); });
    c->selectedTypeId.watch(scroll, [this]() { fillTabs(); });
    // Covers types that are already loaded, and hides the strip while there are none.
    fillTabs();
    return bar;
}

void BookListView::fillTabs()
{
    // A tap on a tab changes selectedTypeId, which can lead here while that tab's mouse handler is
    // still running; deleting it on the spot would pull the object from under the handler.
    for (QWidget *old : std::as_const(m_tabs)) {
        old->hide();
        old->deleteLater();
    }
    m_tabs.clear();
    // Takes out the gaps, the stretch and the tab items. Deleting a layout item does not delete
    // its widget, so this does not clash with the deleteLater above.
    while (m_tabBox->count() > 0)
        delete m_tabBox->takeAt(0);
    BookListController *c = controller();
    const auto &types = c->typeList();
    for (int i = 0; i < int(types.size()); ++i) {
        const auto &type = types[size_t(i)];
        // A type without an id is never shown as selected, even while selectedTypeId is 0.
        auto *tab = new TypeTab(type.typeName.value_or(QString()), type.typeId && *type.typeId == c->selectedTypeId(),
                                [c, i]() { c->onTapLevel(i); });
        // Gaps go only between tabs: three tabs get two.
        if (i > 0)
            m_tabBox->addSpacing(px(SizeExtension::w(24)));
        m_tabBox->addWidget(tab);
        m_tabs << tab;
    }
    // Takes the spare width, so a few tabs stay together on the left.
    m_tabBox->addStretch();
    if (m_tabStrip)
        m_tabStrip->setVisible(!types.empty());
}

QWidget *BookListView::buildWidget()
{
    BookListController *c = controller();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, px(SizeExtension::dh(8, 12)), 0, 0);
    auto *panel = new ContentPanel;
    panel->setObjectName(QStringLiteral("bookListPanel"));
    auto *inside = new QVBoxLayout(panel);
    const int side = px(c->horizontalMargin());
    inside->setContentsMargins(side, px(SizeExtension::dh(14, 18)), side, px(SizeExtension::h(15)));
    auto *holder = new QWidget;
    m_stack = new QStackedLayout(holder);
    // The no-data and blank pages stay in the stack for good; only the books page is added and
    // removed as the list changes.
    m_empty = new core::EmptyPage(kNoDataText);
    m_blank = new QWidget;
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_blank);
    inside->addWidget(holder);
    m_inside = holder;
    column->addWidget(panel, 1);
    c->bookList.watch(holder, [this]() { _buildCategoryContent(); });
    c->firstPage.watch(holder, [this]() { _buildCategoryContent(); });
    c->currentBookId.watch(holder, [this]() { _buildCategoryContent(); });
    // Picks the first page to show from the controller's present state; later changes come through
    // the watches.
    _buildCategoryContent();
    return page;
}

// Read from the stack itself rather than from a separate flag: whatever is neither of the two
// fixed pages is the books page, and before the stack exists the answer is blank.
BookListView::Content BookListView::content() const
{
    if (!m_stack)
        return Content::blank;
    QWidget *current = m_stack->currentWidget();
    if (current == m_empty)
        return Content::empty;
    if (current == m_blank)
        return Content::blank;
    return Content::books;
}

// Rebuilds the books page from scratch for a change of the list, of firstPage or of the current
// book. Both m_books and m_refresh point to the page's outer widget, so they are cleared together.
void BookListView::_buildCategoryContent()
{
    BookListController *c = controller();
    const auto &books = c->bookList();
    if (m_books) {
        m_stack->removeWidget(m_books);
        m_books->hide();
        m_books->deleteLater();
        m_books = nullptr;
        m_refresh = nullptr;
    }
    // The cards belong to the page just discarded, so their pointers must not outlive it here.
    m_cards.clear();
    if (books.empty()) {
        // An empty list means two things: firstPage tells a list still being fetched, shown blank,
        // from one that was answered or failed, shown as no data.
        m_stack->setCurrentWidget(c->firstPage() ? m_blank.data() : m_empty.data());
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    // The layout is chosen anew at each rebuild from the window's shape at that moment.
    scroll->setWidget(SizeExtension::isLandscapeWindow() ? _buildWrapGrid(books) : _buildListView(books));
    core::SmartRefreshOptions options;
    options.onRefresh = [c]() { c->refreshData(); };
    options.onLoadMore = [c]() { c->loadMoreData(); };
    // The widget is tied to the selected type's own refresh controller, the one the answers to
    // that type's requests are reported to.
    m_refresh = new core::SmartRefreshWidget(c->getCategoryRefreshController(), scroll, options);
    m_books = m_refresh;
    m_stack->addWidget(m_refresh);
    m_stack->setCurrentWidget(m_refresh);
}

QWidget *BookListView::_buildListView(const std::vector<SpecialBookItemBean> &books)
{
    m_columns = 1;
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(SizeExtension::h(12)));
    for (const auto &book : books)
        column->addWidget(_listItem(book));
    // Takes the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch();
    return list;
}

QWidget *BookListView::_buildWrapGrid(const std::vector<SpecialBookItemBean> &books)
{
    m_columns = 2;
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    const int gap = px(SizeExtension::w(12));
    layout->setHorizontalSpacing(gap);
    layout->setVerticalSpacing(gap);
    // Equal stretch shares the width evenly between the two columns.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // Fills row by row: the fifth book has index 4 and lands in row 2, column 0.
    for (int i = 0; i < int(books.size()); ++i)
        layout->addWidget(_listItem(books[size_t(i)]), i / 2, i % 2);
    // The first unused row takes the spare height. Five books fill rows 0 to 2 and (5 + 1) / 2
    // gives 3; four fill rows 0 and 1 and 5 / 2 gives 2.
    layout->setRowStretch(int(books.size() + 1) / 2, 1);
    return grid;
}

QWidget *BookListView::_listItem(const SpecialBookItemBean &book)
{
    BookListController *c = controller();
    // A book without an id is never marked current, even when currentBookId is 0 because none was
    // given.
    const bool current = book.bookId && *book.bookId == c->currentBookId();
    // The handler keeps its own copy of the book, since the controller's list may be edited while
    // the card is still there.
    auto *card = new BookCard(current, [c, book]() { c->onTapBook(book); });
    auto *row = new QHBoxLayout(card);
    const int pad = px(SizeExtension::r(14));
    // The face is painted 1 pixel in at the top but 3 at the bottom; the extra 2 make the visible
    // padding equal, pad - 1 on both sides.
    row->setContentsMargins(pad, pad, pad, pad + 2);
    row->setSpacing(px(SizeExtension::w(12)));
    auto *cover = new BookCoverImage(63, 84, book.bookCover.value_or(QString()));
    // The cover and the text block let the mouse through, so the card underneath receives the tap
    // wherever it lands.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(cover);
    auto *info = new QWidget;
    // As tall as the cover, so the stretch below the type name pushes the word count down level
    // with the cover's lower edge.
    info->setFixedHeight(cover->height());
    info->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *name = new core::ElidedLabel(book.bookName.value_or(QString()));
    name->setFont(core::widgetFont(SizeExtension::fs(16), QFont::Bold));
    name->setStyleSheet(QStringLiteral("color: #333333;"));
    column->addWidget(name);
    column->addSpacing(px(SizeExtension::h(5)));
    auto *type = new core::ElidedLabel(book.bookTypeName.value_or(QString()));
    type->setFont(core::widgetFont(SizeExtension::fs(14)));
    type->setStyleSheet(QStringLiteral("color: #717980;"));
    column->addWidget(type);
    column->addStretch();
    auto *count = new QLabel(kWordCountPrefix + QString::number(book.bookWordsNum.value_or(0)));
    count->setObjectName(QStringLiteral("wordCount"));
    count->setFont(core::widgetFont(SizeExtension::fs(13)));
    count->setStyleSheet(QStringLiteral("color: #717980;"));
    column->addWidget(count);
    row->addWidget(info, 1);
    m_cards << card;
    return card;
}

} // namespace notebook
