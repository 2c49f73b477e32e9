#pragma once

#include <optional>

// A rich-text paragraph (RichParagraph) and the view that draws underlines under chosen
// ranges of it (AnnotatedParagraph). The paragraph lays out, paints and takes presses as
// usual; the annotation view only adds the underlines and the height they need below the
// last line, and answers where on screen a range is written (to anchor a bubble on it).

#include "common/interaction/ParagraphAnnotations.h"

#include <QColor>
#include <QTextDocument>
#include <QWidget>

namespace interaction {

// A range of the text painted on a background of its own.
struct TextMark {
    TextRange range;
    QColor color;

    bool operator==(const TextMark &) const = default;
};

class RichParagraph : public QWidget, public ParagraphLayout {
    Q_OBJECT
public:
    explicit RichParagraph(QWidget *parent = nullptr);

    QTextDocument *document() const { return m_document; }
    void setHtml(const QString &html);
    void setPlainText(const QString &text);
    void setFont(const QFont &font);
    // Backgrounds painted under the laid-out text: changing them repaints, it never lays the
    // text out again (a highlight that moves over a long text costs one paint).
    void setMarks(std::vector<TextMark> marks);
    const std::vector<TextMark> &marks() const { return m_marks; }

    QString plainText() const override;
    std::vector<QRectF> selectionBoxes(int start, int end, bool fullLineHeight) const override;
    std::vector<LineExtent> lineExtents(int start, int end) const override;
    // While set, selection boxes are those of the text laid out at this width rather than at
    // the shown one (to measure the view for another width).
    void setMeasureWidth(std::optional<int> width) const { m_measureWidth = width; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void textChanged();
    void layOutAt(int width) const;

    QTextDocument *m_document;
    std::vector<TextMark> m_marks;
    mutable std::optional<int> m_measureWidth;
};

class AnnotatedParagraph : public QWidget {
    Q_OBJECT
public:
    // Takes the paragraph as its one child.
    AnnotatedParagraph(std::vector<ParagraphAnnotation> annotations, RichParagraph *child, QWidget *parent = nullptr);

    // Replaces the annotations; the underlines are laid out again when next drawn or measured.
    void setAnnotations(std::vector<ParagraphAnnotation> annotations);
    RichParagraph *paragraph() const { return m_child; }
    const RenderAnnotatedParagraph &renderObject() const;

    std::vector<QRectF> boxesForRange(const TextRange &range) const;
    // The range's line box nearest to `globalPoint` (the first without one), in global
    // coordinates; nothing when the range has no box. Valid after layout.
    std::optional<QRectF> globalAnchorForRange(const TextRange &range,
                                               std::optional<QPointF> globalPoint = std::nullopt) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    void layOutUnderlines() const;

    RichParagraph *m_child;
    mutable RenderAnnotatedParagraph m_render;
    mutable int m_annotatedHeight = 0;
    mutable bool m_underlinesStale = false;
    // The width the text was last placed at; -1 before the first placing.
    int m_placedWidth = -1;
    // The last height measured for a width other than the shown one.
    mutable int m_probeWidth = -1;
    mutable int m_probeHeight = 0;
};

} // namespace interaction
