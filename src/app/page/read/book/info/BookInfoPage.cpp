/*
 * Draws the book info page: a blurred header with cover and figures, two tabs for the chapters and
 * the introduction, and a collect button. The widgets keep no book data of their own; on each
 * changed() of the controller or of the screen adaptation, rebuild() discards the body and builds
 * it anew from the controller. Two nested scroll areas act as one: the outer moves the header
 * away, the inner moves the chapter list, and onCatalogueScroll() decides which of them a wheel
 * turn drives. The chosen tab lives in m_tab and so outlasts a rebuild, while the scroll positions
 * start again at the top.
 */
#include "BookInfoPage.h"

#include "BookInfoController.h"
#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "core/device/ScreenAdaptation.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/book/BookContentPage.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/AssetIconView.h"
#include "widget/BackControls.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/WidgetColors.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

namespace {

const QColor kChipBackground(255, 255, 255, 60);

// A label fills its background only with auto-fill on, so the half-clear white goes into the
// palette's Window role, which that fill uses.
QWidget *chip(const QString &text)
{
    auto *l = ui::label(text, 11, Qt::white);
    l->setContentsMargins(int(SizeExtension::w(6)), 2, int(SizeExtension::w(6)), 2);
    l->setAutoFillBackground(true);
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, kChipBackground);
    l->setPalette(palette);
    l->setAttribute(Qt::WA_TranslucentBackground, false);
    return l;
}

// Keeps "unknown" apart from zero: a missing number gives no digits at all, while a stored 0 shows
// as "0".
QString orEmpty(const std::optional<std::int64_t> &value) { return value ? QString::number(*value) : QString(); }

// The white body with rounded top corners.
class RoundedTopPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double r = SizeExtension::r(16);
        // The rectangle reaches one radius below the widget, so its lower corners are clipped off
        // and only the top ones look round. At height 500 and radius 16 it ends at 516, and the
        // lower curves begin just at 500.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    }
};

// One line, cut with an ellipsis to the width the layout gives it.
class ElidingFilter : public QObject {
public:
    // Takes the full text at construction, so the label must have its final text by then; a later
    // setText() would be replaced at the next resize. The label is the parent and deletes the
    // filter with itself.
    ElidingFilter(QLabel *label) : QObject(label), m_text(label->text()) { label->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *label = static_cast<QLabel *>(watched);
            // Cuts from the full text each time, not from the text on show, so a label that grows
            // wider gets its lost characters back.
            label->setText(label->fontMetrics().elidedText(m_text, Qt::ElideRight, label->width()));
        }
        // The label still has to handle the resize itself, so the event is passed on.
        return false;
    }

private:
    QString m_text;
};

void elideOneLine(QLabel *label)
{
    label->setWordWrap(false);
    label->setMinimumWidth(1);
    // Ignored makes the layout disregard the text's own width. Without it a long name would push
    // the column wider, and setting the shortened text would feed back into the width it was cut
    // for.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Must come before the filter shortens the text, so that the tooltip shows the whole of it.
    label->setToolTip(label->text());
    new ElidingFilter(label);
}

// A book cover's outline: corners of `left` on the spine side and `right` on the open edge.
QPainterPath coverOutline(const QRectF &box, double left, double right)
{
    QPainterPath path;
    path.moveTo(box.left() + left, box.top());
    path.lineTo(box.right() - right, box.top());
    // Each corner is a curve with the box's own corner as control point. For a box of 86 by 120
    // with left 3 and right 8, the top edge runs from x = 3 to 78 and then bends to (86, 8).
    path.quadTo(box.topRight(), QPointF(box.right(), box.top() + right));
    path.lineTo(box.right(), box.bottom() - right);
    path.quadTo(box.bottomRight(), QPointF(box.right() - right, box.bottom()));
    path.lineTo(box.left() + left, box.bottom());
    path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - left));
    path.lineTo(box.left(), box.top() + left);
    path.quadTo(box.topLeft(), QPointF(box.left() + left, box.top()));
    path.closeSubpath();
    return path;
}

} // namespace

