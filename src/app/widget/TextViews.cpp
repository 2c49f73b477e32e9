/*
 * Measures and paints three small views by hand: wrapped text, a bordered tag, and an icon with a
 * count. JRText runs the same layOut for its line count, its height and its painting, so the lines
 * it measures are the lines it draws. TagLook and StatisticLook measure and paint without being
 * widgets themselves and keep a measured size after its first use; BuildTag and BuildStatisticItem
 * hand them a painter and their own rectangle.
 */
#include "widget/TextViews.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace core {

namespace {

const QColor kStatisticGrey(0xA7, 0xAE, 0xC1);

// Stacks lines from y = 0 until the text or maxLines runs out; no maxLines means no limit. The
// returned lines refer to the layout's own data, so the layout must outlive them.
QList<QTextLine> layOut(QTextLayout &layout, double width, std::optional<int> maxLines)
{
    QList<QTextLine> lines;
    layout.beginLayout();
    double y = 0;
    while (!maxLines || lines.size() < *maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.append(line);
    }
    layout.endLayout();
    return lines;
}

} // namespace

JRText::JRText(QString text, Style style, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(style),
      m_font(widgetFont(style.fontSize, style.fontWeight, style.english))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and wrapped text would not get its
    // height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void JRText::setText(const QString &text)
{
    m_text = text;
    // A new text can need another size, which the parent layout must learn; the repaint is asked
    // for separately because the size may stay the same.
    updateGeometry();
    update();
}

int JRText::lineHeight() const
{
    return int(std::ceil(QFontMetricsF(m_font).height()));
}

int JRText::lineCountAt(int width) const
{
    QTextLayout layout(m_text, m_font);
    return int(layOut(layout, width, m_style.maxLines).size());
}

// The widest newline-separated piece, rounded up, is the preferred width, and the height is what
// heightForWidth gives at that width.
QSize JRText::sizeHint() const
{
    QTextLayout layout(m_text, m_font);
    double widest = 0;
    for (const QString &paragraph : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetricsF(m_font).horizontalAdvance(paragraph));
    const int width = int(std::ceil(widest));
    return QSize(width, heightForWidth(width));
}

int JRText::heightForWidth(int width) const
{
    // Measured on the laid-out lines: a Chinese fallback family can be taller than Inter.
    QTextLayout layout(m_text, m_font);
    // A width of zero or less is measured as one pixel, so the lines still get a positive width.
    const QList<QTextLine> lines = layOut(layout, std::max(1, width), m_style.maxLines);
    if (lines.isEmpty())
        return lineHeight();
    // The bottom of the last line is the whole height: three lines of 19.2 end at 57.6, which
    // gives 58.
    return int(std::ceil(lines.last().position().y() + lines.last().height()));
}

void JRText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QTextLayout layout(m_text, m_font);
    const QList<QTextLine> lines = layOut(layout, width(), m_style.maxLines);
    // All backgrounds are filled before any text is drawn, so one line's fill cannot cover another
    // line's glyphs. Each fill is only as wide as its line's text.
    if (m_style.background) {
        for (const QTextLine &line : lines)
            painter.fillRect(QRectF(line.position(), QSizeF(line.naturalTextWidth(), line.height())),
                             *m_style.background);
    }
    painter.setPen(m_style.color);
    for (const QTextLine &line : lines)
        line.draw(&painter, QPointF());
}

TagLook::TagLook(QString text, const QColor &color)
    : m_text(std::move(text)), m_color(color), m_font(widgetFont(SizeExtension::r(12), QFont::Normal, true)),
      // A little air inside the border, so the rounded ends never cut into the text.
      m_padding(int(std::lround(SizeExtension::r(6)))), m_gap(int(std::lround(SizeExtension::w(10))))
{
}

QSize TagLook::sizeHint() const
{
    // Measured as a label measures its plain text: top-aligned, since centring rounds.
    if (!m_sizeHint) {
        const QSize text = QFontMetrics(m_font).boundingRect(0, 0, 2000 - 2 * m_padding, 2000, Qt::TextExpandTabs, m_text).size();
        // The gap after the tag is part of the hint: a text of 30 by 15 with padding 6 and gap 10
        // gives 52 by 15.
        m_sizeHint = text + QSize(2 * m_padding + m_gap, 0);
    }
    return *m_sizeHint;
}

