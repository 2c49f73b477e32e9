/*
 * Builds the study-record page: a card of four figures with a total/today switch, above a tab bar
 * and a pager of record pages. The widgets keep no selection of their own: clicks write to the
 * controller or call it, and watches on its observables restyle the card and the chips. Tabs are
 * created lazily as the pager's position changes, into empty page widgets that exist from the
 * start. Because tab and period live in the controller, content that is built again for a turned
 * window starts from the values held there. The route functions at the end create the view and its
 * controller and push the page by name.
 */
#include "page/article/study_record/StudyRecordView.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/RouteUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/article/study_record/StudyRecordTabs.h"
#include "widget/AssetPainter.h"
#include "widget/HorizontalPager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

const QString kGradient = QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #18BDFF, stop:1 #059FFF)");

int px(double value) { return qRound(value); }

QLabel *plainLabel(const QString &text, double size, const QString &color, int weight = QFont::Normal)
{
    auto *label = new QLabel;
    // Plain text keeps a string that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(core::widgetFont(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return label;
}

const QString kBackgroundPicture = QStringLiteral("assets/images/article/study_record/bg.png");
const QString kCornerPicture = QStringLiteral("assets/images/article/study_record/bg_right_icon.png");
const QString kTitlePlate = QStringLiteral("assets/images/article/study_record/study_record_text.png");

// The page's title in the card, over its plate picture.
class TitlePlate : public QLabel {
public:
    TitlePlate()
    {
        setTextFormat(Qt::PlainText);
        setText(kStudyRecordTitle);
        setFont(core::widgetFont(SizeExtension::dr(18, 18), QFont::Bold));
        setStyleSheet(QStringLiteral("color: #1A3A6B; background: transparent;"));
        setContentsMargins(px(SizeExtension::r(2)), 0, px(SizeExtension::r(10)), 0);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        core::paintAsset(painter, kTitlePlate, QRectF(rect()), core::BoxFit::fill);
        // The painter has to end here, because QLabel::paintEvent opens its own on the same widget
        // and a widget takes one active painter at a time. The text then lands on top of the
        // plate.
        painter.end();
        QLabel::paintEvent(event);
    }
};

// The picture at the page's top right corner, reaching above the card; it floats behind it.
class CornerPicture : public QWidget {
public:
    explicit CornerPicture(QWidget *parent) : QWidget(parent)
    {
        // Clicks in the picture's area go to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty("layoutOverlay", true);
        setFixedSize(px(SizeExtension::dr(90, 80)), px(SizeExtension::dr(72, 64)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::paintAsset(painter, kCornerPicture, QRectF(rect()), core::BoxFit::contain);
    }
};

} // namespace

// The order matters here: the bar with its layout and the pages must exist before the first
// refreshChips and ensureTab, which use them without null checks.
StudyRecordTabContent::StudyRecordTabContent(StudyRecordController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("studyRecordTabs"));
    auto *layout = new QVBoxLayout(this);
    const int pad = px(SizeExtension::dr(12, 12));
    // The pages bring their own side margins; only the tab bar is inset here.
    layout->setContentsMargins(0, pad, 0, 0);
    layout->setSpacing(pad);

