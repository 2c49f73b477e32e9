/*
 * Builds the sheet of practice options as a fixed header over a scrolling list of rows, and writes
 * each choice straight into a shared settings controller. The rows keep no state of their own: a
 * tap calls a row action, which sets a field of the controller, has it saved and calls update().
 * The controller's updated signal then leads to rebuild(), which throws the rows away and makes
 * them again from the new values. Only the dark-mode action waits for the save, to run the
 * caller's onDone afterwards.
 */
#include "ReadingSettingsBottomSheet.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/widgets/ClearScrollBackground.h"
#include "page/read/book/exercise_page/helpers/BookPracticeSettingsController.h"
#include "page/read/book/widget/BookSheet.h"
#include "widget/AssetPainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace reader {

using core::SizeExtension;

namespace {

// The header bar repeats this colour as #1B88EE in its style sheet, so a change here needs one
// there too.
const QColor kBlue(0x1B, 0x88, 0xEE);
const QColor kDivider(0xEE, 0xEE, 0xEE);

// The line sits in a box of its own because its inset is a layout margin: followScreen sets the 12
// on either side by the width scale, while the line stays 1 pixel high.
QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#EEEEEE"));
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    core::followScreen(box, [layout]() { layout->setContentsMargins(int(SizeExtension::w(12)), 0, int(SizeExtension::w(12)), 0); });
    layout->addWidget(line);
    return box;
}

// A compact radio dot and its text; a tap on either chooses.
class OptionChip : public QWidget {
public:
    // The left margin keeps room for the dot that paintEvent() draws by hand: at scale 1 the dot
    // spans x 1 to 15 and the text starts at 18. The selected flag is fixed for the chip's life; a
    // new choice shows through a newly built chip.
    OptionChip(const QString &text, bool selected, std::function<void()> onTap)
        : m_selected(selected), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("option_") + text);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(int(SizeExtension::r(18)), 0, 0, 0);
        row->setSpacing(int(SizeExtension::r(3)));
        auto *label = new QLabel(text);
        label->setFont(core::widgetFont(SizeExtension::r(10)));
        label->setStyleSheet(QStringLiteral("color:#999999"));
        row->addWidget(label);
        setCursor(Qt::PointingHandCursor);
        setProperty("selected", selected);
    }
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double d = SizeExtension::r(14);
        const QRectF dot(1, (height() - d) / 2, d, d);
        p.setPen(QPen(m_selected ? kBlue : QColor(0x99, 0x99, 0x99), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(dot);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            // A quarter of the diameter comes off each side, so the inner dot is half as wide as
            // the ring: 7 for 14.
            p.drawEllipse(dot.adjusted(d * 0.25, d * 0.25, -d * 0.25, -d * 0.25));
        }
    }
    // The tap counts on release and only inside the chip, so a press can be dragged off and
    // dropped. The plain label ignores mouse events, so a release over the text arrives here as
    // well.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            tap();
    }

private:
    bool m_selected;
    std::function<void()> m_onTap;
};

class SwitchBox : public QWidget {
public:
    // The switch never flips itself: m_on stays what it was built with, and the new position comes
    // with the next rebuild.
    SwitchBox(bool on, std::function<void(bool)> onChange) : m_on(on), m_onChange(std::move(onChange))
    {
        setFixedSize(int(SizeExtension::w(34)), int(SizeExtension::h(20)));
        setCursor(Qt::PointingHandCursor);
        setProperty("on", on);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(m_on ? kBlue : QColor(0xDD, 0xDD, 0xDD));
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const double knob = track.height() - 4;
        p.setBrush(Qt::white);
        // At 34 by 20 the track runs from x 1 to 33 and is 18 high, so the knob is 14 wide. It
        // starts at 3 when off and at 17 when on, 2 from the track's end either way.
        p.drawEllipse(QRectF(m_on ? track.right() - knob - 2 : track.left() + 2, track.top() + 2, knob, knob));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onChange)
            m_onChange(!m_on);
    }

private:
    bool m_on;
    std::function<void(bool)> m_onChange;
};

} // namespace

