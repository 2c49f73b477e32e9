/*
 * Sizes texts from two caches filled on demand, one by character and one by set of character
 * kinds, and turns to the whole text where single characters do not decide the result.
 */
#include "widget/TextBounds.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace core {

namespace {

bool isUnsummable(QChar c)
{
    return c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format || c == QLatin1Char('\n');
}

} // namespace

TextBounds::TextBounds(const QFont &font) : m_font(font), m_metrics(font), m_metricsF(font) {}

int TextBounds::advanceBound(const QString &text) const
{
    qreal sum = 0;
    for (const QChar c : text) {
        if (isUnsummable(c))
            return -1;
        auto it = m_advances.constFind(c.unicode());
        if (it == m_advances.constEnd())
            it = m_advances.insert(c.unicode(), m_metricsF.horizontalAdvance(c));
        sum += *it;
    }
    // The slack is two percent and two pixels: a sum of 100 gives 102 + 2 = 104, and an empty text
    // gives 2.
    return int(std::ceil(sum * 1.02)) + 2;
}

int TextBounds::oneLineHeight(const QString &text) const
{
    const auto measure = [&]() { return m_metrics.boundingRect(QRect(0, 0, 100000, 2000), Qt::AlignLeft, text).height(); };
    // What decides the fonts of the line: Latin-1 (the font's own), each script beyond it, and
    // each character beyond it that belongs to no script.
    std::vector<quint32> kinds;
    for (const QChar c : text) {
        if (isUnsummable(c))
            return measure();
        // The three ranges cannot collide: 0 is Latin-1, scripts start at 1, and single characters
        // start above 0x10000, so U+FF0C becomes 0x1FF0C.
        quint32 kind = 0;
        if (c.unicode() >= 0x100) {
            const QChar::Script script = c.script();
            kind = script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown
                       ? 0x10000u + c.unicode()
                       : 1u + quint32(script);
        }
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    }
    // Sorting gives texts with the same kinds in another order the same key.
    std::sort(kinds.begin(), kinds.end());
    const QByteArray key(reinterpret_cast<const char *>(kinds.data()), qsizetype(kinds.size() * sizeof(quint32)));
    auto it = m_lineHeights.constFind(key);
    if (it == m_lineHeights.constEnd())
        it = m_lineHeights.insert(key, measure());
    return *it;
}

} // namespace core
