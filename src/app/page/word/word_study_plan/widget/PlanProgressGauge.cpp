/*
 * Turns study counts into a percentage and draws it as a bar that grows once from 0. The gauge
 * keeps two numbers: the value it stands for and the value drawn now. The animation started by the
 * constructor moves the drawn one and asks for a repaint at each step; painting reads nothing
 * else.
 */
#include "page/word/word_study_plan/widget/PlanProgressGauge.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace notebook {

namespace {

QEasingCurve easeCurve()
{
    // The common "ease" timing: cubic Bézier (0.25, 0.1) (0.25, 1.0).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve starts at (0, 0) by itself; the last point must be (1, 1) for the growth to finish
    // at the end value.
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

// 50 of 200 gives 25, and 300 of 200 is held at 100. With no total, 3 studied words give 3 / 1 ×
// 100 = 300, so the bar is full.
double planProgressValue(std::optional<qint64> studyNum, std::optional<qint64> bookWordsNum)
{
    const double studied = double(studyNum.value_or(0));
    const double total = double(bookWordsNum.value_or(1));
    if (total <= 0)
        return 0; // a book of no words has no progress to show
    return std::clamp(studied / total * 100.0, 0.0, 100.0);
}

PlanProgressGauge::PlanProgressGauge(double value, QWidget *parent)
    : QWidget(parent), m_value(std::clamp(value, 0.0, 100.0)), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("planProgressGauge"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(qRound(core::SizeExtension::h(8)));
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(easeCurve());
    // Both ends are doubles, because QVariantAnimation interpolates between values of one type.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(m_value);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &shown) {
        m_shown = shown.toDouble();
        update();
    });
    m_animation->start();
}

void PlanProgressGauge::setValue(double value)
{
    value = std::clamp(value, 0.0, 100.0);
    if (value == m_value)
        return;
    m_value = value;
    // A running growth keeps its elapsed time and only gets a new end: at half its eased progress,
    // an end of 40 stands for 20 and an end of 80 for 40. A finished one is not restarted, so the
    // bar jumps.
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->setEndValue(m_value);
    } else {
        m_shown = m_value;
        update();
    }
}

bool PlanProgressGauge::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize PlanProgressGauge::sizeHint() const
{
    return QSize(qRound(core::SizeExtension::w(120)), height());
}

void PlanProgressGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF track(rect());
    const double radius = track.height() / 2.0;
    core::fillRoundedRect(painter, track, QColor(0xEC, 0xEC, 0xEC), radius);
    if (m_shown <= 0)
        return;
    // Never shorter than the track is high, so both ends stay round: 1 per cent of a 200 px track
    // is 2 px, but at 8 px height the bar is drawn 8 px long.
    const double barWidth = std::max(track.height(), track.width() * m_shown / 100.0);
    const QRectF bar(track.left(), track.top(), barWidth, track.height());
    // The gradient spans the bar, not the track, so the bar ends in full orange at any value.
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, QColor(0xFF, 0xDE, 0x4C));
    gradient.setColorAt(1, QColor(0xFF, 0xA2, 0x0E));
    core::fillRoundedRect(painter, bar, gradient, radius);
}

} // namespace notebook
