/*
 * Builds the AI home as one scrolling column: greeting card, scene chips, kind header and book
 * grid, with a top bar and a second copy of the kind header lying over it. The texts and lists are
 * read from the controller while the widgets are built, and taps go back to it. Scrolling updates
 * the controller's scrolled flag and pins or hides the header copy; choosing a kind replaces just
 * the grid, while the chips restyle themselves. Overlays are outside the layouts, so event filters
 * and the scroll handler place them. Building the content sets the card, scenes, header and grid
 * pointers that the other methods rely on.
 */
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexView.h"

#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "core/widgets/ElidedLabel.h"
#include "page/read/book/pdf_viewer/PdfViewerView.h"
#include "page/spoken_ai/SpokenOpeners.h"
#include "page/spoken_ai/sentence_practice/SentencePracticePage.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "widget/AssetIconView.h"
#include "widget/CustomButtonWidget.h"
#include "widget/CustomNetworkImage.h"
#include "widget/SidewaysStrip.h"
#include "widget/WidgetColors.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace spoken {

using core::SizeExtension;

namespace {

// Plain text format keeps markup in server texts literal. The colour goes through the palette and
// not a style sheet, so it stays with this label and can be changed later, as the kind chips do.
// The pixel size is held at 1 or more, as QFont requires.
QLabel *label(const QString &text, double size, const QColor &color, bool bold = false, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    font.setBold(bold);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    l->setForegroundRole(QPalette::WindowText);
    return l;
}

// One line that may be longer than its room: cut with "…".
core::ElidedLabel *elidedLabel(const QString &text, double size, const QColor &color, bool bold, QWidget *parent)
{
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    font.setBold(bold);
    auto *l = new core::ElidedLabel(text, font, color, parent);
    // As wide as its text while there is room: the text column is placed by its own width.
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return l;
}

// Wraps a row of chips in an area that scrolls sideways without showing scroll bars. The content
// must already hold its chips, because the height is taken from its size hint here and stays fixed
// afterwards.
QScrollArea *horizontalRow(QWidget *content, QWidget *parent = nullptr)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(content);
    // The content keeps its natural width and may be wider than the area, which is what makes it
    // scroll; a resizable one would be fitted to the viewport. In return it has to be given its
    // size by hand with adjustSize.
    area->setWidgetResizable(false);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::SidewaysStrip::attach(area);
    core::clearScrollBackground(area);
    area->setFixedHeight(content->sizeHint().height());
    content->adjustSize();
    return area;
}

// The book cards: a fixed number of columns, cells of width:height 2.2, 10 apart.
class BookGrid : public QWidget {
public:
    BookGrid(int columns, QWidget *parent = nullptr) : QWidget(parent), m_columns(columns)
    {
        // The height follows from the width and the number of cells, so the surrounding column
        // must not stretch the grid; spare height goes to the stretch at the column's end.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The cell gets its place in the next resizeEvent and not here, so the grid is to be filled
    // before it is laid out, as buildGrid does. Setting the parent hands the cell over to the
    // grid.
    void addCell(QWidget *cell)
    {
        cell->setParent(this);
        m_cells.append(cell);
        updateGeometry();
    }
    QList<QWidget *> cells() const { return m_cells; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Division rounded up: 5 cells in 2 columns give (5 + 2 - 1) / 2 = 3 rows. The empty grid
        // returns early, since the gap count of rows - 1 would otherwise make its height negative.
        const int rows = (int(m_cells.size()) + m_columns - 1) / m_columns;
        if (rows == 0)
            return 0;
        return rows * cellHeight(width) + (rows - 1) * spacing();
    }
    // Before the first layout there may be no width yet, so 400 stands in to give a usable height.
    QSize sizeHint() const override { return {400, heightForWidth(width() > 0 ? width() : 400)}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int w = cellWidth(width());
        const int h = cellHeight(width());
        // Cells fill row by row. With 2 columns, cells 195 by 88 and a gap of 10, cell 3 has
        // column 1 and row 1 and so lands at x 205, y 98.
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i]->setGeometry((i % m_columns) * (w + spacing()), (i / m_columns) * (h + spacing()), w, h);
        // Makes the grid as tall as its rows need at this width. The height change may cause
        // another resize, but with the same width it gives the same height, so this settles.
        setFixedHeight(heightForWidth(width()));
    }

private:
    int spacing() const { return qMax(1, int(SizeExtension::w(10))); }
    // The gaps come off first and the rest is shared in whole pixels: a width of 400 with 2
    // columns and a gap of 10 gives (400 - 10) / 2 = 195, and a height of int(195 / 2.2) = 88. The
    // lower bound of 1 keeps a very narrow grid from producing empty or negative cells.
    int cellWidth(int width) const { return qMax(1, (width - (m_columns - 1) * spacing()) / m_columns); }
    int cellHeight(int width) const { return qMax(1, int(cellWidth(width) / 2.2)); }