// The controller is a child of the page and goes with it. Both signals are connected before
// onInit(), because load() emits changed() at once, before its answer arrives. Sizes are computed
// while building, so a change of the screen adaptation needs a full rebuild too.
BookInfoPage::BookInfoPage(qint64 bookId, QWidget *parent)
    : QWidget(parent), m_controller(new BookInfoController(bookId, this))
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    connect(m_controller, &BookInfoController::changed, this, [this] { rebuild(); });
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this] { rebuild(); });
    m_controller->onInit();
    rebuild();
}

BookInfoPage::~BookInfoPage() = default;

// Replaces the whole body and shows one of three states: loading, failure, or the book. It runs on
// each changed(), so it must depend only on the controller and m_tab, not on what the old widgets
// held.
void BookInfoPage::rebuild()
{
    if (m_body) {
        m_column->removeWidget(m_body);
        // Deferred because a rebuild can start inside a click on a tab or on the collect button,
        // both of which sit in this body; deleting at once would destroy the widget whose handler
        // is still running.
        m_body->deleteLater();
    }
    m_tabLabels.clear();
    m_chapterLines.clear();
    // The loading and failure branches return without making a button, so the pointer must not
    // keep naming the old one.
    m_collect = nullptr;
    // Matches the new list, whose scroll bar starts at 0; a leftover value would make its first
    // movement look like a scroll back.
    m_catalogueValue = 0;
    m_scrollingBack = false;
    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(m_body);
    const auto &failure = m_controller->failure();
    // load() drops an earlier failure only on success, so during a retry both conditions hold and
    // the error view stays instead of the loading widget.
    if (m_controller->isLoading() || failure) {
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(int(SizeExtension::w(12)), int(SizeExtension::h(8)), int(SizeExtension::w(12)), 0);
        bar->addWidget(new core::CustomBackButton);
        bar->addStretch();
        column->addLayout(bar);
        if (!failure) {
            column->addWidget(new core::PageLoadingWidget, 1);
            return;
        }
        // A book that did not load is no empty book: the page says what failed.
        std::function<void()> retry;
        // A failure that cannot be retried hands the view an empty function. The lambda holds the
        // controller rather than the view, since the rebuild it triggers replaces the view.
        if (failure->retryable)
            retry = [controller = m_controller]() { controller->load(); };
        auto *view = new core::ErrorStateView(failure->message, std::move(retry));
        view->setObjectName(QStringLiteral("bookInfoFailure"));
        column->addWidget(view, 1);
        return;
    }
    // Header and tabs scroll as one page; the catalogue scrolls inside it once the header has
    // gone (see onCatalogueScroll). The collect button stays below both.
    m_pageScroll = new QScrollArea;
    m_pageScroll->setObjectName(QStringLiteral("pageScroll"));
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    // sizePageContent() sets the content's size by hand; with true the scroll area would manage
    // that size itself.
    m_pageScroll->setWidgetResizable(false);
    m_pageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar removes only its display. Its value and range remain, and headerOffset(),
    // onCatalogueScroll() and revealHeader() work through them.
    m_pageScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageScroll->setProperty("layoutScrolls", true);
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    m_header = buildHeader();
    pageColumn->addWidget(m_header);
    m_pageScroll->setWidget(page);
    m_pageScroll->viewport()->installEventFilter(this);
    column->addWidget(m_pageScroll, 1);

    auto *panel = new RoundedTopPanel;
    auto *panelColumn = new QVBoxLayout(panel);
    const int side = int(SizeExtension::dw(28, 24));
    panelColumn->setContentsMargins(side, int(SizeExtension::h(12)), side, 0);
    auto *tabRow = new QHBoxLayout;
    tabRow->setSpacing(int(SizeExtension::w(24)));
    for (int i = 0; i < 2; ++i) {
        // The number passed to showTab() is also the page's index in m_tabs, so this loop and the
        // order of the addWidget() calls there must agree: 0 is the catalogue, 1 the introduction.
        auto *tab = new ui::TapArea([this, i] { showTab(i); });
        auto *tabColumn = new QVBoxLayout(tab);
        tabColumn->setContentsMargins(0, 0, 0, 0);
        tabColumn->setSpacing(int(SizeExtension::h(4)));
        auto *text = ui::label(i == 0 ? QStringLiteral("目录") : QStringLiteral("简介"), 16,
                               i == m_tab ? QColor(0x11, 0x11, 0x11) : core::widget_colors::kLightGreyReadable,
                               i == m_tab ? 500 : 400);
        text->setAlignment(Qt::AlignCenter);
        tabColumn->addWidget(text);
        auto *underline = new QWidget;
        underline->setFixedHeight(3);
        underline->setAutoFillBackground(true);
        underline->setPalette(QPalette(i == m_tab ? ui::kTabBlue : QColor(Qt::white)));
        tabColumn->addWidget(underline);
        m_tabLabels.append(text);
        tabRow->addWidget(tab);
    }
    tabRow->addStretch();
    panelColumn->addLayout(tabRow);
    m_tabs = new QStackedWidget;
    m_tabs->addWidget(buildCatalogue());
    m_tabs->addWidget(buildIntroduction());
    m_tabs->setCurrentIndex(m_tab);
    panelColumn->addWidget(m_tabs, 1);
    // The header's height is fixed, so the stretch gives the panel the rest of the content, which
    // sizePageContent() makes exactly one viewport high.
    pageColumn->addWidget(panel, 1);
    // Gives the content its size now that header and panel are in place; later viewport resizes
    // repeat this through eventFilter().
    sizePageContent();

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(int(SizeExtension::w(24)), int(SizeExtension::h(6)), int(SizeExtension::w(24)),
                               int(SizeExtension::h(12)));
    // Text and outline are read once here. A tap shows its effect because setCollectStatus() emits
    // changed() and the button is built again.
    m_collect = new ui::GradientPill(m_controller->collectText(), 18);
    m_collect->setOutlined(m_controller->isCollected(), SizeExtension::w(1.5));
    m_collect->setFixedHeight(int(SizeExtension::dh(40, 48)));
    connect(m_collect, &ui::GradientPill::clicked, this, [this] { tapCollect(); });
    bottom->addWidget(m_collect);
    column->addLayout(bottom);
}

