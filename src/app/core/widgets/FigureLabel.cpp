/*
 * Fits a short text into its room by trying smaller fonts before cutting it. setFigure() shows the
 * text at full size and queues fit(), which also runs on each resize; fit() steps the size down to
 * the floor and elides what is still too wide. m_full stays the reference for the hints and for
 * each new fit.
 */
#include "core/widgets/FigureLabel.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace core {

FigureLabel::FigureLabel(const QFont &font, double floor, QWidget *parent)
    : QLabel(parent), m_full(font), m_floor(std::clamp(floor, 0.1, 1.0))
{
    // A font sized in points reports a pixelSize() of -1, while fit() counts in whole pixels, so
    // the resolved size is taken instead.
    if (m_full.pixelSize() <= 0)
        m_full.setPixelSize(QFontInfo(font).pixelSize());
    setTextFormat(Qt::PlainText);
    setFont(m_full);
}

QFont FigureLabel::fontAt(int pixelSize) const
{
    QFont font = m_full;
    font.setPixelSize(std::max(pixelSize, 1));
    return font;
}

void FigureLabel::setFigure(const QString &figure)
{
    // Shown whole until the layout has given the new figure its room; the fit follows.
    m_figure = figure;
    setFont(m_full);
    setText(m_figure);
    updateGeometry();
    QMetaObject::invokeMethod(this, &FigureLabel::fit, Qt::QueuedConnection);
}

QSize FigureLabel::sizeHint() const
{
    // Uses m_full and not font(): a hint that shrank with the fitted font would hold the figure
    // small when room returns.
    const QFontMetrics metrics(m_full);
    return {metrics.horizontalAdvance(m_figure) + 2 * std::max(margin(), 0), metrics.height()};
}

QSize FigureLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(fontAt(int(std::ceil(m_full.pixelSize() * m_floor))));
    // The height stays that of the full size, so a shrinking figure never moves the row.
    return {metrics.horizontalAdvance(m_figure) + 2 * std::max(margin(), 0), QFontMetrics(m_full).height()};
}

void FigureLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void FigureLabel::fit()
{
    const int room = std::max(contentsRect().width() - 2 * std::max(margin(), 0), 0);
    const int full = std::max(m_full.pixelSize(), 1);
    // Rounded up so the size does not drop below the floor: 15 px with a floor of 0.5 gives 8, and
    // the loop tries 15, 14 and so on down to 8.
    const int least = std::max(int(std::ceil(full * m_floor)), 1);
    int size = full;
    while (size > least && QFontMetrics(fontAt(size)).horizontalAdvance(m_figure) > room)
        --size;
    const QFont chosen = fontAt(size);
    if (font() != chosen)
        setFont(chosen);
    const QString shown = QFontMetrics(chosen).elidedText(m_figure, Qt::ElideRight, room);
    if (shown != text())
        setText(shown);
}

} // namespace core