    int m_columns;
    QList<QWidget *> m_cells;
};

// One book: name and description at the top left, picture in the lower right corner. The full
// texts are kept beside the labels, because the labels hold shortened copies that must be cut
// afresh from the original whenever the card's width changes.
class BookCard : public TapBox {
public:
    BookCard(const SpokenAiIndexController::SceneBookInfo &book, QWidget *parent = nullptr)
        : TapBox(QStringLiteral("sceneBookCard"), parent)
    {
        setBox(Qt::white, int(SizeExtension::r(10)));
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        const int pad = int(SizeExtension::w(10));
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(int(SizeExtension::h(4)));
        m_name = label(book.bookName.value_or(QString()), 14, QColor(0x19, 0x1D, 0x31), true, this);
        m_desc = label(book.bookDesc.value_or(QString()), 11, QColor(0x99, 0x99, 0x99), false, this);
        // Ignored takes the text's width out of the layout, so a long name cannot demand a wider
        // card and the shortened text set on resize does not change the column's width.
        for (QLabel *l : {m_name, m_desc})
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(m_name);
        column->addWidget(m_desc);
        column->addStretch();
        const int side = int(SizeExtension::dw(32, 40));
        core::CustomNetworkImage::Options options;
        options.width = side;
        options.height = side;
        m_picture = new core::CustomNetworkImage(book.bookIndexImg.value_or(QString()), options, this);
        // The picture is not in the column; resizeEvent moves it, and its fixed size is what the
        // width of the description is worked out from.
        m_picture->setFixedSize(side, side);
        m_picture->setProperty("layoutOverlay", true);
        m_fullName = book.bookName.value_or(QString());
        m_fullDesc = book.bookDesc.value_or(QString());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TapBox::resizeEvent(event);
        const int pad = int(SizeExtension::w(8));
        m_picture->move(width() - m_picture->width() - pad, height() - m_picture->height() - pad);
        // For a card 195 wide with margins of 10, a picture of 40 and a gap of 8, the name gets
        // 195 - 20 = 175 and the description 175 - 40 - 8 = 127. Both are held at 1 or more for
        // very narrow cards.
        const int textWidth = qMax(1, width() - 2 * int(SizeExtension::w(10)));
        m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, textWidth));
        // The description runs beside the picture in the lower corner, never under it.
        const int descWidth = qMax(1, textWidth - m_picture->width() - pad);
        m_desc->setText(m_desc->fontMetrics().elidedText(m_fullDesc, Qt::ElideRight, descWidth));
    }

private:
    QLabel *m_name;
    QLabel *m_desc;
    QWidget *m_picture;
    QString m_fullName;
    QString m_fullDesc;
};

