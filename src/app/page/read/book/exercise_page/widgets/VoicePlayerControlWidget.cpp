/*
 * Draws two playback bars from the same parts: a player bar with a highlighted play button, and a
 * slim toolbar that adds a keyboard button and a tips button. Both receive their state and
 * callbacks in a PlayerControlOptions, and a press goes out through the matching callback if it is
 * set. The play glyph follows the player's stateChanged signal instead of the presses. The bars
 * differ at the first and last sentence: the player bar makes the skip button dead, while the
 * toolbar keeps it pressable, closes the popup menu and then decides whether to skip. The toolbar
 * also listens to the shared keyboard manager for as long as it exists.
 */
#include "VoicePlayerControlWidget.h"

#include "core/extension/SizeExtension.h"
#include "page/read/book/exercise_page/helpers/PracticePlayer.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/popup/PopupMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace reader {

using core::SizeExtension;

namespace {

const QString kPlayerBackground = QStringLiteral("assets/images/playerBackground.png");

QColor iconColour(bool dark) { return dark ? QColor(Qt::white) : QColor(Qt::black); }

// A previous or next icon button, drawn as the standard skip glyph.
class SkipButton : public QWidget {
public:
    // Dimmed and pressable are separate because the toolbar needs a faint button that still takes
    // the press. Both are mirrored as properties, which can be read from a plain QWidget pointer.
    SkipButton(bool forward, bool dark, bool dimmed, bool pressable, std::function<void()> onPress)
        : m_forward(forward), m_dark(dark), m_dimmed(dimmed), m_pressable(pressable), m_onPress(std::move(onPress))
    {
        const int side = int(SizeExtension::r(40));
        setFixedSize(side, side);
        setProperty("dimmed", dimmed);
        setProperty("pressable", pressable);
        setCursor(pressable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    void press()
    {
        if (m_pressable && m_onPress)
            m_onPress();
    }
    // Returns early when nothing changes, which saves a repaint; otherwise flags, properties and
    // cursor have to change together.
    void setDimmed(bool dimmed, bool pressable)
    {
        if (dimmed == m_dimmed && pressable == m_pressable)
            return;
        m_dimmed = dimmed;
        m_pressable = pressable;
        setProperty("dimmed", dimmed);
        setProperty("pressable", pressable);
        setCursor(pressable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ink disc is painted before the opacity is lowered, so dimming affects only the
        // glyph. A press on a button that is not pressable shows no ink.
        if (m_pressed && m_pressable) {
            QColor ink(0x18, 0xBD, 0xFF);
            ink.setAlphaF(0.5);
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawEllipse(rect());
        }
        p.setOpacity(m_dimmed ? 0.2 : 1.0);
        const double s = SizeExtension::r(28);
        const QRectF box(QPointF((width() - s) / 2, (height() - s) / 2), QSizeF(s, s));
        QPainterPath triangle;
        // With s at 28, the forward triangle runs from 5.6 to 19.6 and the bar from there to
        // 23.52. The backward glyph is its mirror image: bar from 4.48 to 8.4, triangle from 8.4
        // to 22.4.
        const double bar = s * 0.14;
        if (m_forward) {
            triangle.moveTo(box.left() + s * 0.2, box.top() + s * 0.2);
            triangle.lineTo(box.right() - s * 0.3, box.center().y());
            triangle.lineTo(box.left() + s * 0.2, box.bottom() - s * 0.2);
            p.fillRect(QRectF(box.right() - s * 0.3, box.top() + s * 0.2, bar, s * 0.6), iconColour(m_dark));
        } else {
            triangle.moveTo(box.right() - s * 0.2, box.top() + s * 0.2);
            triangle.lineTo(box.left() + s * 0.3, box.center().y());
            triangle.lineTo(box.right() - s * 0.2, box.bottom() - s * 0.2);
            p.fillRect(QRectF(box.left() + s * 0.3 - bar, box.top() + s * 0.2, bar, s * 0.6), iconColour(m_dark));
        }
        triangle.closeSubpath();
        p.fillPath(triangle, iconColour(m_dark));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Cleared before the position is tested, so the ink also goes when the pointer is let go
        // outside and no press follows.
        m_pressed = false;
        update();
        if (rect().contains(event->position().toPoint()))
            press();
    }

private:
    bool m_forward, m_dark, m_dimmed, m_pressable;
    bool m_pressed = false;
    std::function<void()> m_onPress;
};

// The button is also the context of the connection, so the callback is dropped together with it.
QWidget *seekBackButton(bool dark, std::function<void()> onTap)
{
    const double s = SizeExtension::r(24);
    auto *button = new core::AssetIconButton(QStringLiteral("assets/svg/retry_back.svg"), QSizeF(s, s));
    button->setObjectName(QStringLiteral("seekBack"));
    button->setTint(iconColour(dark));
    QObject::connect(button, &core::AssetIconButton::clicked, button, std::move(onTap));
    return button;
}

void closeMenu(QWidget *context) { interaction::PopupMenu::pop(context); }

} // namespace

namespace {

// The play triangle or the two pause bars, centred in a square of 28 (radius-scaled).
class PlayPauseGlyph : public QWidget {
public:
    // Takes the playing flag by reference and reads it at each paint. The flag must therefore
    // outlive the glyph's painting, and its owner has to call update() after changing it, since
    // the glyph cannot notice.
    PlayPauseGlyph(QColor colour, const bool &playing, QWidget *parent)
        : QWidget(parent), m_colour(std::move(colour)), m_playing(playing)
    {
        setObjectName(QStringLiteral("playPauseGlyph"));
        // Lets clicks fall through to the button underneath, which handles the release.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = std::min(width(), height());
        const QRectF box(QPointF((width() - s) / 2, (height() - s) / 2), QSizeF(s, s));
        if (m_playing) {
            // With s at 28 the bars cover 6.16 to 11.2 and 16.8 to 21.84, leaving the same margin
            // on both sides.
            p.fillRect(QRectF(box.left() + s * 0.22, box.top() + s * 0.18, s * 0.18, s * 0.64), m_colour);
            p.fillRect(QRectF(box.right() - s * 0.4, box.top() + s * 0.18, s * 0.18, s * 0.64), m_colour);
            return;
        }
        QPainterPath triangle;
        // The left margin is wider than the right one, 0.28 against 0.16, because a triangle's
        // weight lies near its upright side; evenly spaced it would look too far left.
        triangle.moveTo(box.left() + s * 0.28, box.top() + s * 0.16);
        triangle.lineTo(box.right() - s * 0.16, box.center().y());
        triangle.lineTo(box.left() + s * 0.28, box.bottom() - s * 0.16);
        triangle.closeSubpath();
        p.fillPath(triangle, m_colour);
    }

private:
    QColor m_colour;
    // A reference to PlayerControlButton::m_playing, not a copy.
    const bool &m_playing;
};

// The disc under the white glyph on the player background: dark enough for white to read.
const QColor kDiscTop(0x1B, 0x88, 0xEE);
const QColor kDiscBottom(0x0B, 0x6F, 0xC9);

} // namespace

// A highlighted button has a white glyph whatever dark says, as it stands on the blue disc;
// otherwise the glyph takes the icon colour of the mode. The player may be null, and then no state
// is followed.
PlayerControlButton::PlayerControlButton(bool highlight, PracticePlayer *player, std::function<void()> onPressed,
                                         QWidget *parent, bool dark)
    : QWidget(parent), m_highlight(highlight), m_onPressed(std::move(onPressed))
{
    setCursor(Qt::PointingHandCursor);
    m_glyph = new PlayPauseGlyph(highlight ? QColor(Qt::white) : iconColour(dark), m_playing, this);
    if (player) {
        // The signal reports only later changes, so the present state is read once here. The glyph
        // already holds a reference to m_playing and picks the value up when it first paints.
        m_playing = player->state() == media::MediaPlayerState::playing;
        connect(player, &PracticePlayer::stateChanged, this, [this](media::MediaPlayerState state) {
            m_playing = state == media::MediaPlayerState::playing;
            m_glyph->update();
        });
    }
}

QSize PlayerControlButton::sizeHint() const
{
    return m_highlight ? QSize(int(SizeExtension::r(64)), int(SizeExtension::r(48)))
                       : QSize(int(SizeExtension::r(40)), int(SizeExtension::r(40)));
}

// The login check comes first: when checkLogin() returns false, nothing in m_onPressed runs, which
// for the toolbar includes closing the menu. The skip, seek and speed controls do not pass through
// this check.
void PlayerControlButton::press()
{
    if (!core::PlatformDialog::checkLogin(this))
        return;
    if (m_onPressed)
        m_onPressed();
}

void PlayerControlButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        press();
}

// The glyph is in no layout, so it is centred by hand on each resize: in a button of 64 by 48 a
// glyph of 28 lands at 18, 10.
void PlayerControlButton::resizeEvent(QResizeEvent *)
{
    const int s = int(SizeExtension::r(28));
    m_glyph->setGeometry((width() - s) / 2, (height() - s) / 2, s, s);
}

// Only the highlighted form paints anything itself; the plain one leaves the bar behind it visible
// and shows just the glyph.
void PlayerControlButton::paintEvent(QPaintEvent *)
{
    if (!m_highlight)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const double r = SizeExtension::r(20);
    // Extending the shape by one radius at the bottom rounds only the upper corners of the
    // picture.
    clip.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
    p.setClipPath(clip);
    core::paintAsset(p, kPlayerBackground, QRectF(rect()), core::BoxFit::cover);
    // The clip is for the picture alone and must be off before the disc is drawn, or the rounded
    // corners could cut into it.
    p.setClipping(false);
    // The disc is 44 wide but never taller than the button: at a height of 48 it stays 44, at 40
    // it shrinks to 40.
    const double d = std::min(double(height()), SizeExtension::r(44));
    QLinearGradient disc(0, (height() - d) / 2, 0, (height() + d) / 2);
    disc.setColorAt(0, kDiscTop);
    disc.setColorAt(1, kDiscBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
}

// Builds the visible trigger, a number with a smaller x, and one label per supported speed for the
// popup. The number is kept as a member so that setSpeed() can rewrite it without rebuilding the
// menu.
SpeedMenuButton::SpeedMenuButton(PlaySpeed speed, bool dark, bool withFocusField,
                                 std::function<void(PlaySpeed)> onChosen, QWidget *parent)
    : QWidget(parent), m_speed(speed), m_onChosen(std::move(onChosen))
{
    const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
    auto *trigger = new QWidget;
    auto *row = new QHBoxLayout(trigger);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_number = new QLabel(rateText(speed));
    m_number->setObjectName(QStringLiteral("speedNumber"));
    m_number->setFont(core::widgetFont(SizeExtension::r(20), QFont::Medium, true));
    m_number->setStyleSheet(QStringLiteral("color:%1").arg(text.name()));
    auto *x = new QLabel(QStringLiteral("x"));
    x->setFont(core::widgetFont(SizeExtension::r(14), QFont::Medium, true));
    x->setStyleSheet(QStringLiteral("color:%1").arg(text.name()));
    // Both labels are aligned on the baseline because their fonts differ in size, 20 and 14.
    row->addWidget(m_number, 0, Qt::AlignBaseline);
    row->addWidget(x, 0, Qt::AlignBaseline);
    trigger->setCursor(Qt::PointingHandCursor);

    QList<QWidget *> items;
    const QColor itemText = dark ? QColor(Qt::white) : QColor(Qt::black);
    for (PlaySpeed option : PlaySpeedExtension::supportedPlaySpeed()) {
        auto *item = new QLabel(QStringLiteral("%1<span style='font-size:%2px'>x</span>")
                                    .arg(rateText(option))
                                    .arg(int(SizeExtension::r(14))));
        item->setObjectName(QStringLiteral("speed_") + rateText(option));
        item->setTextFormat(Qt::RichText);
        item->setFont(core::widgetFont(SizeExtension::r(18), QFont::Medium, true));
        item->setStyleSheet(QStringLiteral("color:%1").arg(itemText.name()));
        item->setContentsMargins(int(SizeExtension::w(10)), int(SizeExtension::h(10)), int(SizeExtension::w(10)),
                                 int(SizeExtension::h(10)));
        item->setCursor(Qt::PointingHandCursor);
        // QLabel has no signal for a plain click, so eventFilter() watches the items for the mouse
        // release.
        item->installEventFilter(this);
        // Carries the speed along with the label as an int; the loop at the end turns it back into
        // a PlaySpeed for m_items.
        item->setProperty("speedIndex", int(option));
        items << item;
    }
    interaction::VerticalPopupMenuOptions options;
    options.backgroundColor = dark ? QColor(0x33, 0x33, 0x33) : QColor(Qt::white);
    options.showArrow = false;
    options.showDivider = true;
    options.withFocusField = withFocusField;
    auto *menu = new interaction::VerticalPopupMenu(trigger, items, options);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menu);
    for (auto *item : items)
        m_items.append({item, PlaySpeed(item->property("speedIndex").toInt())});
}

// Changes only what is shown and does not call m_onChosen, so a speed set from outside is not
// reported back as a choice.
void SpeedMenuButton::setSpeed(PlaySpeed speed)
{
    m_speed = speed;
    m_number->setText(rateText(speed));
}

// The number is updated and the menu closed before the callback runs, so the callback finds the
// button in its new state. Picking the speed already in force is reported too.
void SpeedMenuButton::choose(PlaySpeed speed)
{
    setSpeed(speed);
    closeMenu(this);
    if (m_onChosen)
        m_onChosen(speed);
}

// A release on one of the item labels is looked up in m_items by address and becomes a choice;
// returning true keeps the label from handling it as well. All other events go on to the base
// class.
bool SpeedMenuButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const auto &entry : m_items) {
            if (entry.first == watched) {
                choose(entry.second);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The callbacks are looked up in m_options at the moment of a press, and an empty one is skipped.
// The two skip buttons get dimmed and pressable as opposites, so at the first sentence the
// previous button is faint and ignores presses; with a single sentence both are.
VoicePlayerControlWidget::VoicePlayerControlWidget(PlayerControlOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    const bool dark = m_options.isDarkMode;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(SizeExtension::r(16)), int(SizeExtension::h(10)), int(SizeExtension::r(16)),
                            int(SizeExtension::h(20)));
    row->addWidget(seekBackButton(dark, [this] {
        if (m_options.onSeekBack)
            m_options.onSeekBack(2);
    }));
    row->addStretch();
    auto *previous = new SkipButton(false, dark, m_options.isFirstSentence, !m_options.isFirstSentence, [this] {
        if (m_options.onPrevious)
            m_options.onPrevious();
    });
    m_previous = previous;
    row->addWidget(previous);
    row->addStretch();
    m_play = new PlayerControlButton(true, m_options.player, [this] {
        if (m_options.onPlayPause)
            m_options.onPlayPause();
    });
    row->addWidget(m_play);
    row->addStretch();
    auto *next = new SkipButton(true, dark, m_options.isLastSentence, !m_options.isLastSentence, [this] {
        if (m_options.onNext)
            m_options.onNext();
    });
    m_next = next;
    row->addWidget(next);
    row->addStretch();
    m_speed = new SpeedMenuButton(m_options.playSpeed, dark, false, [this](PlaySpeed speed) {
        if (m_options.onSpeedChanged)
            m_options.onSpeedChanged(speed);
    });
    row->addWidget(m_speed);
}

// Brings the bar to another sentence without rebuilding it. With isFirst true and isLast false,
// the previous button goes faint and dead while the next one is fully drawn and active. The stored
// options are updated too, so they agree with what is shown.
void VoicePlayerControlWidget::showSentence(bool isFirst, bool isLast, PlaySpeed speed)
{
    m_options.isFirstSentence = isFirst;
    m_options.isLastSentence = isLast;
    m_options.playSpeed = speed;
    // The cast relies on the constructor having put a SkipButton here; the class is local to this
    // source, so the member has a more general type.
    static_cast<SkipButton *>(m_previous)->setDimmed(isFirst, !isFirst);
    static_cast<SkipButton *>(m_next)->setDimmed(isLast, !isLast);
    // After a choice in the menu the button already shows the new speed, so the label is rewritten
    // only when the speed really differs.
    if (m_speed->speed() != speed)
        m_speed->setSpeed(speed);
}

void VoicePlayerControlWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Rounded at the top only: the lower corners fall below the bar.
    const double r = SizeExtension::r(20);
    // The rectangle has whole-number edges, so the radius is rounded up: 17.4 extends it by 18,
    // and no part of the lower curve stays visible.
    core::fillRoundedCard(p, rect().adjusted(0, 0, 0, int(std::ceil(r))), m_options.isDarkMode ? QColor(Qt::black) : QColor(Qt::white), r);
}

// Builds the toolbar and hooks it to the keyboard manager. The actions close the popup menu before
// they do their work, except the speed choice, where SpeedMenuButton::choose() does so itself. The
// keyboard icon and the focus-field setting are read from the manager at this point.
ToolbarPlayerControlWidget::ToolbarPlayerControlWidget(PlayerControlOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    const bool dark = m_options.isDarkMode;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(SizeExtension::w(5)), 0, int(SizeExtension::w(5)), 0);
    const double s = SizeExtension::r(28);
    auto *keyboard = new core::AssetIconButton(switchIcon(), QSizeF(s, s));
    keyboard->setObjectName(QStringLiteral("keyboardSwitch"));
    connect(keyboard, &core::AssetIconButton::clicked, this, [this] { _switchKeyboard(); });
    row->addWidget(keyboard);
    row->addSpacing(int(SizeExtension::r(16)));
    row->addWidget(seekBackButton(dark, [this] {
        closeMenu(this);
        if (m_options.onSeekBack)
            m_options.onSeekBack(2);
    }));
    row->addStretch();
    // Previous and next always take the press: it closes an open menu first.
    auto *previous = new SkipButton(false, dark, m_options.isFirstSentence, true, [this] { pressPrevious(); });
    m_previous = previous;
    row->addWidget(previous);
    row->addStretch();
    row->addWidget(new PlayerControlButton(
        false, m_options.player,
        [this] {
            closeMenu(this);
            if (m_options.onPlayPause)
                m_options.onPlayPause();
        },
        nullptr, dark));
    row->addStretch();
    auto *next = new SkipButton(true, dark, m_options.isLastSentence, true, [this] { pressNext(); });
    m_next = next;
    row->addWidget(next);
    row->addStretch();
    row->addWidget(new SpeedMenuButton(m_options.playSpeed, dark,
                                       interaction::CustomKeyboardManager::instance().isUsingSystemKeyboard(),
                                       [this](PlaySpeed speed) {
                                           if (m_options.onSpeedChanged)
                                               m_options.onSpeedChanged(speed);
                                       }));
    row->addSpacing(int(SizeExtension::r(16)));
    auto *tips = new core::AssetIconButton(QStringLiteral("assets/svg/icon_tips.svg"), QSizeF(s, s));
    tips->setObjectName(QStringLiteral("tips"));
    connect(tips, &core::AssetIconButton::clicked, this, [this] {
        closeMenu(this);
        if (m_options.onShowTip)
            m_options.onShowTip();
    });
    row->addWidget(tips);
    // Has to be undone with the same object and method, which the destructor does.
    interaction::CustomKeyboardManager::instance().addListener(this, &ToolbarPlayerControlWidget::_quickKeyListener);
}

