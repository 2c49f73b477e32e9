/*
 * Keeps the whole text in m_full and hands QLabel only what fits, so text() holds the cut version.
 * A new text, a new line limit, a resize and a font or style change all run elide(), which asks
 * linesAt() for the lines that fit the room from roomFor() and writes them back when they differ.
 * heightForWidth() measures those same lines, so the height asked for matches what is drawn.
 */
#include "core/widgets/ElidedLabel.h"

#include <QEvent>
#include <QTextLayout>

#include <algorithm>

namespace core {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Ignored lets a layout make the label narrower than its hint or wider, whatever the length of
    // the text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : ElidedLabel(text, parent)
{
    setFont(font);
    setTextColor(color);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_full = text;
    setToolTip(text);
    updateGeometry();
    elide();
}

void ElidedLabel::setTextColor(const QColor &color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
    setForegroundRole(QPalette::WindowText);
}

QString ElidedLabel::oneLine() const
{
    QString line = m_full;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QSize ElidedLabel::sizeHint() const
{
    // Measured on the whole text: a hint taken from the cut one would keep a label that was once
    // squeezed from asking for its full width again.
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(oneLine()) + margins.left() + margins.right() +
                      2 * std::max(margin(), 0);
    return {width, QLabel::sizeHint().height()};
}

void ElidedLabel::setMaximumLines(int lines)
{
    // Zero or a negative count becomes 1, so linesAt() has a last line to cut.
    m_lines = std::max(lines, 1);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(m_lines > 1);
    setSizePolicy(policy);
    updateGeometry();
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    if (m_lines > 1)
        return {0, heightForWidth(width())};
    return {0, QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::hasHeightForWidth() const { return m_lines > 1; }

int ElidedLabel::heightForWidth(int width) const
{
    if (m_lines <= 1)
        return QLabel::heightForWidth(width);
    // Measured as QLabel measures what it paints: a line of Chinese drawn in its fallback font
    // is taller than the font's own line spacing.
    const QMargins margins = contentsMargins();
    const int room = roomFor(width);
    const QString shown = linesAt(room).join(QLatin1Char('\n'));
    // The lines are already broken, so no wrap flag is passed; the height of 1 << 20 is only ample
    // room for them.
    const int height = fontMetrics().boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20), Qt::TextExpandTabs, shown).height();
    return height + margins.top() + margins.bottom() + 2 * std::max(margin(), 0);
}

int ElidedLabel::roomFor(int width) const
{
    const QMargins margins = contentsMargins();
    // A width of 200 with contents margins of 10 on each side and a margin() of 5 leaves 200 - 20
    // - 10 = 170. A negative margin() counts as 0.
    return std::max(width - margins.left() - margins.right() - 2 * std::max(margin(), 0), 0);
}

QStringList ElidedLabel::linesAt(int room) const
{
    if (m_lines <= 1)
        return {fontMetrics().elidedText(oneLine(), Qt::ElideRight, room)};
    QStringList lines;
    QTextLayout layout(m_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < m_lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(room);
        // The last permitted line takes everything from its start to the end of the text, not just
        // its own piece; otherwise elidedText() would get a line that fits and show no "…" for
        // what is left out.
        if (lines.size() == m_lines - 1) {
            QString rest = m_full.mid(line.textStart());
            rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
            lines << fontMetrics().elidedText(rest.trimmed(), Qt::ElideRight, room);
            break;
        }
        lines << m_full.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Both can change the width of the glyphs while the label keeps its size, so no resize event
    // would come to cut the text again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    // Not laid out yet: the whole text, until the layout gives it its width.
    if (width() <= 0 || (!testAttribute(Qt::WA_Resized) && !isVisible())) {
        const QString whole = m_lines <= 1 ? oneLine() : m_full;
        if (text() != whole)
            setText(whole);
        return;
    }
    const QString shown = linesAt(roomFor(width())).join(QLatin1Char('\n'));
    // An unchanged text stops here. updateGeometry() can bring a new layout pass, a resize and
    // another elide(), and this comparison ends that round.
    if (shown != text()) {
        setText(shown);
        if (m_lines > 1)
            updateGeometry();
    }
}

} // namespace core
