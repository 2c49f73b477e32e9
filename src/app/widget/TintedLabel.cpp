/*
 * Draws a label's text straight from a stored tint in place of QLabel's own painting, so a colour
 * change costs one repaint, with no palette, style sheet or layout work.
 */
#include "widget/TintedLabel.h"

#include <QPainter>

namespace core {

TintedLabel::TintedLabel(const QString &text, QWidget *parent, const QColor &tint) : QLabel(text, parent), m_tint(tint) {}

TintedLabel::TintedLabel(const QString &text, const QFont &font, const QColor &tint, bool wrap)
    : QLabel(text), m_tint(tint)
{
    // paintEvent draws text() literally, so the label must also measure it as plain text, or
    // markup would be sized one way and painted another.
    setTextFormat(Qt::PlainText);
    setFont(font);
    setWordWrap(wrap);
}

void TintedLabel::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    // A label scrolled out of sight takes the tint when it is painted next.
    if (!visibleRegion().isEmpty())
        update();
}

void TintedLabel::paintEvent(QPaintEvent *)
{
    if (m_tint.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setPen(m_tint);
    painter.setFont(font());
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    painter.drawText(contentsRect(), flags, text());
}

} // namespace core
