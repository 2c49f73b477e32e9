/*
 * Builds the controls around the word-study steps. The tab bar keeps a table of tab offsets and
 * uses it both to find which tabs need a widget and to scroll the current one into view;
 * scrolling, resizing and new names all lead back to buildVisibleTabs. The step bar derives
 * painting and tap targets from the same node centres. The pager separates moves asked for by code
 * from swipes, and only swipes are reported. A bottom sheet is a dimmed full-size widget pushed as
 * a route, with the white panel placed at its lower edge.
 */
#include "page/word/word_detail/widget/WordStudyParts.h"

#include "common/navigation/Navigator.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kHiddenWord = QStringLiteral("**");

// The gradient runs in the coordinates of `box`, so it must be made from the very rectangle it
// fills.
QLinearGradient blueGradient(const QRectF &box)
{
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, style::kGradientStart);
    gradient.setColorAt(1, style::kGradientEnd);
    return gradient;
}

} // namespace

// ---- word tabs

WordTab::WordTab(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void WordTab::setLook(const QString &text, bool current, const QFont &font, const QSize &size)
{
    // Compared before m_size is overwritten; only a new size needs a new layout pass, since
    // sizeHint() returns m_size.
    const bool resized = size != m_size;
    setText(text);
    m_current = current;
    m_size = size;
    setFont(font);
    if (resized)
        updateGeometry();
    update();
}

void WordTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    painter.setPen(m_current ? style::kTextDark : style::kTextGrey);
    const double underline = 3;
    // The text keeps clear of the underline: in a tab 40 high it is centred in 0 to 35, and the
    // bar covers 36 to 39.
    painter.drawText(QRectF(rect()).adjusted(0, 0, 0, -underline - 2), Qt::AlignCenter, text());
    if (m_current) {
        const QFontMetricsF metrics(font());
        const double width = metrics.horizontalAdvance(text());
        // The bar is as wide as the text and centred under it: a text of 60 in a tab of 100 starts
        // at 20. A text wider than the tab gets a bar from edge to edge.
        const QRectF bar((width < rect().width() ? (rect().width() - width) / 2 : 0), rect().height() - underline - 1,
                         std::min(width, double(rect().width())), underline);
        core::fillRoundedRect(painter, bar, style::kBlue, underline / 2);
    }
}

WordTabBar::WordTabBar(std::function<void(int)> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new SideScrollArea;
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("wordTabStrip"));
    m_strip->setAttribute(Qt::WA_TranslucentBackground);
    m_strip->setStyleSheet(QStringLiteral("#wordTabStrip { background: transparent; }"));
    m_strip->setFixedWidth(0);
    m_scroll->setWidget(m_strip);
    layout->addWidget(m_scroll);
    setFixedHeight(px(SizeExtension::dh(40, 40)));
    // Both sizes matter: the viewport's decides how many tabs are in sight, the strip's height is
    // the height of the tabs.
    m_scroll->viewport()->installEventFilter(this);
    m_strip->installEventFilter(this);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this]() { buildVisibleTabs(); });
    // A scroll that showCurrent had to put off is tried again here, once the new range is known.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this]() { showCurrent(); });
}

void WordTabBar::applyLook(int index)
{
    // An index that has no widget now, -1 included, is simply passed over; buildVisibleTabs gives
    // the tab its look when it is built.
    WordTab *tab = m_built.value(index);
    if (!tab)
        return;
    const bool current = index == m_current;
    const QString &name = m_names.at(index);
    tab->setLook(current && m_hideCurrent ? kHiddenWord : name, current, current ? m_currentFont : m_otherFont,
                 QSize(m_offsets[size_t(index) + 1] - m_offsets[size_t(index)], px(SizeExtension::dh(40, 40))));
}

