#include "page/read/read_home/ReadCarousel.h"

#include "common/audio/TimerSource.h"
#include "common/repository/api/ReadApi.h"
#include "core/extension/SizeExtension.h"
#include "core/device/ScreenAdaptation.h"
#include "page/read/read_home/ReadHomeNavigation.h"
#include "page/read/read_home/ReadHomeRules.h"
#include "widget/CustomNetworkImage.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace browse {

namespace {

using core::SizeExtension;

media::TimerSource *g_timerSource = nullptr;

media::TimerSource &timers() { return g_timerSource ? *g_timerSource : media::TimerSource::system(); }

constexpr double kLandscapeHeight = 134;
constexpr double kPortraitHeight = 140;
constexpr double kCornerRadius = 16;
constexpr double kDotSize = 10;
constexpr double kDotGap = 3;
constexpr double kDotMargin = 10;
constexpr double kDragStart = 8; // pixels before a press becomes a drag
const QColor kDotColor(255, 255, 255, 110);
const QColor kCurrentDotColor(255, 255, 255, 235);

// The dots over the pages; they let taps through to the carousel.
class CarouselDots : public QWidget {
public:
    explicit CarouselDots(ReadCarousel *carousel) : QWidget(carousel), m_carousel(carousel)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty("layoutOverlay", true);
        setProperty("layoutSeeThrough", true); // only the dots are painted; the page shows around them
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int count = int(m_carousel->banners().size());
        if (count == 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double size = SizeExtension::r(kDotSize);
        const double gap = SizeExtension::r(kDotGap);
        const double total = count * size + (count - 1) * gap;
        double x = (width() - total) / 2;
        const double y = height() - SizeExtension::r(kDotMargin) - size;
        for (int i = 0; i < count; ++i) {
            painter.setBrush(i == m_carousel->currentIndex() ? kCurrentDotColor : kDotColor);
            painter.drawEllipse(QRectF(x, y, size, size));
            x += size + gap;
        }
    }

private:
    ReadCarousel *m_carousel;
};

} // namespace

ReadCarousel::ReadCarousel(double margin, QWidget *parent)
    : QWidget(parent), m_margin(margin), m_slide(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("readCarousel"));
    // The pages slide through the carousel's box.
    setProperty("layoutScrolls", true);
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    m_slide->setEasingCurve(ease);
    m_slide->setDuration(kSlideMs);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toDouble();
        layOutPages();
    });
    connect(m_slide, &QVariantAnimation::finished, this, [this]() {
        const int count = int(m_banners.size());
        if (count > 0) {
            m_offset = std::fmod(std::round(m_offset), double(count));
            if (m_offset < 0)
                m_offset += count;
        }
        layOutPages();
    });
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, &ReadCarousel::applySizes);
    m_dots = new CarouselDots(this);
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
    m_banners = std::move(banners);
    qDeleteAll(m_pages);
    m_pages.clear();
    for (const auto &banner : m_banners) {
        core::CustomNetworkImage::Options options;
        options.fit = core::BoxFit::cover;
        auto *page = new core::CustomNetworkImage(banner.bannerImg.value_or(QString()), options, this);
        page->setAttribute(Qt::WA_TransparentForMouseEvents);
        page->show();
        m_pages.append(page);
    }
    m_dots->raise();
    m_offset = 0;
    applySizes();
    ++m_turnGeneration;
    if (isTurning())
        scheduleTurn();
}

int ReadCarousel::currentIndex() const
{
    const int count = int(m_banners.size());
    if (count == 0)
        return 0;
    const int index = int(std::lround(m_offset)) % count;
    return index < 0 ? index + count : index;
}

QSize ReadCarousel::sizeHint() const
{
    if (m_banners.empty())
        return {0, 0};
    return {QWidget::sizeHint().width(), int(std::round(SizeExtension::dh(kLandscapeHeight, kPortraitHeight)))};
}

void ReadCarousel::applySizes()
{
    if (m_banners.empty()) {
        setFixedHeight(0);
    } else {
        setFixedHeight(int(std::round(SizeExtension::dh(kLandscapeHeight, kPortraitHeight))));
    }
    layOutPages();
}

QRect ReadCarousel::pageArea() const
{
    const int side = int(std::round(SizeExtension::w(m_margin)));
    return rect().adjusted(side, 0, -side, 0);
}

void ReadCarousel::layOutPages()
{
    const QRect area = pageArea();
    const int count = int(m_pages.size());
    const double radius = SizeExtension::r(kCornerRadius);
    for (int i = 0; i < count; ++i) {
        // Each page sits at its distance from the slide's position, wrapped so that the pages
        // on either side of the one shown are its neighbours in the loop.
        double d = i - m_offset;
        if (count > 1)
            d -= count * std::floor((d + 1) / count);
        QWidget *page = m_pages[i];
        page->setGeometry(QRect(area.x() + int(std::round(d * area.width())), area.y(), area.width(), area.height()));
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, area.width(), area.height()), radius, radius);
        page->setMask(QRegion(path.toFillPolygon().toPolygon()));
        page->setVisible(std::abs(d) < 1.0);
    }
    if (m_dots) {
        m_dots->setGeometry(area);
        m_dots->update();
    }
}

void ReadCarousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutPages();
}

void ReadCarousel::scheduleTurn()
{
    const quint64 generation = m_turnGeneration;
    timers().singleShot(this, std::chrono::milliseconds(kTurnIntervalMs), [this, generation]() {
        if (generation != m_turnGeneration || !isTurning())
            return;
        scheduleTurn();
        turn();
    });
}

void ReadCarousel::turn() { slideTo(std::round(m_offset) + 1); }

void ReadCarousel::slideTo(double target)
{
    if (m_slide->state() == QAbstractAnimation::Running)
        return;
    m_slide->setStartValue(m_offset);
    m_slide->setEndValue(target);
    m_slide->start();
}

void ReadCarousel::tapCurrent()
{
    if (m_banners.empty())
        return;
    openDestination(this, bannerDestination(m_banners[size_t(currentIndex())]));
}

void ReadCarousel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    event->accept();
    m_pressX = event->position().x();
    m_pressOffset = m_offset;
    m_dragging = false;
}

void ReadCarousel::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !isTurning() || m_slide->state() == QAbstractAnimation::Running)
        return;
    const double dx = event->position().x() - m_pressX;
    if (!m_dragging && std::abs(dx) < kDragStart)
        return;
    // A drag moves the pages with the pointer; the next automatic turn waits a full interval.
    if (!m_dragging) {
        m_dragging = true;
        ++m_turnGeneration;
        scheduleTurn();
    }
    m_offset = m_pressOffset - dx / std::max(1, pageArea().width());
    layOutPages();
}

void ReadCarousel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (m_dragging) {
        m_dragging = false;
        // Past a fifth of a page the drag turns to the neighbour, otherwise it springs back.
        const double moved = m_offset - m_pressOffset;
        const double target = std::abs(moved) > 0.2 ? m_pressOffset + (moved > 0 ? 1 : -1) : m_pressOffset;
        slideTo(target);
        return;
    }
    if (pageArea().contains(event->position().toPoint()))
        tapCurrent();
}

} // namespace browse
