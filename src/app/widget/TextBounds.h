#pragma once

// Sizes of plain texts in one font, worked out without shaping every text: a bound on a text's
// width summed from its characters' advances, and the height of a text that takes one line,
// which follows from the fonts its characters are drawn with. Both are kept per character or
// per kind of text, so a list that sizes hundreds of rows before its first paint shapes only
// the few texts that a bound leaves open.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

namespace core {

class TextBounds {
public:
    explicit TextBounds(const QFont &font);

    const QFont &font() const { return m_font; }
    const QFontMetrics &metrics() const { return m_metrics; }

    // A width the shaped text never exceeds: the sum of its characters' own advances (kerning
    // and ligatures only narrow a line), rounded up with room to spare. -1 when the text holds
    // something whose width is not the sum of its characters (combining marks, surrogate pairs,
    // line breaks); such a text has to be measured as a whole.
    int advanceBound(const QString &text) const;

    // The height metrics().boundingRect(QRect(0, 0, width, 2000), Qt::AlignLeft | wrap, text)
    // gives a text that takes one line at that width (as a label that is not centred
    // vertically asks for it). A line is as tall as the tallest of the fonts its characters
    // take, and the characters of one script take one font: the height is kept per set of
    // scripts, and characters beyond Latin-1 without a script of their own (punctuation,
    // symbols) count one by one.
    int oneLineHeight(const QString &text) const;

private:
    QFont m_font;
    QFontMetrics m_metrics;
    QFontMetricsF m_metricsF;
    mutable QHash<char16_t, qreal> m_advances;
    mutable QHash<QByteArray, int> m_lineHeights;
};

} // namespace core
