#pragma once

// The sign that a sideways strip (a row of pills, of cards) holds more than it shows: at each
// edge where the strip cuts its content, its ground colour fades in over the last few pixels,
// so a cut item reads as "more this way" rather than as a fault. The fades follow the strip's
// scrolling: a strip scrolled to its end shows no fade at that end, one that fits shows none.

#include <QColor>
#include <QWidget>

class QAbstractScrollArea;

namespace core {

class EdgeFade : public QWidget {
    Q_OBJECT
public:
    // Puts a fade on both edges of `strip` in `ground`, the colour the strip lies on.
    static void install(QAbstractScrollArea *strip, const QColor &ground);

    EdgeFade(QAbstractScrollArea *strip, Qt::Edge edge, const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QAbstractScrollArea *m_strip;
    Qt::Edge m_edge;
    QColor m_ground;
};

} // namespace core
