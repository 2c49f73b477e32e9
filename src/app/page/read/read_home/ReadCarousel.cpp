/*
 * Shows the banners from the read API as a self-turning carousel. The constructor sets up timing
 * and sizes and then calls initData(), whose result goes to setBanners(); that builds one page per
 * banner and resizes the strip. Pages and m_banners share the same indices, and a tapped page
 * passes its index to openBanner(), which opens the banner's destination. While there are no
 * banners the widget has no height.
 */
#include "page/read/read_home/ReadCarousel.h"

#include "common/audio/TimerSource.h"
#include "common/repository/api/ReadApi.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/read/read_home/ReadHomeNavigation.h"
#include "page/read/read_home/ReadHomeRules.h"
#include "widget/Carousel.h"
#include "widget/CustomNetworkImage.h"
#include "widget/TapArea.h"

#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

// Read once by the ReadCarousel constructor, so setTimerSource() must be called before a carousel
// is created and does not affect existing ones. Null means the system source.
media::TimerSource *g_timerSource = nullptr;

constexpr double kLandscapeHeight = 134;
constexpr double kPortraitHeight = 140;
constexpr double kCornerRadius = 16;

// Rounds to the nearest pixel where a plain cast would cut off the fraction: 133.6 becomes 134.
int px(double value) { return int(std::lround(value)); }

// One banner: its picture covering the page, with rounded corners; a tap opens it.
class BannerPage : public core::TapArea {
public:
    BannerPage(const QString &url, std::function<void()> onTap) : core::TapArea(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        core::CustomNetworkImage::Options options;
        options.fit = core::BoxFit::cover;
        m_picture = new core::CustomNetworkImage(url, options);
        layout->addWidget(m_picture);
    }
    QWidget *picture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        core::TapArea::resizeEvent(event);
        const double radius = SizeExtension::r(kCornerRadius);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        // The mask cuts the picture to the rounded shape. It is a fixed region in widget
        // coordinates, so it has to be rebuilt whenever the size changes.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    QWidget *m_picture;
};

} // namespace

ReadCarousel::ReadCarousel(double margin, QWidget *parent)
    : QWidget(parent), m_margin(margin), m_carousel(new core::Carousel)
{
    setObjectName(QStringLiteral("readCarousel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_carousel);
    m_carousel->setInterval(kTurnIntervalMs);
    m_carousel->pager()->setSlideDuration(kSlideMs);
    m_carousel->setKeepsTurningAfterDrag(true);
    m_carousel->setTimerSource(g_timerSource ? g_timerSource : &media::TimerSource::system());
    // The scaled sizes depend on the screen, so they are worked out again when it changes. The
    // direct call below finds no banners yet and starts the strip at height 0.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, &ReadCarousel::applySizes);
    applySizes();
    initData();
}

void ReadCarousel::setTimerSource(media::TimerSource *source) { g_timerSource = source; }

void ReadCarousel::initData()
{
    net::ReadApi::instance().getBannerList().then(this, [this](const std::vector<model::banner_info::BannerInfo> &list) {
        setBanners(list);
    });
}

void ReadCarousel::setBanners(std::vector<model::banner_info::BannerInfo> banners)
{
    // Stored before the pages are made, because a page keeps just an index into this list.
    m_banners = std::move(banners);
    QList<QWidget *> pages;
    // A banner without a picture address still gets a page; skipping it would shift the later
    // pages against their banners.
    for (int i = 0; i < int(m_banners.size()); ++i)
        pages << new BannerPage(m_banners[size_t(i)].bannerImg.value_or(QString()), [this, i]() { openBanner(i); });
    m_carousel->setItems(pages);
    // The height depends on whether there are banners, so it must be set again here: the strip
    // opens with the first ones and collapses if the new list is empty.
    applySizes();
}

int ReadCarousel::currentIndex() const { return m_carousel->currentIndex(); }

double ReadCarousel::offset() const { return m_carousel->pager()->position(); }

QWidget *ReadCarousel::currentPage() const { return m_carousel->currentItem(); }

QSize ReadCarousel::sizeHint() const
{
    // Matches the collapsed height that applySizes() sets for an empty list.
    if (m_banners.empty())
        return {0, 0};
    return {QWidget::sizeHint().width(), px(SizeExtension::dh(kLandscapeHeight, kPortraitHeight))};
}

void ReadCarousel::applySizes()
{
    // A fixed height of 0 keeps an empty carousel from leaving a gap in the page.
    setFixedHeight(m_banners.empty() ? 0 : px(SizeExtension::dh(kLandscapeHeight, kPortraitHeight)));
    const int side = px(SizeExtension::w(m_margin));
    layout()->setContentsMargins(side, 0, side, 0);
}

void ReadCarousel::openBanner(int index)
{
    // The bounds are checked here for both callers, the page taps and tapCurrent(); an index
    // outside the list does nothing.
    if (index >= 0 && index < int(m_banners.size()))
        openDestination(this, bannerDestination(m_banners[size_t(index)]));
}

// Opens the showing banner by the same path as a tap on its page.
void ReadCarousel::tapCurrent()
{
    if (!m_banners.empty())
        openBanner(currentIndex());
}

} // namespace browse
