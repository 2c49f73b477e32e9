/*
 * Lets the user choose a study plan, a pair of words per day and number of days, on a turning
 * wheel, then save it or clear the book's records. showUpdatePlanDialog() checks login and plan
 * data, loads the options, builds the view and pushes it as a dialog route. The wheel keeps its
 * position in a WheelScrollController and the choice in an Observable, both owned by the caller.
 * Movement runs through moveTo(), which shifts the controller and, once a row is settled, sets the
 * Observable; a watcher then moves the highlight. Saving reads the Observable, so it must agree
 * with the row in the wheel's centre.
 */
#include "page/bookshelf/update_plan_logic/UpdatePlanDialog.h"

#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/repository/api/BookshelfApi.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "core/widgets/ElidedLabel.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"
#include "widget/WidgetColors.h"
#include "widget/dialog/PlatformDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace notebook {

namespace {

using core::SizeExtension;
using Json = nlohmann::ordered_json;

const QString kBackground = QStringLiteral("assets/images/word/plan/bg.png");
const QString kCloseIcon = QStringLiteral("assets/svg/icon/icon_close.svg");
const QColor kBandColor(0xF6, 0xF5, 0xFC);
const QColor kSelectedRow(0xD0, 0xE8, 0xFF);
// The save button's ground: the brand blue in the shade that its white text reads on.
const QColor kSaveBlue = core::widget_colors::kBrandBlueReadable;

// Used for edges as well as lengths; the wheel relies on equal inputs giving equal pixels, so that
// neighbouring rows meet.
int px(double value) { return qRound(value); }

// The card: the background picture stretched to its size, corners rounded by 20.
class PlanCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        const double radius = SizeExtension::r(20);
        clip.addRoundedRect(QRectF(rect()), radius, radius);
        // The clip is set before anything is drawn, so both the white ground and the picture get
        // the round corners. White lies below for places where the picture is see-through.
        painter.setClipPath(clip);
        painter.fillRect(rect(), Qt::white);
        core::paintAsset(painter, kBackground, QRectF(rect()), core::BoxFit::fill);
    }
};

class Band : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The painter is a temporary that ends with the statement, hence before the event returns, as
    // Qt requires.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), kBandColor); }
};

// Declared early because WheelRow builds its texts with it; the body follows further down.
QString numberWithUnit(const QString &number, const QString &unit, const QColor &color);

// One option of the wheel: its number of words and of days, on a rounded ground while chosen.
// The choice changes in place, so the wheel turning to another row touches two rows only.
class WheelRow : public QWidget {
public:
    WheelRow(const QString &words, const QString &days, bool selected) : m_words(words), m_days(days)
    {
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        m_left = new QLabel;
        m_right = new QLabel;
        // Both labels get the same stretch, so each takes half the row. The dialog's two headings
        // are split the same way and have the same side margins, which keeps the columns under
        // them.
        for (QLabel *label : {m_left, m_right}) {
            label->setTextFormat(Qt::RichText);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(core::widgetFont(SizeExtension::fs(18)));
            box->addWidget(label, 1);
        }
        present(selected);
    }
    bool selected() const { return m_selected; }
    void setSelected(bool selected)
    {
        // The watcher in the dialog calls this for all rows at each change, so the rows whose
        // state stays the same must return here without new texts.
        if (selected != m_selected)
            present(selected);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_selected)
            return;
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), kSelectedRow, SizeExtension::r(12));
    }

private:
    // Sets the state without comparing it to the old one. The constructor needs that: a row that
    // starts unselected equals the default of m_selected, and setSelected() would leave its labels
    // empty.
    void present(bool selected)
    {
        m_selected = selected;
        setProperty("selectedRow", selected);
        // The rows beside the chosen one are dimmed, but stay readable on white (#A3A3A3
        // blended, contrast 2.5; a dimmer 30% gave #C1C1C1 at 1.8).
        QColor color(0x33, 0x33, 0x33);
        if (!selected)
            color.setAlphaF(0.45);
        // The colour is part of the rich text itself, so a changed state means writing both texts
        // again from the stored words and days.
        m_left->setText(numberWithUnit(m_words, QStringLiteral("个"), color));
        m_right->setText(numberWithUnit(QStringLiteral(" ") + m_days, QStringLiteral("天"), color));
        // The labels repaint themselves on new text, but the rounded ground is drawn by the row
        // and needs its own request.
        update();
    }

    QString m_words;
    QString m_days;
    QLabel *m_left = nullptr;
    QLabel *m_right = nullptr;
    bool m_selected = false;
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
        // Letting go outside the label cancels the tap, and an empty action is ignored.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Returns rich text, a bold number with a smaller unit behind it. Both parts are escaped, so a
