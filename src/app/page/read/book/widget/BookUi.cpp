/*
 * Provides the shared text and button widgets of the book pages, with fonts scaled through
 * SizeExtension::fs(). label() creates a QLabel and leaves its look to restyle(), which can also
 * be used on an existing label. ClampedText breaks its text in linesFor(), used for both measuring
 * and painting, so the reported height matches the lines drawn. GradientPill paints itself from
 * its current text, outline and radius, and emits clicked() when the mouse is released over it.
 */
#include "BookUi.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace reader::ui {

QLabel *label(const QString &text, double designSize, const QColor &color, int weight, bool english, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    restyle(l, designSize, color, weight, english);
    return l;
}

void restyle(QLabel *l, double designSize, const QColor &color, int weight, bool english)
{
    l->setFont(core::widgetFont(core::SizeExtension::fs(designSize), weight, english));
    // Works on a copy of the label's own palette, so the other colour roles keep their values.
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    // A label paints with the text role of the background role it inherits: Text inside a
    // list's viewport (the chapter drawer). The colour set here is its WindowText wherever it lies.
    l->setForegroundRole(QPalette::WindowText);
    l->setAttribute(Qt::WA_TranslucentBackground);
}

// A `maxLines` of 0 or less is raised to 1, since linesFor() would otherwise never reach its last
// line and would return the text uncut.
ClampedText::ClampedText(QString text, double designSize, const QColor &color, int maxLines, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_font(core::widgetFont(core::SizeExtension::fs(designSize))),
      m_color(color), m_maxLines(std::max(1, maxLines))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QStringList ClampedText::linesFor(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(m_text, m_font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides where the line breaks, so it must be set before the line's start and
        // length are read.
        line.setLineWidth(width);
        // With a maximum of 2, the first line is added as wrapped, and the second meets this test
        // and takes everything from its start onwards.
        if (lines.size() + 1 == m_maxLines) {
            // The last line takes the rest, cut with an ellipsis.
            const QString rest = m_text.mid(line.textStart()).simplified();
            // simplified() has turned line breaks into spaces, so the rest fits on a single line.
            // elidedText() returns it unchanged if it is narrow enough.
            lines.append(QFontMetrics(m_font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int ClampedText::heightForWidth(int width) const
{
    // Empty text or a width of 0 gives no lines and so a height of 0.
    return int(linesFor(width).size()) * QFontMetrics(m_font).lineSpacing();
}

QSize ClampedText::sizeHint() const { return {200, heightForWidth(200)}; }

void ClampedText::setLineAlignment(Qt::Alignment alignment)
{
    // Vertical flags are masked out because paintEvent() adds its own vertical centring.
    m_lineAlignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void ClampedText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_color);
    const int spacing = QFontMetrics(m_font).lineSpacing();
    int y = 0;
    for (const QString &line : linesFor(width())) {
        // Stops before a line that would not fit completely, so no line is cut through the middle.
        if (y + spacing > height())
            break;
        p.drawText(QRect(0, y, width(), spacing), m_lineAlignment | Qt::AlignVCenter, line);
        y += spacing;
    }
}

GradientPill::GradientPill(QString text, double textSize, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_textSize(textSize)
{
    setCursor(Qt::PointingHandCursor);
}

void GradientPill::setText(const QString &text)
{
    m_text = text;
    update();
}

void GradientPill::setOutlined(bool outlined, double borderWidth)
{
    m_outlined = outlined;
    m_border = borderWidth;
    update();
}

QSize GradientPill::sizeHint() const
{
    const QFontMetrics metrics(core::widgetFont(core::SizeExtension::fs(m_textSize), 500));
    // The padding follows the text height: text 60 wide and 20 high gives a pill of 100 by 40.
    return {metrics.horizontalAdvance(m_text) + metrics.height() * 2, metrics.height() * 2};
}

void GradientPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen draws centred on its path, so the box is inset by half the border; at 1.5 that is 0.75
    // per side, and the stroke stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(m_border / 2, m_border / 2, -m_border / 2, -m_border / 2);
    // A negative radius stands for half the height, which gives fully round ends at whatever size.
    const double radius = m_radius < 0 ? box.height() / 2 : m_radius;
    if (m_outlined) {
        p.setPen(QPen(kCollectBlue, m_border));
        p.setBrush(Qt::white);
    } else {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setColorAt(0, kGradientStart);
        gradient.setColorAt(1, kGradientEnd);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
    }
    p.drawRoundedRect(box, radius, radius);
    p.setPen(m_outlined ? kCollectBlue : QColor(Qt::white));
    p.setFont(core::widgetFont(core::SizeExtension::fs(m_textSize), 500));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// Accepting the press makes this widget receive the matching release, where the click is decided.
void GradientPill::mousePressEvent(QMouseEvent *event) { event->accept(); }

void GradientPill::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the pill cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace reader::ui
