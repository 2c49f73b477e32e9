/*
 * Builds the contents of three bottom sheets (reading settings, play mode, playback speed) and
 * opens each at a fixed height. Every sheet holds its own copy of the current choice: a tap or
 * drag updates that copy, refreshes the view and then hands the new value to the caller's
 * callback. The option and switch views don't change themselves when tapped; the sheet that owns
 * the choice marks them. Sizes are worked out inside functions registered with followScreen or
 * while painting, so they can be computed again when the screen changes.
 */
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookReadingSheets.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookListenLogic.h"
#include "page/read/textbook_reading/widget/TextbookBottomSheet.h"
#include "page/read/textbook_reading/widget/TextbookSheetLayout.h"
#include "page/read/textbook_reading/widget/TextbookWidgets.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace textbook {

namespace {

using core::SizeExtension;

// Both heights are unscaled numbers handed to openFixed; the play-mode and speed sheets share the
// second.
constexpr double kSettingsHeight = 261;
constexpr double kPickerHeight = 203;
const QColor kLineColor(0xEE, 0xEE, 0xEE);
const QColor kGrey(0x99, 0x99, 0x99);
const QColor kDarkGrey(0x66, 0x66, 0x66);
const QColor kStripBackground(0xF5, 0xF5, 0xF7);
const QString kSelectIcon = QStringLiteral("assets/svg/book/read/select.svg");
const QString kUnselectIcon = QStringLiteral("assets/svg/book/read/unselect.svg");

// Qt margins, fixed sizes and spacings take whole pixels, so scaled lengths are rounded to the
// nearest one rather than cut off.
int px(double value)
{
    return qRound(value);
}

// The scaled result holds for the moment of the call. Don't keep it in a member or constant: call
// it inside a followScreen function or a paint event, as the code below does.
double d(double value)
{
    return SizeExtension::dr(value, value);
}

// Every length below is set through these, so an open sheet follows a turned window in place
// with the choices it shows.
void followMargins(QObject *owner, QLayout *layout, double left, double top, double right, double bottom,
                   double spacing = -1)
{
    // The function captures the bare layout pointer, so the layout must belong to the owner and
    // live as long as it does. Every caller passes a widget together with that widget's own
    // layout.
    core::followScreen(owner, [layout, left, top, right, bottom, spacing]() {
        layout->setContentsMargins(px(d(left)), px(d(top)), px(d(right)), px(d(bottom)));
        // The default of -1 leaves the layout's spacing as the style set it; zero is a real value
        // and is applied. The error report row relies on this default.
        if (spacing >= 0)
            layout->setSpacing(px(d(spacing)));
    });
}

// The label is returned without a parent; it gets one when a caller adds it to a widget's layout.
QLabel *label(const QString &text, double size, const QColor &color, int weight = QFont::Normal)
{
    auto *l = new QLabel(text);
    // The font goes through setFont and the colour through the style sheet, so either can change
    // alone. The speed picker replaces the style sheet on each choice and the size survives.
    core::followScreen(l, [l, size, weight]() { l->setFont(core::widgetFont(d(size), weight)); });
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return l;
}

// The title row: a short blue upright bar and the bold title.
QWidget *titleRow(const QString &title)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    followMargins(row, layout, 16, 0, 16, 0, 6);
    auto *bar = new QWidget;
    // The corner radius is part of the style sheet text, so the whole text is rebuilt for each
    // screen size. At a scale of 1 the bar is 3 by 14 and the 1.5 radius rounds to 2.
    core::followScreen(bar, [bar]() {
        bar->setFixedSize(px(d(3)), px(d(14)));
        bar->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                               .arg(colors::kAccent.name())
                               .arg(px(d(1.5))));
    });
    layout->addWidget(bar);
    layout->addWidget(label(title, 16, colors::kTitle, QFont::Bold));
    layout->addStretch(1);
    return row;
}

