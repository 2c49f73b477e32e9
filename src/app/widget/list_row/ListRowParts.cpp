/*
 * Measures and paints the small parts a list row is made of: text cut to a number of lines, covers
 * clipped to rounded corners, and pills. RowTextLook does the text work without being a widget,
 * and RowText passes Qt's size, height and paint calls on to it, so the height a layout reserves
 * and the lines painted come from the same line breaking. Text measures are taken on first use and
 * kept in mutable members that nothing resets.
 */
#include "ListRowParts.h"

#include "widget/AssetPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>

#include <cmath>

namespace browse {

namespace {

// Rounds up so text gets its full pixels, but forgives floating-point noise: 20.0000001 gives 20,
// while 20.01 gives 21.
int ceilPx(double value) { return int(std::ceil(value - 1e-6)); }

// A layout pass of a new row asks for the height at the width of its size hint, at its
// minimum width and at the width it gets, and the paint asks at the last one again: with
// fewer widths kept, each pass would break (and shape) the text anew.
constexpr std::size_t kKeptWidths = 4;

QFont spaced(QFont font, double letterSpacing)
{
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

} // namespace

RowTextLook::RowTextLook(QString text, Style style) : m_text(std::move(text)), m_style(std::move(style))
{
    // The spacing goes into the font before anything is measured, so metrics, line breaking and
    // painting all use the same advances.
    m_style.font = spaced(m_style.font, m_style.letterSpacing);
}

int RowTextLook::lineStep() const
{
    if (m_lineStep >= 0)
        return m_lineStep;
    const QFontMetricsF metrics(m_style.font);
    // The factor can widen the step but not squeeze it below the font's own height: 14 px at 1.5
    // gives 21, yet a font 23 high keeps 23. A font sized in points reports a pixel size of -1, so
    // its own height wins.
    if (m_style.lineHeight > 0)
        m_lineStep = std::max(ceilPx(metrics.height()), ceilPx(m_style.font.pixelSize() * m_style.lineHeight));
    else
        m_lineStep = ceilPx(metrics.height());
    return m_lineStep;
}

QStringList RowTextLook::linesAt(int width) const
{
    for (const Broken &broken : m_broken)
        if (broken.width == width)
            return broken.lines;
    QStringList lines = breakLines(width);
    // Drops the width stored first, not the one used least; a hit above doesn't reorder the
    // entries.
    if (m_broken.size() >= kKeptWidths)
        m_broken.erase(m_broken.begin());
    m_broken.push_back({width, lines});
    return lines;
}

QStringList RowTextLook::breakLines(int width) const
{
    QStringList lines;
    // No lines here still means one line of height in heightForWidth().
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QString flat = m_text;
    // One character replaces one, and the layout's positions below index into this flattened
    // string.
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetricsF metrics(m_style.font);
    if (m_style.maxLines <= 1) {
        lines << metrics.elidedText(flat, Qt::ElideRight, width);
        return lines;
    }
    QTextLayout layout(flat, m_style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With maxLines 3 this is taken once two lines are stored. Everything from the third
        // line's start is elided as one string, which comes back unchanged if it fits.
        if (lines.size() == m_style.maxLines - 1) {
            // The last line allowed takes the rest, cut with an ellipsis.
            lines << metrics.elidedText(flat.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QSize RowTextLook::sizeHint() const
{
    // The width is that of the whole text on one line; the height for several lines comes from
    // heightForWidth().
    if (!m_sizeHint)
        m_sizeHint = QSize(ceilPx(QFontMetricsF(m_style.font).horizontalAdvance(m_text)), lineStep());
    return *m_sizeHint;
}

QSize RowTextLook::minimumSizeHint() const { return QSize(0, lineStep()); }

int RowTextLook::heightForWidth(int width) const
{
    // At least one line is counted, so an empty text keeps its place; three lines at a step of 20
    // give 60.
    return std::max<qsizetype>(1, linesAt(width).size()) * lineStep();
}

void RowTextLook::paint(QPainter &painter, const QRect &box) const
{
    painter.setFont(m_style.font);
    painter.setPen(m_style.color);
    const int step = lineStep();
    int y = box.y();
    for (const QString &line : linesAt(box.width())) {
        painter.drawText(QRect(box.x(), y, box.width(), step), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         line);
        y += step;
    }
}

RowText::RowText(QString text, Style style, QWidget *parent)
    : QWidget(parent), m_look(std::move(text), std::move(style))
{
    setFont(m_look.style().font);
    setSizePolicy(policyFor(m_look.style()));
    // Clicks pass through to the widget beneath, so the row gets them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSizePolicy RowText::policyFor(const Style &style)
{
    // As wide as it is given (the text is cut to fit); as high as its lines.
    return QSizePolicy(QSizePolicy::Ignored, style.maxLines > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
}

void RowText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_look.paint(painter, rect());
}

RoundedCover::RoundedCover(const QString &url, double radius, Options options, bool topOnly, QWidget *parent)
    : CustomNetworkImage(url, std::move(options), parent), m_radius(radius), m_topOnly(topOnly)
{
}

void RoundedCover::resizeEvent(QResizeEvent *event)
{
    CustomNetworkImage::resizeEvent(event);
    QPainterPath path;
    const QRectF box(rect());
    // For the upper corners only, the shape is made longer by the radius and then cut at the
    // widget's edge: at height 60 and radius 8 it reaches 68, so the lower curves fall outside.
    path.addRoundedRect(m_topOnly ? box.adjusted(0, 0, 0, m_radius) : box, m_radius, m_radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()).intersected(rect()));
}

void RoundedCover::paintEvent(QPaintEvent *event)
{
    {
        // This painter has its own block because it must end before the base class paints; a
        // widget can't have two active painters.
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xEE, 0xF2, 0xF8));
    }
    CustomNetworkImage::paintEvent(event);
}

RowChip::RowChip(QString text, Style style, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style))
{
    setFont(m_style.font);
    setSizePolicy(m_style.elide ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize RowChip::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    const QFontMetricsF metrics(m_style.font);
    double width = 2 * m_style.hPadding + metrics.horizontalAdvance(m_text);
    if (!m_style.iconAsset.isEmpty())
        width += m_style.iconSize + m_style.gap;
    const double height = std::max(metrics.height(), m_style.iconSize) + 2 * m_style.vPadding;
    // The spare pixel, with the one paintEvent() adds to its text box, keeps rounding from eliding
    // a text at full size: 30 px of text with padding 6 hints 43 and gets a box of 32.
    m_sizeHint = QSize(ceilPx(width) + 1, ceilPx(height));
    return *m_sizeHint;
}

QSize RowChip::minimumSizeHint() const
{
    if (!m_style.elide)
        return sizeHint();
    double width = 2 * m_style.hPadding + QFontMetricsF(m_style.font).horizontalAdvance(QStringLiteral("…"));
    if (!m_style.iconAsset.isEmpty())
        width += m_style.iconSize + m_style.gap;
    return QSize(ceilPx(width), sizeHint().height());
}

void RowChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on its path, so the half-pixel inset puts the outline on whole pixels
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = m_style.radius < 0 ? box.height() / 2 : m_style.radius;
    if (m_style.fill)
        core::fillRoundedRect(painter, box, *m_style.fill, radius);
    if (m_style.outline) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(*m_style.outline, 1));
        painter.drawRoundedRect(box, radius, radius);
    }
    double x = m_style.hPadding;
    if (!m_style.iconAsset.isEmpty()) {
        const QRectF icon(x, (height() - m_style.iconSize) / 2, m_style.iconSize, m_style.iconSize);
        core::paintAsset(painter, m_style.iconAsset, icon, core::BoxFit::contain, m_style.textColor);
        x += m_style.iconSize + m_style.gap;
    }
    painter.setFont(m_style.font);
    painter.setPen(m_style.textColor);
    const QRectF textBox(x, 0, width() - x - m_style.hPadding + 1, height());
    const QString shown = QFontMetricsF(m_style.font).elidedText(m_text, Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace browse
