#include "widget/TextViews.h"

#include "core/extension/SizeExtension.h"
#include "widget/AssetIconView.h"
#include "widget/AssetPainter.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace core {

namespace {

const QColor kStatisticGrey(0xA7, 0xAE, 0xC1);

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
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void JRText::setText(const QString &text)
{
    m_text = text;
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
    const QList<QTextLine> lines = layOut(layout, std::max(1, width), m_style.maxLines);
    if (lines.isEmpty())
        return lineHeight();
    return int(std::ceil(lines.last().position().y() + lines.last().height()));
}

void JRText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QTextLayout layout(m_text, m_font);
    const QList<QTextLine> lines = layOut(layout, width(), m_style.maxLines);
    if (m_style.background) {
        for (const QTextLine &line : lines)
            painter.fillRect(QRectF(line.position(), QSizeF(line.naturalTextWidth(), line.height())),
                             *m_style.background);
    }
    painter.setPen(m_style.color);
    for (const QTextLine &line : lines)
        line.draw(&painter, QPointF());
}

BuildTag::BuildTag(const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    auto *label = new QLabel(text);
    label->setFont(widgetFont(SizeExtension::r(12), QFont::Normal, true));
    label->setAlignment(Qt::AlignCenter);
    // A little air inside the border, so the rounded ends never cut into the text.
    label->setContentsMargins(int(std::lround(SizeExtension::r(6))), 0, int(std::lround(SizeExtension::r(6))), 0);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    m_gap = int(std::lround(SizeExtension::w(10)));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, m_gap, 0);
    layout->addWidget(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BuildTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect().adjusted(0, 0, -m_gap, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
    // Corners never round past half the box, so a short tag becomes a pill, not a blot.
    const double radius = std::min(SizeExtension::r(15), box.height() / 2);
    QPen pen(m_color, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, radius, radius);
}

BuildStatisticItem::BuildStatisticItem(const QString &assetPath, int count, QWidget *parent)
    : QWidget(parent)
{
    const double side = SizeExtension::r(13);
    auto *icon = new AssetIconView(assetPath, QSizeF(side, side));
    m_count = new CountText(QString::number(count), widgetFont(SizeExtension::r(11)), kStatisticGrey);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(std::lround(SizeExtension::w(3))));
    layout->addWidget(icon);
    layout->addWidget(m_count);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString BuildStatisticItem::countText() const
{
    return m_count->text();
}

// Painted with its own font and colour: a list builds three per row, and a label would be
// polished (and restyled by any style sheet above it) each time.
CountText::CountText(QString text, const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_font(font), m_color(color)
{
}

QSize CountText::sizeHint() const
{
    // Measured top-aligned, as a label measures itself: centring in a tall box rounds.
    if (!m_sizeHint)
        m_sizeHint = QFontMetrics(m_font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, m_text).size();
    return *m_sizeHint;
}

void CountText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace core
