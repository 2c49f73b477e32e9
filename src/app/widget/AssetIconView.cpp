/*
 * Shows an asset either by painting it or by handing it to a child MovingPicture, and adds press
 * handling on top for the button. The presence of the child decides which path is active:
 * paintEvent draws nothing while it exists. Size, fit and path changes are therefore applied to
 * the stored fields and to the child alike.
 */
#include "widget/AssetIconView.h"

#include "widget/MovingPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace core {

namespace {
const QColor kPressedInk(0, 0, 0, 24);
}

AssetIconView::AssetIconView(QString assetPath, const QSizeF &size, QWidget *parent)
    : QWidget(parent), m_assetPath(std::move(assetPath))
{
    // Must come first: showMovingPicture reads the size set here.
    setIconSize(size);
    showMovingPicture();
}

void AssetIconView::setAssetPath(const QString &assetPath)
{
    if (assetPath == m_assetPath)
        return;
    m_assetPath = assetPath;
    showMovingPicture();
    update();
}

void AssetIconView::showMovingPicture()
{
    // Deleting clears the QPointer, so after a change to a still asset paintEvent takes over
    // again.
    delete m_moving;
    if (!isMovingPictureAsset(m_assetPath))
        return;
    m_moving = new MovingPicture(m_assetPath, m_size, this);
    m_moving->setFit(m_fit);
    m_moving->setGeometry(iconBox().toAlignedRect());
    m_moving->show();
}

QRectF AssetIconView::iconBox() const
{
    // The icon may be smaller than the widget, whose size is rounded up: 22.4 in a 23 pixel widget
    // is centred with 0.3 on either side.
    QRectF box(QPointF(), m_size);
    box.moveCenter(QRectF(rect()).center());
    return box;
}

void AssetIconView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_moving)
        m_moving->setGeometry(iconBox().toAlignedRect());
}

void AssetIconView::setIconSize(const QSizeF &size)
{
    // Stored before the widget is resized, because resizeEvent places the child from this value.
    m_size = size;
    setFixedSize(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))));
    if (m_moving) {
        m_moving->setFixedSize(QSize(int(std::lround(size.width())), int(std::lround(size.height()))));
        m_moving->setGeometry(iconBox().toAlignedRect());
    }
    update();
}

void AssetIconView::setTint(const std::optional<QColor> &tint)
{
    // Callers may set the tint on each animation tick; an unchanged colour costs no repaint.
    if (m_tint == tint)
        return;
    m_tint = tint;
    update();
}

void AssetIconView::setFit(BoxFit fit)
{
    m_fit = fit;
    if (m_moving)
        m_moving->setFit(fit);
    update();
}

QSize AssetIconView::sizeHint() const
{
    return QSize(int(std::ceil(m_size.width())), int(std::ceil(m_size.height())));
}

void AssetIconView::paintEvent(QPaintEvent *)
{
    if (m_moving)
        return;
    QPainter painter(this);
    paintAsset(painter, m_assetPath, iconBox(), m_fit, m_tint);
}

AssetIconButton::AssetIconButton(QString assetPath, const QSizeF &size, QWidget *parent)
    : AssetIconView(std::move(assetPath), size, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void AssetIconButton::paintEvent(QPaintEvent *event)
{
    // The base painter has finished by the time this returns, so a second one can open on the
    // widget and lay the ink over the icon.
    AssetIconView::paintEvent(event);
    if (!m_pressed)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_inkRadius, m_inkRadius);
    painter.fillPath(shape, kPressedInk);
}

void AssetIconButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
    event->accept();
}

void AssetIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without an accepted left press is left to QWidget.
    if (!m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    event->accept();
    // Releasing outside the widget cancels the click. The signal goes last, so slots run with the
    // pressed state already cleared.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace core
