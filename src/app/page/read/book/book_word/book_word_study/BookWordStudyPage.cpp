/*
 * Shows one chapter's word list as a stack of four views: spinner, empty text, failure with a
 * reload button, and the refreshable list. Taps and pulls go to the BookWordStudyLogic registered
 * under the chapter's tag, whose observables come back through watchers that rebuild rows or
 * switch the view. Rows read their marks while being built, so a changed mark shows after a
 * rebuild. The page removes the controller from the registry when it is destroyed.
 */
#include "BookWordStudyPage.h"

#include "BookWordStudyLogic.h"
#include "WordStudyOpener.h"
#include "core/base_theme/AssetPath.h"
#include "core/base/ControllerRegistry.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "page/read/book/widget/BookUi.h"
#include "widget/AssetIconView.h"
#include "widget/MovingPicture.h"
#include "widget/PositionedList.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/dialog/word/AddWordToNoteDialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

namespace {

const QString kAddIcon = QStringLiteral("assets/svg/article/add_new_word_icon.svg");
const QString kCancelIcon = QStringLiteral("assets/svg/article/cancel_new_word_icon.svg");
const QColor kSelectedBackground(0xE5, 0xF2, 0xFF);
const QColor kPageGround(0xF5, 0xF5, 0xF7);

// The row card: white, or light blue with a blue border while selected.
class RowCard : public ui::TapArea {
public:
    // The selection is fixed for the life of the card; a changed highlight builds a new one.
    RowCard(bool selected, std::function<void()> onTap) : TapArea(std::move(onTap)), m_selected(selected) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double border = m_selected ? 1.5 : 0;
        p.setPen(m_selected ? QPen(ui::kAccent, border) : Qt::NoPen);
        p.setBrush(m_selected ? kSelectedBackground : QColor(Qt::white));
        // A pen is drawn centred on the outline, so the 1.5 border needs the rectangle pulled in,
        // or the widget's edge would cut it. Unselected cards have border 0 and fill the whole
        // rectangle.
        p.drawRoundedRect(QRectF(rect()).adjusted(border, border, -border, -border), 12, 12);
    }

private:
    bool m_selected;
};

// The phonetic pill with the sound mark (animated while the row's voice plays).
class PhoneticPill : public ui::TapArea {
public:
    PhoneticPill(const QString &phonetic, bool playing, std::function<void()> onTap) : TapArea(std::move(onTap))
    {
        setFixedHeight(20);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(5);
        row->addWidget(ui::label(QLatin1Char('/') + phonetic + QLatin1Char('/'), 12, QColor(0x9B, 0x9B, 0x9B), 400, true));
        // The picture is chosen once, at construction. When playingIndex changes, the rows are
        // rebuilt and the pill gets the other one.
        if (playing) {
            row->addWidget(new core::MovingPicture(QStringLiteral("assets/svg/wordDetail/other/playing.gif"), QSizeF(13, 13)));
        } else {
            row->addWidget(new core::AssetIconView(QStringLiteral("assets/svg/book/sound.svg"), QSizeF(13, 13)));
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF6, 0xF6, 0xF6));
        // Half the height as radius gives fully round ends: 10 for the fixed height of 20.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

// Equal stretches above and below keep the text, and the button if there is one, in the vertical
// middle. The widget is made without a parent; the layout it is added to gives it one.
QWidget *centredText(const QString &text, QWidget *button = nullptr)
{
    auto *w = new QWidget;
    auto *column = new QVBoxLayout(w);
    column->addStretch();
    auto *l = ui::label(text, 14, ui::kGrey999);
    l->setAlignment(Qt::AlignCenter);
    column->addWidget(l);
    if (button)
        column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch();
    return w;
}

} // namespace

