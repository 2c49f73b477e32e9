/*
 * Builds the notebook's word page: header, list card and start button, with a settings menu on top
 * and rows that swipe aside to uncover a delete pane. The widgets hold no words of their own
 * beyond a copy made for the list; taps go to the controller, and its observables come back
 * through the watchers set in _buildWordListStack(). A change of the words sets the rows anew,
 * while a change of selection or cover mode only restyles the rows already built. SwipeRow watches
 * the mouse events of its content to tell a drag from a tap, and closeSwipeRows() keeps one built
 * row open at a time.
 */
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookView.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/note_common/WordListParts.h"
#include "page/word/note_common/WordStudyLink.h"
#include "page/word/words_add/WordsAddRoute.h"
#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;

const QString kSettingIcon = QStringLiteral("assets/svg/icon/icon_setting.svg");
const QString kMenuArrow = QStringLiteral("assets/svg/note/arrow.svg");
const QString kDeleteIcon = QStringLiteral("assets/svg/book/delete.svg");
// Share of the row's width that the action pane takes and that an open row slides by: 120 of 400
// pixels.
constexpr double kActionShare = 0.3;

int px(double value) { return qRound(value); }

class TapView : public QWidget {
public:
    explicit TapView(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    // The tap counts on release and only inside the widget, so pressing and then moving off before
    // letting go cancels it.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The menu over the whole window: a transparent backdrop that closes it, and the card.
// Least room between the menu card and the window's right edge (design units).
constexpr double kMenuEdgeMargin = 12;

// Covers the whole of `window` and places the card under `anchor`, which must be given in the
// coordinates of that window. It is meant to be the content of a route, since dismiss() works by
// removing the route it finds around itself.
class SettingMenuLayer : public QWidget {
public:
    SettingMenuLayer(QWidget *window, const QRect &anchor, std::function<void(const QString &)> onChoice)
        : QWidget(window)
    {
        setProperty("layoutOverlay", true);
        // Only the card is painted: the page shows around it.
        setProperty("layoutSeeThrough", true);
        setGeometry(window->rect());
        m_card = new QWidget(this);
        auto *column = new QVBoxLayout(m_card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const double arrowW = SizeExtension::r(16);
        const double arrowH = SizeExtension::r(8);
        // The card keeps a margin from the window's edge (the icon may sit right at it); the
        // arrow still points at the middle of the icon.
        const int edge = px(SizeExtension::r(kMenuEdgeMargin));
        // With a scale of 1, a window 400 wide and an icon from x 362 to 395, the card ends at
        // min(395, 387) = 387. The icon's middle is 378 and half the arrow is 8, so the arrow gets
        // a right margin of 387 - 386 = 1 and stays centred on the icon.
        const int cardRight = std::min(anchor.right(), window->width() - 1 - edge);
        const int arrowRight = std::max(0, cardRight - (anchor.center().x() + px(arrowW / 2)));
        auto *arrowRow = new QHBoxLayout;
        arrowRow->setContentsMargins(0, 0, arrowRight, 0);
        arrowRow->addStretch();
        arrowRow->addWidget(new core::AssetIconView(kMenuArrow, QSizeF(arrowW, arrowH)));
        column->addLayout(arrowRow);
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("menuCard"));
        // The #menuCard selector keeps the background and the rounding on the box itself; a bare
        // rule would also reach the buttons inside it.
        box->setStyleSheet(QStringLiteral("#menuCard { background: white; border-radius: %1px; }").arg(px(SizeExtension::r(8))));
        // A soft shadow (of the card and its arrow) lifts the white card off the white page.
        auto *shadow = new QGraphicsDropShadowEffect(m_card);
        shadow->setBlurRadius(SizeExtension::r(16));
        shadow->setOffset(0, SizeExtension::r(2));
        shadow->setColor(QColor(0x19, 0x1D, 0x31, 40));
        m_card->setGraphicsEffect(shadow);
        auto *items = new QVBoxLayout(box);
        const int pad = px(SizeExtension::r(14));
        items->setContentsMargins(pad, px(SizeExtension::r(6)), pad, px(SizeExtension::r(6)));
        // The caption doubles as the key: chooseMenu() compares it with the same constants, so a
        // new entry in kMenuTexts does nothing until it has a branch there.
        for (const QString &text : WordsListCustomNotebookController::kMenuTexts) {
            auto *item = new QPushButton(text);
            item->setFlat(true);
            item->setCursor(Qt::PointingHandCursor);
            item->setFont(core::widgetFont(SizeExtension::dr(15, 14)));
            item->setStyleSheet(QStringLiteral("QPushButton { color: #191D31; border: none; padding: %1px 0; }").arg(px(SizeExtension::r(8))));
            connect(item, &QPushButton::clicked, this, [this, text, onChoice]() {
                // The menu's route goes first, so that the page opened by the choice is not pushed
                // on top of a menu that is still there.
                dismiss();
                onChoice(text);
            });
            items->addWidget(item);
        }
        column->addWidget(box);
        m_card->adjustSize();
        const QSize size = m_card->sizeHint();
        // cardRight is the last pixel inside the card, hence the + 1: a card 100 wide that ends at
        // 387 starts at 288.
        m_card->setGeometry(cardRight + 1 - size.width(), anchor.bottom() + 1, size.width(), size.height());
    }

    // Closes the menu as Escape does: its route goes.
    void dismiss()
    {
        if (core::Route *route = core::Route::of(this); route && route->navigator())
            route->navigator()->removeRoute(route);
    }

protected:
    // Handles presses that no button of the card has taken. The event stays accepted, so a press
    // beside the card closes the menu without also reaching the parent widget.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_card->geometry().contains(event->position().toPoint()))
            dismiss();
    }

private:
    QWidget *m_card;
};

} // namespace

