/*
 * Shows the study settings panel: an auto-read switch and a list of steps that can be switched on
 * or off and dragged into another order. The view works on its own copy of the settings, filled
 * from the stored configuration and later from the controller's state while visible. A user's
 * change edits that copy, notes what kind of change it was and passes the full record to the
 * callback through notifyParent(). Step rows are rebuilt from m_orderList after each change, so
 * row index and list index agree. A drag runs through an event filter on the handles and moves row
 * widgets by hand until moveRow() commits the order.
 */
#include "page/word/word_detail/widget/top_right_config_view/TopRightConfigView.h"

#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/bean/WordDetailUtils.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"
#include "widget/AssetIconView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wordstudy {

using core::SizeExtension;

namespace {

const QString kDragIcon = QStringLiteral("assets/svg/wordDetail/other/drag.svg");
const QColor kTrackOff(0x78, 0x78, 0x80, 77); // grey at 30 %

int px(double value)
{
    return int(std::lround(value));
}

QWidget *divider()
{
    auto *line = new QWidget;
    // At least one pixel, since a small scale could round the height to 0 and make the line
    // vanish.
    line->setFixedHeight(std::max(1, px(SizeExtension::dh(1, 1))));
    line->setStyleSheet(QStringLiteral("background: %1;").arg(style::kDivider.name()));
    return line;
}

QLabel *label(const QString &text, double size, const QColor &color, int weight = QFont::Normal)
{
    auto *view = new QLabel(text);
    view->setFont(style::font(size, weight));
    // name() gives the colour without its alpha, so a translucent colour would come out opaque
    // here.
    view->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return view;
}

} // namespace

StudySwitch::StudySwitch(bool on, QWidget *parent) : QAbstractButton(parent), m_on(on)
{
    setCursor(Qt::PointingHandCursor);
    // A click does not flip the switch; it only asks for the opposite value. The owner answers
    // with setOn(), so a refused request leaves the switch as it was: when on, a click emits
    // switchRequested(false) and m_on stays true until someone sets it.
    connect(this, &QAbstractButton::clicked, this, [this]() { emit switchRequested(!m_on); });
}

// Emits nothing, so setting the switch from code cannot come back as a user's request.
void StudySwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

QSize StudySwitch::sizeHint() const
{
    return QSize(px(SizeExtension::dr(46, 44)), px(SizeExtension::dr(26, 25)));
}

void StudySwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // For a widget of 46 by 26 the track is 44 by 24 starting at (1, 1), with radius 12. The thumb
    // is then 20 across and starts at x = 3 when off and at 45 - 2 - 20 = 23 when on.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? style::kBlue : kTrackOff);
    painter.drawRoundedRect(track, radius, radius);
    const double inset = 2;
    const double thumb = track.height() - 2 * inset;
    const double x = m_on ? track.right() - inset - thumb : track.left() + inset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + inset, thumb, thumb));
}