// Lays the back button, cover and texts over two picture layers. Those layers are children of the
// header but not in its layout, so nothing but the Fill object below gives them a size.
QWidget *BookInfoPage::buildHeader()
{
    const auto &book = m_controller->bookDetail();
    auto *header = new QWidget;
    header->setFixedHeight(int(SizeExtension::dh(130, 150) + SizeExtension::h(44)));
    // The cover, blurred, fills the header behind the box.
    auto *backdrop = new core::CustomNetworkImage(m_controller->coverUrl(),
                                                  {.fit = core::BoxFit::cover, .fadeInMs = 500,
                                                   .fallbackAsset = kDefaultBookCoverAsset},
                                                  header);
    auto *blur = new QGraphicsBlurEffect(backdrop);
    blur->setBlurRadius(40);
    backdrop->setGraphicsEffect(blur);
    backdrop->setProperty("layoutOverlay", true);
    auto *shade = new QWidget(header);
    shade->setProperty("layoutOverlay", true);
    shade->setProperty("layoutSeeThrough", true); // dims the blurred cover
    shade->setAutoFillBackground(true);
    shade->setPalette(QPalette(QColor(0, 0, 0, 70)));

    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(int(SizeExtension::w(12)), int(SizeExtension::h(6)), int(SizeExtension::w(20)), 0);
    auto *bar = new QHBoxLayout;
    auto *back = new core::CustomBackButton;
    back->setTint(QColor(Qt::white));
    bar->addWidget(back);
    bar->addStretch();
    bar->addSpacing(int(SizeExtension::w(20)));
    bar->addWidget(new core::AnimatedSvgColor(QColor(Qt::white)));
    column->addLayout(bar);

    auto *box = new QHBoxLayout;
    box->setContentsMargins(int(SizeExtension::w(8)), 0, 0, 0);
    box->setSpacing(int(SizeExtension::w(12)));
    box->addWidget(buildCover(), 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(int(SizeExtension::h(6)));
    auto *name = ui::label(book ? book->bookName.value_or(QString()) : QString(), 16, Qt::white, 700);
    elideOneLine(name);
    text->addWidget(name);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(int(SizeExtension::w(8)));
    // A book without a chapterNum gives "期数：篇", one with 12 chapters "期数：12篇".
    chips->addWidget(chip(QStringLiteral("期数：") + (book ? orEmpty(book->chapterNum) : QString()) + QStringLiteral("篇")));
    chips->addWidget(chip(QStringLiteral("收藏：") + (book ? orEmpty(book->collectNum) : QString())));
    chips->addStretch();
    text->addLayout(chips);
    text->addWidget(new ui::ClampedText(book ? book->bookDesc.value_or(QString()) : QString(), 12, Qt::white, 4));
    text->addStretch();
    box->addLayout(text, 1);
    column->addLayout(box, 1);

    // The picture layers follow the header's size.
    struct Fill : QObject {
        QWidget *a, *b;
        // Being a child of the header, the filter lives exactly as long as the widget it watches.
        Fill(QWidget *header, QWidget *a, QWidget *b) : QObject(header), a(a), b(b) { header->installEventFilter(this); }
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Resize) {
                a->setGeometry(static_cast<QWidget *>(o)->rect());
                b->setGeometry(static_cast<QWidget *>(o)->rect());
                // The order matters: lowering the shade first and the blurred cover second leaves
                // the cover at the very bottom, the shade above it, and the texts on top of both.
                b->lower();
                a->lower();
            }
            return false;
        }
    };
    new Fill(header, backdrop, shade);
    return header;
}