    auto *barScroll = m_barScroll = new QScrollArea;
    // The filter sits on the viewport, not the scroll area, because refreshChips measures the
    // viewport's width.
    barScroll->viewport()->installEventFilter(this);
    barScroll->setFrameShape(QFrame::NoFrame);
    barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(barScroll);
    barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar widget grows to the viewport's width when the chips need less; the stretch after the
    // last chip then keeps them at the left.
    barScroll->setWidgetResizable(true);
    core::clearScrollBackground(barScroll);
    barScroll->viewport()->setAutoFillBackground(false);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("tabBar"));
    // Selecting by object name keeps this rule from reaching the chips, which get their own style
    // in refreshChips.
    bar->setStyleSheet(QStringLiteral("QWidget#tabBar { background: transparent; }"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(px(SizeExtension::dr(12, 12)));
    for (int i = 0; i < controller->tabTitles.size(); ++i) {
        auto *chip = new QPushButton(controller->tabTitles[i]);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFixedHeight(px(SizeExtension::dr(32, 32)));
        // The index is captured by value, so each chip reports its own position. The click moves
        // nothing by itself: the pages move on pageRequested and the chips are restyled when
        // tabIndex changes.
        connect(chip, &QPushButton::clicked, this, [this, i]() {
            if (m_controller)
                m_controller->onTabTapped(i);
        });
        barLayout->addWidget(chip);
        m_chips.append(chip);
    }
    barLayout->addStretch(1);
    barScroll->setWidget(bar);
    barScroll->setFixedHeight(px(SizeExtension::dr(34, 34)));
    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(pad, 0, pad, 0);
    barRow->addWidget(barScroll);
    layout->addLayout(barRow);

    m_pages = new core::HorizontalPager;
    // All pages exist from the start, so the pager has its full range of positions while the tabs
    // are still missing. The empty layout set here is the one ensureTab fetches through
    // page->layout().
    for (int i = 0; i < StudyRecordController::kTabCount; ++i) {
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        m_pages->addPage(page);
    }
    layout->addWidget(m_pages, 1);

    // The tab bar follows the page nearest in view while the pages move (a drag or a tap), and
    // a page's tab is made as soon as any of it slides into sight, unless a jump to a far tab
    // only passes over it.
    connect(m_pages, &core::HorizontalPager::positionChanged, this, [this](double position) {
        // Between two pages both are in sight: position 1.3 gives 1 and 2. At exactly 2.0 both
        // values are 2, and the second ensureTab call returns at once because the tab exists.
        for (const int index : {int(std::floor(position)), int(std::ceil(position))}) {
            if (!m_pages->isPassedOver(index))
                ensureTab(index);
        }
        // Rounding picks the nearer page: 1.3 reports 1 and 1.6 reports 2. The comparison keeps a
        // page that is already selected from being reported again on every small movement.
        if (m_controller && int(std::lround(position)) != m_controller->tabIndex())
            m_controller->onPageShown(int(std::lround(position)));
    });
    connect(controller, &StudyRecordController::pageRequested, m_pages, &core::HorizontalPager::jumpTo);
    controller->tabIndex.watch(this, [this]() { refreshChips(); });
    // The pager starts on the controller's tab, and that page's tab is then made explicitly, so
    // the first page is filled even if the jump reports no change of position.
    m_pages->jumpTo(controller->tabIndex());
    ensureTab(m_pages->currentIndex());
    refreshChips();
}

// Gives nullptr both for an index outside the list and for a page whose tab has not been made yet.
StudyRecordTabView *StudyRecordTabContent::tab(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index] : nullptr;
}

// Safe to call repeatedly: a tab that exists is left alone, and an index outside the pages is
// ignored. m_tabs starts with four null entries, so kTabCount may not grow beyond that list
// without lengthening it too.
void StudyRecordTabContent::ensureTab(int index)
{
    // A tab is made the first time its page comes into view and then lives with the page.
    if (!m_controller || index < 0 || index >= StudyRecordController::kTabCount || m_tabs[index])
        return;
    QWidget *page = m_pages->page(index);
    m_tabs[index] = createStudyRecordTab(index, m_controller, page);
    page->layout()->addWidget(m_tabs[index]);
}

void StudyRecordTabContent::paintEvent(QPaintEvent *)
{
    // The white rounded panel under the tab bar and the pages.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    core::fillRoundedRect(painter, QRectF(rect()), Qt::white, SizeExtension::dr(16, 16));
}

