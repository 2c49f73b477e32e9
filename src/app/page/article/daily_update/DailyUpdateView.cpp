/*
 * Builds the page and joins its two scrolling parts to the controller. Two small adapters present
 * the strip's scroll area and the lazy list as the scroll views the controller works with; the
 * content widget owns them, hands them over when built and withdraws them in its destructor. Data
 * arrives through watched values: a new calendar or new rows remake their part, while a new
 * selection only changes cells in place. Cell taps, article taps and the list's offsets go back to
 * the controller through pointers that turn null once it is gone.
 */
#include "DailyUpdateView.h"

#include "DailyUpdateRoute.h"
#include "core/base/RefreshController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/article/article_common/ArticleListNavigation.h"
#include "page/article/article_common/ArticleListWidgets.h"
#include "page/article/article_common/TitleArtwork.h"
#include "widget/AnimatedSvgColor.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/WidgetColors.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/list_row/LazyRowList.h"
#include "widget/list_row/ListRowParts.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

using core::SizeExtension;

namespace {

const QColor kGrey(0x8E, 0x8F, 0x9A);

// Moves a scroll bar to `target` in `ms`; settles when it arrived (or was replaced).
core::Future<void> animateBar(QScrollBar *bar, double target, int ms, QEasingCurve curve)
{
    core::Promise<void> done;
    // With no bar there is nothing to move, but the future must still settle, or a caller chaining
    // on it would wait for ever.
    if (!bar) {
        done.resolve();
        return done.future();
    }
    auto *animation = new QVariantAnimation(bar);
    // Both ends are doubles because QVariantAnimation only interpolates between values of one
    // type. Each step is rounded to a whole pixel when it reaches the bar.
    animation->setStartValue(double(bar->value()));
    animation->setEndValue(target);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, bar,
                     [bar](const QVariant &value) { bar->setValue(int(std::lround(value.toDouble()))); });
    QObject::connect(animation, &QVariantAnimation::finished, bar, [done]() { done.resolve(); });
    // Deleting the bar deletes its child animation without a finished signal, so this connection
    // settles the future in that case. After a normal run both connections fire, since
    // DeleteWhenStopped destroys the animation too, so the promise has to accept a second resolve.
    QObject::connect(animation, &QObject::destroyed, [done]() { done.resolve(); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return done.future();
}

// The strip as the controller sees it.
class StripScrollView : public DailyUpdateScrollView {
public:
    explicit StripScrollView(QScrollArea *area) : m_area(area) {}
    // isVisible stays false until the page and its parents are shown, so the controller can tell a
    // real scroll range from one read before the strip was laid out.
    bool hasClients() const override { return m_area && m_area->isVisible() && m_area->widget() && m_area->width() > 0; }
    double pixels() const override { return m_area ? m_area->horizontalScrollBar()->value() : 0; }
    double maxScrollExtent() const override { return m_area ? m_area->horizontalScrollBar()->maximum() : 0; }
    double viewportDimension() const override { return m_area ? m_area->viewport()->width() : 0; }
    void jumpTo(double offset) override
    {
        if (m_area)
            m_area->horizontalScrollBar()->setValue(int(std::lround(offset)));
    }
    core::Future<void> animateTo(double offset, int ms) override
    {
        return animateBar(m_area ? m_area->horizontalScrollBar() : nullptr, offset, ms, QEasingCurve::OutCubic);
    }

private:
    // Not owned. Once the area is deleted this is null: readings fall to 0, jumps do nothing and
    // animations settle at once.
    QPointer<QScrollArea> m_area;
};

// The list as the controller sees it: rows have exact offsets, built near the viewport only.
class ListScrollView : public DailyUpdateListView {
public:
    explicit ListScrollView(LazyRowList *list) : m_list(list) {}
    bool hasClients() const override { return m_list && m_list->isVisible() && m_list->viewportHeight() > 0; }
    double pixels() const override { return m_list ? m_list->offset() : 0; }
    double maxScrollExtent() const override { return m_list ? m_list->maxOffset() : 0; }
    double viewportDimension() const override { return m_list ? m_list->viewportHeight() : 0; }
    void jumpTo(double offset) override
    {
        if (m_list)
            m_list->jumpTo(int(std::lround(offset)));
    }
    core::Future<void> animateTo(double offset, int ms) override
    {
        return animateBar(m_list ? m_list->verticalScrollBar() : nullptr, offset, ms, QEasingCurve::OutCubic);
    }
    bool isRowBuilt(int row) const override { return m_list && m_list->isBuilt(row); }
    std::optional<double> revealOffset(int row) const override
    {
        // An unbuilt row gives nothing here, as the interface demands, although ensureVisible
        // below does use the list's offset for such a row.
        if (!m_list || !m_list->isBuilt(row))
            return std::nullopt;
        return double(m_list->rowOffset(row));
    }
    core::Future<void> ensureVisible(int row, int ms) override
    {
        if (!m_list)
            return core::Future<void>::resolved();
        // A row near the end cannot reach the top of the viewport. With a row at 1900 and a
        // largest offset of 1500 the target is 1500; aiming at 1900 would make the bar hit its end
        // early and stand still for the rest of the animation.
        return animateTo(std::min(m_list->rowOffset(row), m_list->maxOffset()), ms);
    }

private:
    QPointer<LazyRowList> m_list;
};

// One cell of the strip.
class CalendarCell : public TapArea {
public:
    CalendarCell(const QString &upper, const QString &lower, bool selected, std::function<void()> onTap)
        : TapArea(std::move(onTap)), m_upper(upper), m_lower(lower), m_selected(selected)
    {
        setObjectName(QStringLiteral("calendarCell"));
        setProperty("selected", selected);
    }
    bool selected() const { return m_selected; }
    void setSelected(bool selected)
    {
        // A selection change is sent to every cell, so this check limits the repaint to the cell
        // that loses the selection and the one that gains it.
        if (selected == m_selected)
            return;
        m_selected = selected;
        setProperty("selected", selected);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(SizeExtension::r(3), SizeExtension::r(4), -SizeExtension::r(3),
                                                    -SizeExtension::r(4));
        if (m_selected) {
            QLinearGradient gradient(box.topLeft(), box.bottomLeft());
            gradient.setColorAt(0, core::widget_colors::kGradientStart);
            gradient.setColorAt(1, core::widget_colors::kGradientEnd);
            core::fillRoundedRect(painter, box, gradient, SizeExtension::r(12));
        }
        const QRectF upper(box.left(), box.top(), box.width(), box.height() / 2);
        // The two texts meet at the cell's middle: the upper one rests on the bottom of its half,
        // the lower one hangs from the top of its own, moved down by r(2) to leave a gap.
        const QRectF lower(box.left(), box.center().y(), box.width(), box.height() / 2);
        painter.setFont(core::widgetFont(SizeExtension::r(12), m_selected ? QFont::Medium : QFont::Normal));
        painter.setPen(m_selected ? QColor(Qt::white) : core::widget_colors::kTitleDark);
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, m_upper);
        painter.setFont(core::widgetFont(SizeExtension::r(12), m_selected ? QFont::Medium : QFont::Normal));
        painter.setPen(m_selected ? QColor(Qt::white) : kGrey);
        painter.drawText(lower.adjusted(0, SizeExtension::r(2), 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         m_lower);
    }

private:
    QString m_upper;
    QString m_lower;
    bool m_selected;
};

// A translucent white rounded panel (the strip's ground).
class FrostedPanel : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), QColor(255, 255, 255, 190), SizeExtension::r(14));
    }
};