// Puts the cover picture into a slightly taller holder that carries the shadow. Both sides are
// scaled with w(), so the 86 to 120 proportion holds on other screen widths, apart from rounding.
QWidget *BookInfoPage::buildCover()
{
    const QSize size(int(SizeExtension::w(86)), int(SizeExtension::w(120)));
    // The shadow is drawn around the holder, so the holder leaves room for it.
    const int blur = int(SizeExtension::r(8));
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("bookCover"));
    // The extra room is only at the bottom, the side the shadow is shifted to: at scale 1 an 86 by
    // 120 cover gets a holder of 86 by 128.
    holder->setFixedSize(size + QSize(0, blur));
    auto *cover = new core::CustomNetworkImage(m_controller->coverUrl(),
                                               {.width = double(size.width()), .height = double(size.height()),
                                                .fit = core::BoxFit::cover, .fallbackAsset = kDefaultBookCoverAsset},
                                               holder);
    cover->setGeometry(QRect(QPoint(0, 0), size));
    // A book's spine on the left, its open edge on the right.
    cover->setMask(QRegion(coverOutline(QRectF(QPointF(0, 0), size), SizeExtension::r(3), SizeExtension::r(8))
                               .toFillPolygon()
                               .toPolygon()));
    // Set on the holder, so the shadow is formed from what the holder shows, the masked cover, and
    // follows its rounded outline.
    auto *shadow = new QGraphicsDropShadowEffect(holder);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, SizeExtension::r(3));
    shadow->setColor(QColor(0, 0, 0, 90));
    holder->setGraphicsEffect(shadow);
    return holder;
}

// Makes the content higher than the viewport by exactly the header's height, which makes that
// height the scroll range. With a header of 200 and a viewport of 600 the content is 800 high;
// scrolled to its maximum of 200, the panel fills the window.
void BookInfoPage::sizePageContent()
{
    if (!m_pageScroll || !m_pageScroll->widget())
        return;
    // The tabs fill the page once the header has scrolled away.
    const QSize viewport = m_pageScroll->viewport()->size();
    const int headerHeight = m_header ? m_header->height() : 0;
    m_pageScroll->widget()->resize(viewport.width(), headerHeight + viewport.height());
}

// How far the header has scrolled away: 0 while it is fully visible, its whole height once it is
// gone.
int BookInfoPage::headerOffset() const
{
    return m_pageScroll ? m_pageScroll->verticalScrollBar()->value() : 0;
}

QScrollArea *BookInfoPage::catalogueList() const { return m_catalogue; }