// Works out one padding for all chips from the viewport's width, then restyles every chip and
// brings the chosen one into view. It runs on a change of tab and on a change of width.
void StudyRecordTabContent::refreshChips()
{
    if (!m_controller)
        return;
    // Half of the chip's height (16 of 32 before scaling), which gives the chips fully round ends.
    const int radius = px(SizeExtension::dr(16, 16));
    // The padding narrows on a narrow bar so that all four chips stay whole in view.
    const int fullPadding = px(SizeExtension::dr(14, 14));
    const int leastPadding = px(SizeExtension::dr(6, 6));
    const int spacing = m_barScroll->widget()->layout()->spacing();
    int texts = 0;
    for (int i = 0; i < m_chips.size(); ++i) {
        // Every text is measured in the heavier font of a selected chip, although only one chip
        // wears it. The sum is therefore the same whichever tab is chosen, and the padding does
        // not jump when the selection moves.
        const QFont bold = core::widgetFont(SizeExtension::dr(14, 14), QFont::DemiBold);
        texts += QFontMetrics(bold).horizontalAdvance(m_chips[i]->text()) + 2; // the frame
    }
    // What the texts and the gaps leave over; it goes negative on a very narrow bar, and the clamp
    // below then gives the least padding.
    const int spare = m_barScroll->viewport()->width() - texts - spacing * int(m_chips.size() - 1);
    // The spare width is split over both sides of each chip. With four chips, texts of 216 and
    // gaps of 12, a viewport of 340 leaves 340 - 216 - 36 = 88, and 88 / 8 - 1 = 10. A width of
    // 400 would give 17 and is held at 14; a width of 300 would give 5 and is raised to 6. An
    // empty bar takes the full padding, which also avoids dividing by zero.
    const int padding = m_chips.isEmpty() ? fullPadding
                                          : std::clamp(spare / (2 * int(m_chips.size())) - 1, leastPadding, fullPadding);
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool selected = i == m_controller->tabIndex();
        m_chips[i]->setFont(core::widgetFont(SizeExtension::dr(14, 14), selected ? QFont::DemiBold : QFont::Normal));
        // The two-string arg call fills %1 and %2 in one pass; each later call fills the lowest
        // marker left, so the radius must come before the padding.
        m_chips[i]->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; padding: 0 %4px; }")
                .arg(selected ? kGradient : QStringLiteral("rgba(5,159,255,25)"), selected ? QStringLiteral("white") : QStringLiteral("#333333"))
                .arg(radius)
                .arg(padding));
    }
    // On a narrow bar the chosen chip scrolls into view.
    const int index = m_controller->tabIndex();
    // The index comes from the controller, so it is checked against the chips that exist. Zero
    // margins scroll the bar no further than needed.
    if (index >= 0 && index < m_chips.size())
        m_barScroll->ensureWidgetVisible(m_chips[index], 0, 0);
}

// Only observes the resize: the base class's result is returned, so the viewport still handles the
// event itself.
bool StudyRecordTabContent::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_barScroll && watched == m_barScroll->viewport())
        refreshChips(); // the chips' padding follows the width the bar has
    return QWidget::eventFilter(watched, event);
}