void ToolbarPlayerControlWidget::paintEvent(QPaintEvent *)
{
    // The keyboard's strip under the toolbar is light; in dark mode the toolbar brings its own
    // dark card so that its white controls stay visible, as the player bar does.
    if (!m_options.isDarkMode)
        return;
    QPainter(this).fillRect(rect(), Qt::black);
}

// The manager is shared and not owned by the toolbar, so the listener has to be taken out before
// the toolbar is gone.
ToolbarPlayerControlWidget::~ToolbarPlayerControlWidget()
{
    interaction::CustomKeyboardManager::instance().removeListener(this, &ToolbarPlayerControlWidget::_quickKeyListener);
}

// Shows the keyboard that would come next, not the one in use. A value outside the three cases
// gives an empty path.
QString ToolbarPlayerControlWidget::switchIcon() const
{
    switch (interaction::CustomKeyboardManager::instance().nextKeyboardType()) {
    case core::KeyboardType::system: return QStringLiteral("assets/svg/icon_system_keyboard.svg");
    case core::KeyboardType::custom: return QStringLiteral("assets/svg/icon_custom_keyboard.svg");
    case core::KeyboardType::handwrite: return QStringLiteral("assets/svg/hand_write_icon.svg");
    }
    return {};
}

void ToolbarPlayerControlWidget::_switchKeyboard()
{
    closeMenu(this);
    // The answer fields type only with the system keyboard: nothing to switch to.
    interaction::CustomKeyboardManager::instance();
}

// The menu closes even at the first sentence, where the press does nothing else.
void ToolbarPlayerControlWidget::pressPrevious()
{
    closeMenu(this);
    if (!m_options.isFirstSentence && m_options.onPrevious)
        m_options.onPrevious();
}

// Mirrors pressPrevious(): the last sentence stops the skip but not the closing of the menu.
void ToolbarPlayerControlWidget::pressNext()
{
    closeMenu(this);
    if (!m_options.isLastSentence && m_options.onNext)
        m_options.onNext();
}

// Reacts to Ctrl_U alone and leaves the other quick actions aside. It runs the same callback as
// the tips button but does not close the menu first.
void ToolbarPlayerControlWidget::_quickKeyListener(interaction::BlueToothKeyboardQuickAction action)
{
    if (action == interaction::BlueToothKeyboardQuickAction::Ctrl_U && m_options.onShowTip)
        m_options.onShowTip();
}

} // namespace reader