// Takes new names or only a new selection. New names recompute the offsets and recycle the built
// tabs; the same names touch at most two tabs. setCurrent and tapped pass m_names itself, which is
// harmless because equal names are never assigned.
void WordTabBar::setTabs(const QStringList &names, int current, bool hideCurrent)
{
    const int previous = m_current;
    const bool hideChanged = hideCurrent != m_hideCurrent;
    m_current = current;
    m_hideCurrent = hideCurrent;
    const bool namesChanged = names != m_names;
    if (namesChanged) {
        m_names = names;
        m_currentFont = style::englishFont(SizeExtension::dr(17, 17), QFont::Bold);
        m_otherFont = style::englishFont(SizeExtension::dr(15, 15));
        // A tab is as wide as its word in the current tab's font, so it keeps its width when it
        // becomes current.
        const QFontMetricsF metrics(m_currentFont);
        const double padding = SizeExtension::dw(24, 20);
        // Words that need 60 and 80 pixels give the offsets 0, 60, 140: always one entry more than
        // there are names, so tab i can read entry i + 1. No names leave the single entry 0.
        m_offsets.assign(1, 0);
        m_offsets.reserve(size_t(names.size()) + 1);
        for (const QString &name : names)
            m_offsets.push_back(m_offsets.back() + px(metrics.horizontalAdvance(name) + padding));
        // The built tabs carry the old words under old indices, so all go back to the spares
        // before the new ones are built.
        for (WordTab *tab : std::as_const(m_built)) {
            tab->hide();
            m_spare.push_back(tab);
        }
        m_built.clear();
        // The strip's resize can lead straight into buildVisibleTabs through the event filter, so
        // names and offsets must already agree here.
        m_strip->setFixedWidth(m_offsets.back());
        buildVisibleTabs();
    } else if (previous != current || hideChanged) {
        // Only the tabs whose look changes are touched: a long list stays quick.
        applyLook(previous);
        applyLook(current);
    }
    // A change of the mask alone leaves the scroll position where the learner put it.
    if (previous != current || namesChanged)
        scrollToCurrent();
}

void WordTabBar::setCurrent(int current, bool hideCurrent)
{
    setTabs(m_names, current, hideCurrent);
}

void WordTabBar::scrollToCurrent()
{
    m_currentAwaitsView = true;
    showCurrent();
}

void WordTabBar::showCurrent()
{
    if (!m_currentAwaitsView || m_current < 0 || m_current >= count())
        return;
    // Until the scroll area has taken the strip's new width (when it is laid out or shown) its
    // range is stale and a value would be clamped to it: the scroll waits for the range.
    QScrollBar *range = m_scroll->horizontalScrollBar();
    const int viewWidth = m_scroll->viewport()->width();
    // The range fits only when its maximum is the strip's width less the view, or 0 for a strip
    // that fits. Otherwise the request stays pending, and rangeChanged or a resize brings it back.
    if (viewWidth <= 0 || range->maximum() != std::max(0, m_strip->width() - viewWidth))
        return;
    // Cleared even if no scroll turns out to be needed, so that later range changes do not pull
    // the row back from where the learner scrolled it.
    m_currentAwaitsView = false;
    // The tab with a margin on either side comes into view, by the least scroll that shows it.
    const int margin = px(SizeExtension::dw(48, 32));
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    const int view = m_scroll->viewport()->width();
    const int left = m_offsets[size_t(m_current)];
    const int right = m_offsets[size_t(m_current) + 1] - 1;
    const int shownLeft = bar->value();
    const int shownRight = shownLeft + view - 1;
    if (left >= shownLeft && right <= shownRight)
        return;
    const int from = left - margin;
    const int to = right + margin;
    // With a view of 400 at 0, a margin of 48 and a tab from 420 to 499, `to` is 547 and the bar
    // goes to 148, which shows 148 to 547. A tab that does not fit with its margins is centred
    // instead. The bar clamps values beyond either end of the row.
    if (to - from + 1 > view)
        bar->setValue((from + to) / 2 - view / 2);
    else if (to > shownRight)
        bar->setValue(to - view + 1);
    else if (from < shownLeft)
        bar->setValue(from);
}

