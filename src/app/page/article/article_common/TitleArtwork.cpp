/*
 * Draws the picture through the base class and sets the title over it. The text area and the font
 * are worked out again at each paint from the widget's present size, so a resize leaves nothing
 * stale.
 */
#include "page/article/article_common/TitleArtwork.h"

#include <QFontMetricsF>
#include <QPainter>

namespace browse {

TitleArtwork::TitleArtwork(const QString &assetPath, const QSizeF &size, Lettering lettering, QWidget *parent)
    : core::AssetIconView(assetPath, size, parent), m_lettering(std::move(lettering))
{
    setAccessibleName(m_lettering.text);
}

QRectF TitleArtwork::textArea() const
{
    const QRectF box(rect());
    const QRectF &area = m_lettering.area;
    // An area starting at 62/240 of a 240 pixel wide picture puts the text 62 pixels in.
    return QRectF(box.x() + area.x() * box.width(), box.y() + area.y() * box.height(), area.width() * box.width(),
                  area.height() * box.height());
}

QFont TitleArtwork::titleFont() const
{
    const QRectF area = textArea();
    QFont font = core::widgetFont(m_lettering.pixelSize, QFont::Bold);
    // Smaller steps until the whole title fits the clear part of the picture.
    while (font.pixelSize() > 8) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(m_lettering.text) <= area.width() && metrics.height() <= area.height())
            break;
        // The loop ends at 8 pixels whether or not the title fits by then; from 20 that is at most
        // 12 steps.
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

void TitleArtwork::paintEvent(QPaintEvent *event)
{
    core::AssetIconView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont());
    painter.setPen(m_lettering.color);
    painter.drawText(textArea(), int(m_lettering.alignment), m_lettering.text);
}

} // namespace browse
