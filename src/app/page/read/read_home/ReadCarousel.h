#pragma once

// The banner carousel at the top of the reading home. It loads its banners once when it is
// made; with none it takes no space. Each page is one banner's picture across the whole width;
// with more than one banner it loops and turns on its own every 3 s (a 300 ms slide), with a
// row of dots marking the current page. The learner may drag it to a neighbour (it turns on a
// full interval after the drag); a tap opens what the banner points at.

#include "common/repository/model/BannerInfo.h"

#include <QWidget>

#include <vector>

namespace core {
class Carousel;
}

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
    double offset() const;
    bool isTurning() const { return m_banners.size() > 1; }
    // The picture of the page shown (null when none).
    QWidget *currentPage() const;
    // A tap on the page shown (tests).
    void tapCurrent();

    // Tests run the turns on their own clock.
    static void setTimerSource(media::TimerSource *source);

    QSize sizeHint() const override;

private:
    void initData();
    void setBanners(std::vector<model::banner_info::BannerInfo> banners);
    void applySizes();
    void openBanner(int index);

    double m_margin;
    std::vector<model::banner_info::BannerInfo> m_banners;
    core::Carousel *m_carousel;
};

} // namespace browse
