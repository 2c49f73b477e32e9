#pragma once

// The playback controls of the sentence exercises: the player bar under the pages, the same
// controls as the toolbar an answer box lays over the keyboard (with a keyboard-switch button
// and a hint button), and their play/pause button. The controls never touch the player: each
// calls the callback its builder passes in.

#include "common/audio/MediaPlayerState.h"
#include "common/keyboard/CustomKeyboardManager.h"
#include "page/read/book/exercise_page/PlaySpeed.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace reader {

class PracticePlayer;

// The play/pause button: the pause icon while the chapter player plays. A press needs a
// logged-in learner (the login is offered otherwise). On the player background the glyph is
// white on a blue disc, because the background picture itself is nearly white; without it the
// glyph takes the bar's icon colour (white in dark mode, black otherwise).
class PlayerControlButton : public QWidget {
    Q_OBJECT
public:
    PlayerControlButton(bool highlight, PracticePlayer *player, std::function<void()> onPressed,
                        QWidget *parent = nullptr, bool dark = false);
    bool showsPause() const { return m_playing; }
    void press();
    QSize sizeHint() const override;
    // The play or pause glyph, a child of its own so that what lies behind it can be told apart.
    QWidget *glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_highlight;
    bool m_playing = false;
    std::function<void()> m_onPressed;
    QWidget *m_glyph;
};

struct PlayerControlOptions {
    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onPlayPause;
    std::function<void(PlaySpeed)> onSpeedChanged;
    std::function<void(int)> onSeekBack;
    std::function<void()> onShowTip; // the toolbar's hint
    PracticePlayer *player = nullptr; // whose state the play/pause button shows
    PlaySpeed playSpeed = PlaySpeed::sp_1;
    bool isDarkMode = false;
    bool isFirstSentence = false;
    bool isLastSentence = false;
};

// The trigger and menu of the five speeds.
class SpeedMenuButton : public QWidget {
    Q_OBJECT
public:
    SpeedMenuButton(PlaySpeed speed, bool dark, bool withFocusField, std::function<void(PlaySpeed)> onChosen,
                    QWidget *parent = nullptr);
    PlaySpeed speed() const { return m_speed; }
    // Shows `speed` without reporting it.
    void setSpeed(PlaySpeed speed);
    // A menu item chosen: shows it, closes the menu, reports it.
    void choose(PlaySpeed speed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PlaySpeed m_speed;
    QLabel *m_number;
    QList<QPair<QWidget *, PlaySpeed>> m_items;
    std::function<void(PlaySpeed)> m_onChosen;
};

class VoicePlayerControlWidget : public QWidget {
    Q_OBJECT
public:
    explicit VoicePlayerControlWidget(PlayerControlOptions options, QWidget *parent = nullptr);
    QWidget *previousButton() const { return m_previous; }
    QWidget *nextButton() const { return m_next; }
    SpeedMenuButton *speedMenu() const { return m_speed; }
    PlayerControlButton *playButton() const { return m_play; }
    bool isDarkMode() const { return m_options.isDarkMode; }
    // The bar moved on with the pages: previous and next dim at the ends, the speed follows.
    void showSentence(bool isFirst, bool isLast, PlaySpeed speed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PlayerControlOptions m_options;
    QWidget *m_previous;
    QWidget *m_next;
    SpeedMenuButton *m_speed;
    PlayerControlButton *m_play;
};

class ToolbarPlayerControlWidget : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarPlayerControlWidget(PlayerControlOptions options, QWidget *parent = nullptr);
    ~ToolbarPlayerControlWidget() override;

    void _quickKeyListener(interaction::BlueToothKeyboardQuickAction action);
    // The keyboard-switch button: closes an open menu and changes nothing else.
    void _switchKeyboard();
    void pressPrevious();
    void pressNext();
    QWidget *previousButton() const { return m_previous; }
    QWidget *nextButton() const { return m_next; }
    QString switchIcon() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PlayerControlOptions m_options;
    QWidget *m_previous;
    QWidget *m_next;
};

} // namespace reader
