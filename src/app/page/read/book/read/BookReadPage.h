#pragma once

// The listen-and-read view of one chapter: the sentences following the shared chapter
// player, the chapter's pictures or video beside (landscape) or above (portrait) them, and
// the bottom panel with the seek row, the player row and the settings row's five menus.
// It stays alive while the chapter page shows another tab.

#include "BookReadPageController.h"

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QStackedLayout;

namespace core {
class ElidedLabel;
} // namespace core

namespace media {
class LyricView;
class SeekBar;
}

namespace reader {

enum class PracticeFunction;

class BookReadPage : public QWidget {
    Q_OBJECT
public:
    explicit BookReadPage(BookReadPageController::Params params, QWidget *parent = nullptr);
    ~BookReadPage() override;

    BookReadPageController *controller() const { return m_controller; }
    media::LyricView *lyricView() const { return m_lyric; }

    // The controls, as a tap on them (login checks included), for tests and the menus.
    void tapPrevious();
    void tapNext();
    void tapPlay();
    void tapExpand();
    void tapFollowRead();
    void openDrawer();
    void openMenu(int index); // 0 speed, 1 cover, 2 play mode, 3 practice, 4 font size
    void practiceFunction(PracticeFunction function);
    void onSeekStart();
    void onSeekChanged();
    void onSeekEnd(qint64 positionMs);
    bool hasMediaColumn() const;
    bool showsPictureBox() const;
    QString pictureCounterText() const;
    QString titleText() const;
    bool expandHighlighted() const;

private:
    void showLoadState();
    void rebuildContent();
    void refreshChapter();
    QWidget *buildTextColumn();
    QWidget *buildPictureBox();
    QWidget *buildVideoArea();
    QWidget *buildBottomPanel();
    QWidget *buildExpandRow();
    QWidget *menuButton(int index);
    void refreshExpandButton();
    bool loggedIn(bool withDialog = true);

    QString m_tag;
    QPointer<BookReadPageController> m_controller;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QPointer<QWidget> m_error;
    QPointer<QWidget> m_content;
    media::LyricView *m_lyric = nullptr;
    int m_lyricMediaType = -1;
    core::ElidedLabel *m_title = nullptr;
    QPointer<QWidget> m_expandRow;
    QPointer<QWidget> m_expandButton;
    QPointer<QLabel> m_counter;
    QList<QPointer<QWidget>> m_menus;
    bool m_dragLoginOffered = false;
    bool m_lastLandscape = true;
    bool m_lastVideo = false;
    bool m_lastMediaColumn = false;
};

} // namespace reader
