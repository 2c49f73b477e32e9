#pragma once

// The celebration burst laid over a card: particles of random shapes flung in all directions
// from the top centre, falling under gravity. It takes no input.

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

namespace reader {

class ConfettiWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEmissionMs = 100;
    explicit ConfettiWidget(QWidget *parent = nullptr);
    void play();
    int bursts() const { return m_bursts; }
    int liveParticles() const { return int(m_particles.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Particle {
        QPointF position;
        QPointF velocity;
        QColor colour;
        QPainterPath shape;
        double angle = 0;
        double spin = 0;
    };
    void step();
    QList<Particle> m_particles;
    QTimer m_frames;
    int m_bursts = 0;
    int m_life = 0;
};

} // namespace reader