// Brings its own side margins of 16, so a parent that is already indented has to reset them, as
// the play-mode sheet does.
QWidget *bulletLine(const QString &text)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    followMargins(row, layout, 16, 0, 16, 0, 4);
    layout->addWidget(label(QStringLiteral("•"), 12, kGrey));
    layout->addWidget(label(text, 12, kGrey));
    layout->addStretch(1);
    return row;
}

// Takes over the body through the layout. The stretch factor gives the body the height left under
// the title, so bodies end in a stretch to keep their rows at the top.
QWidget *sheetColumn(const QString &title, QWidget *body)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    followMargins(column, layout, 0, 8, 0, 8, 8);
    layout->addWidget(titleRow(title));
    layout->addWidget(body, 1);
    return column;
}

// A tappable option: the select or unselect picture and its text.
class OptionView : public TapArea {
public:
    // Starts unmarked; the settings sheet marks the right options in refresh() once they all
    // exist. The tap handler reports the tap and leaves the picture alone.
    OptionView(const QString &text, std::function<void()> onTap) : m_text(text)
    {
        auto *row = new QHBoxLayout(this);
        followMargins(this, row, 0, 0, 0, 0, 4);
        m_icon = new core::AssetIconView(kUnselectIcon, QSizeF(16, 16));
        core::followScreen(m_icon, [icon = m_icon]() { icon->setIconSize(QSizeF(d(16), d(16))); });
        row->addWidget(m_icon);
        row->addWidget(label(text, 14, colors::kTitle));
        connect(this, &TapArea::clicked, this, std::move(onTap));
    }
    void setMarked(bool marked)
    {
        m_marked = marked;
        m_icon->setAssetPath(marked ? kSelectIcon : kUnselectIcon);
    }
    bool marked() const { return m_marked; }
    QString text() const { return m_text; }

private:
    QString m_text;
    bool m_marked = false;
    core::AssetIconView *m_icon;
};

// The auto-replay switch: blue with the knob right when on, grey with the knob left when off.
class ReplaySwitch : public TapArea {
public:
    // A click doesn't flip the switch by itself. The settings sheet changes its settings first and
    // then calls setOn(), so the knob can't drift from the stored value.
    explicit ReplaySwitch(bool on) : m_on(on)
    {
        setObjectName(QStringLiteral("autoReplaySwitch"));
        core::followScreen(this, [this]() { setFixedSize(px(d(40)), px(d(22))); });
    }
    void setOn(bool on)
    {
        m_on = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF box(rect());
        // A radius of half the height turns the box into a pill.
        core::fillRoundedRect(painter, box, m_on ? colors::kAccent : QColor(0xCC, 0xCC, 0xCC), box.height() / 2);
        // The knob keeps a margin of 2 pixels on every side. In a box of 40 by 22 it is 18 wide
        // and sits at x = 2 when off and at 40 - 18 - 2 = 20 when on.
        const double knob = box.height() - 4;
        const double x = m_on ? box.width() - knob - 2 : 2;
        core::fillRoundedRect(painter, QRectF(x, 2, knob, knob), Qt::white, knob / 2);
    }

private:
    bool m_on;
};

// The stretch between title and control pushes the control to the right edge, whatever the title's
// length.
QWidget *settingsRow(const QString &title, QWidget *control)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    followMargins(row, layout, 16, 6, 16, 6, 12);
    layout->addWidget(label(title, 14, colors::kTitle));
    layout->addStretch(1);
    layout->addWidget(control);
    return row;
}

// The line stays one pixel high at every scale, so it isn't registered with followScreen.
QWidget *hairline()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(kLineColor.name()));
    return line;
}

} // namespace

// --- settings ------------------------------------------------------------------------------