// Sets up the parts that stay for the sheet's life; the rows come from rebuild(), reached through
// followScreen and the updated signal. A null settings pointer is accepted: the header still
// shows, no signal is connected and the list stays empty.
ReadingSettingsBottomSheet::ReadingSettingsBottomSheet(BookPracticeSettingsController *settings, Rows rows,
                                                       std::function<void()> onDone, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_rows(rows), m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("readingSettingsSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 0, 12, 0);
    auto *bar = new QWidget;
    bar->setStyleSheet(QStringLiteral("background:#1B88EE;border-radius:1px"));
    headerRow->addWidget(bar);
    auto *title = new QLabel(QStringLiteral("阅读设置"));
    title->setStyleSheet(QStringLiteral("color:#111111"));
    headerRow->addWidget(title);
    headerRow->addStretch();
    column->addWidget(header);
    column->addWidget(divider());
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    scroll->setProperty("layoutScrolls", true);
    m_body = new QWidget;
    new QVBoxLayout(m_body);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    m_body->layout()->setSpacing(0);
    scroll->setWidget(m_body);
    // The stretch factor gives the list the height that header and divider leave, so when
    // sheetHeight() hits its cap the rows scroll and the header stays in view.
    column->addWidget(scroll, 1);
    // The rows are made from the settings, so a turned window lays them out anew at its sizes.
    core::followScreen(this, [this, header, bar, title]() {
        header->setFixedHeight(int(SizeExtension::h(60)));
        bar->setFixedSize(int(SizeExtension::w(3)), int(SizeExtension::h(16)));
        title->setFont(core::widgetFont(SizeExtension::r(18), QFont::Bold));
        rebuild();
    });
    if (m_settings)
        connect(m_settings, &core::Controller::updated, this, [this] { rebuild(); });
}

// The 45 per row is a row of 44 and its divider of 1; the 120 covers the header of 60 with its
// divider and leaves room below. At scale 1, three rows give 255 in a window of 800, whose cap is
// 640; five rows in a window of 400 would need 345 and are held to 320.
int ReadingSettingsBottomSheet::sheetHeight(int rows, int windowHeight)
{
    return int(std::min(SizeExtension::h(120 + rows * 45), 0.8 * windowHeight));
}

// window() is the sheet itself until it sits in a host, so the hint follows the host's size only
// from then on.
QSize ReadingSettingsBottomSheet::sizeHint() const
{
    const QWidget *host = window();
    return QSize(host ? host->width() : 400, sheetHeight(m_rows.count(), host ? host->height() : 1000));
}

void ReadingSettingsBottomSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = SizeExtension::r(20);
    QPainterPath panel;
    // The panel reaches one radius below the widget, so its lower round corners are cut off and
    // the sheet ends square at the bottom.
    panel.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.fillPath(panel, Qt::white);
}

// Empties the list and fills it again from the controller, in a fixed order whatever the order of
// the flags in Rows. Without a controller it returns before touching the old rows.
void ReadingSettingsBottomSheet::rebuild()
{
    if (!m_settings)
        return;
    auto *layout = m_body->layout();
    // takeAt() only detaches an item, so the widget and the item are both deleted here. The
    // closing stretch has no widget, and deleting its null pointer does nothing.
    while (auto *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto add = [layout](QWidget *row) {
        layout->addWidget(row);
        layout->addWidget(divider());
    };
    auto *s = m_settings.data();
    if (m_rows.interval)
        add(_buildOptionRow(QStringLiteral("间隔时间"), s->intervalOptions, s->intervalSeconds,
                            [](int v) { return QString::number(v) + QStringLiteral("秒"); },
                            [this](int v) { chooseInterval(v); }));
    if (m_rows.repeatTimes)
        add(_buildOptionRow(QStringLiteral("原文循环次数"), BookPracticeSettingsController::repeatOptions(),
                            s->repeatTimes, [](int v) { return BookPracticeSettingsController::repeatTimesText(v); },
                            [this](int v) { chooseRepeatTimes(v); }));
    if (m_rows.autoPlayNext)
        add(_buildSwitchRow([this](bool on) { setAutoPlayNext(on); }, QStringLiteral("自动播放下一句"), s->autoPlayNext));
    if (m_rows.images)
        add(_buildSwitchRow([this](bool on) { setShowImages(on); }, QStringLiteral("图片展示"), s->showImages()));
    if (m_rows.darkMode)
        add(_buildSwitchRow([this](bool on) { setDarkMode(on); }, QStringLiteral("深色模式"), s->isDarkMode));
    // The stretch holds the rows at the top when the viewport is taller than they are. The cast is
    // valid because the constructor gives m_body a QVBoxLayout; QLayout itself has no
    // addStretch().
    static_cast<QVBoxLayout *>(layout)->addStretch();
}

// Each chip gets its own copy of onSelect and of its option value, as both must outlast this call.
// A current value that is not among the options leaves every chip unselected.
QWidget *ReadingSettingsBottomSheet::_buildOptionRow(const QString &label, const QList<int> &options, int current,
                                                     std::function<QString(int)> text,
                                                     std::function<void(int)> onSelect)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("row_") + label);
    row->setFixedHeight(int(SizeExtension::h(44)));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(int(SizeExtension::w(12)), 0, int(SizeExtension::w(12)), 0);
    auto *title = new QLabel(label);
    title->setFont(core::widgetFont(SizeExtension::r(15), QFont::Medium));
    title->setStyleSheet(QStringLiteral("color:black"));
    layout->addWidget(title);
    layout->addStretch();
    for (int option : options)
        layout->addWidget(new OptionChip(text(option), option == current, [onSelect, option] { onSelect(option); }));
    return row;
}

