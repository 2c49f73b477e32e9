/*
 * Shows the notebooks as cards in two sections and turns taps into page changes, dialogs and
 * controller calls. buildWidget creates the scrolling panel with its two grids once; after that,
 * each change of a controller list replaces the cards of its grid. The dialogs pass their result
 * to the controller, whose changed list comes back through the same observers, so the tap handlers
 * never touch cards themselves. On return from a word list the notebooks are read again if this
 * view is still visible.
 */
#include "page/word/words_note_list/WordsNoteListView.h"

#include "common/navigation/RouteUtils.h"
#include "common/route/RoutePages.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/LogUtils.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "page/word/words_note_list/NoteDialogs.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/CustomNetworkImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;

const QColor kNameColor(0x19, 0x1D, 0x31);
const QColor kCountColor(0x8A, 0x94, 0xA6);

int px(double value) { return qRound(value); }

// Calls its function when the mouse is released inside its bounds; dragging out before releasing
// cancels the tap.
class Tappable : public QWidget {
public:
    explicit Tappable(std::function<void()> onTap, QWidget *parent = nullptr) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base handler is not called, so the release stays accepted and does not travel to the
    // parent. That is why a tap on an icon inside a card does not open the card too.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

class NotebookCard : public Tappable {
public:
    using Tappable::Tappable;

protected:
    void paintEvent(QPaintEvent *) override { paintCard(this, Qt::white, 10); }
};

// The padding belongs to the button, so the area that takes taps is 6 + 18 + 6 = 30 units wide
// around an icon of 18.
QWidget *iconButton(const QString &asset, std::function<void()> onTap)
{
    auto *button = new Tappable(std::move(onTap));
    const int pad = px(SizeExtension::r(6));
    auto *box = new QHBoxLayout(button);
    box->setContentsMargins(pad, pad, pad, pad);
    const double side = SizeExtension::r(18);
    auto *icon = new core::AssetIconView(asset, QSizeF(side, side));
    // Taps on the picture must land on the button around it, which holds the action.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(icon);
    return button;
}

} // namespace

WordsNoteListView::WordsNoteListView(Factory factory, QWidget *parent) : BaseView(std::move(factory), parent) {}

QWidget *WordsNoteListView::_buildTitle(const QString &text)
{
    auto *title = new QLabel(text);
    title->setFont(core::widgetFont(SizeExtension::dr(16, 16), QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kNameColor.name()));
    return title;
}

QWidget *WordsNoteListView::_buildNotebookItem(const SelfBookItem &book, NotebookType type)
{
    // The book is captured by value because the controller can replace or shrink its list while
    // the card exists.
    auto *card = new NotebookCard([this, book, type]() { openNotebook(type, book); });
    card->setObjectName(QStringLiteral("notebookCard"));
    auto *row = new QHBoxLayout(card);
    const int pad = px(SizeExtension::r(8));
    row->setContentsMargins(pad, pad, px(SizeExtension::r(4)), pad);
    row->setSpacing(px(SizeExtension::w(12)));

    QWidget *cover = nullptr;
    const QString coverPath = book.bookCover.value_or(QString());
    // The default notebook's cover is a bundled asset, while own notebooks carry a cover that is
    // loaded over the network. A missing cover is passed on as an empty path.
    if (type == NotebookType::defaultNotebook) {
        cover = new core::AssetIconView(coverPath, QSizeF(SizeExtension::r(68), SizeExtension::r(90)));
    } else {
        core::CustomNetworkImage::Options options;
        options.width = SizeExtension::r(68);
        options.height = SizeExtension::r(90);
        options.fit = core::BoxFit::cover;
        cover = new core::CustomNetworkImage(coverPath, options);
    }
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(cover, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, px(SizeExtension::h(4)), 0, px(SizeExtension::h(4)));
    auto *name = new core::ElidedLabel(book.bookName.value_or(QString()));
    name->setObjectName(QStringLiteral("notebookName"));
    name->setFont(core::widgetFont(SizeExtension::dr(16, 15), QFont::Bold));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(kNameColor.name()));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    // Takes the spare height, holding the name at the top and the count with the icons at the
    // bottom.
    texts->addStretch();
    auto *bottom = new QHBoxLayout;
    auto *count = new QLabel(QStringLiteral("共") + QString::number(book.wordsNum.value_or(0)) + QStringLiteral("词"));
    count->setObjectName(QStringLiteral("notebookCount"));
    count->setFont(core::widgetFont(SizeExtension::dr(13, 13)));
    count->setStyleSheet(QStringLiteral("color: %1;").arg(kCountColor.name()));
    count->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stretch of 1 gives the count all spare width and pushes the icons to the right edge.
    bottom->addWidget(count, 1, Qt::AlignBottom);
    // Only own notebooks can be renamed or deleted; the default one is built locally and has no
    // such actions.
    if (type == NotebookType::customNotebook) {
        auto *edit = iconButton(QStringLiteral("assets/svg/note/edit.svg"), [this, book]() { editNotebook(book); });
        edit->setObjectName(QStringLiteral("editNotebook"));
        auto *remove = iconButton(QStringLiteral("assets/svg/note/delete.svg"), [this, book]() { deleteNotebook(book); });
        remove->setObjectName(QStringLiteral("deleteNotebook"));
        bottom->addWidget(edit, 0, Qt::AlignBottom);
        bottom->addWidget(remove, 0, Qt::AlignBottom);
    }
    texts->addLayout(bottom);
    row->addLayout(texts, 1);
    return card;
}

