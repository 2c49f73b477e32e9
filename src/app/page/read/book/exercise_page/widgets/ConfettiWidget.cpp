/*
 * Animates a short burst of coloured pieces over its parent. play() adds pieces at one origin and
 * starts the frame timer; on each tick step() moves them and asks for a repaint, and paintEvent()
 * draws them where they are. The timer runs only while a burst lives, because step() stops it once
 * the frame budget in m_life is used up.
 */
#include "ConfettiWidget.h"

#include "core/extension/SizeExtension.h"
#include "page/read/book/exercise_page/helpers/ParticleShapes.h"

#include <QPainter>

#include <cmath>
#include <numbers>
#include <random>

namespace reader {

using core::SizeExtension;

ConfettiWidget::ConfettiWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("layoutOverlay", true);
    setProperty("layoutSeeThrough", true); // pieces fall over the cell, which shows between them
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] { step(); });
}

void ConfettiWidget::play()
{
    ++m_bursts;
    static std::mt19937 random(std::random_device{}());
    const bool landscape = SizeExtension::isLandscapeWindow();
    const QWidget *host = window();
    const bool pad = host && std::min(host->width(), host->height()) >= 600;
    const int count = pad ? 200 : 100;
    // Speeds are in pixels per frame. If w() returned its argument unchanged, a portrait window
    // would give 0.75 to 7.5.
    const double maxForce = SizeExtension::w(landscape ? 50 : 30) / 4;
    const double minForce = SizeExtension::w(landscape ? 5 : 3) / 4;
    static const QColor colours[] = {QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3), QColor(0xE9, 0x1E, 0x63),
                                     QColor(0xFF, 0x98, 0x00), QColor(0x9C, 0x27, 0xB0), QColor(0xFF, 0xEB, 0x3B),
                                     QColor(0x8B, 0xC3, 0x4A)};
    std::uniform_real_distribution<double> unit(0, 1);
    const QPointF origin(width() / 2.0, SizeExtension::dh(150, 100));
    for (int i = 0; i < count; ++i) {
        const double angle = unit(random) * 2 * std::numbers::pi;
        const double force = minForce + unit(random) * (maxForce - minForce);
        const double side = 5 + unit(random) * 10;
        Particle particle;
        particle.position = origin;
        particle.velocity = QPointF(std::cos(angle) * force, std::sin(angle) * force);
        // The divisor must equal the number of colours listed above, or the index would leave the
        // array or skip some.
        particle.colour = colours[i % 7];
        particle.shape = randomShape(QSizeF(side, 5 + unit(random) * 10));
        particle.spin = (unit(random) - 0.5) * 0.3;
        m_particles.append(particle);
    }
    // 120 frames of 16 ms last about 1.9 seconds. Playing again during a burst adds to the pieces
    // in flight and gives old and new ones alike the full time.
    m_life = 120;
    m_frames.start();
}

void ConfettiWidget::step()
{
    for (auto &particle : m_particles) {
        // Each frame takes 5% off the speed and then adds 0.3 downwards, so a fall levels off near
        // 6 pixels per frame, where 5% of 6 equals 0.3.
        particle.velocity *= (1 - 0.05);
        particle.velocity.ry() += 0.3;
        particle.position += particle.velocity;
        particle.angle += particle.spin;
    }
    if (--m_life <= 0) {
        m_particles.clear();
        m_frames.stop();
    }
    // Also needed after the last frame: with the list now empty, this repaint wipes the pieces off
    // the card.
    update();
}

void ConfettiWidget::paintEvent(QPaintEvent *)
{
    if (m_particles.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto &particle : m_particles) {
        p.save();
        // Moving to the piece before rotating makes it spin about its own origin and not about the
        // widget's corner.
        p.translate(particle.position);
        p.rotate(particle.angle * 180 / std::numbers::pi);
        p.setPen(QPen(particle.colour, 1.5));
        p.setBrush(particle.colour);
        p.drawPath(particle.shape);
        p.restore();
    }
}

} // namespace reader