QWidget *ReadingSettingsBottomSheet::_buildSwitchRow(std::function<void(bool)> onChange, const QString &label, bool value)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("row_") + label);
    row->setFixedHeight(int(SizeExtension::h(44)));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(int(SizeExtension::w(12)), 0, int(SizeExtension::w(12)), 0);
    auto *title = new QLabel(label);
    title->setFont(core::widgetFont(SizeExtension::r(15), QFont::Medium));
    // The title takes all spare width, which pushes the switch to the right edge.
    layout->addWidget(title, 1);
    auto *box = new SwitchBox(value, std::move(onChange));
    box->setObjectName(QStringLiteral("switch"));
    layout->addWidget(box);
    return row;
}

// This and the next three actions set the field before saving and announcing it, so that both work
// with the new value. They use m_settings unchecked and need a live controller.
void ReadingSettingsBottomSheet::chooseInterval(int seconds)
{
    m_settings->intervalSeconds = seconds;
    m_settings->saveSettings();
    m_settings->update();
}

void ReadingSettingsBottomSheet::chooseRepeatTimes(int times)
{
    m_settings->repeatTimes = times;
    m_settings->saveSettings();
    m_settings->update();
}

void ReadingSettingsBottomSheet::setAutoPlayNext(bool on)
{
    m_settings->autoPlayNext = on;
    m_settings->saveSettings();
    m_settings->update();
}

void ReadingSettingsBottomSheet::setShowImages(bool on)
{
    m_settings->showImages = on;
    m_settings->saveSettings();
    m_settings->update();
}

// Announces the change before the save, so the listeners switch at once, while onDone waits until
// the save has finished.
void ReadingSettingsBottomSheet::setDarkMode(bool on)
{
    m_settings->isDarkMode = on;
    m_settings->update();
    QPointer<BookPracticeSettingsController> settings = m_settings;
    // The continuation captures only this copy and has the controller as its context, so it does
    // not depend on the sheet still being open.
    auto onDone = m_onDone;
    m_settings->saveSettings().then(settings.data(), [onDone]() {
        if (onDone)
            onDone();
    });
}

ReadingSettingsBottomSheet *ReadingSettingsBottomSheet::show(QWidget *context, const QString &settingsKey,
                                                              bool showAutoPlayNextRow, bool showDarkModeRow,
                                                              bool showImagesRow, bool showIntervalRow,
                                                              bool showRepeatTimesRow, std::function<void()> onDone)
{
    auto *settings = BookPracticeSettingsController::of(settingsKey);
    // The values are matched to the fields of Rows by position. All are bool, so a reordered field
    // would compile and show the wrong rows.
    Rows rows{showAutoPlayNextRow, showDarkModeRow, showImagesRow, showIntervalRow, showRepeatTimesRow};
    auto *sheet = new ReadingSettingsBottomSheet(settings, rows, std::move(onDone));
    showSheet(context, sheet, SheetSide::bottom);
    return sheet;
}

} // namespace reader
