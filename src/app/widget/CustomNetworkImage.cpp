/*
 * Requests a picture once the widget is visible and its size is known, and again when that size
 * calls for another decode size. showEvent, resizeEvent, setUrl and setLoader all go through
 * reloadIfNeeded(), which compares the wanted size with m_loadedFor and calls load(). Each load
 * takes a new generation number, and a result is used only if its number is still the latest. The
 * result sets the phase, and paintEvent draws from the phase and m_image; the failure view is a
 * child widget that exists only in the failed phase.
 */
#include "widget/CustomNetworkImage.h"

#include "widget/AssetIconView.h"
#include "widget/NetworkImageLoader.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace core {

namespace {

// The failure box's grey: the lightest grey on which its white icon and text stay readable
// (contrast 2.5; a lighter #EEEEEE left them at 1.16).
const QColor kFailureGrey(0xA3, 0xA3, 0xA3);
const QString kFailureIcon = QStringLiteral("assets/svg/widget/image_failed.svg");
const QString kFailureFontFamily = QStringLiteral("FZLanTingYuanS-DB-GB-Regular");
constexpr double kFailureIconLarge = 30;
constexpr double kFailureIconSmall = 15;
constexpr int kFailureTextSize = 10;

QWidget *failureBox(bool withText)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    // Without text there is little room, so the icon is half as large and the box stays unfilled.
    const double side = withText ? kFailureIconLarge : kFailureIconSmall;
    auto *icon = new AssetIconView(kFailureIcon, QSizeF(side, side));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    if (withText) {
        // Its own role: a widget without one takes its parent's, and inside a list that is the
        // viewport's white Base, which would hide the white icon and text.
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, kFailureGrey);
        palette.setColor(QPalette::WindowText, Qt::white);
        box->setPalette(palette);
        auto *text = new QLabel(CustomNetworkImage::kFailureText);
        QFont font(kFailureFontFamily);
        font.setPixelSize(kFailureTextSize);
        text->setFont(font);
        // White from the box's palette.
        layout->addWidget(text, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return box;
}

} // namespace

CustomNetworkImage::CustomNetworkImage(const QString &url, Options options, QWidget *parent)
    : QWidget(parent), m_url(url), m_options(std::move(options)), m_loader(&NetworkImageLoader::shared()),
      m_fadeIn(new QVariantAnimation(this))
{
    // Only a finite length fixes its side. An absent or infinite one leaves that side to the
    // layout, and sizeHint() then reports 0 for it.
    if (m_options.width && std::isfinite(*m_options.width))
        setFixedWidth(int(std::lround(*m_options.width)));
    if (m_options.height && std::isfinite(*m_options.height))
        setFixedHeight(int(std::lround(*m_options.height)));
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    // Each step of the animation only asks for a repaint; paintEvent reads the current value as
    // its opacity.
    connect(m_fadeIn, &QVariantAnimation::valueChanged, this, [this]() { update(); });
}

bool CustomNetworkImage::isFadingIn() const { return m_fadeIn->state() == QAbstractAnimation::Running; }

void CustomNetworkImage::setLoader(NetworkImageLoader *loader)
{
    // The loader is borrowed, not owned, and must stay valid for later loads. Clearing m_loadedFor
    // makes the same size count as not yet requested, even after a failure.
    m_loader = loader;
    m_loadedFor.reset();
    reloadIfNeeded();
}

void CustomNetworkImage::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    // With keepOldImage the previous picture stays on screen until the new one arrives or fails.
    if (!m_options.keepOldImage)
        m_image = QImage();
    m_loadedFor.reset();
    reloadIfNeeded();
}

QSize CustomNetworkImage::sizeHint() const
{
    auto side = [](const std::optional<double> &length) {
        return length && std::isfinite(*length) ? int(std::lround(*length)) : 0;
    };
    return QSize(side(m_options.width), side(m_options.height));
}

DecodeSize CustomNetworkImage::currentDecodeSize() const
{
    return decodeSizeFor(m_options.width, width(), m_options.height, height(), devicePixelRatioF());
}

void CustomNetworkImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reloadIfNeeded();
}

void CustomNetworkImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fallback asset is drawn to the current rectangle in paintEvent, so a new size needs no
    // rebuilding and no new load.
    if (m_phase == Phase::failed && !m_options.fallbackAsset.isEmpty())
        return;
    if (m_phase == Phase::failed)
        showFailureView(); // the failure view depends on the height allowed
    reloadIfNeeded();
}

void CustomNetworkImage::reloadIfNeeded()
{
    // A load belongs to a laid-out view; the decode size is only known then.
    if (!isVisible())
        return;
    const DecodeSize wanted = currentDecodeSize();
    // A size already requested is not requested again. After a failure a new size does not retry
    // either: that takes setUrl() or setLoader(), which clear m_loadedFor.
    if (m_loadedFor && (*m_loadedFor == wanted || m_phase == Phase::failed))
        return;
    m_decodeSize = wanted;
    load();
}

