#pragma once

#include "widget/CircleProgressPainter.h"

#include <QWidget>

namespace core {

// A square with a button in its centre and the playback ring behind it. The ring takes no
// taps; the button keeps its own.
class CircularSeekBar : public QWidget {
    Q_OBJECT
public:
    CircularSeekBar(double progress, double size, QWidget *centreButton, QWidget *parent = nullptr);

    double progress() const { return m_painter.progress(); }
    void setProgress(double progress);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CircleProgressPainter m_painter;
};

} // namespace core
