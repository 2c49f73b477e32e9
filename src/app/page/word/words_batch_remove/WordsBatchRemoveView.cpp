#include "page/word/words_batch_remove/WordsBatchRemoveView.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/note_common/WordListState.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/StatePages.h"
#include "widget/TextBounds.h"
#include "widget/list_row/LazyRowList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRect>
#include <QTextDocument>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace notebook {

namespace {

using core::SizeExtension;

int px(double value) { return qRound(value); }

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
}

// The measures of a word row, shared by the row and by the list that knows every row's height
// before the row is built.
struct RowMetrics {
    int pad = px(SizeExtension::r(14));
    int spacing = px(SizeExtension::w(12));
    int textSpacing = px(SizeExtension::h(4));
    double markSide = SizeExtension::r(20);
    QFont nameFont = core::widgetFont(SizeExtension::dr(17, 16), QFont::Bold, true);
    QFont meaningFont = core::widgetFont(SizeExtension::dr(14, 13));

    int meaningWidth(int rowWidth) const { return rowWidth - 2 * pad - int(std::ceil(markSide)) - spacing; }
};

// At most three lines, the rest cut with an ellipsis.
QString threeLines(const QString &full, const QFontMetrics &metrics, int width)
{
    width = std::max(1, width);
    const int three = metrics.lineSpacing() * 3;
    const auto height = [&](const QString &text) {
        return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    };
    if (height(full) <= three)
        return full;
    int low = 0;
    int high = int(full.size());
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (height(full.left(mid) + QStringLiteral("…")) <= three)
            low = mid;
        else
            high = mid - 1;
    }
    return full.left(low) + QStringLiteral("…");
}

// Counts the height a row's layout gives at a width, without building the row. The name's
// label keeps to one line and nearly every meaning fits on one: their heights come from bounds
// on the texts' widths and the line heights kept per kind of text, so only a meaning that may
// wrap is shaped. Labels set up as the row's own answer for the rest: an empty text (a label
// never given a text asks no room for it, unlike an empty line) and a text that reads as markup.
class RowMeasure {
public:
    RowMeasure() : m_nameBounds(m_metrics.nameFont), m_meaningBounds(m_metrics.meaningFont)
    {
        for (QLabel *name : {&m_name, &m_emptyName})
            name->setFont(m_metrics.nameFont);
        for (QLabel *meaning : {&m_meaning, &m_emptyMeaning}) {
            meaning->setFont(m_metrics.meaningFont);
            meaning->setWordWrap(true);
        }
    }

    int height(const QString &name, const QString &translation, int rowWidth)
    {
        const int width = std::max(1, m_metrics.meaningWidth(rowWidth));
        const int texts = nameHeight(name) + m_metrics.textSpacing + meaningHeight(translation, width);
        return 2 * m_metrics.pad + std::max(int(std::ceil(m_metrics.markSide)), texts);
    }

private:
    int nameHeight(const QString &name)
    {
        if (name.isEmpty())
            return m_emptyName.sizeHint().height();
        if (!Qt::mightBeRichText(name))
            return m_nameBounds.oneLineHeight(name);
        m_name.setText(name);
        return m_name.sizeHint().height();
    }

    // What the wrapping label asks at `width` for the meaning as the row shows it.
    int meaningHeight(const QString &translation, int width)
    {
        const QFontMetrics &metrics = m_meaningBounds.metrics();
        if (translation.isEmpty())
            return labelHeight(m_emptyMeaning, width);
        if (!Qt::mightBeRichText(translation)) {
            const int bound = m_meaningBounds.advanceBound(translation);
            if (bound >= 0 && bound <= width)
                return m_meaningBounds.oneLineHeight(translation);
            return metrics.boundingRect(QRect(0, 0, width, 2000), Qt::AlignLeft | Qt::TextWordWrap,
                                        threeLines(translation, metrics, width)).height();
        }
        m_meaning.setText(threeLines(translation, metrics, width));
        return labelHeight(m_meaning, width);
    }

    static int labelHeight(const QLabel &label, int width)
    {
        return label.hasHeightForWidth() ? label.heightForWidth(width) : label.sizeHint().height();
    }