// Makes a complete new set of cards in list order instead of updating old ones. An empty list of
// books hands the grid an empty set.
void WordsNoteListView::_buildContent(CardGrid *grid, const std::vector<SelfBookItem> &books, NotebookType type)
{
    QList<QWidget *> cards;
    for (const auto &book : books)
        cards << _buildNotebookItem(book, type);
    grid->setCards(cards);
}

QWidget *WordsNoteListView::buildWidget()
{
    WordsNoteListController *c = controller();
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    const int margin = px(c->horizontalMargin());
    outer->setContentsMargins(margin, 0, margin, 0);

    auto *panel = new RoundedTopPanel(0.6, 16);
    auto *panelBox = new QVBoxLayout(panel);
    panelBox->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    const int inner = px(SizeExtension::dw(12, 10));
    column->setContentsMargins(inner, px(SizeExtension::h(20)), inner, px(SizeExtension::h(20)));
    column->setSpacing(px(SizeExtension::h(12)));
    column->addWidget(_buildTitle(kSystemSectionTitle));
    m_defaultGrid = new CardGrid(106, 12);
    column->addWidget(m_defaultGrid);
    column->addWidget(_buildTitle(kCustomSectionTitle));
    m_customGrid = new CardGrid(106, 12);
    column->addWidget(m_customGrid);
    // Empty room at the end lets the last card scroll clear of the button that floats over the
    // panel's bottom edge.
    column->addSpacing(px(SizeExtension::h(74)));
    column->addStretch();
    scroll->setWidget(content);
    panelBox->addWidget(scroll);
    outer->addWidget(panel);

    // "新建词本" floats over the bottom of the panel.
    auto *add = new PillButton(kNewNotebookText, 46);
    add->setObjectName(QStringLiteral("newNotebook"));
    add->setProperty("layoutOverlay", true);
    // The button becomes a child of the panel but is not added to its layout, so the layout leaves
    // it alone and Placer has to position it.
    add->setParent(panel);
    connect(add, &QPushButton::clicked, panel, [this]() { newNotebook(); });
    // Being a child of the panel, the filter lives as long as the widget it watches and needs no
    // other owner.
    class Placer : public QObject {
    public:
        // Placed again when the panel or the button (its height follows the layout) resizes.
        Placer(QWidget *panel, QWidget *button) : QObject(panel), m_panel(panel), m_button(button)
        {
            panel->installEventFilter(this);
            button->installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
                const int side = px(SizeExtension::dw(12, 10));
                const int h = m_button->height();
                // In pixels, a panel of 400 by 600 with a side of 12, a button height of 46 and a
                // gap of 4 puts the button at x 12, y 550 with a width of 376. Setting this can
                // resize the button and run the filter again, but the second pass computes the
                // same size, so it settles.
                m_button->setGeometry(side, m_panel->height() - h - px(SizeExtension::h(4)), m_panel->width() - 2 * side, h);
                // The scroll area is a sibling in the same panel and would otherwise be able to
                // cover the button.
                m_button->raise();
            }
            // False lets both widgets still handle the event themselves; true would swallow their
            // own resize.
            return false;
        }

    private:
        QWidget *m_panel;
        QWidget *m_button;
    };
    new Placer(panel, add);

    // The first pair of brackets fetches the observable, the second reads the list it holds.
    const auto showDefault = [this, c]() {
        if (m_defaultGrid)
            _buildContent(m_defaultGrid, c->defaultNotebooks()(), NotebookType::defaultNotebook);
    };
    const auto showCustom = [this, c]() {
        if (m_customGrid)
            _buildContent(m_customGrid, c->selfBooks()(), NotebookType::customNotebook);
    };
    c->defaultNotebooks().watch(page, showDefault);
    c->selfBooks().watch(page, showCustom);
    // The lists may have been filled before this page was built, so the grids are filled directly
    // once and do not wait for the next change.
    showDefault();
    showCustom();
    // The cards are made in design units of the window's layout: a turned window makes them anew.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, page, [showDefault, showCustom]() {
        showDefault();
        showCustom();
    });
    return page;
}