StudyRecordContent::StudyRecordContent(StudyRecordController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    const bool landscape = SizeExtension::isLandscapeWindow();
    // Made before the card and the tabs, because later siblings stack above earlier ones. It is in
    // no layout; resizeEvent places it.
    m_corner = new CornerPicture(this);
    auto *layout = new QVBoxLayout(this);
    // resizeEvent computes the same side margin to line the corner picture up with the card, so
    // the two must change together.
    const int side = px(landscape ? SizeExtension::r(16) : SizeExtension::r(12));
    // Room above the card for the upper part of the corner picture.
    layout->setContentsMargins(side, px(SizeExtension::dr(48, 44)), side, 0);
    layout->setSpacing(px(SizeExtension::dr(12, 12)));

    auto *cardBox = new QWidget;
    cardBox->setObjectName(QStringLiteral("recordCard"));
    // Lets a plain QWidget paint the background and border from its style sheet. The rule is bound
    // to the object name so that the labels inside do not get a border too.
    cardBox->setAttribute(Qt::WA_StyledBackground);
    cardBox->setStyleSheet(QStringLiteral("QWidget#recordCard { background: rgba(255,255,255,190); border: 1px solid white; "
                                          "border-radius: %1px; }")
                               .arg(px(SizeExtension::dr(16, 16))));
    auto *cardLayout = new QVBoxLayout(cardBox);
    const int pad = px(SizeExtension::dr(14, 14));
    cardLayout->setContentsMargins(pad, pad, pad, pad);
    cardLayout->setSpacing(pad);
    auto *top = new QHBoxLayout;
    top->addWidget(new TitlePlate);
    top->addStretch(1);
    auto *switchBox = new QWidget;
    switchBox->setObjectName(QStringLiteral("periodSwitch"));
    switchBox->setAttribute(Qt::WA_StyledBackground);
    // One less than half the box's height. With buttons of 26 and a margin of 2 above and below,
    // the height is 30 and the radius 14; it has to follow if the button height or the margins
    // change.
    const int switchRadius = (px(SizeExtension::dr(26, 26)) + 4) / 2 - 1;
    switchBox->setStyleSheet(QStringLiteral("QWidget#periodSwitch { background: #E3F4FF; border-radius: %1px; }").arg(switchRadius));
    auto *switchLayout = new QHBoxLayout(switchBox);
    switchLayout->setContentsMargins(2, 2, 2, 2);
    switchLayout->setSpacing(0);
    m_total = new QPushButton(kTotalText);
    m_today = new QPushButton(kTodayText);
    for (QPushButton *button : {m_total, m_today}) {
        button->setFixedSize(px(SizeExtension::dr(56, 56)), px(SizeExtension::dr(26, 26)));
        button->setFont(core::widgetFont(SizeExtension::dr(13, 13), QFont::Medium));
        button->setCursor(Qt::PointingHandCursor);
        switchLayout->addWidget(button);
    }
    // The click only sets readData. The watch at the end of this constructor then runs
    // refreshCard, which changes the figures and both buttons' look together.
    connect(m_total, &QPushButton::clicked, this, [this]() {
        if (m_controller)
            m_controller->readData = ReadData::total;
    });
    connect(m_today, &QPushButton::clicked, this, [this]() {
        if (m_controller)
            m_controller->readData = ReadData::today;
    });
    top->addWidget(switchBox);
    cardLayout->addLayout(top);

    auto *figures = new QHBoxLayout;
    // The four figures share the card's width; the lines between them are the only gaps, so a
    // four-digit count keeps its room on a narrow window.
    figures->setSpacing(0);
    // Units and names are matched by position, in the order days, readings, dubbings, answer rate.
    // refreshCard lists its values in that same order, so a reordering must be made in all three
    // places.
    const QStringList units{QStringLiteral("天"), QStringLiteral("篇"), QStringLiteral("篇"), QStringLiteral("%")};
    const QStringList names{QStringLiteral("坚持天数"), QStringLiteral("阅读篇数"), QStringLiteral("配音篇数"),
                            QStringLiteral("答题正确率")};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto *line = new QFrame;
            line->setFixedSize(1, px(SizeExtension::dr(30, 30)));
            line->setStyleSheet(QStringLiteral("background: #D6E6F5;"));
            figures->addWidget(line, 0, Qt::AlignVCenter);
        }
        auto *column = new QVBoxLayout;
        column->setSpacing(px(SizeExtension::dr(4, 4)));
        auto *numberRow = new QHBoxLayout;
        numberRow->setSpacing(2);
        // The equal stretches on both sides keep number and unit together in the middle of the
        // column, however long the number is.
        numberRow->addStretch(1);
        // Starts empty; refreshCard sets the text.
        auto *number = plainLabel(QString(), SizeExtension::dr(24, 22), QStringLiteral("#222222"), QFont::Bold);
        auto *unit = plainLabel(units[i], SizeExtension::dr(12, 12), QStringLiteral("#666666"));
        numberRow->addWidget(number, 0, Qt::AlignBottom);
        numberRow->addWidget(unit, 0, Qt::AlignBottom);
        numberRow->addStretch(1);
        column->addLayout(numberRow);
        auto *name = plainLabel(names[i], SizeExtension::dr(12, 12), QStringLiteral("#888888"));
        name->setAlignment(Qt::AlignCenter);
        column->addWidget(name);
        figures->addLayout(column, 1);
        m_numbers.append(number);
        m_units.append(unit);
    }
    cardLayout->addLayout(figures);
    layout->addWidget(cardBox);

    m_tabs = new StudyRecordTabContent(controller);
    // The card keeps its natural height and the tabs take all the rest.
    layout->addWidget(m_tabs, 1);

    // The figures depend on the chosen period and on the record behind it, so a change of any of
    // the three refreshes the card. The direct call afterwards fills it for the first time.
    controller->readData.watch(this, [this]() { refreshCard(); });
    controller->totalRecord.watch(this, [this]() { refreshCard(); });
    controller->todayRecord.watch(this, [this]() { refreshCard(); });
    refreshCard();
}

void StudyRecordContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = px(SizeExtension::isLandscapeWindow() ? SizeExtension::r(16) : SizeExtension::r(12));
    // Keeps the picture inside the card's right edge. With a width of 400, a side margin of 12, a
    // picture 90 wide and an inset of 8, x is 400 - 12 - 90 - 8 = 290.
    m_corner->move(width() - side - m_corner->width() - px(SizeExtension::r(8)), 0);
}

// Joins each number directly with its unit, so a count of 12 days reads "12天".
QStringList StudyRecordContent::figureTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_numbers.size(); ++i)
        texts << m_numbers[i]->text() + m_units[i]->text();
    return texts;
}

// The controller decides which record the figures come from; this only copies them into the labels
// and marks the active button. The four values must match the number labels in count and order.
void StudyRecordContent::refreshCard()
{
    if (!m_controller)
        return;
    const RecordFigures figures = m_controller->shownFigures();
    const QStringList values{figures.days, figures.readings, figures.dubbings, figures.answerRate};
    for (int i = 0; i < m_numbers.size(); ++i)
        m_numbers[i]->setText(values[i]);
    const bool total = m_controller->readData() == ReadData::total;
    // Below half the height: a larger radius is not drawn at all.
    const int radius = m_total->height() / 2 - 1;
    // The height is already known before the first layout because the buttons have a fixed size:
    // 26 gives a radius of 12. The button that is off stays transparent, so the switch's pale
    // ground shows through.
    auto style = [radius](bool on) {
        return on ? QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px; }")
                        .arg(kGradient)
                        .arg(radius)
                  : QStringLiteral("QPushButton { background: transparent; color: #888888; border: none; }");
    };
    m_total->setStyleSheet(style(total));
    m_today->setStyleSheet(style(!total));
}

// The view is the connection's context object, so a destroyed view is no longer called by the
// shared ScreenAdaptation instance.
StudyRecordView::StudyRecordView(QWidget *parent) : core::BaseView<StudyRecordController>({}, parent)
{
    // The record card and the tabs are laid out for one layout's sizes: a turned window gets
    // them made again in its own.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() { rebuildContent(); });
}

core::PageDecoration StudyRecordView::pageDecoration() const
{
    return core::PageDecoration{Qt::white, {}};
}

void StudyRecordView::paintEvent(QPaintEvent *event)
{
    // The base paints first and the picture goes over it; child widgets are drawn afterwards and
    // so stay in front.
    core::BaseView<StudyRecordController>::paintEvent(event);
    // The background picture, stretched over the whole page on its white ground.
    QPainter painter(this);
    core::paintAsset(painter, kBackgroundPicture, QRectF(rect()), core::BoxFit::fill);
}

QWidget *StudyRecordView::buildWidget()
{
    return new StudyRecordContent(controller());
}

QWidget *StudyRecordRoute::page() const
{
    return new StudyRecordView;
}

// The page takes no arguments, so whatever is passed with the route is ignored.
StudyRecordController *StudyRecordRoute::controller(const QVariant &) const
{
    return new StudyRecordController;
}

// Does nothing while there is no navigator, for instance before one is in place.
void StudyRecordRoute::toPage()
{
    if (core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState())
        navigator->pushNamed(kName);
}

} // namespace browse