// A text cut to at most two lines, the second ending in an ellipsis when the text is longer;
// its room is two lines high whatever it holds.
core::ElidedLabel *twoLineLabel(const QString &text, double size, const QColor &color, QWidget *parent)
{
    QFont font;
    font.setPixelSize(qMax(1, int(SizeExtension::fs(size))));
    auto *label = new core::ElidedLabel(text, font, color, parent);
    QSizePolicy policy = label->sizePolicy();
    // Changes the horizontal policy alone and keeps the vertical one the label came with.
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    label->setSizePolicy(policy);
    label->setMaximumLines(2);
    // Room for two lines however many it shows; a Chinese line drawn in its fallback font is
    // taller than the font's own spacing, and the label asks for what its lines need.
    label->setMinimumHeight(
        label->fontMetrics().boundingRect(QRect(0, 0, 1 << 16, 1 << 16), 0, QStringLiteral("国A\n国A")).height() + 2);
    return label;
}

} // namespace

// Fills the slots through which taps open other pages. A slot that is already set is left alone,
// so an opener installed earlier wins and calling this again for another view changes nothing.
void installSpokenPageOpeners()
{
    auto &openers = SpokenOpeners::instance();
    if (!openers.practice)
        openers.practice = [](QWidget *context, const SpokenOpeners::SceneBooks &books, int index) {
            core::RouteUtils::push(context, new SentencePracticePage(books, index));
        };
    if (!openers.pdf)
        openers.pdf = [](QWidget *context, const QString &url) {
            core::RouteUtils::push(context, new reader::PdfViewerView(url, true));
        };
    // Gives the caller a future without a value: the word page's own result is dropped. The
    // continuation hangs on the openers' anchor and not on the widget that was tapped.
    if (!openers.wordStudy)
        openers.wordStudy = [](QWidget *context, qint64 id, const QString &name) {
            return wordstudy::WordDetailPage::push(
                       context, wordstudy::WordDetailParam::bookPageOneWord(QStringLiteral("单词详情"), id, name))
                .then(&SpokenOpeners::instance().anchor,
                      [](const QVariant &) {});
        };
}

SpokenAiIndexView::SpokenAiIndexView(Factory factory, QWidget *parent) : BaseView(std::move(factory), parent)
{
    // Done at construction so that the practice slot is filled before a book card can be tapped;
    // openBook does nothing while it is empty.
    installSpokenPageOpeners();
}

core::PageDecoration SpokenAiIndexView::pageDecoration() const { return core::PageDecoration{Qt::white, {}}; }

// Looked up by object name on each call instead of being stored, so it follows a newly built card;
// null while there is no card. The names used by the lookups below have to match those given where
// the widgets are built.
QWidget *SpokenAiIndexView::startButton() const { return m_card ? m_card->findChild<QWidget *>(QStringLiteral("startDialogue")) : nullptr; }

QList<QWidget *> SpokenAiIndexView::sceneRows() const
{
    QList<QWidget *> rows;
    if (m_scenes)
        for (QWidget *w : m_scenes->findChildren<QWidget *>(QStringLiteral("sceneRow")))
            rows << w;
    return rows;
}

QList<QWidget *> SpokenAiIndexView::sceneChips() const
{
    QList<QWidget *> chips;
    if (m_scenes)
        for (QWidget *w : m_scenes->findChildren<QWidget *>(QStringLiteral("sceneChip")))
            chips << w;
    return chips;
}

// Searches the header inside the scrolling column, not the pinned copy, so a kind is not reported
// twice.
QList<QWidget *> SpokenAiIndexView::kindChips() const
{
    QList<QWidget *> chips;
    if (m_header)
        for (QWidget *w : m_header->findChildren<QWidget *>(QStringLiteral("kindChip")))
            chips << w;
    return chips;
}

QList<QWidget *> SpokenAiIndexView::bookCards() const
{
    QList<QWidget *> cards;
    if (m_grid)
        for (QWidget *w : m_grid->findChildren<QWidget *>(QStringLiteral("sceneBookCard")))
            cards << w;
    return cards;
}