TextbookSettingsSheet::TextbookSettingsSheet(const TextbookReadingSettings &settings,
                                             std::function<void(const TextbookReadingSettings &)> onChange,
                                             std::function<void()> onErrorReport, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_onChange(std::move(onChange)), m_onErrorReport(std::move(onErrorReport))
{
    setObjectName(QStringLiteral("textbookSettingsSheet"));
    auto *body = new QWidget;
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto *replay = new ReplaySwitch(settings.autoReplay);
    // Kept under a base type, since ReplaySwitch is known only in this file; refresh() casts it
    // back, so nothing but a ReplaySwitch may be stored here.
    m_switch = replay;
    connect(replay, &TapArea::clicked, this, [this]() { toggleAutoReplay(); });
    rows->addWidget(settingsRow(QStringLiteral("跟读后自动回放"), replay));
    rows->addWidget(hairline());

    // Builds the option row for either setting. The flag picks both the method a tap calls and the
    // list the option joins, so the two must stay in step: an option in the wrong list would be
    // compared with the wrong setting.
    auto makeOptions = [this](const QList<QPair<QString, double>> &options, bool scale) {
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        followMargins(box, row, 0, 0, 0, 0, 14);
        for (const auto &entry : options) {
            const QString &text = entry.first;
            const double value = entry.second;
            // The value and the flag are captured by copy because the loop and this helper are
            // long finished when a tap arrives.
            auto *option = new OptionView(text, [this, value, scale]() {
                scale ? chooseTextScale(value) : chooseShutdown(value);
            });
            // The name is made from the visible text, for example "option_1.5h", so changing a
            // caption also changes the name used to find the widget.
            option->setObjectName(QStringLiteral("option_") + text);
            row->addWidget(option);
            (scale ? m_scaleOptions : m_timerOptions).append({value, option});
        }
        return box;
    };
    rows->addWidget(settingsRow(QStringLiteral("字号大小"),
                                makeOptions({{QStringLiteral("特大"), 2.0}, {QStringLiteral("大"), 1.5},
                                             {QStringLiteral("标准"), 1.0}},
                                            true)));
    rows->addWidget(hairline());
    rows->addWidget(settingsRow(QStringLiteral("定时关闭"),
                                makeOptions({{QStringLiteral("2h"), 2.0}, {QStringLiteral("1.5h"), 1.5},
                                             {QStringLiteral("1h"), 1.0}, {QStringLiteral("0.5h"), 0.5}},
                                            false)));
    rows->addWidget(hairline());
    auto *report = new TapArea;
    report->setObjectName(QStringLiteral("errorReportRow"));
    auto *reportRow = new QHBoxLayout(report);
    followMargins(report, reportRow, 16, 8, 16, 8);
    reportRow->addWidget(label(kErrorReportRow, 14, colors::kTitle));
    reportRow->addStretch(1);
    reportRow->addWidget(label(QStringLiteral("›"), 18, kGrey));
    connect(report, &TapArea::clicked, this, [this]() { reportError(); });
    rows->addWidget(report);
    rows->addWidget(hairline());
    rows->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheetColumn(kSettingsSheetTitle, body));
    // Has to come last: it casts the switch and walks both option lists, which the code above
    // fills.
    refresh();
}

QStringList TextbookSettingsSheet::markedOptions() const
{
    QStringList marked;
    for (const auto &list : {m_scaleOptions, m_timerOptions})
        for (const auto &[value, widget] : list)
            if (static_cast<OptionView *>(widget)->marked())
                marked << static_cast<OptionView *>(widget)->text();
    return marked;
}

void TextbookSettingsSheet::toggleAutoReplay()
{
    // copyWith picks the field by position: auto replay, text scale, then shutdown hours. The two
    // methods below pass empty arguments for the positions before theirs.
    apply(m_settings.copyWith(!m_settings.autoReplay));
}

void TextbookSettingsSheet::chooseTextScale(double value)
{
    apply(m_settings.copyWith({}, value));
}

void TextbookSettingsSheet::chooseShutdown(double hours)
{
    apply(m_settings.copyWith({}, {}, hours));
}

void TextbookSettingsSheet::reportError()
{
    if (m_onErrorReport)
        m_onErrorReport();
}