// A group's header row: a short blue bar and the group's heading.
class GroupHeader : public QWidget {
public:
    explicit GroupHeader(const QString &title)
    {
        setObjectName(QStringLiteral("dailyGroupHeader"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(px(SizeExtension::r(6)));
        auto *bar = new QWidget;
        bar->setFixedSize(px(SizeExtension::r(4)), px(SizeExtension::r(14)));
        bar->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #18BDFF, "
                                          "stop:1 #059FFF); border-radius: %1px;")
                               .arg(px(SizeExtension::r(2))));
        row->addWidget(bar, 0, Qt::AlignTop);
        auto *text = new RowText(title, {core::widgetFont(SizeExtension::r(15), QFont::Medium, true),
                                         core::widget_colors::kTitleDark, 1});
        text->setObjectName(QStringLiteral("dailyGroupTitle"));
        row->addWidget(text, 1, Qt::AlignTop);
    }
};

// Shows what the controller holds and keeps no copy of the selection or the calendar outside the
// cells themselves. A fresh content over the same controller therefore shows the same days, groups
// and selection.
class DailyUpdateContent : public QWidget {
public:
    explicit DailyUpdateContent(DailyUpdateController *controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("dailyUpdateContent"));
        auto *column = new QVBoxLayout(this);
        const int side = px(SizeExtension::dw(16, 12));
        column->setContentsMargins(side, px(SizeExtension::r(8)), side, 0);
        column->setSpacing(px(SizeExtension::r(12)));
        column->addWidget(buildHeader());