// Puts the scroll area into the root's layout and keeps the top bar and the pinned header out of
// it, as plain children of the root. They therefore take no room from the list and need
// layoutOverlays for their geometry. The content comes first, since the pinned header is later
// measured against the header inside it.
QWidget *SpokenAiIndexView::buildWidget()
{
    SpokenAiIndexController *c = controller();
    m_root = new QWidget;
    m_root->setObjectName(QStringLiteral("spokenAiIndex"));
    auto *rootLayout = new QVBoxLayout(m_root);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    m_scroll = new QScrollArea(m_root);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    rootLayout->addWidget(m_scroll);
    m_body = buildContent();
    m_scroll->setWidget(m_body);

    // The pinned top bar over the list, white once the page has scrolled past it.
    auto *topBar = new PaintedBox(QStringLiteral("spokenTopBar"), m_root);
    m_topBar = topBar;
    m_topBar->setProperty("layoutOverlay", true);
    auto *bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(int(c->horizontalInset), 0, 0, 0);
    const double iconHeight = SizeExtension::h(28);
    bar->addWidget(new core::AssetIconView(QStringLiteral("assets/images/ai/ai_icon.png"), QSizeF(iconHeight, iconHeight), m_topBar));
    bar->addStretch();
    auto applyBar = [topBar, c]() { topBar->setBox(c->isScrolled() ? QColor(Qt::white) : QColor(Qt::transparent), 0); };
    c->isScrolled.watch(topBar, applyBar);
    // Paints the bar for the present value, so it has its colour before the first scroll.
    applyBar();

    m_pinnedHeader = buildKindHeader(true);
    m_pinnedHeader->setParent(m_root);
    m_pinnedHeader->setProperty("layoutOverlay", true);
    m_pinnedHeader->hide();

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_root, [this, c](int value) {
        // The scroll bar counts in pixels, so the bar height is passed scaled as well. With a
        // scaled height of 46, an offset of 46 leaves the bar transparent and 47 turns it white.
        c->onScroll(value, SizeExtension::dh(SpokenAiIndexController::kTopBarHeight, SpokenAiIndexController::kTopBarHeight));
        updatePinnedHeader();
    });
    // Needs no restyling of the chips here: each chip in both headers watches the selected index
    // itself.
    c->selectedKindIndex.watch(m_root, [this]() { rebuildKinds(); });
    // Sizes, margins and fonts are worked out as fixed pixel values during the build, and the
    // column count depends on the orientation, so a change of the screen's scale calls for new
    // content.
    QObject::connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, m_root, [this]() { rebuildContent(); });

    // Places the overlays whenever the root is resized or shown, as no layout does it for them.
    // Returning false lets the root handle the event as usual.
    class Watcher : public QObject {
    public:
        Watcher(SpokenAiIndexView *view) : QObject(view), m_view(view) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
                m_view->layoutOverlays();
            return false;
        }
        SpokenAiIndexView *m_view;
    };
    m_root->installEventFilter(new Watcher(this));
    return m_root;
}

// Stretches the top bar over the root's width, then places the pinned header, which hangs from the
// bar's lower edge. Does nothing before the root exists.
void SpokenAiIndexView::layoutOverlays()
{
    if (!m_root)
        return;
    const int barHeight = int(SizeExtension::dh(SpokenAiIndexController::kTopBarHeight, SpokenAiIndexController::kTopBarHeight));
    m_topBar->setGeometry(0, 0, m_root->width(), barHeight);
    m_topBar->raise();
    updatePinnedHeader();
}

// Shows the header copy directly below the top bar while the real header has scrolled up behind
// the bar. Runs on each scroll step and on each layout of the overlays, and returns early while
// one of the widgets it measures is absent.
void SpokenAiIndexView::updatePinnedHeader()
{
    if (!m_pinnedHeader || !m_header || !m_scroll)
        return;
    const int barHeight = int(SizeExtension::dh(SpokenAiIndexController::kTopBarHeight, SpokenAiIndexController::kTopBarHeight));
    // The position is taken in the root's coordinates, so it already contains the scroll offset.
    // With a bar of 46, a header at 46 is still fully visible and not pinned; at 45 its top edge
    // is covered and the copy appears.
    const int headerTop = m_header->mapTo(m_root, QPoint(0, 0)).y();
    const bool pin = headerTop < barHeight;
    m_pinnedHeader->setGeometry(m_header->mapTo(m_root, QPoint(0, 0)).x(), barHeight, m_header->width(), m_header->height());
    m_pinnedHeader->setVisible(pin);
    if (pin)
        m_pinnedHeader->raise();
    // Comes after raising the header, so the bar ends up on top of it.
    m_topBar->raise();
}

