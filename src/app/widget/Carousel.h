#pragma once

// A row of pictures (or any views) on a horizontal pager that turns by itself: page dots over
// its lower edge mark the item in view; with more than one item it loops round and steps on
// every `interval` (a slide on the standard ease curve), until the learner first drags it, or,
// for a carousel that keeps turning, while a drag holds it. With one item it neither loops nor
// turns. The turn waits on Qt's animation clock, like the slide, unless it is given a timer
// source.

#include "widget/HorizontalPager.h"

class QVariantAnimation;

namespace media {
class TimerSource;
}

namespace core {

class CarouselDots;

class Carousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 3000;
    static constexpr int kDefaultSlideMs = 300;

    explicit Carousel(QWidget *parent = nullptr);

    // Replaces the items; the carousel starts again on the first.
    void setItems(const QList<QWidget *> &items);
    void setInterval(int ms);
    // After a drag it waits a full interval and turns on, rather than stopping for good.
    void setKeepsTurningAfterDrag(bool keeps) { m_keepsTurningAfterDrag = keeps; }
    // Where the waits between turns come from (tests hand in a clock they move by hand);
    // null goes back to Qt's animation clock.
    void setTimerSource(media::TimerSource *source);
    HorizontalPager *pager() const { return m_pager; }
    int count() const { return m_pager->count(); }
    int currentIndex() const { return m_pager->currentIndex(); }
    QWidget *currentItem() const { return m_pager->page(m_pager->currentIndex()); }
    // Whether it still turns by itself.
    bool isAutoplaying() const { return m_autoplay; }

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void waitForNextTurn();
    void stopWaiting();
    void turn();
    void placeDots();

    HorizontalPager *m_pager;
    CarouselDots *m_dots;
    QVariantAnimation *m_wait;
    media::TimerSource *m_timerSource = nullptr;
    // Tells a wait handed to the timer source that it has been called off.
    quint64 m_waitGeneration = 0;
    bool m_autoplay = false;
    bool m_keepsTurningAfterDrag = false;
};

} // namespace core
