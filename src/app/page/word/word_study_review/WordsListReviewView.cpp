/*
 * Builds the review page as a strip of day tabs above the shared word list panel. A tap on a tab
 * goes to the controller, which changes the selected day; the strip watches that index and the day
 * list and makes its tabs anew on a change. The tabs hold no changeable state of their own, so the
 * controller stays the one place where the selection lives. The strip's layout and row pointers
 * must be set before the first fill.
 */
#include "page/word/word_study_review/WordsListReviewView.h"

#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "widget/AssetPainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace notebook {

namespace {

using core::SizeExtension;

// Scaled sizes are fractional, while layout margins and fixed sizes take whole pixels.
int px(double value) { return qRound(value); }

const QColor kTabBar(0x17, 0xBC, 0xFF);

// One day's label with a bar beneath it when selected. The selection is fixed at construction, so
// showing another one takes a new tab.
class DateTab : public QWidget {
public:
    DateTab(const QString &text, bool selected, std::function<void()> onTap) : m_selected(selected), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("dateTab"));
        setProperty("selectedTab", selected);
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        // The bottom margin of 6 keeps the label clear of the bar, 3 high, that paintEvent() draws
        // at the lower edge.
        column->setContentsMargins(0, 0, 0, px(SizeExtension::h(6)));
        m_label = new QLabel(text);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setFont(core::widgetFont(selected ? SizeExtension::fs(17) : SizeExtension::fs(14),
                                          selected ? QFont::Bold : QFont::Normal));
        m_label->setStyleSheet(selected ? QStringLiteral("color: #191D31;") : QStringLiteral("color: #8E8F8A;"));
        column->addWidget(m_label);
    }
    QString text() const { return m_label->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        const double barWidth = SizeExtension::w(18);
        const double barHeight = SizeExtension::h(3);
        // Centred by halving the leftover width; a radius of half the height gives the bar round
        // ends.
        core::fillRoundedRect(painter, QRectF((width() - barWidth) / 2, height() - barHeight, barWidth, barHeight), kTabBar,
                              barHeight / 2);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the tab and released outside does not count as a tap.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    bool m_selected;
    std::function<void()> m_onTap;
    QLabel *m_label;
};

} // namespace

QString WordsListReviewView::pageTitle() const
{
    // Without a controller the title is empty.
    const WordsListReviewController *c = controller();
    return c ? c->bookName() : QString();
}

core::PageDecoration WordsListReviewView::pageDecoration() const
{
    core::PageDecoration decoration;
    decoration.color = QColor(0xF5, 0xF9, 0xFF);
    decoration.gradient = {{0.0, QColor(0xD6, 0xEC, 0xFF)}, {1.0, QColor(0xF5, 0xF9, 0xFF)}};
    return decoration;
}

QWidget *WordsListReviewView::_buildDateItem(const DateBeans &day, int position)
{
    WordsListReviewController *c = controller();
    // The position is captured by value, so each tab keeps its own index after the loop that made
    // it has moved on.
    return new DateTab(c->tabLabel(day), position == c->selectedDay(), [c, position]() { c->changeSelectTabIndex(position); });
}

void WordsListReviewView::fillDateList()
{
    for (QWidget *old : std::as_const(m_tabs)) {
        // Hidden at once because deleteLater() waits for the event loop, and the old tab would
        // otherwise show beside the new ones until then.
        old->hide();
        // Not deleted directly: a tap leads from the tab's own mouse handler through
        // changeSelectTabIndex() to this refill, so the tab may still be running code.
        old->deleteLater();
    }
    m_tabs.clear();
    // Removes the tab items together with the gaps and the closing stretch. Deleting a layout item
    // leaves its widget alone, and the tabs are already scheduled for deletion above.
    while (m_tabBox->count() > 0)
        delete m_tabBox->takeAt(0);
    const auto &days = controller()->dayList();
    for (int i = 0; i < int(days.size()); ++i) {
        QWidget *tab = _buildDateItem(days[size_t(i)], i);
        // The gap goes before each tab except the first, so three tabs get two gaps of 20 and none
        // at the edges.
        if (i > 0)
            m_tabBox->addSpacing(px(SizeExtension::w(20)));
        m_tabBox->addWidget(tab);
        m_tabs << tab;
    }
    // Takes up the spare width, which keeps a few tabs at the left instead of spreading them over
    // the strip.
    m_tabBox->addStretch();
    if (m_tabRow)
        m_tabRow->setVisible(!days.empty());
}

QWidget *WordsListReviewView::_buildDateList()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dateTabs"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the strip grow to the viewport's width when its tabs need less than that.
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
    scroll->setFixedHeight(px(SizeExtension::h(40)));
    // Set before the first fill, since fillDateList() hides the whole row when there are no days.
    m_tabRow = scroll;
    WordsListReviewController *c = controller();
    // Both values need a refill: the list decides which tabs exist, the index which of them is
    // drawn as selected.
    c->dayList.watch(scroll, [this]() { fillDateList(); });
    c->selectedDay.watch(scroll, [this]() { fillDateList(); });
    fillDateList();
    return scroll;
}

QWidget *WordsListReviewView::buildWidget()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const int side = px(SizeExtension::dw(16, 12));
    column->setContentsMargins(side, px(SizeExtension::h(4)), side, px(SizeExtension::dh(16, 24)));
    column->setSpacing(px(SizeExtension::h(8)));
    column->addWidget(_buildDateList());
    // The panel asks this function for a row's mark; rows not yet reviewed answer with an empty
    // path.
    m_panel = new PlanWordListPanel(controller(), kReviewStartText, [](const PlanWordItemBean &item) {
        return WordsListReviewController::isReviewed(item) ? kReviewedMark : QString();
    });
    // The stretch gives the panel the height left under the fixed tab strip.
    column->addWidget(m_panel, 1);
    return page;
}

} // namespace notebook