// Hands out a spare tab before making a new one. The tab still has its former text and place, so
// the caller must set look and geometry and show it.
WordTab *WordTabBar::takeTab()
{
    if (!m_spare.empty()) {
        WordTab *tab = m_spare.back();
        m_spare.pop_back();
        return tab;
    }
    auto *tab = new WordTab(m_strip);
    // Connected once per widget, and with the widget rather than an index, because a reused tab
    // stands for another word later.
    connect(tab, &QAbstractButton::clicked, this, [this, tab]() { tapped(tab); });
    return tab;
}

void WordTabBar::tapped(WordTab *tab)
{
    // The search covers the built tabs only; a tab that has gone back to the spares has no index
    // and its tap is dropped.
    const int index = m_built.key(tab, -1);
    if (index < 0)
        return;
    // The tab moves at once; the page loads the word. The mask belongs to the step, which a tap
    // does not change, so it stays as it is.
    setTabs(m_names, index, m_hideCurrent);
    // Needed for a tap on the tab that is already current, for which setTabs does not scroll.
    scrollToCurrent();
    if (m_onTap)
        m_onTap(index);
}

// Brings the built tabs in line with the scroll position: tabs out of reach are hidden and kept as
// spares, then the gaps are filled from them. It can be called at any time and as often as needed.
void WordTabBar::buildVisibleTabs()
{
    // Before the first setTabs the offsets are empty as well, so this exit has to come before the
    // searches below.
    if (m_names.isEmpty()) {
        for (WordTab *tab : std::as_const(m_built)) {
            tab->hide();
            m_spare.push_back(tab);
        }
        m_built.clear();
        return;
    }
    // Half a view on either side is built ahead, so a short scroll shows finished tabs.
    const int view = m_scroll->viewport()->width();
    const int from = m_scroll->horizontalScrollBar()->value() - view / 2;
    const int to = m_scroll->horizontalScrollBar()->value() + view + view / 2;
    // Tab i covers [m_offsets[i], m_offsets[i + 1]).
    const int first = int(std::upper_bound(m_offsets.begin(), m_offsets.end(), from) - m_offsets.begin()) - 1;
    // With tabs 100 wide, a view of 400 and the bar at 1000, the reach is 800 to 1600, which gives
    // tabs 8 to 15. Near the ends of the row the searches can yield -1 or count(), hence the
    // clamping that follows.
    const int last = int(std::lower_bound(m_offsets.begin(), m_offsets.end(), to) - m_offsets.begin()) - 1;
    const int begin = std::max(0, first);
    const int end = std::min(count() - 1, last);
    // Recycling comes before building, so the tabs given up here serve the indices that have just
    // come into reach.
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it.key() < begin || it.key() > end) {
            it.value()->hide();
            m_spare.push_back(it.value());
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    const int height = m_strip->height();
    for (int i = begin; i <= end; ++i) {
        WordTab *tab = m_built.value(i);
        if (!tab) {
            tab = takeTab();
            m_built.insert(i, tab);
            // applyLook finds the tab through m_built, so the insert must come first. Tabs that
            // stay built need no new look, as setTabs keeps theirs current.
            applyLook(i);
        }
        tab->setGeometry(m_offsets[size_t(i)], 0, m_offsets[size_t(i) + 1] - m_offsets[size_t(i)], height);
        tab->show();
    }
}

bool WordTabBar::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_strip || watched == m_scroll->viewport()) && event->type() == QEvent::Resize) {
        buildVisibleTabs();
        showCurrent();
    }
    // The event is only observed here and still reaches the strip or viewport.
    return QWidget::eventFilter(watched, event);
}

// ---- step bar

StepBar::StepBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    core::followScreen(this, [this]() {
        setFixedHeight(px(SizeExtension::dh(56, 56)));
        updateGeometry();
    });
}

double StepBar::nodeSize() const
{
    return SizeExtension::dr(36, 32);
}

QSize StepBar::sizeHint() const
{
    return QSize(px(SizeExtension::dw(850, 340)), px(SizeExtension::dh(56, 56)));
}

void StepBar::setSteps(const std::vector<StepBean> &steps, int current)
{
    m_steps = steps;
    m_current = current;
    update();
}