BookWordStudyPage::BookWordStudyPage(qint64 bookId, qint64 catalogueId, QWidget *parent)
    : QWidget(parent), m_tag(BookWordStudyLogic::tagFor(bookId, catalogueId))
{
    auto &registry = core::ControllerRegistry::instance();
    // The tag holds both ids, "_12_345" for book 12 and chapter 345, so pages of different
    // chapters get separate controllers. One that is already registered is used again, with its
    // words and marks.
    m_logic = registry.find<BookWordStudyLogic>(m_tag);
    if (!m_logic)
        m_logic = registry.put(new BookWordStudyLogic(bookId, catalogueId), m_tag);

    // The page paints its own ground: the list between and around the cards leaves its area
    // unpainted, and what was on screen there before must not show through.
    setAutoFillBackground(true);
    // A palette made from a single colour uses it for the window role too, which is the role the
    // automatic fill paints with.
    setPalette(QPalette(kPageGround));
    m_stack = new QStackedLayout(this);
    m_spinner = new core::PageLoadingWidget;
    m_empty = centredText(core::kEmptyText);
    auto *retry = new ui::GradientPill(core::kReloadText, 14);
    retry->setFixedSize(int(SizeExtension::w(96)), int(SizeExtension::h(32)));
    // With no words loaded, onRefresh() sets firstPage to loading, and the watcher below brings
    // the spinner back without further work here.
    connect(retry, &ui::GradientPill::clicked, this, [this] {
        if (m_logic)
            m_logic->onRefresh();
    });
    m_failed = centredText(core::kLoadFailedText, retry);
    m_list = new core::PositionedList;
    // The refresh controller comes from onInit(), so the logic must be initialised by this point.
    m_refresh = new core::SmartRefreshWidget(m_logic->refreshLastController(), m_list,
                                             {.onRefresh = [this] { if (m_logic) m_logic->onRefresh(); },
                                              .onLoadMore = [this] { if (m_logic) m_logic->onLoading(); }});
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_failed);
    m_stack->addWidget(m_refresh);

    // The length handed over here is also the bound for buildRow(), which indexes the word list
    // without a check.
    const auto rebuildRows = [this] {
        if (!m_logic)
            return;
        m_list->setItems(int(m_logic->wordList().size()), [this](int i) { return buildRow(i); },
                         int(SizeExtension::h(84)));
    };
    // A load from 16 to 32 words changes the length and sets the items anew. A notebook change, or
    // a refresh bringing the same number of words, keeps the length, so just the row contents are
    // rebuilt. showState() comes last, when the rows already match the words.
    m_logic->wordList.watch(this, [this, rebuildRows] {
        // Appended pages keep the rows already built and the scroll position.
        if (m_logic && int(m_logic->wordList().size()) != m_list->itemCount())
            rebuildRows();
        else
            m_list->rebuildAll();
        showState();
    });
    // Both marks are baked into the row widgets, so moving one means rebuilding: the old row has
    // to lose it and the new row to gain it.
    m_logic->selectedIndex.watch(this, [this] { m_list->rebuildAll(); });
    m_logic->playingIndex.watch(this, [this] { m_list->rebuildAll(); });
    m_logic->firstPage.watch(this, [this] { showState(); });
    // A controller found in the registry may already hold words, so the rows and the view are set
    // once from its present state.
    rebuildRows();
    showState();
}

// Removed under the tag it was found or stored with, so a later page for this chapter starts with
// a new controller.
BookWordStudyPage::~BookWordStudyPage() { core::ControllerRegistry::instance().remove<BookWordStudyLogic>(m_tag); }

// Loaded words win over firstPage. That matters in onRefresh(), which assigns the words before
// firstPage: on the first load the list appears while firstPage still says loading.
void BookWordStudyPage::showState()
{
    if (!m_logic)
        return;
    if (!m_logic->wordList().empty()) {
        m_stack->setCurrentWidget(m_refresh);
        return;
    }
    switch (m_logic->firstPage()) {
    case BookWordStudyLogic::FirstPage::loading: m_stack->setCurrentWidget(m_spinner); break;
    case BookWordStudyLogic::FirstPage::empty: m_stack->setCurrentWidget(m_empty); break;
    case BookWordStudyLogic::FirstPage::failed: m_stack->setCurrentWidget(m_failed); break;
    // Passed through when a refresh empties a filled list: the words are gone but firstPage still
    // says shown, until the next assignment makes it empty.
    case BookWordStudyLogic::FirstPage::shown: m_stack->setCurrentWidget(m_refresh); break;
    }
}

// The failed view is reported by its button text, not by its message. The spinner and the list
// both give an empty string.
QString BookWordStudyPage::stateText() const
{
    if (m_stack->currentWidget() == m_empty)
        return core::kEmptyText;
    if (m_stack->currentWidget() == m_failed)
        return core::kReloadText;
    return {};
}