// sign such as < is shown and not read as markup.
QString numberWithUnit(const QString &number, const QString &unit, const QColor &color)
{
    return QStringLiteral("<span style=\"color:%1; font-size:%2px; font-weight:800;\">%3</span>"
                          "<span style=\"color:%1; font-size:%4px;\">%5</span>")
        .arg(color.name(QColor::HexArgb))
        .arg(px(SizeExtension::fs(18)))
        .arg(number.toHtmlEscaped())
        .arg(px(SizeExtension::fs(12)))
        .arg(unit.toHtmlEscaped());
}

// An option holds words first and days second: {10, 30} gives "10" at 0 and "30" at 1. A shorter
// option gives an empty text instead of a read past its end.
QString optionText(const std::vector<std::int64_t> &option, size_t at)
{
    return at < option.size() ? QString::number(option[at]) : QString();
}

} // namespace

// ---- wheel ----

PlanOptionWheel::PlanOptionWheel(WheelScrollController *controller, int rowCount, RowBuilder builder, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_rowCount(rowCount), m_builder(std::move(builder)),
      m_rowHeight(SizeExtension::h(50))
{
    setObjectName(QStringLiteral("planWheel"));
    setProperty("layoutScrolls", true); // rows move through the wheel's window
    setCursor(Qt::OpenHandCursor);
    if (m_controller) {
        // The controller learns the row height here, as goScrollViewMiddle() turns an index into
        // an offset with it. The destructor's detach() is the counterpart.
        m_controller->attach(m_rowHeight);
        // Rows are placed by this signal and not by moveTo(), so a jump made from outside, like
        // the one to the default option, moves them too.
        connect(m_controller, &WheelScrollController::offsetChanged, this, [this]() { place(); });
    }
    rebuildRows();
    // A turned window scales the rows: the wheel keeps the chosen row in its centre.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, [this]() {
        // The new height must be in place before the controller is told, because an offset change
        // reported from there runs place(), which reads it.
        m_rowHeight = SizeExtension::h(50);
        if (m_controller)
            m_controller->setItemExtent(m_rowHeight);
        rebuildRows();
    });
}

PlanOptionWheel::~PlanOptionWheel()
{
    // The controller comes from the caller and can serve a later wheel, so it is released here and
    // not deleted.
    if (m_controller)
        m_controller->detach();
}

// Asks the builder for all rows again, which gives them fonts in the current scale. The index of a
// row in m_rows is its option's index, so even without a builder an empty widget fills the place.
void PlanOptionWheel::rebuildRows()
{
    for (QWidget *old : std::as_const(m_rows)) {
        // The old rows live until the event loop deletes them and would otherwise be seen behind
        // the new ones.
        old->hide();
        old->deleteLater();
    }
    m_rows.clear();
    for (int i = 0; i < m_rowCount; ++i) {
        QWidget *row = m_builder ? m_builder(i) : new QWidget;
        row->setParent(this);
        // Presses and drags pass through the row to the wheel, which handles them for its whole
        // area.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        // setParent() hides a widget, and a child added to a parent already on screen stays hidden
        // until it is shown.
        row->show();
        m_rows << row;
    }
    place();
}

// Gives the offset of the nearest row. With five rows of 50 the last lies at 200: 130 is 2.6 rows,
// rounds to 3 and gives 150, while 240 rounds to 250 and is held at 200.
double PlanOptionWheel::snappedOffset(double offset) const
{
    // Without rows the upper limit would be negative, below the lower one, and std::clamp does not
    // allow that.
    if (m_rowCount <= 0)
        return 0;
    const double last = (m_rowCount - 1) * m_rowHeight;
    return std::clamp(std::round(offset / m_rowHeight) * m_rowHeight, 0.0, last);
}

