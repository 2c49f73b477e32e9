/*
 * Builds a font that asks for Inter first and keeps the size, weight and other settings of the
 * given style, in a copy so the caller's font stays as it was.
 */
#include "common/style/AppTextStyles.h"

#include <QStringList>

namespace core {

const QString AppTextStyles::kInterFamily = QStringLiteral("Inter");

namespace {

// Inter's own fallbacks: the CJK face installed with the application's fonts.
const QStringList kInterFallbacks = {QStringLiteral("Noto Sans CJK SC")};

void appendOnce(QStringList &families, const QString &family)
{
    if (!family.isEmpty() && !families.contains(family))
        families.append(family);
}

} // namespace

QFont AppTextStyles::english(const QFont &style, const std::optional<QFont> &inheritedStyle)
{
    QFont merged = inheritedStyle ? style.resolve(*inheritedStyle) : style;
    QStringList families{kInterFamily};
    for (const QString &family : kInterFallbacks)
        appendOnce(families, family);
    // A family that only the inherited style sets is not carried over. With KaiTi set on the style
    // the list becomes Inter, Noto Sans CJK SC, KaiTi.
    if (style.resolveMask() & QFont::FamiliesResolved || style.resolveMask() & QFont::FamilyResolved)
        for (const QString &family : merged.families())
            appendOnce(families, family);
    merged.setFamilies(families);
    return merged;
}

} // namespace core
