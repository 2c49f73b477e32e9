/*
 * Holds one window size and one design size and derives the scale factors from them on demand.
 * `configure` stores both and signals `changed`, and `followScreen` ties layout code to that
 * signal. While no window is known the factors are 1, so lengths pass through unscaled.
 */
#include "core/device/ScreenAdaptation.h"

#include <algorithm>

namespace core {

namespace {

// The landscape design size; it also stands in before the root has configured the layer.
const QSizeF kDefaultDesignSize(834, 556);

} // namespace

ScreenAdaptation &ScreenAdaptation::instance()
{
    static ScreenAdaptation adaptation;
    return adaptation;
}

ScreenAdaptation::ScreenAdaptation() : m_designSize(kDefaultDesignSize) {}

void ScreenAdaptation::configure(const QSizeF &windowSize, const QSizeF &designSize)
{
    if (windowSize == m_windowSize && designSize == m_designSize)
        return;
    m_windowSize = windowSize;
    m_designSize = designSize;
    // Comes after both sizes are stored, because connected layout code reads the new factors
    // during the signal.
    emit changed();
}

void ScreenAdaptation::reset()
{
    m_windowSize = QSizeF();
    m_designSize = kDefaultDesignSize;
}

double ScreenAdaptation::scaleWidth() const
{
    return hasWindow() ? m_windowSize.width() / m_designSize.width() : 1.0;
}

double ScreenAdaptation::scaleHeight() const
{
    return hasWindow() ? m_windowSize.height() / m_designSize.height() : 1.0;
}

double ScreenAdaptation::scaleRadius() const { return std::min(scaleWidth(), scaleHeight()); }

void followScreen(QObject *owner, std::function<void()> apply)
{
    // Must come before the connect, which moves `apply` away.
    apply();
    QObject::connect(&ScreenAdaptation::instance(), &ScreenAdaptation::changed, owner, std::move(apply));
}

} // namespace core
