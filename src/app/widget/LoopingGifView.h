#pragma once

// A small animated picture (a GIF or WebP asset) that loops while its driver runs and rests on
// its first frame otherwise. The driver is a repeating animation from 0 to 1; a list that shows
// one playing row at a time hands every row the same driver, so starting, stopping and
// resetting it is the host's business.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace core {

// A repeating 0 → 1 animation of `periodMs` a loop, not started.
QVariantAnimation *makeLoopDriver(int periodMs, QObject *parent);

class LoopingGifView : public QWidget {
    Q_OBJECT
public:
    // Without a driver the view makes its own (600 ms a loop) and runs it while shown.
    LoopingGifView(const QString &assetPath, const QSizeF &size, QVariantAnimation *driver = nullptr,
                   QWidget *parent = nullptr);

    int frameCount() const { return int(m_frames.size()); }
    int currentFrame() const { return m_frame; }
    QVariantAnimation *driver() const { return m_driver; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void follow(const QVariant &value);

    QList<QImage> m_frames;
    QPointer<QVariantAnimation> m_driver;
    bool m_ownDriver = false;
    int m_frame = 0;
};

} // namespace core
