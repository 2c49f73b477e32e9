/*
 * Lets the user choose a square of a picture and saves it as a JPEG. The crop area's state is a
 * zoom and a centre point in picture pixels; painting, dragging and the final crop all derive from
 * these two, so what lies under the frame is what gets cut out. The slider and the wheel both go
 * through setZoom, whose signal keeps the slider in step. Confirming writes the file and closes
 * the dialog with its path, which crop turns into an optional result.
 */
#include "page/user/profile/AvatarCropDialog.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/user/profile/ProfilePhotoController.h"
#include "widget/AssetPainter.h"
#include "widget/WidgetColors.h"
#include "widget/dialog/DialogRoute.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace usercenter {

namespace {

using core::SizeExtension;

constexpr double kFrameShare = 0.86;     // of the area's shorter side
constexpr double kWheelStep = 1.1;       // zoom per wheel notch
constexpr int kSliderSteps = 100;        // slider positions per unit of zoom
const QColor kShade(0, 0, 0, 140);
// The confirm button's ground: the brand blue in the shade that its white text reads on.
const QString kBrandBlue = core::widget_colors::kBrandBlueReadable.name();

int px(double value) { return qRound(value); }

// Gives `button` the size, font and look of the window's layout.
void sizeButton(QPushButton *button, const QString &background, const QString &color)
{
    const int height = px(SizeExtension::r(40));
    button->setFixedHeight(height);
    button->setFont(core::widgetFont(SizeExtension::fs(15), QFont::Medium));
    // A radius of half the height gives the button fully rounded ends.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }")
                              .arg(background, color)
                              .arg(height / 2));
}

QPushButton *dialogButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

const QString kCancelBackground = QStringLiteral("#EFEFEF");
const QString kCancelColour = QStringLiteral("#1D1D1F");

} // namespace

AvatarCropArea::AvatarCropArea(QImage image, QWidget *parent)
    : QWidget(parent), m_image(std::move(image)), m_centre(m_image.width() / 2.0, m_image.height() / 2.0)
{
    setObjectName(QStringLiteral("avatarCropArea"));
    setCursor(Qt::OpenHandCursor);
}

// The side of the visible square in picture pixels, before rounding. A 2000 x 1500 picture at zoom
// 2 gives 750. As the zoom is never below 1, the square never exceeds the shorter side.
double AvatarCropArea::cropSide() const
{
    return std::min(m_image.width(), m_image.height()) / m_zoom;
}