        auto *stripPanel = new FrostedPanel;
        stripPanel->setObjectName(QStringLiteral("calendarPanel"));
        auto *stripLayout = new QHBoxLayout(stripPanel);
        stripLayout->setContentsMargins(0, 0, 0, 0);
        m_strip = new QScrollArea;
        m_strip->setObjectName(QStringLiteral("calendarStrip"));
        m_strip->setFrameShape(QFrame::NoFrame);
        m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A strip dragged sideways fades out where it cuts its items.
        core::EdgeFade::install(m_strip);
        // Hiding the bar only removes it from sight: it still carries the range and value that the
        // strip's adapter reads and animates.
        m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        core::clearScrollBackground(m_strip);
        m_strip->viewport()->setAutoFillBackground(false);
        stripLayout->addWidget(m_strip);
        stripPanel->setFixedHeight(px(SizeExtension::r(58)));
        column->addWidget(stripPanel);

        auto *listPanel = new RoundedTopPanel(1.0, 16);
        listPanel->setObjectName(QStringLiteral("dailyListPanel"));
        auto *listLayout = new QVBoxLayout(listPanel);
        const int pad = px(SizeExtension::r(12));
        listLayout->setContentsMargins(pad, pad, pad, 0);
        m_list = new LazyRowList;
        m_list->setObjectName(QStringLiteral("dailyUpdateList"));
        core::SmartRefreshOptions options;
        options.pullDownEnabled = false;
        QPointer<DailyUpdateController> guard(controller);
        options.onLoadMore = [guard]() {
            if (guard)
                guard->onLoadMoreHistory();
        };
        options.clampingPhysics = true;
        listLayout->addWidget(new core::SmartRefreshWidget(controller->refreshLastController(), m_list, options));
        column->addWidget(listPanel, 1);