TopRightConfigView::TopRightConfigView(OnConfigChanged onConfigChanged, QWidget *parent)
    : QWidget(parent), m_onConfigChanged(std::move(onConfigChanged)), m_orderList(WordDetailUtils::defaultOrderSettingList())
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto *column = new QVBoxLayout(this);
    const int side = px(SizeExtension::dw(24, 16));
    column->setContentsMargins(0, px(SizeExtension::dh(8, 8)), 0, px(SizeExtension::dh(12, 12)));
    column->setSpacing(0);

    auto *handle = new QWidget;
    handle->setFixedSize(px(SizeExtension::dw(40, 36)), px(SizeExtension::dh(4, 4)));
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                              .arg(style::kHandle.name())
                              .arg(px(SizeExtension::dh(2, 2))));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(px(SizeExtension::dh(12, 12)));
    auto *title = label(kConfigTitle, SizeExtension::dr(15, 15), style::kTextGrey);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(px(SizeExtension::dh(12, 12)));
    column->addWidget(divider());

    const int lineHeight = px(SizeExtension::dh(52, 52));
    auto *autoRow = new QWidget;
    autoRow->setFixedHeight(lineHeight);
    auto *autoLayout = new QHBoxLayout(autoRow);
    autoLayout->setContentsMargins(side, 0, side, 0);
    autoLayout->addWidget(label(kAutoReadText, SizeExtension::dr(16, 15), style::kTextDark, QFont::Medium));
    autoLayout->addStretch();
    m_autoReadSwitch = new StudySwitch(m_autoRead);
    m_autoReadSwitch->setObjectName(QStringLiteral("autoReadSwitch"));
    connect(m_autoReadSwitch, &StudySwitch::switchRequested, this, [this](bool on) { setAutoRead(on); });
    autoLayout->addWidget(m_autoReadSwitch);
    column->addWidget(autoRow);
    column->addWidget(divider());

    auto *orderRow = new QWidget;
    orderRow->setFixedHeight(lineHeight);
    auto *orderLayout = new QHBoxLayout(orderRow);
    orderLayout->setContentsMargins(side, 0, side, 0);
    orderLayout->setSpacing(px(SizeExtension::dw(8, 8)));
    orderLayout->addWidget(label(kOrderText, SizeExtension::dr(16, 15), style::kTextDark, QFont::Medium));
    orderLayout->addWidget(label(kOrderHint, SizeExtension::dr(12, 12), style::kTextGrey));
    orderLayout->addStretch();
    auto *restore = new QPushButton(kRestoreDefaultText);
    restore->setObjectName(QStringLiteral("restoreDefault"));
    restore->setCursor(Qt::PointingHandCursor);
    restore->setFlat(true);
    restore->setFont(style::font(SizeExtension::dr(14, 14)));
    restore->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 4px; }")
                               .arg(style::kBlue.name()));
    connect(restore, &QPushButton::clicked, this, [this]() { restoreDefaults(); });
    orderLayout->addWidget(restore);
    column->addWidget(orderRow);
    column->addWidget(divider());

    m_rowsBox = new QWidget;
    m_rows = new QVBoxLayout(m_rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addWidget(m_rowsBox);
    column->addStretch();
    // Shows the default order at once, so the list is not empty while the stored configuration is
    // being read.
    rebuildRows();

    // With the view as context the continuation is tied to its lifetime and does not run on a
    // destroyed view.
    WordDetailUtils::getConfig().then(this, [this](const WordDetailSetting &setting) {
        take(setting);
        // Follow what the page applies from the next frame on.
        QTimer::singleShot(0, this, [this]() {
            if (WordDetailController *details = WordDetailController::to()) {
                details->wordDetailSettingState.watch(this, [this, details]() {
                    // A hidden panel ignores updates and keeps its last values. The setting is
                    // optional and has to be checked before it is read.
                    if (isVisible() && details->wordDetailSettingState.value().setting)
                        take(*details->wordDetailSettingState.value().setting);
                });
            }
        });
    });
}

// Missing flags count as on, while a missing order list leaves the present one in place. The
// callback is not called from here, so settings applied from outside are not reported back as a
// user's change.
void TopRightConfigView::take(const WordDetailSetting &setting)
{
    m_showCard = setting.showCard.value_or(true);
    m_autoRead = setting.autoRead.value_or(true);
    m_autoNext = setting.autoNext.value_or(true);
    if (setting.learnOrderSetting)
        m_orderList = *setting.learnOrderSetting;
    m_autoReadSwitch->setOn(m_autoRead);
    rebuildRows();
}

// Always the complete set: showCard and autoNext have no control in this panel, but are carried
// from take() so that the receiver does not lose them.
WordDetailSetting TopRightConfigView::record() const
{
    WordDetailSetting setting;
    setting.showCard = m_showCard;
    setting.autoRead = m_autoRead;
    setting.autoNext = m_autoNext;
    setting.learnOrderSetting = m_orderList;
    return setting;
}

// Sends whatever m_changeKind and m_restoreDefault hold, so a caller must set both first;
// otherwise the values of the previous action would go out with this one.
void TopRightConfigView::notifyParent()
{
    if (m_onConfigChanged)
        m_onConfigChanged(record(), m_changeKind, m_restoreDefault);
}

void TopRightConfigView::setAutoRead(bool on)
{
    m_changeKind = kAutoReadChanged;
    m_restoreDefault = 0;
    m_autoRead = on;
    // The switch does not flip itself on a click, so it is set here.
    m_autoReadSwitch->setOn(on);
    notifyParent();
}

void TopRightConfigView::setStepSwitch(int row, bool on)
{
    if (row < 0 || row >= int(m_orderList.size()))
        return;
    // A step without a switch value counts as off, the same reading rebuildRows() uses.
    const auto switchedOn = std::count_if(m_orderList.begin(), m_orderList.end(),
                                          [](const LearnOrderSetting &entry) { return entry.isSwitch.value_or(false); });
    // At least one step has to stay on. A switch asks for off only while it is on, so with a count
    // of 1 it is the last one. The return comes before any member is changed, and the callback
    // hears nothing.
    if (switchedOn == 1 && !on) {
        core::showToast(kLastStepText);
        rebuildRows(); // the switch stays on
        return;
    }
    m_changeKind = kStepsChanged;
    m_restoreDefault = 0;
    m_orderList[size_t(row)].isSwitch = on;
    rebuildRows();
    notifyParent();
}