// Offset 0 puts the first row in the centre. In a wheel 100 high with rows of 50, top is 25, so
// row 0 covers 25 to 75 and half of row 1 shows below; at offset 50 row 1 has that place.
void PlanOptionWheel::place()
{
    const double offset = m_controller ? m_controller->offset() : 0;
    const double top = (height() - m_rowHeight) / 2.0 - offset;
    // Each row ends where the next begins, also when the scaled height is not whole.
    for (int i = 0; i < m_rows.size(); ++i) {
        // Both edges are rounded, not the height. With top 26.75 and rows of 46.5 the edges are
        // 27, 73 and 120, so the rows are 46 and 47 high and leave no gap.
        const int y = px(top + i * m_rowHeight);
        m_rows[i]->setGeometry(0, y, width(), px(top + (i + 1) * m_rowHeight) - y);
    }
}

// The one way the wheel itself moves. With snap it settles on a row and reports it; without, as
// during a drag, it shifts the rows and leaves the choice alone.
void PlanOptionWheel::moveTo(double offset, bool snap)
{
    if (!m_controller)
        return;
    const double target = snap ? snappedOffset(offset) : offset;
    // The jump comes before the report, so whoever hears of the new index finds the controller
    // already there.
    m_controller->jumpTo(target);
    if (snap && m_rowCount > 0) {
        // Rounded, since the quotient of two scaled heights may come out just below the whole
        // number and be cut to the row before.
        const int index = int(std::lround(target / m_rowHeight));
        // Settling again on the row last reported, for example after a short drag that falls back,
        // calls nobody.
        if (index != m_reported) {
            m_reported = index;
            if (onSelectedItemChanged)
                onSelectedItemChanged(index);
        }
    }
}

void PlanOptionWheel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width of the rows and the centre line both depend on the wheel's size.
    place();
}

void PlanOptionWheel::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for one notch of a usual mouse wheel, so 240 moves two rows. Less than a
    // notch gives 0 and the event is left to the parent.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || !m_controller) {
        event->ignore();
        return;
    }
    event->accept();
    // Turning up gives a positive delta and must lead to earlier rows, hence the minus: from
    // offset 100 with rows of 50, one notch up gives 50. Turning past either end stops at the last
    // row there.
    moveTo(m_controller->offset() - notches * m_rowHeight, true);
}

void PlanOptionWheel::mousePressEvent(QMouseEvent *event)
{
    if (!m_controller)
        return;
    // A set m_dragFrom is the sign of a running drag. The start offset is kept with it, so each
    // move is counted from the press and rounding does not add up.
    m_dragFrom = event->position().y();
    m_dragStartOffset = m_controller->offset();
    setCursor(Qt::ClosedHandCursor);
}

void PlanOptionWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom || !m_controller)
        return;
    // The max() keeps an empty wheel from getting a negative end.
    const double last = std::max(0, m_rowCount - 1) * m_rowHeight;
    // Moving the pointer up raises the offset: pressed at 80 with offset 50 and now at 50, the
    // offset is 80.
    const double offset = m_dragStartOffset + (*m_dragFrom - event->position().y());
    // The rows may be pulled half a row past either end; the snap on release brings them back.
    moveTo(std::clamp(offset, -m_rowHeight / 2, last + m_rowHeight / 2), false);
}

void PlanOptionWheel::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragFrom || !m_controller)
        return;
    // Ending the drag first makes later moves return at once. The snap then reports the row:
    // offset 80 with rows of 50 is 1.6 rows and settles on index 2.
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
    moveTo(m_controller->offset(), true);
}

// ---- rows and dialog ----

QWidget *updatePlanListRow(int index, const QString &words, const QString &days, int selectedIndex)
{
    // The row has no parent yet; the wheel takes it over in rebuildRows(). The highlight is right
    // for the moment of building, and the dialog's watcher keeps it so.
    auto *row = new WheelRow(words, days, index == selectedIndex);
    row->setObjectName(QStringLiteral("planRow%1").arg(index));
    return row;
}

