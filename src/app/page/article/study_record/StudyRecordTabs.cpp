/*
 * Shows one study-record tab as either a refreshable list or the empty message. The state object
 * loads the data and notifies its observables; itemsChanged() then chooses the side of the stack,
 * and rebuild() creates the list widget anew from the state. Width changes lead to rebuild() too,
 * after a short deferral. Pulls and taps go back to the state through guarded pointers, and
 * createStudyRecordTab() maps a page index to its tab class.
 */
#include "page/article/study_record/StudyRecordTabs.h"

#include "core/base/RefreshController.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/PageStateViews.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateGroupedListView.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/list_row/LazyRowList.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

using core::SizeExtension;

namespace {

int px(double value) { return int(std::lround(value)); }

} // namespace

StudyRecordTabView::StudyRecordTabView(RecordTabKind kind, StudyRecordController *page, QWidget *parent)
    : QWidget(parent), m_state(new StudyRecordTabState(kind, page, this))
{
    setObjectName(QStringLiteral("studyRecordTab"));
    m_stack = new QStackedLayout(this);
    m_listHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_listHost);
    const int side = px(SizeExtension::r(kSideMargin));
    hostLayout->setContentsMargins(side, 0, side, 0);
    // The application's empty-state view: the picture with "暂无数据" under it.
    m_empty = new core::EmptyStateView;
    m_empty->setObjectName(QStringLiteral("studyRecordEmpty"));
    m_stack->addWidget(m_listHost);
    m_stack->addWidget(m_empty);
    // The watches are set before start(), so no list change from the first load can be missed.
    m_state->groups.watch(this, [this]() { itemsChanged(); });
    m_state->articles.watch(this, [this]() { itemsChanged(); });
    m_state->start();
    // Must follow start(): with the first request running, isLoading() is true and the list side
    // is chosen, so the empty message does not flash up before an answer. With no page, start()
    // does nothing and the empty message shows.
    itemsChanged();
}

bool StudyRecordTabView::showsEmpty() const { return m_stack->currentWidget() == m_empty; }

// A running load counts as a reason to show the list. Each added page also passes through here, so
// the whole list widget is rebuilt, not extended.
void StudyRecordTabView::itemsChanged()
{
    // Chosen here only: a request ending without a new list leaves the choice as it is.
    m_showList = m_state->isLoading() || m_state->hasEntries();
    m_stack->setCurrentWidget(m_showList ? m_listHost : m_empty);
    rebuild();
}

void StudyRecordTabView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Row widths are computed from the tab's width, so a change of height alone needs no rebuild.
    if (event->size().width() != m_builtWidth)
        scheduleRebuild();
}

void StudyRecordTabView::scheduleRebuild()
{
    // Several resizes before the event loop runs again share one rebuild, which takes the latest
    // width. Deferring it also keeps the list from being deleted in the middle of a resize event.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this]() {
        m_pending = false;
        rebuild();
    });
}

