/*
 * Picks the image table for the present window size and turns hex text into colours. The table is
 * chosen anew on each call and owned by the caller, so one kept across a resize may no longer
 * match the window.
 */
#include "core/base_theme/ThemeManager.h"

#include "core/device/DeviceUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/StringExtension.h"

namespace core {

ThemeManager &ThemeManager::instance()
{
    static ThemeManager manager;
    return manager;
}

std::unique_ptr<BaseImageResource> ThemeManager::imageResource() const
{
    if (DeviceUtils::isPad(ScreenAdaptation::instance().windowSize()))
        return std::make_unique<PadImageResource>();
    return std::make_unique<PhoneImageResource>();
}

QColor StandardColors::tansColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        throw FormatException(QStringLiteral("Invalid radix-16 number: ") + digits);
    // Bits 24..31 of value + FF000000 are the alpha, so six digits come out opaque.
    const qulonglong withAlpha = value + 0xFF000000ull;
    // "#336699" gives value 336699; the sum is FF336699, so alpha is FF and the colour bits come
    // from value.
    return QColor::fromRgba(QRgb((withAlpha & 0xFF000000ull) | (value & 0x00FFFFFFull)));
}

} // namespace core