// Watches two viewports: a resize of the outer one resizes the content, a wheel turn over the
// inner one goes to onCatalogueScroll() before the list sees it. Returning true there keeps the
// list still.
bool BookInfoPage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pageScroll && watched == m_pageScroll->viewport() && event->type() == QEvent::Resize)
        sizePageContent();
    if (m_catalogue && watched == m_catalogue->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A negative delta is a turn towards the list's end, hence direction 1. Events without
        // vertical movement take the normal path.
        if (delta != 0)
            return onCatalogueScroll(delta < 0 ? 1 : -1, std::abs(delta));
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the page used up the movement and the list must not move as well. Direction 1
// goes towards the list's end, -1 towards its start.
bool BookInfoPage::onCatalogueScroll(int direction, int amount)
{
    QScrollBar *page = m_pageScroll->verticalScrollBar();
    if (direction < 0) {
        // Towards the list's start: bring the whole page back to its top, once per gesture.
        if (!m_scrollingBack) {
            m_scrollingBack = true;
            revealHeader();
        }
        // The list goes on scrolling while the header slides back in.
        return false;
    }
    // Moving forward ends the backward gesture, so the next turn back may reveal the header again.
    m_scrollingBack = false;
    // Towards the list's end: the header goes first, then the list moves.
    if (page->value() < page->maximum()) {
        // Half the wheel delta becomes pixels. With a range of 200, turns of 120 move the page to
        // 60, 120, 180 and then 200, where the limit cuts off the rest; the fifth turn goes to the
        // list.
        page->setValue(std::min(page->maximum(), page->value() + amount / 2));
        return true;
    }
    return false;
}

// Slides the page from wherever it stands back to offset 0.
void BookInfoPage::revealHeader()
{
    QScrollBar *page = m_pageScroll->verticalScrollBar();
    if (!m_reveal) {
        // Made once and owned by the page, so it outlasts rebuilds. Its handler therefore looks
        // m_pageScroll up at each step instead of holding on to one scroll area.
        m_reveal = new QVariantAnimation(this);
        m_reveal->setDuration(int(kHeaderReveal.count()));
        m_reveal->setEasingCurve(QEasingCurve::Linear);
        connect(m_reveal, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            if (m_pageScroll)
                m_pageScroll->verticalScrollBar()->setValue(value.toInt());
        });
    }
    // A run still under way has to end before the start value is taken from the present position;
    // otherwise the two runs would mix.
    m_reveal->stop();
    m_reveal->setStartValue(page->value());
    m_reveal->setEndValue(0);
    m_reveal->start();
}

QWidget *BookInfoPage::buildCatalogue()
{
    auto *scroll = new QScrollArea;
    m_catalogue = scroll;
    // Wheel events reach the viewport of a scroll area, not the area itself, so the filter belongs
    // there.
    scroll->viewport()->installEventFilter(this);
    // A drag of the list's scroll bar counts like a wheel turn.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Keeps the new value and yields the old one, which tells the direction. A wheel turn back
        // also arrives here once the list moves, after eventFilter() has handled it;
        // m_scrollingBack then stops the reveal from starting twice.
        const int previous = std::exchange(m_catalogueValue, value);
        if (value < previous)
            onCatalogueScroll(-1, previous - value);
        else if (value > previous)
            m_scrollingBack = false;
    });
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, int(SizeExtension::h(14)), 0, int(SizeExtension::h(50)));
    column->setSpacing(0);
    const auto &book = m_controller->bookDetail();
    // A missing book and a missing chapter list both become an empty vector, which leaves the
    // catalogue blank.
    const auto chapters = book && book->catalogueDtoList ? *book->catalogueDtoList
                                                        : std::vector<BookInfoController::CatalogueDtoList>();
    for (size_t i = 0; i < chapters.size(); ++i) {
        const QString line = BookInfoController::chapterLine(chapters[i]);
        // Kept in step with the entries, so chapterLines() gives the lines in the order shown.
        m_chapterLines.append(line);
        // Captures the index, not the chapter; tapChapter() looks it up again in the controller's
        // current detail.
        auto *entry = new ui::TapArea([this, i] { tapChapter(int(i)); });
        auto *entryColumn = new QVBoxLayout(entry);
        entryColumn->setContentsMargins(0, int(SizeExtension::h(10)), 0, int(SizeExtension::h(10)));
        entryColumn->setSpacing(int(SizeExtension::h(4)));
        // A long chapter name ends with "…" instead of widening the catalogue past its window.
        auto *chapterName = ui::label(chapters[i].catalogueName.value_or(QString()), 16, ui::kGrey333);
        elideOneLine(chapterName);
        entryColumn->addWidget(chapterName);
        auto *chapterFigures = ui::label(line, SizeExtension::dw(14, 10), ui::kGrey999);
        elideOneLine(chapterFigures);
        entryColumn->addWidget(chapterFigures);
        column->addWidget(entry);
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        divider->setPalette(QPalette(ui::kDivider));
        column->addWidget(divider);
    }
    column->addStretch();
    scroll->setWidget(list);
    return scroll;
}