QPointF StepBar::nodeCentre(int i) const
{
    const int count = int(m_steps.size());
    // A lone node sits in the middle; this also keeps count - 1 from being a zero divisor below.
    if (count <= 1)
        return QPointF(width() / 2.0, height() / 2.0);
    // The margin keeps the first and last nodes whole inside the bar. With a width of 340, nodes
    // of 32 and a gap of 8 it is 24, the span is 292, and five nodes stand 73 apart: 24, 97, 170,
    // 243, 316.
    const double margin = nodeSize() / 2 + SizeExtension::dw(12, 8);
    const double span = width() - 2 * margin;
    return QPointF(margin + span * i / (count - 1), height() / 2.0);
}

void StepBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double node = nodeSize();
    const double line = SizeExtension::dr(3, 3);
    const QColor lineOff(0xDD, 0xE6, 0xF0);
    for (int i = 0; i + 1 < int(m_steps.size()); ++i) {
        const QPointF from = nodeCentre(i);
        const QPointF to = nodeCentre(i + 1);
        // The line runs from the right edge of one node to the left edge of the next: nodes of 32
        // that stand 73 apart leave a line of 41.
        const QRectF bar(from.x() + node / 2, from.y() - line / 2, to.x() - from.x() - node, line);
        const bool reached = i + 1 <= m_current;
        core::fillRoundedRect(painter, bar, reached ? QBrush(blueGradient(bar)) : QBrush(lineOff), line / 2);
    }
    for (int i = 0; i < int(m_steps.size()); ++i) {
        const QPointF centre = nodeCentre(i);
        const QRectF box(centre.x() - node / 2, centre.y() - node / 2, node, node);
        if (i <= m_current) {
            // The reached node: a white ring around a round blue tile with the step's title.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(box);
            const double ring = SizeExtension::dr(2, 2);
            const QRectF tile = box.adjusted(ring, ring, -ring, -ring);
            painter.setBrush(blueGradient(tile));
            painter.drawEllipse(tile);
            painter.setPen(Qt::white);
            painter.setFont(style::font(SizeExtension::dr(16, 15), QFont::Bold));
            painter.drawText(tile, Qt::AlignCenter, titleOf(m_steps[size_t(i)].type));
        } else {
            core::paintAsset(painter, m_steps[size_t(i)].icon, box);
        }
    }
}

void StepBar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // The target is a circle a little larger than the node: a radius of 16 and a slack of 6 accept
    // a release up to 22 from the centre. Where targets overlap, the lower index wins.
    const double reach = nodeSize() / 2 + SizeExtension::dr(6, 6);
    for (int i = 0; i < int(m_steps.size()); ++i) {
        if (QLineF(at, nodeCentre(i)).length() <= reach) {
            // A copy, because the tap may lead to setSteps, which would replace the vector while
            // the step's handler is still running.
            const StepBean step = m_steps[size_t(i)];
            step.tap();
            return;
        }
    }
}

// ---- paged step views

StepPager::StepPager(QWidget *parent) : core::HorizontalPager(parent)
{
    setSlideDuration(kMoveMs);
    setSlideCurve(QEasingCurve::OutInCubic);
    connect(this, &core::HorizontalPager::dragStarted, this, [this]() { m_dragged = true; });
    connect(this, &core::HorizontalPager::settled, this, [this](int page) {
        // The callback is taken out of the member before it runs, so it may itself call moveTo and
        // leave a new one behind.
        if (auto done = std::exchange(m_whenSettled, {}))
            done();
        // m_dragged is set by a drag alone, so a page reached only through moveTo is not reported
        // as a swipe.
        if (std::exchange(m_dragged, false))
            emit pageReported(page);
    });
}

void StepPager::moveTo(int page, bool animate, std::function<void()> done)
{
    // Stored before the move starts, so that it is in place even if the pager settles at once.
    m_whenSettled = std::move(done);
    // A pager that is not on screen jumps, as nobody would see the slide.
    if (animate && isVisible())
        animateTo(page);
    else
        jumpTo(page);
}

// ---- previous / next