// The common path of all three settings. The copy and the marks are updated before the callback
// runs, so the sheet already shows the new state by then. There is no check for an unchanged
// value: tapping the marked option calls the callback again.
void TextbookSettingsSheet::apply(const TextbookReadingSettings &next)
{
    m_settings = next;
    refresh();
    if (m_onChange)
        m_onChange(next);
}

// Sets every mark from the stored settings, which also clears the previous choice. The exact
// comparison of doubles works because 0.5, 1.0, 1.5 and 2.0 have exact binary forms and a tap
// stores the option's own value. A value such as 1.2 would leave its row unmarked.
void TextbookSettingsSheet::refresh()
{
    static_cast<ReplaySwitch *>(m_switch)->setOn(m_settings.autoReplay);
    for (const auto &[value, widget] : m_scaleOptions)
        static_cast<OptionView *>(widget)->setMarked(value == m_settings.textScale);
    for (const auto &[value, widget] : m_timerOptions)
        static_cast<OptionView *>(widget)->setMarked(value == m_settings.shutdownHours);
}

// --- play mode -----------------------------------------------------------------------------

TextbookPlayModeStrip::TextbookPlayModeStrip(media::PlayMode mode, std::function<void(media::PlayMode)> onChange,
                                             QWidget *parent)
    : QWidget(parent), m_mode(mode), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("playModeStrip"));
    core::followScreen(this, [this]() { setMinimumHeight(px(d(76))); });
}

// Takes an x in the strip's own coordinates. A position that yields no index keeps the current
// mode.
void TextbookPlayModeStrip::pointAt(double x)
{
    const auto index = playModeStripIndex(x, width());
    if (!index)
        return;
    const auto chosen = media::kPlayModes[std::size_t(*index)].mode;
    // A drag sends many moves inside one cell; without this check each of them would repaint and
    // call the callback.
    if (chosen == m_mode)
        return;
    m_mode = chosen;
    update();
    if (m_onChange)
        m_onChange(chosen);
}

void TextbookPlayModeStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = d(10);
    core::fillRoundedRect(painter, QRectF(rect()), kStripBackground, radius);
    // Four equal cells, each box inset by 4 on all sides. With a width of 360 and a scale of 1,
    // cell 1 starts at 90 and its box runs from 94 for 82 pixels. This division has to agree with
    // playModeStripIndex, or a tap would choose a neighbour of the picture under it.
    const double cell = width() / 4.0;
    const double icon = d(28);
    const QFont font = core::widgetFont(d(12));
    for (int i = 0; i < 4; ++i) {
        const auto &info = media::kPlayModes[std::size_t(i)];
        const bool selected = info.mode == m_mode;
        const QRectF box(cell * i + d(4), d(4), cell - d(8), height() - d(8));
        if (selected)
            core::fillRoundedRect(painter, box, colors::kAccentPale, radius);
        // The mode's key completes the file name, so each mode needs two pictures, one beginning
        // with "select" and one with "unselect".
        const QString asset = QStringLiteral("assets/svg/book/read/") + (selected ? QStringLiteral("select")
                                                                                   : QStringLiteral("unselect"))
                              + QString::fromLatin1(info.key) + QStringLiteral(".svg");
        core::paintAsset(painter, asset, QRectF(box.center().x() - icon / 2, box.top() + d(8), icon, icon));
        painter.setFont(font);
        painter.setPen(selected ? colors::kAccent : kDarkGrey);
        // Text is placed below the icon: at a scale of 1 the box starts at 4, the icon runs from
        // 12 to 40 and the label from 44 to 62.
        painter.drawText(QRectF(box.left(), box.top() + d(8) + icon + d(4), box.width(), d(18)), Qt::AlignCenter,
                         QString::fromUtf8(info.label));
    }
}