// Takes both widgets as children and stacks them by the order of the setParent() calls: the
// content comes second, so it lies above the action and hides it while the row is closed.
SwipeRow::SwipeRow(QWidget *content, QWidget *action, QWidget *parent) : QWidget(parent), m_content(content), m_action(action)
{
    m_action->setParent(this);
    m_action->setProperty("layoutOverlay", true); // the row's content slides over it
    m_content->setParent(this);
    m_content->installEventFilter(this);
    setProperty("layoutScrolls", true); // an open row slides its content out to the left
    // Mouse events go to the innermost widget, so a drag that starts on a label would be missed if
    // only the content were watched. Children added to the content after this point are not
    // watched. The action pane is left out on purpose of the gesture: its taps reach it untouched.
    for (auto *child : m_content->findChildren<QWidget *>())
        child->installEventFilter(this);
    // Lets a layout ask heightForWidth() for the height, which follows the content alone; the
    // action pane is stretched to match in place().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int SwipeRow::heightForWidth(int width) const
{
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

QSize SwipeRow::sizeHint() const
{
    // Before the first layout the width is 0, which would give a useless height for wrapping
    // content, so 400 stands in for it.
    return QSize(width(), heightForWidth(width() > 0 ? width() : 400));
}

void SwipeRow::open()
{
    // A drag calls this for each move past the threshold; the early return makes opened() fire
    // once per opening.
    if (m_open)
        return;
    m_open = true;
    place();
    emit opened();
}

void SwipeRow::close()
{
    if (!m_open)
        return;
    m_open = false;
    place();
}

void SwipeRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// The content keeps its full width and is shifted, not squeezed. In a row 400 wide the action sits
// at x 280, and the open content starts at -120, so its right edge meets the action's left edge.
void SwipeRow::place()
{
    const int actionWidth = qRound(width() * kActionShare);
    m_action->setGeometry(width() - actionWidth, 0, actionWidth, height());
    m_content->setGeometry(m_open ? -actionWidth : 0, 0, width(), height());
}

// Presses and moves pass through to the content; a release is swallowed when it ends a drag or
// closes an open row, so that neither selects the word.
bool SwipeRow::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Kept in global coordinates, because the filter serves several widgets with different
        // origins and the content itself moves when the row opens.
        m_pressAt = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        m_dragged = false;
        break;
    case QEvent::MouseMove:
        if (m_pressAt) {
            // Measured from the press, not from the last move. With a scale of 1, a press at x 300
            // opens the row below 276 and closes it above 324; in between nothing changes, so a
            // slightly shaky tap is still a tap.
            const int dx = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().x() - m_pressAt->x();
            if (dx < -px(SizeExtension::w(24))) {
                m_dragged = true;
                open();
            } else if (dx > px(SizeExtension::w(24))) {
                m_dragged = true;
                close();
            }
        }
        break;
    case QEvent::MouseButtonRelease: {
        m_pressAt.reset();
        if (m_dragged) {
            m_dragged = false;
            return true; // a drag is not a tap
        }
        if (m_open) {
            close(); // a tap on an open row closes it
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// Closes the built rows of the list apart from `except`; a null `except` closes them all.
void closeSwipeRows(WordListArea *list, const SwipeRow *except)
{
    list->forEachBuiltRow([except](int, QWidget *row) {
        auto *swipe = qobject_cast<SwipeRow *>(row);
        // The swipe row may be the list's row widget itself or sit somewhere inside it.
        if (!swipe)
            swipe = row->findChild<SwipeRow *>();
        if (swipe && swipe != except)
            swipe->close();
    });
}

WordsListCustomNotebookView::WordsListCustomNotebookView(Factory factory, QWidget *parent)
    : BaseView(std::move(factory), parent)
{
}

QList<QWidget *> WordsListCustomNotebookView::appBarActions()
{
    auto *icon = new TapView([this]() { _showSettingMenu(); });
    icon->setObjectName(QStringLiteral("settingsIcon"));
    auto *box = new QHBoxLayout(icon);
    const int pad = px(SizeExtension::r(6));
    box->setContentsMargins(pad, pad, pad, pad);
    auto *image = new core::AssetIconView(kSettingIcon, QSizeF(SizeExtension::r(22), SizeExtension::r(22)));
    // Lets the mouse events fall through to the TapView around the image, which is what reacts to
    // them. The delete icon below needs the same.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(image);
    m_settings = icon;
    return {icon};
}

void WordsListCustomNotebookView::_showSettingMenu()
{
    // The menu is a popup route over the page, so that it is the layer on top: Escape closes
    // it (not the page under it), and it goes with its navigator.
    core::Navigator *navigator = core::Navigator::of(this);
    // Without the icon there is nothing to anchor to, and an m_menu that is still set keeps a
    // second tap from stacking another menu.
    if (!m_settings || !navigator || m_menu)
        return;
    // Mapped to the navigator because the layer is created as its child and fills it, so both
    // share one origin.
    const QRect anchor(m_settings->mapTo(navigator, QPoint(0, 0)), m_settings->size());
    QPointer<WordsListCustomNotebookView> self(this);
    QPointer<QWidget> layer(new SettingMenuLayer(navigator, anchor, [self](const QString &text) {
        if (self)
            self->chooseMenu(text);
    }));
    m_menu = layer;
    navigator->push(new core::Route(core::RouteType::popup, core::RouteSettings{QStringLiteral("/notebook_settings_menu"), {}},
                                    [layer](core::Route *) -> QWidget * { return layer; }));
}

// Adding words reloads only if the closed page's result says so, which onAddWordsClosed() decides;
// batch removal reloads whenever its page closes, whatever it answers.
void WordsListCustomNotebookView::chooseMenu(const QString &text)
{
    WordsListCustomNotebookController *c = controller();
    if (text == kAddWordsMenuText) {
        WordsAddRoute::toPage(this, c->addWordsArguments()).then(c, [c](const QVariant &result) { c->onAddWordsClosed(result); });
    } else if (text == kBatchRemoveMenuText) {
        WordsBatchRemoveRoute::toPage(this, c->batchRemoveArguments()).then(c, [c]() { c->onRefresh(); });
    }
}

void WordsListCustomNotebookView::startStudy()
{
    WordsListCustomNotebookController *c = controller();
    const auto params = c->studyParams();
    // Besides an empty list this covers the case where studyParams() finds no word to start from.
    if (c->words()().empty() || !params) {
        core::showToast(kNoWordsText);
        return;
    }
    QPointer<WordsListCustomNotebookView> self(this);
    openSelfWordStudy(this, c->state.title(), *params).then(c, [self, c](const QVariant &) {
        // The study page may outlast this view, so the reload runs only if the view still exists
        // and is visible again. Passing the current title keeps the name as it is.
        if (self && self->isVisible())
            c->onRefreshAllData(c->state.title());
    });
}

QWidget *WordsListCustomNotebookView::_buildWordHeaderSizedBox()
{
    WordsListCustomNotebookController *c = controller();
    m_header = new WordListHeader(c->state, [c](int index) { c->changeCoverIndex(index); });
    return m_header;
}

QWidget *WordsListCustomNotebookView::buildEndActionPane(int position)
{
    WordsListCustomNotebookController *c = controller();
    auto *action = new TapView([c, position]() { c->deleteWord(position); });
    action->setObjectName(QStringLiteral("deleteAction"));
    // The pane needs an opaque ground of its own: a plain QWidget paints none by default, so
    // whatever lies behind the row would show through.
    action->setAutoFillBackground(true);
    QPalette ground = action->palette();
    ground.setColor(QPalette::Window, Qt::white);
    action->setPalette(ground);
    auto *box = new QVBoxLayout(action);
    auto *icon = new core::AssetIconView(kDeleteIcon, QSizeF(SizeExtension::r(24), SizeExtension::r(24)));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(icon, 0, Qt::AlignCenter);
    return action;
}

void WordsListCustomNotebookView::_buildWordDateList()
{
    if (!m_list)
        return;
    WordsListCustomNotebookController *c = controller();
    // The rows as they are now; the list measures and builds from this copy later.
    auto rows = std::make_shared<const std::vector<WordRowData>>(c->rows());
    m_list->setRows(
        int(rows->size()), [rows](int position) { return WordRowView::sizingFor((*rows)[size_t(position)], false); },
        [this, c, rows](int position) -> QWidget * {
            const WordRowData &data = (*rows)[size_t(position)];
            // Selection and cover mode are read when the row is built, not when the copy is made,
            // so a row that scrolls into view later has the current look. A word without an id is
            // never marked as selected.
            const bool selected = data.wordsBasicId && *data.wordsBasicId == c->state.selectedWordId();
            auto *row = new WordRowView(data, true, c->state.coverIndex(), selected);
            row->onTap = [c, position]() { c->selectWord(position); };
            auto *swipe = new SwipeRow(row, buildEndActionPane(position));
            QPointer<WordListArea> list = m_list;
            // Opening one row closes the others. close() emits nothing, so this cannot set off a
            // chain of signals.
            QObject::connect(swipe, &SwipeRow::opened, swipe, [swipe, list]() {
                if (list)
                    closeSwipeRows(list, swipe);
            });
            return swipe;
        });
}

// Restyles the built rows in place instead of calling setRows() again. Rows not built yet need
// nothing, as they read the same state when they are made.
void WordsListCustomNotebookView::updateRows()
{
    if (!m_list)
        return;
    WordsListCustomNotebookController *c = controller();
    m_list->forEachBuiltRow([c](int, QWidget *widget) {
        auto *swipe = qobject_cast<SwipeRow *>(widget);
        auto *row = swipe ? qobject_cast<WordRowView *>(swipe->content()) : nullptr;
        if (!row)
            return;
        const auto &id = row->data().wordsBasicId;
        row->setCovered(true, c->state.coverIndex());
        row->setSelected(id && *id == c->state.selectedWordId());
    });
}

QWidget *WordsListCustomNotebookView::_buildWordListStack()
{
    WordsListCustomNotebookController *c = controller();
    m_list = new WordListArea(c->state, [c]() { c->onRefresh(); }, [c]() { c->onLoading(); });
    c->words().watch(m_list, [this]() { _buildWordDateList(); });
    c->state.selectedWordId.watch(m_list, [this]() { updateRows(); });
    c->state.coverIndex.watch(m_list, [this]() { updateRows(); });
    // Scrolling the list closes an open row.
    QPointer<WordListArea> list = m_list;
    QObject::connect(m_list->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, m_list, [list]() {
        if (list)
            closeSwipeRows(list);
    });
    // Fills the list with the words already held, without waiting for their next change.
    _buildWordDateList();
    return m_list;
}

QWidget *WordsListCustomNotebookView::_buildStartStudyButton()
{
    return buildStartStudyButton(kStartStudyText, [this]() { startStudy(); });
}

QWidget *WordsListCustomNotebookView::buildWidget()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const int side = px(SizeExtension::dw(16, 12));
    column->setContentsMargins(side, px(SizeExtension::h(8)), side, px(SizeExtension::dh(16, 24)));
    column->setSpacing(px(SizeExtension::h(10)));
    column->addWidget(_buildWordHeaderSizedBox());
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("wordListCard"));
    card->setStyleSheet(QStringLiteral("#wordListCard { background: white; border-radius: %1px; }").arg(px(SizeExtension::r(12))));
    auto *cardBox = new QVBoxLayout(card);
    cardBox->setContentsMargins(0, px(SizeExtension::r(6)), 0, px(SizeExtension::r(6)));
    cardBox->addWidget(_buildWordListStack());
    // The stretch of 1 gives the card the height left over by the header and the button, which
    // take only what they need.
    column->addWidget(card, 1);
    column->addWidget(_buildStartStudyButton());
    return page;
}

} // namespace notebook
