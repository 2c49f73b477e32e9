#pragma once

// The media column of the book read page: the picture box of an audio chapter, the video
// area of a video chapter (picture, subtitles, control overlay), and the player row's play
// button.

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace core {
class CustomNetworkImage;
}

namespace reader {

class BookReadPageController;

class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(BookReadPageController *controller, QWidget *page);
    QLabel *counter() const { return m_counter; }
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    // A third of the window's height.
    int boxHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    QPointer<BookReadPageController> m_controller;
    QWidget *m_frame;
    core::CustomNetworkImage *m_image;
    QWidget *m_close;
    QLabel *m_counter;
};

class VideoArea : public QWidget {
    Q_OBJECT
public:
    VideoArea(BookReadPageController *controller, QWidget *page);
    QString subtitleText() const;
    bool controlsShown() const;
    void tapVideo();

private:
    void refreshSubtitles();
    void refreshControls();

    QPointer<BookReadPageController> m_controller;
    QPointer<QWidget> m_page;
    QWidget *m_subtitleLayer;
    QLabel *m_subtitle;
    QWidget *m_overlay;
};

// The play/pause button over the chapter player's state: a spinner while buffering before
// the duration is known.
class PlayButton : public QWidget {
    Q_OBJECT
public:
    PlayButton(BookReadPageController *controller, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<BookReadPageController> m_controller;
    QStackedLayout *m_stack;
    QWidget *m_spinner;
    QWidget *m_pause;
    QWidget *m_play;
};

} // namespace reader