// Builds the whole scrolling column from the controller's present data and stores the pointers to
// its parts. Each part has its own row layout with side insets, except the scene chips, which may
// scroll out to the right edge. rebuildKinds depends on the grid lying in such a row directly
// under this column.
QWidget *SpokenAiIndexView::buildContent()
{
    SpokenAiIndexController *c = controller();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("spokenAiBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int inset = int(c->horizontalInset);
    // Room for the pinned top bar and the teacher figure that rises above the card.
    column->addSpacing(int(SizeExtension::dh(46, 46) + SizeExtension::h(50)));
    m_card = buildCard();
    auto *cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(inset, 0, inset, 0);
    cardRow->addWidget(m_card);
    column->addLayout(cardRow);
    // The teacher stands at the card's right and rises above its top edge.
    const double personWidth = SizeExtension::dw(120, 120);
    auto *person = new core::AssetIconView(QStringLiteral("assets/images/ai/aiPerson.png"),
                                           QSizeF(personWidth, SizeExtension::dh(140, 160)), body);
    person->setObjectName(QStringLiteral("aiPerson"));
    person->setProperty("layoutOverlay", true);
    // The picture overlaps the card and whatever lies beneath it, so presses must pass through it.
    person->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the picture tied to the card, whose position is known only after the layout has run.
    // It is a child of the card and so is deleted along with it.
    class Place : public QObject {
    public:
        Place(QWidget *card, QWidget *person) : QObject(card), m_card(card), m_person(person) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
                const int right = int(SizeExtension::w(16));
                m_person->resize(m_person->sizeHint());
                // Card and picture share the body as parent, so their coordinates can be mixed
                // directly. At scale one a card 600 wide at x 16 puts a picture of 120 at 16 + 600
                // - 120 - 16 = 480. The rise of h(50) equals the extra room left above the card,
                // so the picture's top meets the lower edge of the top bar.
                m_person->move(m_card->x() + m_card->width() - m_person->width() - right, m_card->y() - int(SizeExtension::h(50)));
                m_person->raise();
            }
            return false;
        }
        QWidget *m_card, *m_person;
    };
    m_card->installEventFilter(new Place(m_card, person));
    column->addSpacing(int(SizeExtension::dh(15, 20)));
    m_scenes = buildScenes();
    column->addWidget(m_scenes);
    column->addSpacing(int(SizeExtension::dh(0, 20)));
    m_header = buildKindHeader(false);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(inset, 0, inset, 0);
    headerRow->addWidget(m_header);
    column->addLayout(headerRow);
    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(inset, 0, inset, 0);
    m_grid = buildGrid();
    gridRow->addWidget(m_grid);
    column->addLayout(gridRow);
    column->addSpacing(int(SizeExtension::h(20)));
    column->addStretch();
    return body;
}

