/*
 * Draws the tappable icons the tabs share and gives widgets a solid ground through their palette.
 * An icon shows itself in one of three ways, tried in this order: a moving picture in a child
 * widget, the asset painted in place, or the glyph as centred text. Changing the asset runs that
 * choice again, and a left press followed by a release inside the icon emits clicked().
 */
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookTabCommon.h"

#include "widget/MovingPicture.h"

#include "core/base_theme/AssetPath.h"
#include "widget/AssetPainter.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace textbook {

bool hasAsset(const QString &assetPath)
{
    const QString resource = core::assetResourcePath(assetPath);
    return !resource.isEmpty() && QFile::exists(resource);
}

void fillBackground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void fillScrollBackground(QAbstractScrollArea *area, QWidget *content, const QColor &color)
{
    // The viewport and the content are separate widgets, so both need the fill. The content's two
    // attributes are cleared first, because Qt skips the automatic background of a widget that has
    // WA_NoSystemBackground.
    fillBackground(area->viewport(), color);
    content->setAttribute(Qt::WA_TranslucentBackground, false);
    content->setAttribute(Qt::WA_NoSystemBackground, false);
    fillBackground(content, color);
}

TabIcon::TabIcon(QString assetPath, QString glyph, double size, QWidget *parent)
    : QWidget(parent), m_asset(std::move(assetPath)), m_glyph(std::move(glyph)), m_size(size)
{
    setFixedSize(qRound(size), qRound(size));
    showMovingPicture();
}

void TabIcon::showMovingPicture()
{
    // The QPointer becomes null with the delete, so the early return below leaves no picture and
    // paintEvent draws the asset or glyph itself.
    delete m_moving;
    if (!core::isMovingPictureAsset(m_asset) || !hasAsset(m_asset))
        return;
    m_moving = new core::MovingPicture(m_asset, QSizeF(width(), height()), this);
    m_moving->show();
}

void TabIcon::setAsset(QString assetPath, QString glyph)
{
    // Compared before the move overwrites m_asset. A new glyph alone only repaints and does not
    // restart a running picture.
    const bool changed = assetPath != m_asset;
    m_asset = std::move(assetPath);
    m_glyph = std::move(glyph);
    if (changed)
        showMovingPicture();
    update();
}

void TabIcon::setGlyphColor(const QColor &color)
{
    m_glyphColor = color;
    update();
}

QSize TabIcon::sizeHint() const
{
    return QSize(qRound(m_size), qRound(m_size));
}

void TabIcon::paintEvent(QPaintEvent *)
{
    if (m_moving)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasAsset(m_asset)) {
        core::paintAsset(painter, m_asset, QRectF(rect()));
        return;
    }
    painter.setPen(m_glyphColor);
    painter.setFont(core::widgetFont(m_size * 0.7, QFont::Medium));
    painter.drawText(rect(), Qt::AlignCenter, m_glyph);
}

void TabIcon::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    // Accepting keeps the press from passing on to the parent, so tapping an icon inside a
    // tappable row does not also tap the row.
    event->accept();
}

void TabIcon::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && inside)
        emit clicked();
    m_pressed = false;
}

} // namespace textbook