// Builds the widgets and their links, while the fonts and most lengths are set in the block at the
// end, so that a turned window can run it again. selectedIndex is kept by reference in the wheel's
// callbacks and must outlive this view, as must its wheel's use of it.
UpdatePlanDialogView::UpdatePlanDialogView(const QString &bookName, const BookPlanSettingInfo &options,
                                           core::Observable<int> &selectedIndex, WheelScrollController *wheelController,
                                           QWidget *parent)
    : QWidget(parent), m_card(new PlanCard)
{
    setObjectName(QStringLiteral("updatePlanDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card, 0, Qt::AlignHCenter);

    auto *inside = new QVBoxLayout(m_card);
    auto *title = new QLabel(kUpdatePlanTitle);
    title->setStyleSheet(QStringLiteral("color: black;"));
    inside->addWidget(title);

    auto *band = new Band;
    auto *bandRow = new QHBoxLayout(band);
    auto *name = new core::ElidedLabel(bookName);
    name->setStyleSheet(QStringLiteral("color: #999999;"));
    bandRow->addWidget(name, 1);
    // The callbacks are set by the caller after construction, so they are looked up at the tap and
    // an unset one does nothing.
    auto *clear = new TapLabel(kClearRecordsText, [this]() {
        if (onClear)
            onClear();
    });
    clear->setObjectName(QStringLiteral("clearRecords"));
    clear->setStyleSheet(QStringLiteral("color: #1B88EE;"));
    bandRow->addWidget(clear);
    m_clear = clear;
    inside->addWidget(band);

    auto *headings = new QHBoxLayout;
    QList<QLabel *> headingLabels;
    // The order must match the options, with words at 0 and days at 1.
    for (const QString &text : {kWordsPerDayHeading, kDaysHeading}) {
        auto *heading = new QLabel(text);
        heading->setAlignment(Qt::AlignCenter);
        heading->setStyleSheet(QStringLiteral("color: black;"));
        headings->addWidget(heading, 1);
        headingLabels << heading;
    }
    inside->addLayout(headings);

    // A copy for the builder, which runs again whenever the window changes, long after the
    // constructor's argument may be gone.
    const auto setUp = options.setUpList;
    m_wheel = new PlanOptionWheel(wheelController, int(setUp.size()), [setUp, &selectedIndex](int index) {
        const auto &option = setUp[size_t(index)];
        // The index is read when the row is built, so rows remade after a turn come up with the
        // current choice highlighted.
        return updatePlanListRow(index, optionText(option, 0), optionText(option, 1), selectedIndex());
    });
    m_wheel->onSelectedItemChanged = [&selectedIndex](int index) { selectedIndex.set(index); };
    auto *wheelBox = new QHBoxLayout;
    wheelBox->addWidget(m_wheel);
    inside->addLayout(wheelBox);
    // The wheel turned to another row: the rows stay and only the highlight moves.
    selectedIndex.watch(m_wheel, [wheel = m_wheel, &selectedIndex]() {
        const QList<QWidget *> rows = wheel->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (auto *row = dynamic_cast<WheelRow *>(rows[i]))
                row->setSelected(i == selectedIndex());
    });

    auto *save = new QPushButton(kSavePlanText);
    save->setObjectName(QStringLiteral("savePlan"));
    save->setCursor(Qt::PointingHandCursor);
    connect(save, &QPushButton::clicked, this, [this]() {
        if (onSave)
            onSave();
    });
    inside->addWidget(save, 0, Qt::AlignHCenter);
    m_save = save;

    auto *close = new QPushButton;
    close->setObjectName(QStringLiteral("closePlanDialog"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *closeBox = new QHBoxLayout(close);
    closeBox->setContentsMargins(0, 0, 0, 0);
    auto *icon = new core::AssetIconView(kCloseIcon, QSizeF(SizeExtension::r(30), SizeExtension::r(30)));
    // The icon covers the whole button, so it has to let the mouse through for the button to see
    // the click.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeBox->addWidget(icon);
    connect(close, &QPushButton::clicked, this, [this]() {
        if (onCloseTapped)
            onCloseTapped();
    });
    column->addWidget(close, 0, Qt::AlignHCenter);
    m_close = close;

    // Every length follows the window, also while the dialog is shown: a card made in a
    // landscape window is wider than a portrait one.
    core::followScreen(this, [=, this]() {
        column->setSpacing(px(SizeExtension::h(10)));
        m_card->setFixedWidth(px(SizeExtension::w(294)));
        inside->setContentsMargins(0, px(SizeExtension::h(18)), 0, px(SizeExtension::h(20)));
        inside->setSpacing(px(SizeExtension::h(12)));
        title->setFont(core::widgetFont(SizeExtension::fs(18), QFont::Bold));
        title->setContentsMargins(px(SizeExtension::w(18)), 0, 0, 0);
        const int side = px(SizeExtension::w(16));
        bandRow->setContentsMargins(side, px(SizeExtension::h(8)), side, px(SizeExtension::h(8)));
        name->setFont(core::widgetFont(SizeExtension::fs(14)));
        clear->setFont(core::widgetFont(SizeExtension::fs(14)));
        headings->setContentsMargins(px(SizeExtension::w(30)), 0, px(SizeExtension::w(30)), 0);
        for (QLabel *heading : headingLabels)
            heading->setFont(core::widgetFont(SizeExtension::fs(14), QFont::Bold));
        // Twice the row height of 50 used by the wheel, so the chosen row is seen whole with half
        // a row above and below. Changing one of the two lengths alters that view.
        m_wheel->setFixedHeight(px(SizeExtension::h(100)));
        wheelBox->setContentsMargins(px(SizeExtension::w(30)), 0, px(SizeExtension::w(30)), 0);
        save->setMinimumSize(px(SizeExtension::w(180)), px(SizeExtension::h(32)));
        save->setFont(core::widgetFont(SizeExtension::fs(14)));
        // The radius is half the minimum height, which makes the ends round: a height of 32 gives
        // 16. It is part of the sheet's text, so a new scale needs a new sheet.
        save->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: %2px; }")
                                .arg(kSaveBlue.name())
                                .arg(px(SizeExtension::h(32)) / 2));
        // The icon fills its button to the pixel: a scaled side that is not whole would make
        // the icon one pixel larger than the button.
        const int closeSide = px(SizeExtension::r(30));
        close->setFixedSize(closeSide, closeSide);
        icon->setIconSize(QSizeF(closeSide, closeSide));
    });
}

// Draws nothing, so what lies behind stays visible around the card and the close button.
void UpdatePlanDialogView::paintEvent(QPaintEvent *) {}

// Puts the wheel on the plan's default option and marks it as chosen. This waits for the next turn
// of the event loop and is dropped if the context is gone by then. selectedIndex is held by
// reference and must still exist at that time.
void goScrollViewMiddle(WheelScrollController *wheelScrollViewController, const BookPlanSettingInfo &info,
                        core::Observable<int> &selectedIndex, QObject *context)
{
    QPointer<WheelScrollController> controller(wheelScrollViewController);
    const int count = int(info.setUpList.size());
    // Without a default the first option is taken.
    const int wanted = int(info.defaultNumIndex.value_or(0));
    QTimer::singleShot(0, context, [controller, count, wanted, &selectedIndex]() {
        // The dialog may have closed in the meantime, which leaves the controller deleted or
        // without a wheel.
        if (!controller || !controller->hasClients())
            return;
        // A default beyond the list stands for its last option.
        const int index = count == 0 ? 0 : std::clamp(wanted, 0, count - 1);
        // Choice and position are set together, as the jump does not pass through the wheel's
        // moveTo() and so reports no index. With five options of height 50 a default of 9 becomes
        // index 4 and offset 200.
        selectedIndex.set(index);
        controller->jumpTo(index * controller->itemExtent());
    });
}

// Login is checked first, then the plan data, then the options are loaded, and a step that does
// not hold ends the call with a finished future. Once the dialog is up, the future stays open
// until its route is done. dialogOpen and selectedIndex are captured by reference and must outlive
// both the load and the dialog.
core::Future<void> showUpdatePlanDialog(QWidget *context, const std::optional<HomeTodayPlanBookInfoBean> &todayPlanInfo,
                                        const std::optional<LoginPlanBookInfoBean> &loginPlanBookInfo,
                                        std::function<core::Future<void>()> onPlanChanged,
                                        core::Observable<bool> &dialogOpen, core::Observable<int> &selectedIndex,
                                        UpdatePlanLogic &logic, WheelScrollController *wheelScrollViewController)
{
    if (!core::PlatformDialog::checkLogin(context))
        return core::Future<void>::resolved();
    if (!todayPlanInfo || !todayPlanInfo->planId || !loginPlanBookInfo) {
        core::showToast(kPlanMissingText);
        return core::Future<void>::resolved();
    }
    if (!loginPlanBookInfo->bookId)
        return core::Future<void>::resolved();
    const qint64 bookId = *loginPlanBookInfo->bookId;
    const QString bookName = loginPlanBookInfo->bookName.value_or(QString());
    // Loading takes time, and the widget or the controller may be deleted before the answer comes;
    // these pointers then turn null.
    QPointer<QWidget> where(context);
    QPointer<WheelScrollController> wheelController(wheelScrollViewController);
    UpdatePlanLogic *owner = &logic;
    // The callback is optional; without one a finished future takes its place, so the handlers
    // below can return the result either way.
    const auto planChanged = [onPlanChanged]() {
        return onPlanChanged ? onPlanChanged() : core::Future<void>::resolved();
    };

    return logic.loadBookPlanSettingInfo(bookId)
        .then(owner,
              [=, &dialogOpen, &selectedIndex](const BookPlanSettingInfo &info) -> core::Future<void> {
                  // One plan dialog at a time: of two quick taps only the first answer opens one.
                  if (dialogOpen() || !where)
                      return core::Future<void>::resolved();
                  QPointer<core::Navigator> navigator(core::Navigator::rootOf(where));
                  if (!navigator)
                      return core::Future<void>::resolved();
                  // Set before the push, so a second answer finds the flag up and stops at the
                  // test above.
                  dialogOpen.set(true);
                  auto *view = new UpdatePlanDialogView(bookName, info, selectedIndex, wheelController);
                  auto *barrier = new core::DialogBarrier(view, true);
                  // The route asks for its widget through a function, but the barrier already
                  // exists here. The guarded pointer hands that one over, or null if it has been
                  // deleted.
                  QPointer<QWidget> ready(barrier);
                  auto *route = new core::Route(core::RouteType::dialog, core::RouteSettings{kUpdatePlanRouteName, {}},
                                                [ready](core::Route *) -> QWidget * { return ready; });
                  QPointer<core::Route> open(route);
                  // Shared by the barrier, the close button, save and clear. Both pointers are
                  // guarded, so a call after the route or the navigator has been deleted does
                  // nothing.
                  const auto closeDialog = [navigator, open]() {
                      if (navigator && open)
                          navigator->removeRoute(open);
                  };
                  QObject::connect(barrier, &core::DialogBarrier::dismissed, navigator, closeDialog);
                  view->onCloseTapped = closeDialog;
                  view->onSave = [=, &selectedIndex]() {
                      // Read at the click and not when the dialog is built, so the row chosen last
                      // counts.
                      const int index = selectedIndex();
                      // Nothing to save without a whole option under the wheel's centre.
                      if (index < 0 || index >= int(info.setUpList.size()) || info.setUpList[size_t(index)].size() < 2)
                          return;
                      const auto &option = info.setUpList[size_t(index)];
                      Json body;
                      body["bookId"] = bookId;
                      // The option {10, 30} is sent as wordNum 10 and wordDay 30; swapping the two
                      // positions would still be accepted here but store another plan.
                      body["wordDay"] = option[1];
                      body["wordNum"] = option[0];
                      // Saving closes the dialog at once, without waiting for the answer; the
                      // message and the refresh follow when the request succeeds.
                      closeDialog();
                      net::HomePlanApi::instance().operateBookPlanInfo(body).then(owner, [planChanged]() {
                          core::showToast(kSavePlanDoneText);
                          return planChanged();
                      });
                  };
                  QPointer<UpdatePlanDialogView> viewGuard(view);
                  view->onClear = [=]() {
                      if (!viewGuard)
                          return;
                      // Made anew at each tap, as every confirmation gets its own content widget.
                      auto *content = new QLabel(kClearConfirmContent);
                      content->setWordWrap(true);
                      content->setStyleSheet(QStringLiteral("color: #999999; font-size: 13px;"));
                      core::PlatformDialogOptions options;
                      options.content = content;
                      core::PlatformDialog::show(
                          viewGuard,
                          [=]() {
                              // Unlike saving, clearing leaves the plan dialog open until the
                              // request has succeeded, then shows the message, closes it and
                              // refreshes.
                              net::HomePlanApi::instance().resetBookPlanInfo(bookId).then(owner, [=]() {
                                  core::showToast(kClearDoneText);
                                  // Only the plan dialog itself goes, and only while it is open.
                                  closeDialog();
                                  return planChanged();
                              });
                          },
                          kClearConfirmTitle, options);
                  };
                  // The jump is deferred, so calling this before the push still lets the push
                  // below run first.
                  goScrollViewMiddle(wheelController, info, selectedIndex, owner);
                  // The flag has to come down on success and on failure alike; left up, it would
                  // make the test at the start of this handler refuse all later dialogs.
                  return navigator->push(route)
                      .then(owner, [&dialogOpen](const QVariant &) { dialogOpen.set(false); })
                      .recover(owner, [&dialogOpen](const core::Failure &) { dialogOpen.set(false); });
              })
        .recover(owner, [](const core::Failure &) {});
}

} // namespace notebook