void TextbookPlayModeStrip::mousePressEvent(QMouseEvent *event)
{
    // A press chooses nothing yet; the choice falls on release for a tap, or once the pointer has
    // moved far enough for a drag.
    m_pressX = event->position().x();
    m_dragging = false;
}

void TextbookPlayModeStrip::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    // Movement under 4 pixels still counts as a tap. With a press at 100, a move to 103 does
    // nothing; a move to 104 starts the drag, points at 100 first and then at 104, so a drag that
    // starts on another cell may report two modes in a row.
    if (!m_dragging && std::abs(x - m_pressX) >= 4) {
        m_dragging = true;
        pointAt(m_pressX);
    }
    if (m_dragging)
        pointAt(x);
}

void TextbookPlayModeStrip::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag has already applied its positions while moving, so only a tap is handled here.
    if (!m_dragging)
        pointAt(event->position().x());
    m_dragging = false;
}

// --- speed ---------------------------------------------------------------------------------

namespace {

// Draws the line with one tick per rate and turns pointer positions into choices. It keeps no
// selection of its own but asks the picker while painting, so the picker must store a new index
// before it calls update() on the track.
class SpeedTrack : public QWidget {
public:
    explicit SpeedTrack(TextbookSpeedPicker *picker) : m_picker(picker)
    {
        setObjectName(QStringLiteral("speedTrack"));
        core::followScreen(this, [this]() { setFixedHeight(px(d(45))); });
    }
    // Counts paint events; the picker's trackPaintCount() reads it.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The same scaled inset is passed to speedTrackIndex in the picker's pointAt(), which
        // keeps the ticks and the touch positions aligned.
        const double m = d(kSpeedTrackInset);
        const double mid = height() / 2.0;
        painter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), d(2)));
        painter.drawLine(QPointF(m, mid), QPointF(width() - m, mid));
        for (int i = 0; i < kSpeedRateCount; ++i) {
            // The 4.0 is the number of gaps, so it must stay one less than the number of rates for
            // the last tick to end the line. With a width of 340 and an inset of 20 the ticks
            // stand at 20, 95, 170, 245 and 320.
            const double x = m + (width() - 2 * m) * i / 4.0;
            const bool selected = i == m_picker->selectedIndex();
            // Set again for every tick, because drawing the selected dot switches the pen off.
            painter.setPen(QPen(selected ? colors::kAccent : QColor(0xCC, 0xCC, 0xCC), d(2)));
            painter.drawLine(QPointF(x, mid - d(8)), QPointF(x, mid + d(8)));
            if (selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colors::kAccent);
                painter.drawEllipse(QPointF(x, mid + d(14)), d(3), d(3));
            }
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressX = event->position().x();
        m_dragging = false;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const double x = event->position().x();
        // Follows the same tap and drag rule as the play-mode strip. Positions are in the track's
        // coordinates, which is what the picker's pointAt() expects.
        if (!m_dragging && std::abs(x - m_pressX) >= 4) {
            m_dragging = true;
            m_picker->pointAt(m_pressX);
        }
        if (m_dragging)
            m_picker->pointAt(x);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_dragging)
            m_picker->pointAt(event->position().x());
        m_dragging = false;
    }

private:
    TextbookSpeedPicker *m_picker;
    double m_pressX = 0;
    bool m_dragging = false;
};

} // namespace