void WordsNoteListView::openNotebook(NotebookType type, const SelfBookItem &book)
{
    // The view can be destroyed while the opened page is in front; the pointer then turns null and
    // the continuation does nothing.
    QPointer<WordsNoteListView> self(this);
    WordsNoteListController *c = controller();
    // The default page is created by name and gets no arguments, while an own notebook needs its
    // id, cover, name and count. Both paths refresh on return, since the word counts may have
    // changed meanwhile.
    if (type == NotebookType::defaultNotebook) {
        core::RouteUtils::push(this, core::RoutePages::create(kDefaultNotebookPageName)).then(c, [self, c](const QVariant &) {
            if (self && self->isVisible())
                c->refreshSelfBookList();
        });
        return;
    }
    WordsListCustomNotebookRoute::toPage(this, WordsNoteListController::wordListArguments(book))
        .then(c, [self, c](const QVariant &) {
            if (self && self->isVisible()) {
                qDebug().noquote() << QStringLiteral("刷新数据");
                c->refreshSelfBookList();
            }
        });
}

void WordsNoteListView::editNotebook(const SelfBookItem &book)
{
    WordsNoteListController *c = controller();
    const qint64 id = book.bookId.value_or(0);
    // The dialog's callback runs later, so it holds a guarded pointer to the controller and only
    // the id, not the item or the view.
    QPointer<WordsNoteListController> guard(c);
    EditNoteNameDialog::show(this, kEditNotebookTitle, book.bookName.value_or(QString()), [guard, id](const QString &name) {
        if (guard)
            guard->updateSelfBookName(id, name);
    });
}

void WordsNoteListView::deleteNotebook(const SelfBookItem &book)
{
    QPointer<WordsNoteListController> guard(controller());
    const qint64 id = book.bookId.value_or(0);
    // The count is only for the question text and is shown as 0 when missing; the deletion itself
    // goes by the id.
    DeleteNoteConfirmDialog::show(this, book.wordsNum.value_or(0), [guard, id]() {
        if (guard)
            guard->deleteUserSelfBook(id);
    });
}

void WordsNoteListView::newNotebook()
{
    QPointer<WordsNoteListController> guard(controller());
    // The empty initial name leaves the field showing its hint. The new card appears when
    // addSelfBook has read the list again, so it carries the data the server assigned.
    EditNoteNameDialog::show(this, kNewNotebookTitle, QString(), [guard](const QString &name) {
        if (guard)
            guard->addSelfBook(name);
    });
}

} // namespace notebook
