#include "page/word/words_batch_remove/WordsBatchRemoveView.h"

#include "common/navigation/RouteUtils.h"
#include "core/extension/SizeExtension.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/note_common/WordListState.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/StatePages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;

int px(double value) { return qRound(value); }

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

class WordRow : public QWidget {
public:
    WordRow(const WordListItem &word, bool selected, std::function<void()> onTap)
        : m_onTap(std::move(onTap)), m_id(word.wordsBasicId.value_or(0)), m_selected(selected)
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("batchRow"));
        auto *row = new QHBoxLayout(this);
        const int pad = px(SizeExtension::r(14));
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(px(SizeExtension::w(12)));
        const double side = SizeExtension::r(20);
        m_mark = new core::AssetIconView(markPath(selected), QSizeF(side, side));
        row->addWidget(m_mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(px(SizeExtension::h(4)));
        auto *name = new QLabel(word.wordName.value_or(QString()));
        name->setFont(core::widgetFont(SizeExtension::dr(17, 16), QFont::Bold, true));
        // Colours through palettes: a style sheet on each of hundreds of labels costs a style
        // of its own per label when the page is built.
        setTextColor(name, QColor(0x19, 0x1D, 0x31));
        texts->addWidget(name);
        const QString translation = WordsBatchRemoveController::translations(word);
        auto *meaning = new QLabel;
        meaning->setObjectName(QStringLiteral("translation"));
        meaning->setFont(core::widgetFont(SizeExtension::dr(14, 13)));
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
        // At most three lines, the rest cut with an ellipsis.
        const QString full = m_meaning->property("fullText").toString();
        const QFontMetrics metrics(m_meaning->font());
        const int width = std::max(1, m_meaning->width());
        const QRect three(0, 0, width, metrics.lineSpacing() * 3);
        QString shown = full;
        if (metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, full).height() > three.height()) {
            int low = 0;
            int high = int(full.size());
            while (low < high) {
                const int mid = (low + high + 1) / 2;
                const QString candidate = full.left(mid) + QStringLiteral("…");
                if (metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, candidate).height() <= three.height())
                    low = mid;
                else
                    high = mid - 1;
            }
            shown = full.left(low) + QStringLiteral("…");
        }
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

void WordsBatchRemoveView::_buildWordListView()
{
    if (!m_rowsBox)
        return;
    WordsBatchRemoveController *c = controller();
    // The tapped row itself may be rebuilt: old rows leave from the event loop.
    for (QWidget *old : std::as_const(m_rows)) {
        m_rowsBox->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    for (const auto &word : c->words()()) {
        const qint64 id = word.wordsBasicId.value_or(0);
        auto *row = new WordRow(word, c->isSelected(word), [this, id]() { _toggleSelection(id); });
        m_rowsBox->insertWidget(m_rowsBox->count() - 2, row);
        m_rows << row;
    }
}

void WordsBatchRemoveView::_showSelection()
{
    const auto &ids = controller()->selectedIds()();
    const QSet<qint64> selected(ids.begin(), ids.end());
    for (QWidget *row : std::as_const(m_rows))
        if (auto *word = dynamic_cast<WordRow *>(row))
            word->setSelected(selected.contains(word->wordId()));
}

QWidget *WordsBatchRemoveView::_buildWordList()
{
    auto *panel = new RoundedTopPanel(0.6, 16);
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    const int side = px(SizeExtension::dw(16, 12));
    column->setContentsMargins(side, px(SizeExtension::h(14)), side, 0);
    column->setSpacing(px(SizeExtension::h(12)));
    // Room under the last row for the floating button; rows go in before it.
    auto *tail = new QWidget;
    tail->setFixedHeight(px(SizeExtension::h(46) + SizeExtension::dh(24, 40)));
    column->addWidget(tail);
    column->addStretch();
    m_rowsBox = column;
    scroll->setWidget(content);
    box->addWidget(scroll);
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
        if (auto *title = findChild<QLabel *>(QStringLiteral("appBarTitle")))
            title->setText(pageTitle());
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
