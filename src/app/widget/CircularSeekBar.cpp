/*
 * Keeps the progress inside a CircleProgressPainter, swaps in a new one when the value changes,
 * and lets paintEvent draw it behind the button.
 */
#include "widget/CircularSeekBar.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace core {

CircularSeekBar::CircularSeekBar(double progress, double size, QWidget *centreButton, QWidget *parent)
    : QWidget(parent), m_painter(progress)
{
    const int side = int(std::lround(size));
    setFixedSize(side, side);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (centreButton)
        layout->addWidget(centreButton, 0, Qt::AlignCenter);
}

void CircularSeekBar::setProgress(double progress)
{
    CircleProgressPainter next(progress);
    // An unchanged progress ends here, so setting the same value repeatedly schedules no repaint.
    if (!next.shouldRepaint(m_painter))
        return;
    m_painter = next;
    update();
}

void CircularSeekBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painter.paint(painter, width());
}

} // namespace core