// The card has a fixed height: the greeting texts sit at the top, a stretch takes the slack, and
// the model panel closes the bottom edge. The texts are read once from the controller, so new ones
// appear only with a newly built card.
QWidget *SpokenAiIndexView::buildCard()
{
    SpokenAiIndexController *c = controller();
    // The boxes paint themselves: a style sheet on them would reach the labels inside.
    auto *card = new PaintedBox(QStringLiteral("greetingCard"));
    card->setBox(QColor(255, 255, 255, 115), int(SizeExtension::dr(24, 12)), QColor(Qt::white));
    card->setFixedHeight(int(SizeExtension::dh(160, 190)));
    auto *column = new QVBoxLayout(card);
    const int pad = int(SizeExtension::w(16));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SizeExtension::h(6)));
    column->addSpacing(int(SizeExtension::h(14)));
    auto *texts = new QWidget(card);
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(int(SizeExtension::h(4)));
    auto *title = elidedLabel(c->spokenTitle(), 20, QColor(0x19, 0x1D, 0x31), true, texts);
    title->setObjectName(QStringLiteral("spokenTitle"));
    // The greeting line keeps to two lines, so a long one never runs under the model panel.
    auto *desc = twoLineLabel(c->spokenDesc(), 13, QColor(0x71, 0x79, 0x80), texts);
    desc->setObjectName(QStringLiteral("spokenDesc"));
    textColumn->addWidget(title);
    textColumn->addWidget(desc);
    // The text column leaves room for the teacher's picture at the card's right.
    const double personWidth = SizeExtension::dw(120, 120);
    // An upper limit for wide windows; at scale one, with the first value of each pair, it is 834
    // - 56 - 140 - 10 - 60 = 568. On a narrower card the right margin of the row below is what
    // limits the texts.
    texts->setMaximumWidth(qMax(1, int(SizeExtension::w(834) - SizeExtension::dw(56, 15) - SizeExtension::dw(140, 140)
                                       - SizeExtension::dw(10, 10) - personWidth / 2)));
    // At scale one the right margin is 120 + 22 = 142, while the picture begins 120 + 16 = 136
    // from the card's edge, which leaves a gap of 6 between them.
    auto *textRow = new QHBoxLayout;
    // The teacher stands over the card's right edge (placed in buildContent): the texts end a
    // little before the picture, so a long greeting wraps or elides where it can be read, never
    // under it.
    textRow->setContentsMargins(pad, 0, int(std::ceil(personWidth + SizeExtension::w(16 + 6))), 0);
    // The column takes the width it is allowed (up to the teacher's picture), so the greeting
    // line wraps only where the card really ends.
    textRow->addWidget(texts, 1, Qt::AlignLeft);
    column->addLayout(textRow);
    column->addStretch();

    auto *panel = new PaintedBox(QStringLiteral("modelPanel"), card);
    panel->setBox(Qt::white, int(SizeExtension::dr(12, 12)), int(SizeExtension::dr(24, 12)), QColor());
    panel->setFixedHeight(int(SizeExtension::dh(68, 70)));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(int(SizeExtension::w(12)), 0, int(SizeExtension::w(12)), 0);
    row->setSpacing(int(SizeExtension::w(8)));
    const double logo = SizeExtension::r(32);
    row->addWidget(new core::AssetIconView(QStringLiteral("assets/images/ai/modelLogo.png"), QSizeF(logo, logo), panel));
    auto *modelTexts = new QVBoxLayout;
    modelTexts->setSpacing(int(SizeExtension::h(2)));
    auto *modelTitle = elidedLabel(c->spokenDeepTitle(), 14, QColor(0x19, 0x1D, 0x31), true, panel);
    modelTitle->setObjectName(QStringLiteral("spokenDeepTitle"));
    auto *modelDesc = twoLineLabel(c->spokenDescMessage(), 11, QColor(0x8E, 0x8F, 0x8A), panel);
    modelDesc->setObjectName(QStringLiteral("spokenDescMessage"));
    modelTexts->addWidget(modelTitle);
    modelTexts->addWidget(modelDesc);
    // The texts take all the width that logo and button leave, which pushes the button to the
    // panel's right end.
    row->addLayout(modelTexts, 1);
    core::CustomButtonWidget::Options startOptions;
    startOptions.fontSize = 14;
    auto *start = new core::CustomButtonWidget(QStringLiteral("开始对话"),
                                         QSize(int(SizeExtension::dw(96, 96)), int(SizeExtension::dh(32, 32))),
                                         [this, c]() { c->startDialogue(this); }, startOptions, panel);
    start->setObjectName(QStringLiteral("startDialogue"));
    row->addWidget(start);
    column->addWidget(panel);

    return card;
}