void TagLook::paint(QPainter &painter, const QRect &box) const
{
    // Takes the trailing gap off again, so the border and text stay clear of whatever follows; a
    // box 52 wide with gap 10 holds a tag of 42.
    const QRect tag = box.adjusted(0, 0, -m_gap, 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel pen on pixel centres, which keeps the border inside
    // the tag.
    const QRectF outline = QRectF(tag).adjusted(0.5, 0.5, -0.5, -0.5);
    // Corners never round past half the box, so a short tag becomes a pill, not a blot.
    const double radius = std::min(SizeExtension::r(15), outline.height() / 2);
    QPen pen(m_color, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(outline, radius, radius);
    painter.restore();

    painter.save();
    // Intersecting narrows the clip the caller has set instead of replacing it; text wider than
    // the tag is cut at its edge.
    painter.setClipRect(tag, Qt::IntersectClip);
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(tag.adjusted(m_padding, 0, -m_padding, 0), Qt::AlignCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight,
                     m_text);
    painter.restore();
}

BuildTag::BuildTag(const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent), m_look(text, color)
{
    // The fixed policy keeps layouts from stretching the tag beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BuildTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_look.paint(painter, rect());
}

StatisticLook::StatisticLook(QString assetPath, int count)
    : m_assetPath(std::move(assetPath)), m_count(QString::number(count)), m_font(widgetFont(SizeExtension::r(11))),
      m_icon(SizeExtension::r(13), SizeExtension::r(13)), m_gap(int(std::lround(SizeExtension::w(3))))
{
}

// The icon's whole-pixel size, as an icon view of it would take.
QSize StatisticLook::iconSize() const { return QSize(int(std::ceil(m_icon.width())), int(std::ceil(m_icon.height()))); }

QSize StatisticLook::countSize() const
{
    // Measured top-aligned, as a label measures itself: centring in a tall box rounds.
    if (!m_countSize)
        m_countSize = QFontMetrics(m_font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, m_count).size();
    return *m_countSize;
}

QSize StatisticLook::sizeHint() const
{
    const QSize icon = iconSize();
    const QSize count = countSize();
    return QSize(icon.width() + m_gap + count.width(), std::max(icon.height(), count.height()));
}

void StatisticLook::paint(QPainter &painter, const QRect &box) const
{
    // The icon keeps its whole-pixel size and sits centred in the height (rounded up); the
    // count takes the whole height and centres its text in it.
    const QSize iconCell = iconSize();
    // The division drops the odd pixel: an icon 15 high in a box of 20 gets 2 pixels above and 3
    // below.
    const QRect icon(box.x(), box.y() + (box.height() - iconCell.height()) / 2, iconCell.width(), iconCell.height());
    QRectF picture(QPointF(), m_icon);
    // The picture keeps its unrounded size inside the rounded-up cell: 14.3 in a cell of 15 leaves
    // 0.35 on each side.
    picture.moveCenter(QRectF(icon).center());
    painter.save();
    painter.setClipRect(icon, Qt::IntersectClip);
    paintAsset(painter, m_assetPath, picture, BoxFit::contain, std::nullopt);
    // The icon's clip has to go before the count's is set, since the two areas do not overlap and
    // their intersection would hide the count.
    painter.restore();

    // QRect::right() is the last pixel inside, hence the 1: an icon 13 wide at x = 0 with a gap of
    // 3 puts the count at 16.
    const QRect count(icon.right() + 1 + m_gap, box.y(), countSize().width(), box.height());
    painter.save();
    painter.setClipRect(count, Qt::IntersectClip);
    painter.setFont(m_font);
    painter.setPen(kStatisticGrey);
    painter.drawText(count, Qt::AlignLeft | Qt::AlignVCenter, m_count);
    painter.restore();
}

BuildStatisticItem::BuildStatisticItem(const QString &assetPath, int count, QWidget *parent)
    : QWidget(parent), m_look(assetPath, count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BuildStatisticItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_look.paint(painter, rect());
}

} // namespace core