void StudyRecordTabView::rebuild()
{
    if (!m_showList)
        return;
    m_builtWidth = width();
    // The old list goes first, so that the new one takes up its scroll offset.
    delete m_refreshWidget;
    // The object's address keeps the tabs' scroll offsets apart and stays the same across
    // rebuilds, so the new list finds the offset of the old one.
    const QString storageKey = QStringLiteral("studyRecordTab/%1").arg(quintptr(this));
    const bool landscape = SizeExtension::isLandscapeWindow();
    // The width the rows get: the list's scroll bar, once rows outgrow the viewport, takes its
    // width off them; one pixel more keeps two rounded columns inside the list.
    const int listWidth = width() - 2 * px(SizeExtension::r(kSideMargin)) - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The side margins are added back here because inset, and the one-column width below, take
    // them off again.
    const double available = listWidth + 2 * SizeExtension::r(kSideMargin) - 1;
    const double gap = SizeExtension::r(kColumnGap);
    const double inset = 2 * SizeExtension::r(kSideMargin) + gap;
    // The callbacks below are handed to other widgets, so they test this pointer in case the state
    // has been destroyed first.
    QPointer<StudyRecordTabState> state = m_state;

    core::SmartRefreshOptions options;
    options.onRefresh = [state]() {
        if (state)
            state->refreshData();
    };
    options.onLoadMore = [state]() {
        if (state)
            state->loadMore();
    };
    options.clampingPhysics = true;

    if (m_state->member().dayGroups) {
        auto onTap = [state](QWidget *, const DailyUpdateGroupedListView::Article &article) {
            if (state)
                state->openEntry(article);
        };
        auto *grouped = new DailyUpdateGroupedListView(landscape, onTap, m_state->shownGroups(), gap, inset, available,
                                                       storageKey);
        m_list = grouped->list();
        m_refreshWidget = new core::SmartRefreshWidget(m_state->refreshController(), m_list, options);
        // The wrapper shows the grouped view's own scroll list; the view stays, hidden, as the
        // owner of the groups its sections are built from.
        grouped->setParent(m_refreshWidget);
        grouped->hide();
    } else {
        auto *list = new LazyRowList;
        const int perLine = landscape ? 2 : 1;
        // Rounds up, so an odd article gets a line of its own: 5 articles at 2 per line give (5 +
        // 1) / 2 = 3 lines.
        const int lines = (int(m_state->articles().size()) + perLine - 1) / perLine;
        // With a scale of 1, a width of 825 and a scroll bar of 12, listWidth is 789 and available
        // 812. Two columns are (812 - 32) / 2 = 390 each, and with the gap of 8 they fill 788 of
        // 789. Without the spare pixel, 390.5 would round to 391 and need 790.
        const int columnWidth = landscape ? px((available - inset) / 2) : px(available - 2 * SizeExtension::r(kSideMargin));
        // All lines get the same height, asked for without a day count; the widgets come from the
        // second callback, which reads the articles from the state when it is called.
        list->setRows(
            lines, [](int) { return DailyUpdateItem::heightWith(std::nullopt); },
            [this, landscape, columnWidth](int line) { return buildArticleLine(line, landscape, columnWidth); });
        list->setStorageKey(storageKey);
        m_list = list;
        m_refreshWidget = new core::SmartRefreshWidget(m_state->refreshController(), list, options);
    }
    m_list->setObjectName(QStringLiteral("studyRecordList"));
    m_listHost->layout()->addWidget(m_refreshWidget);
}

QWidget *StudyRecordTabView::buildArticleLine(int line, bool landscape, int columnWidth)
{
    const auto &articles = m_state->articles();
    const int perLine = landscape ? 2 : 1;
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(SizeExtension::r(kColumnGap)));
    QPointer<StudyRecordTabState> state = m_state;
    for (int i = line * perLine; i < std::min(int(articles.size()), (line + 1) * perLine); ++i) {
        // Copied so that the tap handler keeps its own article when the state's list is replaced
        // or grows.
        const auto article = articles[size_t(i)];
        auto *item = new DailyUpdateItem(article, [state, article]() {
            if (state)
                state->openEntry(article);
        });
        item->setFixedWidth(columnWidth);
        row->addWidget(item);
    }
    // Takes up the spare width, so a single item on the last line stays in the left column.
    row->addStretch(1);
    return holder;
}

StudyRecordTabView *createStudyRecordTab(int pageIndex, StudyRecordController *page, QWidget *parent)
{
    // Index 3 and any index outside 0 to 2 give the dubbing tab, so the caller does not get a null
    // pointer.
    switch (pageIndex) {
    case 0:
        return new ItemLearning(page, parent);
    case 1:
        return new ItemLearnCompleted(page, parent);
    case 2:
        return new ItemErrorRecord(page, parent);
    default:
        break;
    }
    return new ItemDubbing(page, parent);
}

} // namespace browse
