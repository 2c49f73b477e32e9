#pragma once

// The sign that a sideways strip (a row of pills, of cards) holds more than it shows: at each
// edge where the strip cuts its content, the content fades out over the last few pixels into
// whatever lies behind the strip, so a cut item reads as "more this way" rather than as a
// fault. The fades follow the strip's scrolling: a strip scrolled to its end shows no fade at
// that end, one that fits shows none. An EdgeFade is the marker of one edge's fade, laid over
// that edge of the view; the fading itself is an opacity mask on the strip's view.

#include <QWidget>

class QAbstractScrollArea;
class QGraphicsOpacityEffect;

namespace core {

class EdgeFade : public QWidget {
    Q_OBJECT
public:
    // Fades both edges of `strip` while it cuts its content there.
    static void install(QAbstractScrollArea *strip);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EdgeFade(QAbstractScrollArea *strip, Qt::Edge edge);
    // Places both edges' markers and sets the view's mask.
    static void follow(QAbstractScrollArea *strip);

    Qt::Edge m_edge;
};

} // namespace core