        // The adapters wrap widgets that must exist by now. The controller stores bare pointers to
        // them, which hold only until the destructor below clears them.
        m_stripView = std::make_unique<StripScrollView>(m_strip);
        m_listView = std::make_unique<ListScrollView>(m_list);
        controller->setCalendarView(m_stripView.get());
        controller->setListView(m_listView.get());
        QObject::connect(m_list, &LazyRowList::offsetChanged, this, [guard](int offset) {
            if (guard)
                guard->onVerticalListScrollNotification(offset);
        });
        controller->calendarList.watch(this, [this]() { rebuildStrip(); });
        // The selected day follows every tap and every section the list scrolls past: the cells
        // change in place.
        controller->selectedCalendarIndex.watch(this, [this]() { showSelectedCell(); });
        controller->flatRows.watch(this, [this]() { rebuildRows(); });
        // Draws what the controller already holds, so a content built after the data was loaded
        // does not stay empty until the next change.
        rebuildStrip();
        rebuildRows();
        // After the first frame the strip goes to its right end (today).
        QTimer::singleShot(0, this, [guard]() {
            if (guard)
                guard->onReady();
        });
    }

    ~DailyUpdateContent() override
    {
        if (m_controller) {
            // The adapters are members and are freed after this body has run, so the controller
            // lets go of them first. If the controller went earlier there is nothing to clear.
            m_controller->setCalendarView(nullptr);
            m_controller->setListView(nullptr);
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The fit waits for the next turn of the event loop, so that it reads the strip's viewport
        // width after this resize is done.
        QTimer::singleShot(0, this, [this]() { fitStrip(); });
    }

private:
    QWidget *buildHeader()
    {
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("dailyUpdateHeader"));
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(px(SizeExtension::r(10)));
        const double icon = SizeExtension::r(24);
        auto *back = new core::AssetIconButton(QStringLiteral("assets/svg/back.svg"), QSizeF(icon, icon));
        back->setObjectName(QStringLiteral("pageBack"));
        QObject::connect(back, &core::AssetIconButton::clicked, back, [back]() { closePage(back); });
        row->addWidget(back, 0, Qt::AlignTop);
        auto *titles = new QVBoxLayout;
        titles->setSpacing(px(SizeExtension::r(4)));
        // The ribbon right of the sun is left clear for the title.
        auto *title = new TitleArtwork(QStringLiteral("assets/images/article/everyday_update_icon.png"),
                                       QSizeF(SizeExtension::r(120), SizeExtension::r(30)),
                                       {QStringLiteral("每日更新"), QRectF(52 / 240.0, 0, 176 / 240.0, 1), Qt::white,
                                        SizeExtension::r(16), Qt::AlignCenter});
        title->setObjectName(QStringLiteral("dailyTitle"));
        titles->addWidget(title);
        auto *line = new RowText(QStringLiteral("每日精选，洞见新知"),
                                 {core::widgetFont(SizeExtension::r(13)), QColor(0x4A, 0x4F, 0x63), 1});
        line->setFixedWidth(line->sizeHint().width());
        auto *lineRow = new QWidget;
        auto *lineLayout = new QHBoxLayout(lineRow);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        auto *descBg = new core::AssetIconView(QStringLiteral("assets/images/article/daily_update/desc_bg.png"),
                                               QSizeF(SizeExtension::r(16), SizeExtension::r(16)));
        lineLayout->addWidget(descBg);
        lineLayout->addWidget(line);
        titles->addWidget(lineRow);
        row->addLayout(titles);
        row->addStretch();
        auto *decoration = new core::AssetIconView(QStringLiteral("assets/images/article/daily_update/bg_icon.png"),
                                                   QSizeF(SizeExtension::r(64), SizeExtension::r(48)));
        decoration->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(decoration);
        row->addWidget(new core::AnimatedSvgColor, 0, Qt::AlignTop);
        return header;
    }

    void rebuildStrip()
    {
        if (!m_controller)
            return;
        const auto &cells = m_controller->calendarList();
        const int selected = m_controller->selectedCalendarIndex();
        const int stripWidth = std::max(1, m_strip->viewport()->width());
        // Seven cells fill one viewport; r(12) is the row's left and right margins of r(6) each.
        // If r(12) is 12, a strip 362 wide gives (362 - 12) / 7 = 50 per cell, and eleven cells
        // make a row of 562, which leaves 200 to scroll. The lower bound of 1 covers a strip that
        // has no width yet.
        const int cellWidth = std::max(1, int((stripWidth - SizeExtension::r(12)) / 7));
        // Read before the swap, because QScrollArea goes back to 0 when it gets a new widget.
        // Setting it again at the end is clamped to the new range.
        const int keep = m_strip->horizontalScrollBar()->value();
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(px(SizeExtension::r(6)), 0, px(SizeExtension::r(6)), 0);
        layout->setSpacing(0);
        QPointer<DailyUpdateController> guard(m_controller);
        // These are bare pointers to children of the old row, which is about to go, so none may
        // stay in the list.
        m_cells.clear();
        for (size_t i = 0; i < cells.size(); ++i) {
            // The first cell stands for the older articles and has fixed texts; its own labels are
            // not read. The other cells show the week and day labels of their calendar item.
            const bool older = i == 0;
            auto *cell = new CalendarCell(older ? QStringLiteral("往期") : cells[i].weekLabel,
                                          older ? QStringLiteral("内容") : cells[i].dayLabel, int(i) == selected,
                                          [guard, i]() {
                                              if (guard)
                                                  guard->onTapCalendarByIndex(int(i));
                                          });
            cell->setFixedSize(cellWidth, px(SizeExtension::r(58)));
            layout->addWidget(cell);
            m_cells << cell;
        }
        // setWidget would delete the old row at once. Taken out first, the row lives until control
        // is back in the event loop, so an old cell whose tap is still being handled stays valid.
        if (QWidget *old = m_strip->takeWidget()) {
            old->hide();
            old->deleteLater();
        }
        m_strip->setWidget(row);
        // This has to follow setWidget, which turns the background fill on.
        row->setAutoFillBackground(false); // the panel below shows through
        row->adjustSize();
        m_strip->horizontalScrollBar()->setValue(keep);
    }

    void showSelectedCell()
    {
        if (!m_controller)
            return;
        const int selected = m_controller->selectedCalendarIndex();
        // An index outside the strip leaves every cell unselected.
        for (int i = 0; i < m_cells.size(); ++i)
            m_cells[i]->setSelected(i == selected);
    }

    // A new width shares itself among the same cells; only a strip not yet made is made.
    void fitStrip()
    {
        // The cells can only be reused while they match the calendar one to one; otherwise the
        // rebuild sets the sizes itself.
        if (!m_controller || m_cells.size() != int(m_controller->calendarList().size()) || !m_strip->widget()) {
            rebuildStrip();
            return;
        }
        const int stripWidth = std::max(1, m_strip->viewport()->width());
        const int cellWidth = std::max(1, int((stripWidth - SizeExtension::r(12)) / 7));
        const int keep = m_strip->horizontalScrollBar()->value();
        for (CalendarCell *cell : std::as_const(m_cells))
            cell->setFixedSize(cellWidth, px(SizeExtension::r(58)));
        // The scroll area does not resize its widget by itself, so the row must take the cells'
        // new total width before the old offset is set again, or the offset would be clamped to
        // the old range.
        m_strip->widget()->adjustSize();
        m_strip->horizontalScrollBar()->setValue(keep);
    }

    void rebuildRows()
    {
        if (!m_controller)
            return;
        // Rows and groups are copied because the list calls the two functions below later, when it
        // needs a height or a widget. They then still see one fixed state, even if the
        // controller's lists have changed since.
        const auto rows = m_controller->flatRows();
        const auto groups = m_controller->sectionList();
        // A group without an article list, or an index past the last group, counts as empty.
        auto groupSize = [groups](int section) {
            return section < int(groups.size()) && groups[size_t(section)].bookInfoList
                       ? int(groups[size_t(section)].bookInfoList->size())
                       : 0;
        };
        QPointer<DailyUpdateController> guard(m_controller);
        // The list gets a height for a row apart from its widget, so it can place rows that are
        // not built. The heights must therefore fit what the second function builds.
        m_list->setRows(
            int(rows.size()),
            [rows, groupSize](int i) {
                const DailyUpdateFlatRow &row = rows[size_t(i)];
                if (row.isHeader)
                    return DailyUpdateView::headerRowHeight(groupSize(row.sectionIndex) > 0);
                // The group's last article gets the extra space below it: in a group of three that
                // is item 2, as 2 == 3 - 1.
                return DailyUpdateView::articleRowHeight(row.itemIndex.value_or(0) == groupSize(row.sectionIndex) - 1);
            },
            [rows, groups, guard](int i) -> QWidget * {
                const DailyUpdateFlatRow &row = rows[size_t(i)];
                // Rows and groups are two separate values of the controller, so a row may name a
                // group, or further down an article, that the copy lacks. Such a row gets no
                // widget.
                if (size_t(row.sectionIndex) >= groups.size())
                    return nullptr;
                const auto &group = groups[size_t(row.sectionIndex)];
                if (row.isHeader)
                    return new GroupHeader(group.dateTime.value_or(QString()));
                const auto &articles = group.bookInfoList.value_or(std::vector<model::sw_book_list_by_time::BookInfoList>{});
                const int index = row.itemIndex.value_or(0);
                if (index >= int(articles.size()))
                    return nullptr;
                // The tap handler keeps its own copy, so it opens the article that was drawn.
                const auto article = articles[size_t(index)];
                auto *holder = new QWidget;
                auto *layout = new QVBoxLayout(holder);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(0);
                // Null once the list has dropped this row, and the tap then does nothing.
                QPointer<QWidget> context(holder);
                layout->addWidget(new DailyUpdateItem(article, [guard, context, article]() {
                    if (guard && context)
                        guard->openArticle(context, article);
                }));
                // Takes up the extra height of a group's last row, so the item stays at the top
                // and is not stretched.
                layout->addStretch();
                return holder;
            });
    }

    QPointer<DailyUpdateController> m_controller;
    QScrollArea *m_strip;
    // In calendar order, so a position here is the calendar index. The cells belong to the strip's
    // widget.
    QList<CalendarCell *> m_cells;
    LazyRowList *m_list;
    std::unique_ptr<StripScrollView> m_stripView;
    std::unique_ptr<ListScrollView> m_listView;
};

} // namespace