// Status 1 gives the cancel icon and other values the add icon, the same coding that
// setInNotebook() writes. An index outside the list gives an empty path.
QString BookWordStudyPage::notebookIconOf(int index) const
{
    if (!m_logic || index < 0 || size_t(index) >= m_logic->wordList().size())
        return {};
    return m_logic->wordList()[size_t(index)].newWordStatus == 1 ? kCancelIcon : kAddIcon;
}

QWidget *BookWordStudyPage::buildRow(int index)
{
    // Builds a row from a copy of the word and from the marks as they stand now. The tap handlers
    // capture the index, not the word, so they look the word up again when tapped.
    const WordBeanList word = m_logic->wordList()[size_t(index)];
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    // The holder's margins make the gaps around the card; they lie outside the card's tap area.
    holderLayout->setContentsMargins(int(SizeExtension::w(16)), int(SizeExtension::h(5)), int(SizeExtension::w(16)),
                                     int(SizeExtension::h(5)));
    auto *card = new RowCard(m_logic->selectedIndex() == index, [this, index] { tapRow(index); });
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(int(SizeExtension::w(14)), int(SizeExtension::h(10)), int(SizeExtension::w(14)),
                            int(SizeExtension::h(10)));
    row->setSpacing(int(SizeExtension::w(10)));
    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(ui::label(word.wordName.value_or(QString()), 18, QColor(0x15, 0x32, 0x5E), 700, true));
    auto *pill = new PhoneticPill(word.wordSymbolEn.value_or(QString()), m_logic->playingIndex() == index,
                                  [this, index] { if (m_logic) m_logic->playWordAt(index); });
    auto *pillRow = new QHBoxLayout;
    pillRow->addWidget(pill);
    // The stretch takes the spare width, so the pill stays as wide as its content.
    pillRow->addStretch();
    text->addLayout(pillRow);
    auto *meaning = ui::label(word.wordTranslate.value_or(QString()), 12, ui::kGrey333);
    meaning->setWordWrap(true);
    text->addWidget(meaning);
    // The text column is the one item with a stretch factor, so it takes the width that the icon
    // and the button leave.
    row->addLayout(text, 1);
    auto *notebook = new core::AssetIconButton(notebookIconOf(index), QSizeF(18, 18));
    connect(notebook, &core::AssetIconButton::clicked, this, [this, index] { tapNotebookIcon(index); });
    row->addWidget(notebook);
    auto *study = new ui::GradientPill(QStringLiteral("去学习"), 12);
    study->setFixedSize(60, 24);
    study->setRadius(17);
    connect(study, &ui::GradientPill::clicked, this, [this, index] { tapStudy(index); });
    row->addWidget(study);
    holderLayout->addWidget(card);
    return holder;
}

void BookWordStudyPage::tapRow(int index)
{
    if (m_logic)
        m_logic->selectWord(index);
}

// Without a login the tap ends at the check. The sheet reports back later, so the callback holds a
// weak pointer to the controller instead of the page, and a report that arrives after the
// controller is gone is dropped.
void BookWordStudyPage::tapNotebookIcon(int index)
{
    if (!m_logic || !core::PlatformDialog::checkLogin(this))
        return;
    const WordBeanList word = m_logic->wordList().at(size_t(index));
    QPointer<BookWordStudyLogic> logic = m_logic;
    // A word without an id is passed on as 0, one without a name as an empty string.
    interaction::AddWordToNoteDialog::show(this, word.wordsBasicId.value_or(0), word.wordName.value_or(QString()),
                                           [logic, index](bool inNotebook) {
                                               if (logic)
                                                   logic->setInNotebook(index, inNotebook);
                                           });
}

void BookWordStudyPage::tapStudy(int index)
{
    if (!m_logic || !core::PlatformDialog::checkLogin(this))
        return;
    const WordBeanList word = m_logic->wordList().at(size_t(index));
    QPointer<BookWordStudyLogic> logic = m_logic;
    // The marks are cleared by finally(), so it happens whether the opened study ends normally or
    // with a failure. The weak pointer covers a controller that was removed in the meantime.
    openWordStudy(this, word.wordsBasicId.value_or(0), word.wordName.value_or(QString())).finally(this, [logic] {
        if (logic)
            logic->clearMarks();
    });
}

void BookWordStudyPage::pullUp()
{
    // pullUp() belongs to SmartRefreshWidget, hence the cast; if it gives null, nothing happens.
    if (auto *refresh = qobject_cast<core::SmartRefreshWidget *>(m_refresh))
        refresh->pullUp();
}

} // namespace reader