// Missing values are treated differently: the chapter count and the rating fall back to 0, while
// the word and play counts stay blank.
QWidget *BookInfoPage::buildIntroduction()
{
    const auto &book = m_controller->bookDetail();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, int(SizeExtension::h(14)), 0, 0);
    column->setSpacing(int(SizeExtension::h(8)));
    auto *name = ui::label(book ? book->bookName.value_or(QString()) : QString(), 18, ui::kTitle);
    elideOneLine(name);
    column->addWidget(name);
    column->addWidget(ui::label(QStringLiteral("共") + QString::number(book ? book->chapterNum.value_or(0) : 0) +
                                    QStringLiteral("篇文章"),
                                16, QColor(0xC4, 0xC9, 0xD6)));
    auto *figures = new QHBoxLayout;
    // Builds one cell with the caption above its value. The stretches on both sides keep the star
    // and the number together in the middle.
    const auto figure = [](const QString &caption, const QString &value, bool star) {
        auto *cell = new QWidget;
        auto *cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->addWidget(ui::label(caption, 12, ui::kGrey999), 0, Qt::AlignHCenter);
        auto *row = new QHBoxLayout;
        row->addStretch();
        if (star)
            row->addWidget(new core::AssetIconView(QStringLiteral("assets/svg/book/star.svg"),
                                                   QSizeF(SizeExtension::r(14), SizeExtension::r(14))));
        row->addWidget(ui::label(value, 16, Qt::black));
        row->addStretch();
        cellColumn->addLayout(row);
        return cell;
    };
    figures->addWidget(figure(QStringLiteral("评分"), book ? book->startNum.value_or(QStringLiteral("0")) : QStringLiteral("0"), true));
    figures->addWidget(figure(QStringLiteral("词汇量"), book ? orEmpty(book->wordNum) : QString(), false));
    figures->addWidget(figure(QStringLiteral("播放量"), book ? orEmpty(book->clickNum) : QString(), false));
    column->addLayout(figures);
    column->addWidget(ui::label(QStringLiteral("简介"), 18, ui::kTitle, 700));
    column->addWidget(new ui::ClampedText(book ? book->bookDesc.value_or(QString()) : QString(), 12,
                                          QColor(0xA7, 0xAE, 0xC1), 10),
                      1);
    return page;
}

void BookInfoPage::showTab(int index)
{
    // Tapping the open tab again would otherwise rebuild the page and lose the scroll position for
    // nothing.
    if (index == m_tab)
        return;
    // Must be set before rebuild(), which takes the label colours, the underline and the visible
    // page from it.
    m_tab = index;
    rebuild();
}

int BookInfoPage::currentTab() const { return m_tab; }

QStringList BookInfoPage::chapterLines() const { return m_chapterLines; }

QString BookInfoPage::collectText() const { return m_controller->collectText(); }

// The login check comes first because toggleCollect() flips the status at once; a user who does
// not pass it must not see the button change.
void BookInfoPage::tapCollect()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    m_controller->toggleCollect();
}

void BookInfoPage::tapChapter(int index)
{
    const auto &book = m_controller->bookDetail();
    // The index was fixed when the entry was built, so it is checked against the present list:
    // three chapters allow 0 to 2. Negative values are ruled out before the cast to size_t.
    if (!book || !book->catalogueDtoList || index < 0 || size_t(index) >= book->catalogueDtoList->size())
        return;
    // The detail's own id is preferred; if it has none, the id this page was opened with takes its
    // place.
    core::RouteUtils::push(this, new BookContentPage(book->bookId.value_or(m_controller->bookId()),
                                                     (*book->catalogueDtoList)[size_t(index)].catalogueId, book));
}

} // namespace reader
