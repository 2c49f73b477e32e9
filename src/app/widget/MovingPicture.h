#pragma once

// The one widget for the application's moving pictures (GIF and WebP assets: the playing,
// recording and speaking marks, the tutor's figures). Frames are paced on Qt's animation
// clock, so a picture never runs while nobody can see it and tests can step it by hand.
//
// Three ways to drive it:
// - on its own (the default): loops while shown, pauses when hidden, goes on when shown again;
//   setLoopsWhenShown(false) makes it rest on its first frame until startLooping();
//   Hidden it stops, and shown again it starts over from its first frame;
// - by a host's driver (makeLoopDriver): the rows of one list move in step, and starting,
//   stopping and resetting the driver is the host's business;
// - once through (WebpImage).

#include "widget/AssetPainter.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace core {

// Whether the asset is a moving picture (GIF or WebP) rather than a still one.
bool isMovingPictureAsset(const QString &assetPath);

// A repeating 0 → 1 animation of `periodMs` a loop, not started.
QVariantAnimation *makeLoopDriver(int periodMs, QObject *parent);

class MovingPicture : public QWidget {
    Q_OBJECT
public:
    MovingPicture(const QString &assetPath, const QSizeF &size, QWidget *parent = nullptr);
    MovingPicture(const QString &assetPath, const QSizeF &size, QVariantAnimation *driver, QWidget *parent = nullptr);
    ~MovingPicture() override;

    // Whether it loops by itself whenever it is shown (on by default; ignored under a host's driver).
    void setLoopsWhenShown(bool loops);
    // Loops while shown.
    void startLooping();
    // Stops and rests on the first frame.
    void resetToFirstFrame();
    // Wants to loop (it moves only while visible).
    bool isLooping() const { return m_wantsToLoop; }
    // Its frames are moving right now.
    bool isRunning() const;

    void setFit(BoxFit fit);
    int frameCount() const { return int(m_frames.size()); }
    // The frame on screen; -1 before the frames are loaded.
    int currentFrame() const { return m_frames.isEmpty() ? -1 : m_frame; }
    QVariantAnimation *driver() const { return m_driver; }

    QSize sizeHint() const override { return size(); }

signals:
    void framesLoaded();

protected:
    enum class Pace { Loop, Once };
    // Loads nothing: the subclass calls loadFrames() when it is ready.
    MovingPicture(QString assetPath, Pace pace, QWidget *parent);
    void loadFrames();
    const QList<QImage> &frames() const { return m_frames; }

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void follow(const QVariant &value);
    void showFrame(int frame);
    void runWhileVisible();
    void ownDriver(QVariantAnimation *driver);

    QString m_assetPath;
    Pace m_pace = Pace::Loop;
    QList<QImage> m_frames;
    QList<int> m_delaysMs;
    QPointer<QVariantAnimation> m_driver;
    bool m_ownDriver = false;
    bool m_wantsToLoop = true;
    BoxFit m_fit = BoxFit::contain;
    int m_frame = 0;
};

} // namespace core