DailyUpdateView::DailyUpdateView()
{
    // The header, the day strip and the rows are laid out for one layout's sizes: a turned
    // window gets them made again in its own.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { rebuildContent(); });
}
DailyUpdateView::~DailyUpdateView() = default;

int DailyUpdateView::headerRowHeight(bool groupHasArticles)
{
    // The heading's height plus the gap under it, which is wider when no article follows. At a
    // scale of 1 that is 22 + 10 = 32 with articles and 22 + 25 = 47 without.
    return px(SizeExtension::r(22)) + px(SizeExtension::r(groupHasArticles ? 10 : 25));
}

int DailyUpdateView::articleRowHeight(bool lastOfGroup)
{
    return DailyUpdateItem::heightWith(std::nullopt) + (lastOfGroup ? px(SizeExtension::r(15)) : 0);
}

// Building the content also registers its strip and list with the controller.
QWidget *DailyUpdateView::buildWidget() { return new DailyUpdateContent(controller()); }

core::PageDecoration DailyUpdateView::pageDecoration() const
{
    core::PageDecoration decoration;
    decoration.color = QColor(0xF4, 0xF6, 0xFA);
    // The last stop equals the plain colour above, so the gradient ends in it without an edge.
    decoration.gradient = {{0, QColor(0x8E, 0xD8, 0xFC)}, {0.35, QColor(0xDC, 0xF1, 0xFC)}, {1, QColor(0xF4, 0xF6, 0xFA)}};
    return decoration;
}

QWidget *DailyUpdateRoute::page() const { return new DailyUpdateView; }

core::Future<QVariant> DailyUpdateRoute::toPage() { return openNamedRoute(kName); }

} // namespace browse
