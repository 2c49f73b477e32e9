/*
 * Shows one picture in a widget as large as its holder and turns mouse input into zoom, pan and
 * close. Wheel and drag handlers change only `m_scale` and `m_offset`; `place()` turns both into
 * the picture's geometry and has to follow each change. The widget watches its parent through an
 * event filter that moves along when the parent changes, so a resized holder resizes the dialog
 * and `resizeEvent()` places the picture again.
 */
#include "page/user/feedback/ImagePreviewDialog.h"

#include "common/navigation/RouteUtils.h"
#include "widget/CustomNetworkImage.h"
#include "widget/dialog/DialogRoute.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace usercenter {

namespace {
constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 4.0;
constexpr double kWheelStep = 1.15;
constexpr int kDragThreshold = 6;

core::CustomNetworkImage::Options previewOptions()
{
    core::CustomNetworkImage::Options options;
    options.fit = core::BoxFit::contain;
    options.fadeInMs = 0;
    return options;
}
} // namespace

ImagePreviewDialog::ImagePreviewDialog(const QString &url, const QSize &viewport, QWidget *parent)
    : QWidget(parent),
      m_image(new core::CustomNetworkImage(url, previewOptions(), this))
{
    setFixedSize(viewport);
    // The dimmed page shows around the picture on purpose, and beside it where the picture
    // fits the window by its other side.
    setProperty("layoutSeeThrough", true);
    m_image->setProperty("layoutSeeThrough", true);
    // The picture covers the dialog, so without this it would be the target of the presses and
    // wheel turns handled here.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A hidden widget gets its resize event only when it is shown, so the first geometry is set
    // directly.
    place();
}

void ImagePreviewDialog::show(QWidget *context, const QString &url)
{
    auto *navigator = core::RouteUtils::navigatorKey().currentState();
    const QSize viewport = navigator ? navigator->size() : QSize(800, 600);
    core::showDialog(context, new ImagePreviewDialog(url, viewport));
}

void ImagePreviewDialog::place()
{
    const QSize scaled = (QSizeF(size()) * m_scale).toSize();
    // Negative once zoomed: at 800x600 and scale 2 the picture is 1600x1200 and starts at (-400,
    // -300), which keeps its middle in the window's middle until `m_offset` shifts it.
    const QPoint centred((width() - scaled.width()) / 2, (height() - scaled.height()) / 2);
    m_image->setGeometry(QRect(centred + m_offset, scaled));
}

void ImagePreviewDialog::wheelEvent(QWheelEvent *event)
{
    const double factor = event->angleDelta().y() > 0 ? kWheelStep : 1.0 / kWheelStep;
    m_scale = std::clamp(m_scale * factor, kMinScale, kMaxScale);
    // The exact comparison works because `std::clamp` returns the bound itself. Back at full view
    // the pan is dropped, or the picture would stay off centre with dragging disabled.
    if (m_scale == kMinScale)
        m_offset = {};
    place();
}

void ImagePreviewDialog::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position().toPoint();
    m_offsetAtPress = m_offset;
    m_dragged = false;
}

void ImagePreviewDialog::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint moved = event->position().toPoint() - m_pressAt;
    // A move of (3, 3) has length 6 and is still a tap, (4, 3) is a drag. The flag stays set until
    // the next press, so dragging back to the start does not close the dialog; it is set at scale
    // 1 too, where nothing pans.
    if (moved.manhattanLength() > kDragThreshold)
        m_dragged = true;
    if (m_dragged && m_scale > kMinScale) {
        m_offset = m_offsetAtPress + moved;
        place();
    }
}

void ImagePreviewDialog::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_dragged)
        core::closeDialog(this);
}

void ImagePreviewDialog::resizeEvent(QResizeEvent *)
{
    place();
}

bool ImagePreviewDialog::event(QEvent *event)
{
    // `parentWidget()` is still the old holder at this event and already the new one at
    // `ParentChange`, so the filter is taken off here and put on below.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        followHolder();
    }
    return handled;
}

bool ImagePreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followHolder();
    return QWidget::eventFilter(watched, event);
}

void ImagePreviewDialog::followHolder()
{
    const QSize holder = parentWidget()->size();
    // A holder not laid out yet keeps the size the dialog was opened with.
    if (!holder.isEmpty() && holder != size())
        setFixedSize(holder);
}

} // namespace usercenter
