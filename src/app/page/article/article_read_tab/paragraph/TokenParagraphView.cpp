/*
 * Shows a paragraph made of word spans as one rich text document, with per-span backgrounds, tap
 * handlers and an optional image after the last word. Content goes in as spans that are joined
 * into one string and written in one edit, so a character offset in the joined text is also its
 * offset in the document. Backgrounds and hit tests both rely on that. A tap is a left press and
 * release on the same span or on the image, and its handler may replace the spans while it runs.
 */
#include "page/article/article_read_tab/paragraph/TokenParagraphView.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>

namespace article {

namespace {
// Names the image inside the document: the resource is registered under this URL and the image
// format refers to it, so both must use the same value.
const QUrl kTrailingImageUrl(QStringLiteral("token-paragraph://trailing"));
} // namespace

void writeTokenText(QTextCursor &cursor, const QString &text, const TokenParagraphStyle &style)
{
    QTextBlockFormat block;
    // The style's line height is a factor and Qt wants a percentage: 1.5 becomes 150.
    block.setLineHeight(style.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    // The paragraph keeps the glyphs its layout shaped: placing underlines and painting read
    // them rather than shaping the whole paragraph again (it is one run of one format).
    if (QTextLayout *layout = cursor.block().layout())
        layout->setCacheEnabled(true);
    // Every span has the same format: the text goes in as one piece.
    QTextCharFormat format;
    format.setFont(style.font);
    format.setForeground(style.color);
    cursor.insertText(text, format);
}

TokenParagraphView::TokenParagraphView(QWidget *parent)
    : interaction::AnnotatedParagraph({}, new interaction::RichParagraph, parent)
{
    setMouseTracking(true);
    paragraph()->setMouseTracking(true);
}

// An image set earlier stays, since rendering writes it again after the new text.
void TokenParagraphView::setContent(const std::vector<TokenSpan> &spans, const TokenParagraphStyle &style,
                                    std::vector<interaction::ParagraphAnnotation> annotations)
{
    m_spans = spans;
    m_style = style;
    // One layout for the new text and its annotations together.
    render(false);
    paragraph()->update();
    setAnnotations(std::move(annotations));
}

void TokenParagraphView::setTrailingImage(const QImage &image, const QSizeF &size, std::function<void()> onTap)
{
    m_image = image;
    m_imageSize = size;
    m_onImageTap = std::move(onTap);
    render();
}

// Changes only the marks and leaves the text as laid out. An empty entry clears its span's
// background; spans beyond the end of a shorter list keep theirs.
void TokenParagraphView::setBackgrounds(const std::vector<std::optional<QColor>> &backgrounds)
{
    for (std::size_t i = 0; i < m_spans.size() && i < backgrounds.size(); ++i)
        m_spans[i].background = backgrounds[i];
    markBackgrounds();
}

// A span's background covers the whole of what it shows, its trailing space included.
void TokenParagraphView::markBackgrounds()
{
    std::vector<interaction::TextMark> marks;
    int offset = 0;
    for (const TokenSpan &span : m_spans) {
        // Displays of 4 and 3 characters give the ranges 0–4 and 4–7; an empty display gets no
        // mark.
        const int end = offset + int(span.display.size());
        if (span.background && end > offset)
            marks.push_back({{offset, end}, *span.background});
        offset = end;
    }
    paragraph()->setMarks(std::move(marks));
}

QString TokenParagraphView::text() const
{
    QString all;
    for (const TokenSpan &span : m_spans)
        all += span.display;
    return all;
}

void TokenParagraphView::render(bool announce)
{
    QTextDocument *document = paragraph()->document();
    paragraph()->setFont(m_style.font);
    // One relayout for the whole text instead of one per inserted span.
    const QSignalBlocker blocker(document);
    document->clear();
    QTextCursor cursor(document);
    // One edit: the document lays its text out once, not after every span.
    cursor.beginEditBlock();
    writeTokenText(cursor, text(), m_style);
    if (!m_image.isNull()) {
        document->addResource(QTextDocument::ImageResource, kTrailingImageUrl, m_image);
        QTextImageFormat image;
        image.setName(kTrailingImageUrl.toString());
        image.setWidth(m_imageSize.width());
        image.setHeight(m_imageSize.height());
        image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        if (!m_spans.empty())
            cursor.insertText(QStringLiteral(" "));
        cursor.insertImage(image);
    }
    cursor.endEditBlock();
    // Lifted before the blocker goes out of scope, or the contentsChanged emitted below would be
    // swallowed.
    document->blockSignals(false);
    markBackgrounds();
    if (announce)
        emit document->contentsChanged();
}

// Returns the first tappable span under the point, or -1. Tap ranges are offsets in the whole
// paragraph, not within their span.
int TokenParagraphView::spanAt(const QPointF &local) const
{
    const QPointF point = paragraph()->mapFrom(this, local.toPoint());
    for (int i = 0; i < int(m_spans.size()); ++i) {
        const TokenSpan &span = m_spans[std::size_t(i)];
        if (!span.onTap || span.tapRange.start >= span.tapRange.end)
            continue;
        for (const QRectF &box : paragraph()->selectionBoxes(span.tapRange.start, span.tapRange.end, true))
            if (box.contains(point))
                return i;
    }
    return -1;
}

bool TokenParagraphView::isOnTrailingImage(const QPointF &local) const
{
    if (m_image.isNull())
        return false;
    const QPointF point = paragraph()->mapFrom(this, local.toPoint());
    // The image is the last character: after 10 characters of text and the separating space it
    // sits at 11, so end is 12 and the range 11–12.
    const int end = int(paragraph()->plainText().size());
    for (const QRectF &box : paragraph()->selectionBoxes(end - 1, end, true))
        if (box.adjusted(-2, -2, 2, 2).contains(point))
            return true;
    return false;
}

// Taps without a mouse event: the handler gets the centre of the range's first box in global
// coordinates, or a null point when there is no box.
bool TokenParagraphView::tapSpan(int index)
{
    if (index < 0 || index >= int(m_spans.size()) || !m_spans[std::size_t(index)].onTap)
        return false;
    const TokenSpan &span = m_spans[std::size_t(index)];
    QPointF anchor;
    const auto boxes = paragraph()->selectionBoxes(span.tapRange.start, span.tapRange.end, true);
    if (!boxes.empty())
        anchor = paragraph()->mapToGlobal(boxes.front().center().toPoint());
    const auto action = span.onTap; // the action may replace the spans
    action(anchor);
    return true;
}

bool TokenParagraphView::tapTrailingImage()
{
    if (!m_onImageTap)
        return false;
    const auto action = m_onImageTap;
    action();
    return true;
}

void TokenParagraphView::mousePressEvent(QMouseEvent *event)
{
    m_pressedSpan = spanAt(event->position());
    m_pressedImage = m_pressedSpan < 0 && isOnTrailingImage(event->position());
    // Accepting the press makes Qt deliver the matching release here; an ignored one passes to the
    // parent.
    if (m_pressedSpan >= 0 || m_pressedImage)
        event->accept();
    else
        event->ignore();
}

void TokenParagraphView::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressedSpan;
    const bool image = m_pressedImage;
    m_pressedSpan = -1;
    m_pressedImage = false;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Testing the release position against the current spans also keeps the index valid if they
    // changed since the press.
    if (pressed >= 0 && spanAt(event->position()) == pressed) {
        event->accept();
        const auto action = m_spans[std::size_t(pressed)].onTap;
        action(event->globalPosition());
        return;
    }
    if (image && isOnTrailingImage(event->position())) {
        event->accept();
        tapTrailingImage();
        return;
    }
    event->ignore();
}

void TokenParagraphView::mouseMoveEvent(QMouseEvent *event)
{
    const bool hand = spanAt(event->position()) >= 0 || isOnTrailingImage(event->position());
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->ignore();
}

} // namespace article