    RowMetrics m_metrics;
    core::TextBounds m_nameBounds;
    core::TextBounds m_meaningBounds;
    QLabel m_name;
    QLabel m_meaning;
    QLabel m_emptyName;
    QLabel m_emptyMeaning;
};

class WordRow : public QWidget {
public:
    WordRow(const WordListItem &word, bool selected, std::function<void()> onTap)
        : m_onTap(std::move(onTap)), m_id(word.wordsBasicId.value_or(0)), m_selected(selected)
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("batchRow"));
        const RowMetrics metrics;
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(metrics.pad, metrics.pad, metrics.pad, metrics.pad);
        row->setSpacing(metrics.spacing);
        m_mark = new core::AssetIconView(markPath(selected), QSizeF(metrics.markSide, metrics.markSide));
        row->addWidget(m_mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(metrics.textSpacing);
        auto *name = new QLabel(word.wordName.value_or(QString()));
        name->setFont(metrics.nameFont);
        // Colours through palettes: a style sheet on each of hundreds of labels costs a style
        // of its own per label when the page is built.
        setTextColor(name, QColor(0x19, 0x1D, 0x31));
        texts->addWidget(name);
        const QString translation = WordsBatchRemoveController::translations(word);
        auto *meaning = new QLabel;
        meaning->setObjectName(QStringLiteral("translation"));
        meaning->setFont(metrics.meaningFont);
        setTextColor(meaning, QColor(0x4A, 0x52, 0x63));
        meaning->setWordWrap(true);
        meaning->setProperty("fullText", translation);
        m_meaning = meaning;
        texts->addWidget(meaning);
        row->addLayout(texts, 1);
        for (auto *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    qint64 wordId() const { return m_id; }
    // The mark changes in place: selecting all repaints the marks, it does not rebuild the rows.
    void setSelected(bool selected)
    {
        if (m_selected == selected)
            return;
        m_selected = selected;
        m_mark->setAssetPath(markPath(selected));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The meaning's width follows from the row's, as in rowHeight(): the text is cut before
        // the layout places the label, so the row's height matches the one the list counted with.
        const QString shown = threeLines(m_meaning->property("fullText").toString(), QFontMetrics(m_meaning->font()),
                                         RowMetrics().meaningWidth(width()));
        if (m_meaning->text() != shown)
            m_meaning->setText(shown);
    }
    void paintEvent(QPaintEvent *) override { paintCard(this, Qt::white, 10); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    static QString markPath(bool selected)
    {
        return selected ? QStringLiteral("assets/svg/icon/multi_select.svg") : QStringLiteral("assets/svg/icon/multi_unselect.svg");
    }

    std::function<void()> m_onTap;
    qint64 m_id;
    bool m_selected;
    core::AssetIconView *m_mark = nullptr;
    QLabel *m_meaning = nullptr;
};

// One row of the list: the word card inset from the list's sides, with the gap to the next row
// (and the room above the first and under the last) as margins, so the list only stacks slots.
class RowSlot : public QWidget {
public:
    RowSlot(WordRow *card, const QMargins &margins) : m_card(card), m_margins(margins)
    {
        // The list's viewport has the Base role, which would turn the labels' text role to Text
        // and leave their WindowText colours unused.
        setBackgroundRole(QPalette::Window);
        card->setParent(this);
    }
    WordRow *card() const { return m_card; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_card->setGeometry(rect().marginsRemoved(m_margins));
    }

private:
    WordRow *m_card;
    QMargins m_margins;
};

class TapLabel : public QLabel {
public:
    TapLabel(const QString &text, std::function<void()> onTap) : QLabel(text), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

WordsBatchRemoveView::WordsBatchRemoveView(Factory factory, QWidget *parent) : BaseView(std::move(factory), parent) {}

QString WordsBatchRemoveView::pageTitle() const
{
    return controller() ? controller()->title()() : QString();
}

QWidget *WordsBatchRemoveView::_buildRemoveContent()
{
    WordsBatchRemoveController *c = controller();
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(px(SizeExtension::dw(20, 16)), px(SizeExtension::h(6)), px(SizeExtension::dw(20, 16)),
                            px(SizeExtension::h(10)));
    auto *all = new TapLabel(kSelectAllText, [c]() { c->selectAll(); });
    all->setObjectName(QStringLiteral("selectAll"));
    all->setFont(core::widgetFont(SizeExtension::dr(15, 15), QFont::Bold));
    all->setStyleSheet(QStringLiteral("color: #059FFF;"));
    m_selectAll = all;
    row->addWidget(all);
    row->addSpacing(px(SizeExtension::w(12)));
    m_count = new QLabel(c->countText());
    m_count->setFont(core::widgetFont(SizeExtension::dr(15, 15)));
    m_count->setStyleSheet(QStringLiteral("color: #191D31;"));
    row->addWidget(m_count);
    row->addStretch();
    return header;
}

void WordsBatchRemoveView::_toggleSelection(qint64 wordId)
{
    controller()->toggleSelection(wordId);
}

// The room around a row: the list's side margins, the gap under each row, and above the first
// row the list's top margin, under the last the room for the floating button.
static QMargins slotMargins(int row, int count)
{
    const int side = px(SizeExtension::dw(16, 12));
    const int gap = px(SizeExtension::h(12));
    const int top = row == 0 ? px(SizeExtension::h(14)) : 0;
    const int bottom = row == count - 1 ? gap + px(SizeExtension::h(46) + SizeExtension::dh(24, 40)) : gap;
    return {side, top, side, bottom};
}

int WordsBatchRemoveView::rowCount() const { return m_list ? m_list->rowCount() : 0; }

QWidget *WordsBatchRemoveView::builtRow(int row) const
{
    auto *slot = m_list ? dynamic_cast<RowSlot *>(m_list->rowWidget(row)) : nullptr;
    return slot ? slot->card() : nullptr;
}

int WordsBatchRemoveView::builtRowCount() const { return m_list ? m_list->builtCount() : 0; }

std::function<int(int)> WordsBatchRemoveView::_rowHeights()
{
    // Until the list is shown its width is not its own: rows are measured once it is, and
    // none is built before (a row of no height is not built).
    m_measuredWidth = m_list->isVisible() ? m_list->viewport()->width() : -1;
    if (m_measuredWidth <= 0)
        return [](int) { return 0; };
    WordsBatchRemoveController *c = controller();
    auto measure = std::make_shared<RowMeasure>();
    return [c, width = m_measuredWidth, measure](int row) {
        const auto &words = c->words()();
        const QMargins margins = slotMargins(row, int(words.size()));
        const WordListItem &word = words[size_t(row)];
        return margins.top() + margins.bottom()
               + measure->height(word.wordName.value_or(QString()), WordsBatchRemoveController::translations(word),
                                 width - margins.left() - margins.right());
    };
}

void WordsBatchRemoveView::_buildWordListView()
{
    if (!m_list)
        return;
    WordsBatchRemoveController *c = controller();
    const int count = int(c->words()().size());
    // Rows are built when they come near the viewport; every height is measured from the texts
    // without building anything, and again when the list's width changes.
    m_list->setRows(count, _rowHeights(), [this, c, count](int row) -> QWidget * {
        const auto &words = c->words()();
        if (row >= int(words.size()))
            return nullptr;
        const WordListItem &word = words[size_t(row)];
        const qint64 id = word.wordsBasicId.value_or(0);
        auto *card = new WordRow(word, c->isSelected(word), [this, id]() { _toggleSelection(id); });
        return new RowSlot(card, slotMargins(row, count));
    });
}

void WordsBatchRemoveView::_showSelection()
{
    const auto &ids = controller()->selectedIds()();
    const QSet<qint64> selected(ids.begin(), ids.end());
    for (int row = 0; m_list && row < m_list->rowCount(); ++row)
        if (auto *word = dynamic_cast<WordRow *>(builtRow(row)))
            word->setSelected(selected.contains(word->wordId()));
}

bool WordsBatchRemoveView::eventFilter(QObject *watched, QEvent *event)
{
    // Rows wrap their meanings at the list's width: the first width they are shown at, and every
    // new one, measures them.
    if (m_list && watched == m_list->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        && m_list->isVisible() && m_list->viewport()->width() != m_measuredWidth)
        m_list->setHeights(_rowHeights());
    return BaseView::eventFilter(watched, event);
}

QWidget *WordsBatchRemoveView::_buildWordList()
{
    auto *panel = new RoundedTopPanel(0.6, 16);
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto *list = new browse::LazyRowList;
    list->setObjectName(QStringLiteral("batchRemoveList"));
    list->viewport()->installEventFilter(this);
    // The panel shows through the list: neither the list nor its viewport fills its ground, and
    // the scroll bar's own sheet leaves its groove clear. No style sheet here: one on the list
    // would reach every row built and restyle each of its widgets.
    m_list = list;
    box->addWidget(list);
    return panel;
}

QWidget *WordsBatchRemoveView::_buildRemoveButton()
{
    WordsBatchRemoveController *c = controller();
    auto *button = new PillButton(kRemoveText, 46, PillButton::Style::lightRed);
    button->setObjectName(QStringLiteral("removeButton"));
    button->setFixedWidth(px(SizeExtension::w(315)));
    QPointer<WordsBatchRemoveView> self(this);
    QObject::connect(button, &QPushButton::clicked, button, [self, c]() {
        if (self)
            c->deleteSelectedWords(self);
    });
    m_remove = button;
    return button;
}

bool WordsBatchRemoveView::showsEmpty() const
{
    return m_empty && m_empty->isVisibleTo(const_cast<WordsBatchRemoveView *>(this)) && m_listPage && !m_listPage->isVisibleTo(const_cast<WordsBatchRemoveView *>(this));
}

void WordsBatchRemoveView::showState()
{
    WordsBatchRemoveController *c = controller();
    const bool empty = !c->loading()() && c->words()().empty();
    if (m_empty)
        m_empty->setVisible(empty);
    if (m_listPage)
        m_listPage->setVisible(!empty);
}

QWidget *WordsBatchRemoveView::buildWidget()
{
    WordsBatchRemoveController *c = controller();
    auto *page = new QWidget;
    auto *stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    m_empty = new core::EmptyPage(kNoWordsText);
    stack->addWidget(m_empty);

    auto *listPage = new QWidget;
    auto *column = new QVBoxLayout(listPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildRemoveContent());
    QWidget *list = _buildWordList();
    column->addWidget(list, 1);
    m_listPage = listPage;
    stack->addWidget(listPage);

    // "删除" floats over the bottom, centred, above the bottom inset.
    QWidget *button = _buildRemoveButton();
    button->setParent(listPage);
    button->setProperty("layoutOverlay", true);
    class Placer : public QObject {
    public:
        Placer(QWidget *host, QWidget *button) : QObject(host), m_host(host), m_button(button) { host->installEventFilter(this); }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
                const int bottom = qRound(SizeExtension::dh(24, 40));
                m_button->move((m_host->width() - m_button->width()) / 2, m_host->height() - bottom - m_button->height());
                m_button->raise();
            }
            return false;
        }

    private:
        QWidget *m_host;
        QWidget *m_button;
    };
    new Placer(listPage, button);

    c->words().watch(page, [this]() {
        _buildWordListView();
        showState();
        if (m_count)
            m_count->setText(controller()->countText());
    });
    c->selectedIds().watch(page, [this]() {
        _showSelection();
        if (m_count)
            m_count->setText(controller()->countText());
    });
    c->loading().watch(page, [this]() { showState(); });
    c->title().watch(page, [this]() {
        if (auto *title = findChild<core::ElidedLabel *>(QStringLiteral("appBarTitle")))
            title->setFullText(pageTitle());
    });
    QPointer<WordsBatchRemoveView> self(this);
    QObject::connect(c, &WordsBatchRemoveController::closeRequested, page, [self]() {
        if (self)
            core::RouteUtils::pop(self);
    });
    _buildWordListView();
    showState();
    return page;
}

} // namespace notebook