// Lays out the title and up to two rows of scene chips, each row scrolling on its own. Without
// scenes just the title remains.
QWidget *SpokenAiIndexView::buildScenes()
{
    SpokenAiIndexController *c = controller();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    // No right margin here: the inset is placed inside each row's content instead, so chips scroll
    // up to the window's edge and the last one still stops short of it.
    column->setContentsMargins(int(c->horizontalInset), 0, 0, 0);
    column->setSpacing(int(SizeExtension::h(8)));
    column->addWidget(label(QStringLiteral("对话"), 18, QColor(0x19, 0x1D, 0x31), true, box));
    const bool landscape = SizeExtension::isLandscapeWindow();
    const auto rows = SpokenAiIndexController::sceneRows(c->scenes(), landscape);
    auto addRow = [this, c, column, box](const std::vector<SpokenAiIndexController::SceneList> &scenes) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, int(c->horizontalInset), 0);
        row->setSpacing(int(SizeExtension::w(8)));
        for (const auto &scene : scenes) {
            auto *chip = new TapBox(QStringLiteral("sceneChip"), content);
            const int height = int(SizeExtension::dh(32, 32));
            chip->setFixedHeight(height);
            chip->setBox(Qt::white, height / 2);
            chip->setCursor(Qt::PointingHandCursor);
            auto *chipRow = new QHBoxLayout(chip);
            chipRow->setContentsMargins(int(SizeExtension::w(4)), 0, int(SizeExtension::w(12)), 0);
            chipRow->setSpacing(int(SizeExtension::w(6)));
            // Takes the smaller of the two scaled sizes, so the square icon stays within the chip
            // when width and height scale differently.
            const int icon = int(std::min(SizeExtension::dw(24, 12), SizeExtension::h(24)));
            core::CustomNetworkImage::Options options;
            options.width = icon;
            options.height = icon;
            // A scene without its own icon shows the AI mark (the failure view does not fit so small a square).
            options.fallbackAsset = QStringLiteral("assets/images/ai/ai_icon.png");
            auto *picture = new core::CustomNetworkImage(scene.icon.value_or(QString()), options, chip);
            picture->setFixedSize(icon, icon);
            chipRow->addWidget(picture);
            chipRow->addWidget(label(scene.sceneName.value_or(QString()), 13, QColor(0x33, 0x33, 0x33), false, chip));
            // The scene is captured by value, because the list it comes from is a temporary copy
            // that is gone by the time of a tap.
            QObject::connect(chip, &TapBox::clicked, chip, [this, c, scene]() { c->startSpecialDialogue(scene, this); });
            row->addWidget(chip);
        }
        content->adjustSize();
        auto *area = horizontalRow(content, box);
        area->setObjectName(QStringLiteral("sceneRow"));
        column->addWidget(area);
    };
    if (!rows.empty())
        addRow(rows[0]);
    // Tops up the column's own spacing of h(8) so that the gap between the two rows becomes h(10);
    // at scale one this adds 2.
    if (!landscape)
        column->addSpacing(int(SizeExtension::h(10) - column->spacing()));
    // Reached in portrait with more than four scenes, since sceneRows gives a single row
    // otherwise.
    if (rows.size() > 1)
        addRow(rows[1]);
    return box;
}