void CustomNetworkImage::load()
{
    // Noted when the request starts, not when it ends, so show and resize events during the load
    // do not start a second one for the same size.
    m_loadedFor = m_decodeSize;
    // The callbacks keep this number. If load 1 is still running when load 2 starts, m_generation
    // is 2, and the late result carrying 1 is dropped.
    const quint64 generation = ++m_generation;
    // While an earlier picture is held, after a resize or with keepOldImage, the phase stays as it
    // is and that picture goes on being drawn.
    if (m_image.isNull())
        setPhase(Phase::loading);
    m_loader->load(m_url, m_decodeSize)
        .subscribe(
            this,
            [this, generation](const QImage &image) {
                if (generation != m_generation)
                    return; // a newer address or size has taken over
                // Must be read before m_image and the phase change below. A picture that replaces
                // a shown one, such as a sharper decode after a resize, appears without a fade.
                const bool first = m_image.isNull() || m_phase != Phase::shown;
                m_image = image;
                // Makes the picture's logical size match the screen: 600 pixels at a ratio of 2
                // count as 300.
                m_image.setDevicePixelRatio(devicePixelRatioF());
                setPhase(Phase::shown);
                if (first && m_options.fadeInMs > 0) {
                    m_fadeIn->setDuration(m_options.fadeInMs);
                    m_fadeIn->start();
                }
                update();
            },
            [this, generation](const Failure &) {
                if (generation != m_generation)
                    return;
                // A kept old picture goes too. With m_image null, the next load enters the loading
                // phase, which removes the failure view.
                m_image = QImage();
                setPhase(Phase::failed);
                showFailureView();
            });
}

void CustomNetworkImage::setPhase(Phase phase)
{
    if (phase != Phase::failed && m_failureView) {
        delete m_failureView;
        m_failureView = nullptr;
    }
    if (m_phase == phase)
        return;
    m_phase = phase;
    // m_phase is already set, so a slot that calls phase() sees the new value. For a failure the
    // failure view is built only after this signal.
    emit phaseChanged(phase);
    update();
}

void CustomNetworkImage::showFailureView()
{
    delete m_failureView;
    m_failureView = nullptr;
    if (!m_options.fallbackAsset.isEmpty()) {
        update();
        return;
    }
    // The limit itself counts as small: a height of 100 gives the icon alone, 101 adds the text.
    m_failureView = failureBox(height() > kFailureTextMinHeight);
    m_failureView->setParent(this);
    // No layout holds this child, so its geometry is set by hand, and resizeEvent builds it anew
    // for a new size.
    m_failureView->setGeometry(rect());
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_failureView->show();
}

void CustomNetworkImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_phase == Phase::failed) {
        if (!m_options.fallbackAsset.isEmpty())
            paintAsset(painter, m_options.fallbackAsset, QRectF(rect()), BoxFit::cover);
        return;
    }
    if (m_image.isNull())
        return;
    // The fade is linear: 250 ms into the default 500 ms the picture is drawn at half opacity.
    if (m_fadeIn->state() == QAbstractAnimation::Running)
        painter.setOpacity(m_fadeIn->currentValue().toDouble());
    if (m_options.cornerRadius > 0)
        paintRounded(painter);
    else
        paintImage(painter, m_image, QRectF(rect()), m_options.fit);
}

void CustomNetworkImage::paintRounded(QPainter &painter)
{
    const QRectF box(rect());
    const QRectF fitted = fittedRect(m_image.deviceIndependentSize(), box, m_options.fit);
    // The corners belong to the part that can be seen. If the fitted picture is 200 x 100 and the
    // box 100 x 100, at most 100 x 100 is rounded, not the overflowing rectangle.
    const QRectF shown = fitted.intersected(box);
    if (shown.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels to stay sharp: 200 x 100 at a ratio of 2 becomes 400 x 200.
    const QSize pixels = (fitted.size() * ratio).toSize();
    // cacheKey() tells a new picture from the old one even when both scale to the same size.
    if (m_roundedScaled.isNull() || m_roundedSource != m_image.cacheKey() || m_roundedScaled.size() != pixels) {
        m_roundedScaled = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_roundedScaled.setDevicePixelRatio(ratio);
        m_roundedSource = m_image.cacheKey();
    }
    // A textured brush keeps the rounded edge antialiased, which a clip path would not.
    QBrush brush(m_roundedScaled);
    // A texture starts at the painter's origin, so it is moved to where the fitted picture begins;
    // a left edge of -50 then hides the first 50 pixels.
    brush.setTransform(QTransform::fromTranslate(fitted.left(), fitted.top()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    // Capped at half the shorter side: a shown part of 40 x 20 gets a radius of 10 at most.
    const double radius = std::min(m_options.cornerRadius, std::min(shown.width(), shown.height()) / 2);
    painter.drawRoundedRect(shown, radius, radius);
}

} // namespace core