WordMoveButton::WordMoveButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    core::followScreen(this, [this]() {
        setFixedSize(px(SizeExtension::dw(180, 150)), px(SizeExtension::dh(35, 40)));
        setFont(style::font(SizeExtension::dr(15, 15), QFont::Medium));
    });
}

// Changes the look only: the button stays enabled and still emits clicked when outlined, so the
// receiver has to check whether the move is possible.
void WordMoveButton::setFilled(bool filled)
{
    if (m_filled == filled)
        return;
    m_filled = filled;
    update();
}

void WordMoveButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free on each side so the outline is not cut off at the widget's edge; a
    // radius of half the height makes the ends round.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = box.height() / 2;
    if (m_filled) {
        core::fillRoundedRect(painter, box, blueGradient(box), radius);
        painter.setPen(Qt::white);
    } else {
        painter.setPen(QPen(style::kOutline, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius, radius);
        painter.setPen(style::kOutline);
    }
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// ---- bottom sheet

namespace {

// Fills the route, dims what lies behind and holds the sheet at the bottom. The sheet is a plain
// child widget whose background is painted from here through an event filter.
class StudySheetBarrier : public QWidget {
public:
    StudySheetBarrier(QWidget *content, double landscapeHeight, double portraitHeight)
        : m_landscape(landscapeHeight), m_portrait(portraitHeight)
    {
        setProperty("layoutOverlay", true);
        setProperty("layoutSeeThrough", true); // the page shows around the sheet
        m_sheet = new QWidget(this);
        m_sheet->setObjectName(QStringLiteral("studySheet"));
        auto *layout = new QVBoxLayout(m_sheet);
        const int radius = px(SizeExtension::dr(16, 16));
        layout->setContentsMargins(0, radius / 2, 0, 0);
        // The layout reparents the content to the sheet, so the two are destroyed together.
        layout->addWidget(content);
        m_sheet->installEventFilter(this);
    }

    QWidget *sheet() const { return m_sheet; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int wanted = px(SizeExtension::dh(m_landscape, m_portrait));
        // On a low window the sheet gives way and at least 8 percent of the height stays free
        // above it to tap on: a height of 500 allows at most 460.
        const int sheetHeight = std::min(wanted, int(height() * 0.92));
        m_sheet->setGeometry(0, height() - sheetHeight, width(), sheetHeight);
    }
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), core::kDialogBarrierColor); }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // Presses that the sheet's content ignores arrive here as well, so the position decides:
        // only one outside the sheet closes it.
        if (!m_sheet->geometry().contains(event->position().toPoint()))
            core::closeDialog(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_sheet && event->type() == QEvent::Paint) {
            QPainter painter(m_sheet);
            const double radius = SizeExtension::dr(16, 16);
            // The shape reaches below the sheet by one radius, so its lower corners are clipped
            // away and only the upper two look round.
            core::fillRoundedRect(painter, QRectF(m_sheet->rect()).adjusted(0, 0, 0, radius), Qt::white, radius);
            // Ends the sheet's own painting only; its children receive paint events of their own
            // and appear on top.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget *m_sheet = nullptr;
    double m_landscape;
    double m_portrait;
};

} // namespace

// Takes over `content` in either case. The result is the dimmed widget around the sheet, not the
// content.
QWidget *showStudySheet(QWidget *context, QWidget *content, double landscapeHeight, double portraitHeight,
                        std::function<void()> onClosed)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    if (!navigator) {
        // With no navigator to show it, the content is deleted, so the caller must not use it
        // after a null result; onClosed is not run then.
        delete content;
        return nullptr;
    }
    // The route's builder holds a guarded pointer and yields null, not a dangling address, if the
    // view has been destroyed before it is asked for.
    QPointer<QWidget> view(new StudySheetBarrier(content, landscapeHeight, portraitHeight));
    auto *route = new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                  [view](core::Route *) -> QWidget * { return view; });
    QPointer<QWidget> owner(context);
    navigator->push(route).then(context, [onClosed](const QVariant &) {
        if (onClosed)
            onClosed();
    });
    return view;
}

} // namespace wordstudy