// `to` is an insertion place in the list as it stands before the move, so it may equal the size,
// meaning behind the last entry.
void TopRightConfigView::moveRow(int from, int to)
{
    const int size = int(m_orderList.size());
    if (from < 0 || from >= size || to < 0 || to > size)
        return;
    m_changeKind = kStepsChanged;
    m_restoreDefault = 0;
    // Taking the entry out shifts everything behind it up by one. In A B C D, moving 0 to 3 turns
    // `to` into 2: B C D remains and A goes in at 2, giving B C A D. Moving 3 to 1 needs no
    // correction and gives A D B C.
    if (from < to)
        --to;
    // A copy, because erase() would leave a reference pointing at another entry.
    LearnOrderSetting entry = m_orderList[size_t(from)];
    m_orderList.erase(m_orderList.begin() + from);
    m_orderList.insert(m_orderList.begin() + to, entry);
    rebuildRows();
    notifyParent();
}

// Only the step list goes back to its defaults; the auto-read value stays. The flag tells the
// receiver that this was a restore and not an ordinary change of steps.
void TopRightConfigView::restoreDefaults()
{
    m_changeKind = kStepsChanged;
    m_restoreDefault = 1;
    m_orderList = WordDetailUtils::defaultOrderSettingList();
    rebuildRows();
    notifyParent();
}

void TopRightConfigView::rebuildRows()
{
    // The old rows leave the list at once, so they never share its height with the new ones.
    for (QWidget *row : std::as_const(m_rowWidgets)) {
        m_rows->removeWidget(row);
        row->hide();
        // The rebuild can be started by a switch inside one of these rows, so the row has to
        // outlive the signal being handled.
        row->deleteLater();
    }
    m_rowWidgets.clear();
    const int side = px(SizeExtension::dw(24, 16));
    const int height = px(SizeExtension::dh(50, 50));
    for (int i = 0; i < int(m_orderList.size()); ++i) {
        const LearnOrderSetting &entry = m_orderList[size_t(i)];
        auto *row = new QWidget;
        // The row keeps the identity of its step while it moves.
        row->setObjectName(QStringLiteral("orderRow_%1").arg(entry.type.value_or(-1)));
        row->setFixedHeight(height);
        auto *line = new QVBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto *content = new QHBoxLayout;
        content->setContentsMargins(side, 0, side, 0);
        content->setSpacing(px(SizeExtension::dw(12, 12)));
        auto *drag = new core::AssetIconView(kDragIcon, QSizeF(SizeExtension::dr(22, 22), SizeExtension::dr(22, 22)));
        drag->setObjectName(QStringLiteral("dragHandle"));
        drag->setCursor(Qt::OpenHandCursor);
        // eventFilter() reads the row index back from this property. It stays valid because a
        // change of order builds new rows with new indices.
        drag->setProperty("orderRow", i);
        drag->installEventFilter(this);
        content->addWidget(drag);
        // Falls back from the entry's own title to the name of its type, then to an empty text.
        // The argument of value_or() is evaluated even when a title is present, so the type has to
        // be checked before it is read.
        const QString title = entry.title.value_or(entry.type ? titleOf(StepType(*entry.type)) : QString());
        content->addWidget(label(title, SizeExtension::dr(16, 15), style::kTextDark, QFont::Medium));
        content->addStretch();
        auto *toggle = new StudySwitch(entry.isSwitch.value_or(false));
        toggle->setObjectName(QStringLiteral("stepSwitch"));
        connect(toggle, &StudySwitch::switchRequested, this, [this, i](bool on) { setStepSwitch(i, on); });
        content->addWidget(toggle);
        line->addLayout(content, 1);
        auto *separator = divider();
        line->addWidget(separator);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    // Rows have no spacing or margins, so five rows of 50 make exactly 250. The fixed height also
    // holds the box steady while a drag moves rows by hand.
    m_rowsBox->setFixedHeight(height * int(m_orderList.size()));
}

QRect TopRightConfigView::rowRect(int row) const
{
    if (row < 0 || row >= m_rowWidgets.size())
        return {};
    const QWidget *widget = m_rowWidgets.at(row);
    // Row positions are relative to m_rowsBox; the result is in panel coordinates, like the
    // pointer's.
    return QRect(widget->mapTo(this, QPoint(0, 0)), widget->size());
}

int TopRightConfigView::dragTargetAt(int y) const
{
    // The place whose slot is nearest to where the dragged row's top would be.
    const int top = y - m_grabOffset - m_rowsBox->mapTo(this, QPoint(0, 0)).y();
    // With the box at 200, a grab offset of 10 and the pointer at 275, the top is 65; among slots
    // 0, 50 and 100 the nearest is 50, so the target is 1. A tie stays with the upper slot, and a
    // pointer far outside the list yields the first or last one.
    int target = 0;
    for (int i = 1; i < m_slotTops.size(); ++i) {
        if (std::abs(m_slotTops[i] - top) < std::abs(m_slotTops[target] - top))
            target = i;
    }
    return target;
}

void TopRightConfigView::followDrag(int y)
{
    // The dragged row follows the pointer over the list; the others make room for it at the
    // place it would land on.
    const int target = dragTargetAt(y);
    // Hands out the slots in order and skips the one kept for the dragged row. Dragging A of A B C
    // D to target 2 puts B in slot 0, C in 1 and D in 3.
    int slot = 0;
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        if (i == m_dragRow)
            continue;
        if (slot == target)
            ++slot;
        m_rowWidgets[i]->move(m_rowWidgets[i]->x(), m_slotTops[slot]);
        ++slot;
    }
    QWidget *dragged = m_rowWidgets[m_dragRow];
    const int top = y - m_grabOffset - m_rowsBox->mapTo(this, QPoint(0, 0)).y();
    // The row follows the pointer but cannot leave the span between the first and last slot.
    dragged->move(dragged->x(), std::clamp(top, m_slotTops.first(), m_slotTops.last()));
    dragged->raise();
}