QRectF AvatarCropArea::frameRect() const
{
    // In a 300 px square area the frame is 258 px wide with a margin of 21 px on each side.
    const double side = std::min(width(), height()) * kFrameShare;
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

void AvatarCropArea::setZoom(double zoom)
{
    zoom = std::clamp(zoom, 1.0, kMaxZoom);
    // An unchanged zoom ends here without a signal, so turning the wheel further at either limit
    // does nothing.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    // Zooming out enlarges the crop square, which may then reach past the picture's edge, so the
    // centre is pulled back before painting and before listeners hear of the zoom.
    clampCentre();
    update();
    emit zoomChanged(m_zoom);
}

void AvatarCropArea::panBy(QPointF delta)
{
    const QRectF frame = frameRect();
    if (frame.isEmpty())
        return;
    // Screen pixels per picture pixel: the crop square fills the frame.
    const double scale = frame.width() / cropSide();
    // The picture follows the pointer, so the centre moves the opposite way. With a 258 px frame
    // over 750 picture pixels the scale is 0.344, and a drag of 34.4 px to the right moves the
    // centre 100 pixels to the left.
    m_centre -= delta / scale;
    clampCentre();
    update();
}

// Keeps the centre at least half a crop side away from each edge, so the frame stays covered. The
// bounds are in order because the crop side is at most the shorter side; std::clamp requires that.
void AvatarCropArea::clampCentre()
{
    const double half = cropSide() / 2;
    m_centre.setX(std::clamp(m_centre.x(), half, m_image.width() - half));
    m_centre.setY(std::clamp(m_centre.y(), half, m_image.height() - half));
}

QRect AvatarCropArea::cropRect() const
{
    if (m_image.isNull())
        return {};
    // Position and size are rounded separately, so both are clamped again as whole numbers.
    // QImage::copy would otherwise fill pixels outside the picture with blank ones. A 2000 x 1500
    // picture at zoom 1 and centred gives side 1500, left 250 and top 0.
    const int side = std::clamp(int(std::lround(cropSide())), 1, std::min(m_image.width(), m_image.height()));
    const int left = std::clamp(int(std::lround(m_centre.x() - side / 2.0)), 0, m_image.width() - side);
    const int top = std::clamp(int(std::lround(m_centre.y() - side / 2.0)), 0, m_image.height() - side);
    return QRect(left, top, side, side);
}

void AvatarCropArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRectF frame = frameRect();
    if (m_image.isNull() || frame.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = frame.width() / cropSide();
    // Places the whole picture so that m_centre falls on the frame's centre, at the same scale
    // panBy uses; a different scale would make the picture drift from the pointer.
    const QRectF picture(frame.center().x() - m_centre.x() * scale, frame.center().y() - m_centre.y() * scale,
                         m_image.width() * scale, m_image.height() * scale);
    painter.drawImage(picture, m_image);
    // Everything outside the frame is shaded; the frame gets a thin white edge.
    QPainterPath shade;
    shade.addRect(QRectF(rect()));
    shade.addRect(frame);
    // The path's default odd-even rule leaves the inner rectangle unfilled, because it is enclosed
    // twice.
    painter.fillPath(shade, kShade);
    painter.setPen(QPen(Qt::white, 1));
    // The inset of half a pixel keeps the 1 px line inside the frame.
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
}

void AvatarCropArea::mousePressEvent(QMouseEvent *event)
{
    m_lastPointer = event->position();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void AvatarCropArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Each move pans by the step since the last event, so the stored pointer has to be updated
    // after the pan.
    panBy(event->position() - m_lastPointer);
    m_lastPointer = event->position();
}

void AvatarCropArea::wheelEvent(QWheelEvent *event)
{
    // One notch reports 120, and finer devices report fractions of it. The exponent makes steps
    // multiply: 240 gives 1.1 squared, a factor of 1.21.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        setZoom(m_zoom * std::pow(kWheelStep, notches));
    event->accept();
}

AvatarCropDialog::AvatarCropDialog(QImage image, QString output, QWidget *parent)
    : QWidget(parent), m_area(new AvatarCropArea(std::move(image), this)), m_output(std::move(output))
{
    setObjectName(QStringLiteral("avatarCropDialog"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    m_title = new QLabel(kCropTitle, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: #1D1D1F;"));
    column->addWidget(m_title);
    column->addWidget(m_area);

    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setObjectName(QStringLiteral("avatarCropZoom"));
    // Runs from 100 to 400, the zoom in hundredths.
    m_zoom->setRange(kSliderSteps, int(AvatarCropArea::kMaxZoom * kSliderSteps));
    m_zoom->setValue(kSliderSteps);
    column->addWidget(m_zoom);
    connect(m_zoom, &QSlider::valueChanged, m_area, [this](int value) { m_area->setZoom(double(value) / kSliderSteps); });
    connect(m_area, &AvatarCropArea::zoomChanged, m_zoom, [this](double zoom) {
        // Without the block the slider would send its rounded value back: three notches give
        // 1.331, the slider shows 133, and the zoom would drop to 1.33.
        const QSignalBlocker block(m_zoom);
        m_zoom->setValue(int(std::lround(zoom * kSliderSteps)));
    });

    m_buttons = new QHBoxLayout;
    m_cancel = dialogButton(kCropCancelText, this);
    m_confirm = dialogButton(kCropConfirmText, this);
    m_buttons->addWidget(m_cancel, 1);
    m_buttons->addWidget(m_confirm, 1);
    column->addLayout(m_buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this]() { core::closeDialog(this); });
    connect(m_confirm, &QPushButton::clicked, this, &AvatarCropDialog::confirm);
    // Needs the title, area, buttons and layout, so it comes after all of them are created.
    applySizes();
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this, &AvatarCropDialog::applySizes);
}

void AvatarCropDialog::applySizes()
{
    setStyleSheet(QStringLiteral("#avatarCropDialog { background: white; border-radius: %1px; }")
                      .arg(px(SizeExtension::r(12))));
    // The dialog fits both layouts: the area is a square of the smaller of the two allowances.
    const int side = px(std::min(SizeExtension::dw(300, 300), SizeExtension::dh(300, 330)));
    const int pad = px(SizeExtension::r(16));
    setFixedWidth(side + 2 * pad);
    layout()->setContentsMargins(pad, pad, pad, pad);
    layout()->setSpacing(px(SizeExtension::r(12)));
    m_title->setFont(core::widgetFont(SizeExtension::fs(17), QFont::Bold));
    m_area->setFixedSize(side, side);
    m_buttons->setSpacing(px(SizeExtension::r(12)));
    sizeButton(m_cancel, kCancelBackground, kCancelColour);
    sizeButton(m_confirm, kBrandBlue, QStringLiteral("white"));
}

void AvatarCropDialog::confirm()
{
    const QImage square = m_area->croppedImage();
    // The checks run in order and stop at the first failure, so nothing is written for an empty
    // crop or without a folder. A failure closes the dialog with an empty value, which crop
    // reports just like a cancel.
    const bool saved = !square.isNull() && QDir().mkpath(QFileInfo(m_output).absolutePath())
                       && square.save(m_output, "JPG", kCropQuality);
    core::closeDialog(this, saved ? QVariant(m_output) : QVariant());
}

core::Future<std::optional<QString>> AvatarCropDialog::crop(QWidget *context, const QString &file)
{
    QImageReader reader(file);
    // Applies the orientation stored in the file, which the reader ignores by default; photos
    // could otherwise appear sideways.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return core::Future<std::optional<QString>>::resolved(std::nullopt);
    // The name is fixed, so each confirmed crop overwrites the one before; a caller must be done
    // with the file by then.
    const QString output =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/avatar_crop.jpg");
    return core::showDialog(context, new AvatarCropDialog(image, output), false)
        .then(QCoreApplication::instance(), [](const QVariant &result) {
            // An invalid value converts to an empty string, which stands for no crop.
            const QString path = result.toString();
            return path.isEmpty() ? std::optional<QString>() : std::optional<QString>(path);
        });
}

} // namespace usercenter
