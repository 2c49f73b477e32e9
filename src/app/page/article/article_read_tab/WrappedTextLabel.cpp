#include "page/article/article_read_tab/WrappedTextLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace article {

WrappedTextLabel::WrappedTextLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

bool WrappedTextLabel::drawsKeptLines() const
{
    const QString shown = text();
    const Qt::Alignment align = alignment();
    const Qt::Alignment vertical = align & Qt::AlignVertical_Mask;
    const QFont f = font();
    // A text label (no picture or movie), drawn as plain text by QLabel itself: no selection
    // or shortcut, which would hand it to a text control or underline a letter.
    return !shown.isEmpty() && textFormat() == Qt::PlainText && wordWrap() && isEnabled() && !buddy() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) &&
           frameWidth() == 0 && margin() == 0 && indent() <= 0 && (align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
           (vertical == Qt::AlignTop || vertical == Qt::AlignVCenter || vertical == Qt::AlignBottom || !vertical) &&
           !shown.isRightToLeft() && !shown.contains(QLatin1Char('\t')) && !shown.contains(QChar(0x9c)) &&
           !f.underline() && !f.overline() && !f.strikeOut();
}

const WrappedTextLabel::Lines &WrappedTextLabel::linesFor(const QFont &font, int width)
{
    const QString shown = text();
    if (m_lines.layout && m_lines.width == width && m_lines.text == shown && m_lines.font == font)
        return m_lines;
    m_lines.text = shown;
    m_lines.font = font;
    m_lines.width = width;
    m_lines.bottoms.clear();
    m_lines.widths.clear();
    // The painter breaks lines at line feeds and reads a carriage return as a space.
    QString laid = shown;
    for (QChar &c : laid) {
        if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
    }
    m_lines.layout = std::make_unique<QTextLayout>(laid, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_lines.layout->setTextOption(option);
    m_lines.layout->setCacheEnabled(true);
    // Every line, each on a whole pixel below the leading of the one above it.
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    m_lines.layout->beginLayout();
    for (QTextLine line = m_lines.layout->createLine(); line.isValid(); line = m_lines.layout->createLine()) {
        line.setLineWidth(std::max(0, width));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent() + (line.leadingIncluded() ? std::max<qreal>(0, line.leading()) : 0);
        m_lines.bottoms.push_back(height);
        m_lines.widths.push_back(line.naturalTextWidth());
    }
    m_lines.layout->endLayout();
    return m_lines;
}

void WrappedTextLabel::paintEvent(QPaintEvent *event)
{
    if (!drawsKeptLines()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect rect = contentsRect();
    if (rect.isEmpty())
        return;
    QPainter painter(this);
    const Lines &lines = linesFor(painter.font(), rect.width());
    // The painter lays out no line below the first that reaches the bottom of the rectangle.
    std::size_t count = 0;
    qreal height = 0;
    qreal width = 0;
    while (count < lines.bottoms.size()) {
        height = lines.bottoms[count];
        width = std::max(width, lines.widths[count]);
        ++count;
        if (height >= rect.height())
            break;
    }
    const Qt::Alignment align = alignment();
    qreal top = 0;
    if (align & Qt::AlignBottom)
        top = rect.height() - height;
    else if (align & Qt::AlignVCenter)
        top = (rect.height() - height) / 2;
    const QRectF box(rect);
    const QPointF origin(box.x(), box.y() + top);
    if (!box.contains(QRectF(origin, QSizeF(width, height))))
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    for (std::size_t i = 0; i < count; ++i)
        lines.layout->lineAt(int(i)).draw(&painter, origin);
}

} // namespace article