void TopRightConfigView::startDrag(int row, int y)
{
    m_dragRow = row;
    // Remembers where inside the row it was grabbed, so it does not jump to put its top under the
    // pointer. A row at 250 pressed at 262 gives 12.
    m_grabOffset = y - rowRect(row).top();
    // The places the rows stand on now are the places they can move to.
    m_slotTops.clear();
    // Must be read before followDrag() moves anything, since the whole drag measures against these
    // places.
    for (QWidget *each : std::as_const(m_rowWidgets))
        m_slotTops.append(each->y());
    QWidget *dragged = m_rowWidgets[row];
    // The lifted row is drawn opaque over the rows it passes.
    dragged->setAutoFillBackground(true);
    QPalette palette = dragged->palette();
    palette.setColor(QPalette::Window, Qt::white);
    dragged->setPalette(palette);
    dragged->raise();
}

void TopRightConfigView::endDrag(int y)
{
    const int from = m_dragRow;
    const int target = dragTargetAt(y);
    m_dragRow = -1;
    if (target == from) {
        // Back to its own place: the layout puts every row where it was.
        m_rowWidgets[from]->setAutoFillBackground(false);
        // The rows were moved behind the layout's back, so it has to be marked stale before
        // activate() will place them again.
        m_rows->invalidate();
        m_rows->activate();
        return;
    }
    // As a reorderable list reports it: the insertion place in the list before the move.
    const int to = target > from ? target + 1 : target;
    // The target is the final index, moveRow() wants the insertion place: from 0 to target 2 is
    // passed as 3. The call waits for the event loop because it replaces the rows, including the
    // handle whose release is still being handled.
    QTimer::singleShot(0, this, [this, from, to]() { moveRow(from, to); });
}

bool TopRightConfigView::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QWidget *>(watched);
    if (!handle || handle->objectName() != QLatin1String("dragHandle"))
        return QWidget::eventFilter(watched, event);
    // The handle travels with the dragged row, so its local position is mapped to the panel to get
    // a steady coordinate. The cast needs a mouse event, so call this only after the type has been
    // checked.
    const auto pointerY = [this, handle, event]() {
        return handle->mapTo(this, static_cast<QMouseEvent *>(event)->position().toPoint()).y();
    };
    const int row = handle->property("orderRow").toInt();
    if (event->type() == QEvent::MouseButtonPress && row >= 0 && row < m_rowWidgets.size()) {
        startDrag(row, pointerY());
        handle->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    // Qt keeps sending moves to the widget that was pressed, so the drag goes on when the pointer
    // leaves the handle. Without a started drag the event passes through.
    if (event->type() == QEvent::MouseMove && m_dragRow >= 0) {
        followDrag(pointerY());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_dragRow >= 0) {
        handle->setCursor(Qt::OpenHandCursor);
        endDrag(pointerY());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TopRightConfigView::paintEvent(QPaintEvent *)
{
    // The labels are transparent and show this white ground; a lifted row gets the same colour
    // from its palette.
    QPainter(this).fillRect(rect(), Qt::white);
}

} // namespace wordstudy
