#pragma once

// The banner carousel at the top of the reading home. It loads its banners once when it is
// made; with none it takes no space. Each page is one banner's picture across the whole width;
// with more than one banner it loops and turns on its own every 3 s (a 300 ms slide), with a
// row of dots marking the current page. A tap opens what the banner points at.

#include "common/repository/model/BannerInfo.h"

#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace media {
class TimerSource;
}

namespace browse {

class ReadCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnIntervalMs = 3000;
    static constexpr int kSlideMs = 300;

    // `margin`: the side margin in design units.
    explicit ReadCarousel(double margin, QWidget *parent = nullptr);

    const std::vector<model::banner_info::BannerInfo> &banners() const { return m_banners; }
    // The page shown (0 when none), and the slide's position in pages.
    int currentIndex() const;
    double offset() const { return m_offset; }
    bool isTurning() const { return m_banners.size() > 1; }
    // A tap on the page shown (tests).
    void tapCurrent();

    // Tests run the turns on their own clock.
    static void setTimerSource(media::TimerSource *source);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initData();
    void setBanners(std::vector<model::banner_info::BannerInfo> banners);
    void applySizes();
    void layOutPages();
    void scheduleTurn();
    void turn();
    void slideTo(double target);
    QRect pageArea() const;

    double m_margin;
    std::vector<model::banner_info::BannerInfo> m_banners;
    QList<QWidget *> m_pages;
    QWidget *m_dots = nullptr;
    double m_offset = 0;
    QVariantAnimation *m_slide;
    quint64 m_turnGeneration = 0;
    double m_pressX = 0;
    double m_pressOffset = 0;
    bool m_dragging = false;
};

} // namespace browse