// Builds either of the two headers from the same kinds, so they match in height and chips. The
// pinned one differs in its name, its left margin and its white ground, which hides the list
// passing beneath it. Without kinds the chip row is left out and the title stays.
QWidget *SpokenAiIndexView::buildKindHeader(bool pinned)
{
    SpokenAiIndexController *c = controller();
    auto *header = new PaintedBox(pinned ? QStringLiteral("pinnedKindHeader") : QStringLiteral("kindHeader"));
    if (pinned)
        header->setBox(Qt::white, 0);
    header->setFixedHeight(int(SizeExtension::dh(85, 70)));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(pinned ? int(c->horizontalInset) : 0, int(SizeExtension::h(6)), 0, int(SizeExtension::h(6)));
    column->setSpacing(int(SizeExtension::h(8)));
    column->addWidget(label(QStringLiteral("场景口语"), 18, QColor(0x19, 0x1D, 0x31), true, header));
    const auto kinds = c->kinds();
    if (!kinds.empty()) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(SizeExtension::w(8)));
        for (int i = 0; i < int(kinds.size()); ++i) {
            auto *chip = new TapBox(QStringLiteral("kindChip"), content);
            chip->setCursor(Qt::PointingHandCursor);
            const int height = int(SizeExtension::h(28));
            chip->setFixedHeight(height);
            auto *chipRow = new QHBoxLayout(chip);
            chipRow->setContentsMargins(int(SizeExtension::w(12)), 0, int(SizeExtension::w(12)), 0);
            auto *text = label(kinds[size_t(i)].kindName.value_or(QString()), 13, core::widget_colors::kSkyBlueReadable, false, chip);
            text->setObjectName(QStringLiteral("kindText"));
            chipRow->addWidget(text);
            // Captures by value, because it runs again long after this loop has ended. It sets
            // both states in full, so a chip that loses the selection gets its pale fill, border
            // and blue text back.
            auto apply = [c, chip, text, i, height]() {
                const bool selected = c->selectedKindIndex() == i;
                chip->setProperty("selected", selected);
                // The sky blue is the ground of a white text, or a text itself, in its readable shade;
                // the pale fill and the border keep the given #0FAFFF.
                if (selected)
                    chip->setBox(core::widget_colors::kSkyBlueReadable, height / 2);
                else
                    chip->setBox(QColor(15, 175, 255, 13), height / 2, QColor(0x0F, 0xAF, 0xFF));
                QPalette palette = text->palette();
                palette.setColor(QPalette::WindowText, selected ? QColor(Qt::white) : core::widget_colors::kSkyBlueReadable);
                text->setPalette(palette);
                text->setForegroundRole(QPalette::WindowText);
            };
            apply();
            // The chip is the watch's owner here, and both headers have their own set of chips, so
            // a choice made in one shows in the other too.
            c->selectedKindIndex.watch(chip, apply);
            QObject::connect(chip, &TapBox::clicked, chip, [c, i]() { c->selectKind(i); });
            row->addWidget(chip);
        }
        content->adjustSize();
        column->addWidget(horizontalRow(content, header));
    }
    column->addStretch();
    return header;
}

// Makes one card for each book of the selected kind, 4 columns in landscape and 2 otherwise. A
// kind without books gives an empty grid of height 0.
QWidget *SpokenAiIndexView::buildGrid()
{
    SpokenAiIndexController *c = controller();
    auto *grid = new BookGrid(SizeExtension::isLandscapeWindow() ? 4 : 2);
    grid->setObjectName(QStringLiteral("sceneBookGrid"));
    const auto books = c->selectedBooks();
    for (int i = 0; i < int(books.size()); ++i) {
        auto *card = new BookCard(books[size_t(i)]);
        // Only the position is captured; openBook looks it up in the selected kind's books at the
        // time of the tap. That holds because the grid is replaced whenever the selected kind
        // changes.
        QObject::connect(card, &TapBox::clicked, card, [this, c, i]() { c->openBook(i, this); });
        grid->addCell(card);
    }
    return grid;
}

// Swaps the grid in place and leaves the rest of the column alone, so the card, the scene rows and
// the chip rows are not built anew when a kind is chosen.
void SpokenAiIndexView::rebuildKinds()
{
    if (!m_body || !m_grid)
        return;
    QWidget *old = m_grid;
    QWidget *fresh = buildGrid();
    if (auto *parentLayout = m_body->layout()) {
        for (int i = 0; i < parentLayout->count(); ++i) {
            // The grid is not a direct item of the column but lies in a nested row with the side
            // insets. Items that are widgets or spacers have no layout and are skipped.
            if (auto *row = parentLayout->itemAt(i)->layout()) {
                if (row->indexOf(old) >= 0) {
                    // replaceWidget puts the new grid at the old one's position and returns the
                    // old layout item, which then belongs to the caller and is deleted here. The
                    // old grid widget itself survives this and is released separately below.
                    delete row->replaceWidget(old, fresh);
                    break;
                }
            }
        }
    }
    // Set before the old grid goes, so bookCards and the next swap already work with the new one.
    m_grid = fresh;
    old->deleteLater();
}

} // namespace spoken