// A speed that matches no rate starts on the nearest one. The callback isn't called for this, so
// the caller's speed stays as it was until the learner chooses.
TextbookSpeedPicker::TextbookSpeedPicker(double speed, std::function<void(double)> onChange, QWidget *parent)
    : QWidget(parent), m_selected(nearestRateIndex(speed)), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("speedPicker"));
    auto *column = new QVBoxLayout(this);
    followMargins(this, column, 16, 0, 16, 0, 2);
    auto *labels = new QHBoxLayout;
    labels->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kSpeedRateCount; ++i) {
        auto *tap = new TapArea;
        auto *inner = new QHBoxLayout(tap);
        inner->setContentsMargins(0, 0, 0, 0);
        auto *text = label(rateLabel(kSpeedRates[i]), 14, kDarkGrey);
        text->setObjectName(QStringLiteral("rateLabel"));
        inner->addWidget(text);
        // The index is captured by copy, so each label keeps its own rate after the loop ends.
        connect(tap, &TapArea::clicked, this, [this, i]() { choose(i); });
        // Stretches go between labels but not outside them, so the first and last labels reach the
        // row's edges.
        if (i > 0)
            labels->addStretch(1);
        labels->addWidget(tap);
        // The position in this list is the rate's index; refreshLabels() depends on it.
        m_labels << text;
    }
    column->addLayout(labels);
    m_track = new SpeedTrack(this);
    column->addWidget(m_track);
    refreshLabels();
}

// Both label taps and the track end here. Out-of-range indexes and the current rate are dropped,
// so the callback runs once per real change. The index is stored first because the labels and the
// track read it when they redraw.
void TextbookSpeedPicker::choose(int index)
{
    if (index < 0 || index >= kSpeedRateCount || index == m_selected)
        return;
    m_selected = index;
    refreshLabels();
    m_track->update();
    if (m_onChange)
        m_onChange(kSpeedRates[index]);
}

// Here x is measured from the track's left edge, not the picker's, which has side margins of its
// own. The inset is scaled at each call to match what was last painted at this screen size.
void TextbookSpeedPicker::pointAt(double x)
{
    if (const auto index = speedTrackIndex(x, m_track->width(), d(kSpeedTrackInset)))
        choose(*index);
}

int TextbookSpeedPicker::trackPaintCount() const
{
    return static_cast<SpeedTrack *>(m_track)->paints;
}

// Replaces the whole style sheet of each label, so the transparent background must be repeated
// along with the colour.
void TextbookSpeedPicker::refreshLabels()
{
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                       .arg((i == m_selected ? colors::kAccent : kDarkGrey).name()));
}

// --- openers -------------------------------------------------------------------------------

core::Future<QVariant> TextbookReadingSheets::showSettings(QWidget *context, const TextbookReadingSettings &settings,
                                                           std::function<void(const TextbookReadingSettings &)> onChange,
                                                           std::function<void()> onErrorReport)
{
    return TextbookBottomSheet::openFixed(context, new TextbookSettingsSheet(settings, std::move(onChange), std::move(onErrorReport)),
                                    kSettingsHeight);
}

core::Future<QVariant> TextbookReadingSheets::showPlayMode(QWidget *context, media::PlayMode mode,
                                                           std::function<void(media::PlayMode)> onChange)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    followMargins(body, column, 16, 0, 16, 0, 10);
    column->addWidget(new TextbookPlayModeStrip(mode, std::move(onChange)));
    auto *hint = bulletLine(QStringLiteral("可移动选择播放模式"));
    // The body is already indented by 16, so the hint's own side margins are set to zero;
    // otherwise it would start at 32. This must follow bulletLine(), which sets the 16 first.
    followMargins(hint, hint->layout(), 0, 0, 0, 0, 4);
    column->addWidget(hint);
    column->addStretch(1);
    return TextbookBottomSheet::openFixed(context, sheetColumn(kPlayModeSheetTitle, body), kPickerHeight);
}

core::Future<QVariant> TextbookReadingSheets::showSpeed(QWidget *context, std::function<void(double)> onChange,
                                                        double speed)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    // No side margins here, unlike the play-mode sheet: the picker and the hint line each bring
    // their own 16.
    followMargins(body, column, 0, 0, 0, 0, 6);
    column->addWidget(new TextbookSpeedPicker(speed, std::move(onChange)));
    column->addWidget(bulletLine(QStringLiteral("可移动选择播放倍速")));
    column->addStretch(1);
    return TextbookBottomSheet::openFixed(context, sheetColumn(kSpeedSheetTitle, body), kPickerHeight);
}

} // namespace textbook
