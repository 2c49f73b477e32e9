#pragma once

// The floating mini player of the chapter audio: a progress ring around the play control, the
// chapter title with the current position, and a close button.

#include "common/audio/MediaPlayerState.h"

#include <QWidget>

#include <chrono>

class QLabel;
class QToolButton;

namespace media {
class TxVodPlayerGetController;
}

namespace core {

class ElidedLabel;

// Progress = whole seconds played / whole seconds of the chapter, within 0..1; a chapter
// shorter than one second shows an empty ring.
double miniPlayerProgress(std::chrono::milliseconds position, std::chrono::milliseconds duration);
// The control shows the pause glyph ("play.svg") only while playing before the end.
bool miniPlayerShowsPlaying(media::MediaPlayerState state, std::chrono::milliseconds position,
                            std::chrono::milliseconds duration);

class PlayControl;
class DragOrTapArea;

class MiniPlayer : public QWidget {
    Q_OBJECT
public:
    MiniPlayer(media::TxVodPlayerGetController *player, QWidget *parent = nullptr);

    // Sizes from the window's current width and the design-unit scaling.
    void applySizes(double windowWidth);
    QString titleText() const;
    QString positionText() const;
    double progress() const;

private:
    void onPosition(std::chrono::milliseconds position);
    void onState(media::MediaPlayerState state);
    void refresh();
    void togglePlay();
    void openChapter();
    void close();

    media::TxVodPlayerGetController *m_player;
    std::chrono::milliseconds m_position{0};
    media::MediaPlayerState m_state = media::MediaPlayerState::stopped;
    PlayControl *m_control;
    DragOrTapArea *m_textArea;
    ElidedLabel *m_title;
    QLabel *m_time;
    QToolButton *m_close;
};

} // namespace core
