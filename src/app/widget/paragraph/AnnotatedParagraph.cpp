#include "AnnotatedParagraph.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace interaction {

namespace {

const QColor kBlueBar(0x1B, 0x88, 0xEE, 77); // #1B88EE at 30 %
const QColor kDashedLine(0x77, 0x82, 0x96);

} // namespace

RichParagraph::RichParagraph(QWidget *parent) : QWidget(parent), m_document(new QTextDocument(this))
{
    m_document->setDocumentMargin(0);
    // Shown text is never edited by the learner: no undo history to keep.
    m_document->setUndoRedoEnabled(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(m_document, &QTextDocument::contentsChanged, this, [this]() { textChanged(); });
}

void RichParagraph::setHtml(const QString &html)
{
    m_document->setHtml(html);
}

void RichParagraph::setPlainText(const QString &text)
{
    m_document->setPlainText(text);
}

void RichParagraph::setFont(const QFont &font)
{
    QWidget::setFont(font);
    m_document->setDefaultFont(font);
    textChanged();
}

void RichParagraph::setMarks(std::vector<TextMark> marks)
{
    if (marks == m_marks)
        return;
    m_marks = std::move(marks);
    update();
}

// Setting the width lays the whole document out again even when it is the same, and painting,
// measuring and hit testing all ask for it: only a new width costs a layout (a text change
// lays the document out by itself).
void RichParagraph::layOutAt(int width) const
{
    if (m_document->textWidth() != width)
        m_document->setTextWidth(width);
}

void RichParagraph::textChanged()
{
    updateGeometry();
    update();
}

QString RichParagraph::plainText() const
{
    return m_document->toPlainText();
}

int RichParagraph::heightForWidth(int width) const
{
    layOutAt(width);
    return int(std::ceil(m_document->size().height()));
}

QSize RichParagraph::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : int(std::ceil(m_document->idealWidth()));
    return {width, heightForWidth(width)};
}

void RichParagraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutAt(width());
}

namespace {

// Calls `visit(line, origin, blockStart, from, to)` for each laid-out line of `document` that
// holds part of [start, end), with that part as document positions.
template <typename Visit>
void forLinesIn(const QTextDocument &document, int start, int end, Visit visit)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = layout->position();
        const int blockStart = block.position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = blockStart + line.textStart();
            const int from = std::max(start, lineStart);
            const int to = std::min(end, lineStart + line.textLength());
            if (from < to)
                visit(line, origin, blockStart, from, to);
        }
    }
}

} // namespace

std::vector<QRectF> RichParagraph::selectionBoxes(int start, int end, bool fullLineHeight) const
{
    layOutAt(m_measureWidth.value_or(width()));
    std::vector<QRectF> boxes;
    forLinesIn(*m_document, start, end, [&](const QTextLine &line, QPointF origin, int blockStart, int from, int to) {
        const double x1 = line.cursorToX(from - blockStart);
        const double x2 = line.cursorToX(to - blockStart);
        const double top = origin.y() + line.y();
        const double bottom = fullLineHeight ? top + line.height() : top + line.ascent() + line.descent();
        boxes.emplace_back(QPointF(origin.x() + std::min(x1, x2), top), QPointF(origin.x() + std::max(x1, x2), bottom));
    });
    return boxes;
}

// As selectionBoxes reads the lines, without placing characters (which shapes every line).
std::vector<ParagraphLayout::LineExtent> RichParagraph::lineExtents(int start, int end) const
{
    layOutAt(m_measureWidth.value_or(width()));
    std::vector<LineExtent> extents;
    forLinesIn(*m_document, start, end, [&](const QTextLine &line, QPointF origin, int, int, int) {
        const double top = origin.y() + line.y();
        extents.push_back({QRectF(QPointF(origin.x(), top), QPointF(origin.x(), top + line.height())),
                           QRectF(QPointF(origin.x(), top), QPointF(origin.x(), top + line.ascent() + line.descent()))});
    });
    return extents;
}

void RichParagraph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    layOutAt(width());
    for (const TextMark &mark : m_marks)
        for (const QRectF &box : selectionBoxes(mark.range.start, mark.range.end, false))
            painter.fillRect(box, mark.color);
    m_document->drawContents(&painter);
}

AnnotatedParagraph::AnnotatedParagraph(std::vector<ParagraphAnnotation> annotations, RichParagraph *child, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    child->setParent(this);
    m_render.setAnnotations(std::move(annotations));
    connect(child->document(), &QTextDocument::contentsChanged, this, [this]() { relayout(); });
}

void AnnotatedParagraph::setAnnotations(std::vector<ParagraphAnnotation> annotations)
{
    m_render.setAnnotations(std::move(annotations));
    relayout();
}

// The text is placed at once (it paints after this view, so it must not move while this view
// paints), but the underlines wait until they are drawn, measured or asked for: a paragraph
// whose text, annotations and size all arrive before it is shown lays them out once.
void AnnotatedParagraph::relayout()
{
    m_probeWidth = -1;
    m_child->setGeometry(0, 0, width(), m_child->heightForWidth(width()));
    m_placedWidth = width();
    m_underlinesStale = true;
    updateGeometry();
    update();
}

void AnnotatedParagraph::layOutUnderlines() const
{
    if (!m_underlinesStale)
        return;
    m_underlinesStale = false;
    m_annotatedHeight = int(std::ceil(m_render.layout(*m_child, m_child->height())));
}

const RenderAnnotatedParagraph &AnnotatedParagraph::renderObject() const
{
    layOutUnderlines();
    return m_render;
}

int AnnotatedParagraph::heightForWidth(int width) const
{
    if (width == this->width() && width == m_placedWidth) {
        layOutUnderlines();
        return m_annotatedHeight;
    }
    if (width == m_probeWidth)
        return m_probeHeight;
    // Another width: lay a copy of the rules out for it without touching what is shown. The
    // text stays laid out at that width (layouts ask again for the same one); painting and
    // hit testing lay it out at the shown width when they need it.
    RenderAnnotatedParagraph probe = m_render;
    const int childHeight = m_child->heightForWidth(width);
    m_child->setMeasureWidth(width);
    const int height = int(std::ceil(probe.layout(*m_child, childHeight)));
    m_child->setMeasureWidth(std::nullopt);
    m_probeWidth = width;
    m_probeHeight = height;
    return height;
}

QSize AnnotatedParagraph::sizeHint() const
{
    const QSize child = m_child->sizeHint();
    return {child.width(), heightForWidth(child.width())};
}

void AnnotatedParagraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The underlines and the text's place depend on the width alone: a new height (or the
    // resize a widget resized while hidden receives when shown) leaves them as they are.
    if (width() != m_placedWidth)
        relayout();
}

std::vector<QRectF> AnnotatedParagraph::boxesForRange(const TextRange &range) const
{
    layOutUnderlines();
    return m_render.boxesForRange(*m_child, range);
}

std::optional<QRectF> AnnotatedParagraph::globalAnchorForRange(const TextRange &range,
                                                               std::optional<QPointF> globalPoint) const
{
    std::optional<double> y;
    if (globalPoint)
        y = mapFromGlobal(*globalPoint).y();
    const auto box = nearestBox(boxesForRange(range), y);
    if (!box)
        return std::nullopt;
    return QRectF(mapToGlobal(box->topLeft()), mapToGlobal(box->bottomRight()));
}

void AnnotatedParagraph::paintEvent(QPaintEvent *)
{
    // The child paints the text; the underlines lie below its lines, blue bars first and the
    // dashed lines over them.
    using namespace underline_style;
    layOutUnderlines();
    QPainter painter(this);
    for (const auto kind : {ParagraphUnderline::blue, ParagraphUnderline::dashed}) {
        const bool blue = kind == ParagraphUnderline::blue;
        QPen pen(blue ? kBlueBar : kDashedLine, blue ? kBlueWidth : kDashedWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (const UnderlineBox &box : m_render.underlineBoxes()) {
            if (box.underline != kind)
                continue;
            const double y = box.rect.bottom() + kBaseGap + box.verticalOffset;
            if (blue) {
                painter.drawLine(QPointF(box.rect.left(), y), QPointF(box.rect.right(), y));
                continue;
            }
            for (const auto &[from, to] : dashSegments(box.rect.left(), box.rect.right()))
                painter.drawLine(QPointF(from, y), QPointF(to, y));
        }
    }
}

} // namespace interaction
