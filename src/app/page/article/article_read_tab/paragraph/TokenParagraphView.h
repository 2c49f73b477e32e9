#pragma once

// A paragraph of word tokens drawn as plain text (server text is never markup): each span may
// have a background and a tap action; an optional inline picture at the end has its own tap.
// Underlines come from the annotated paragraph it builds on.

#include "widget/paragraph/AnnotatedParagraph.h"

#include <QColor>
#include <QFont>
#include <QImage>

class QTextCursor;

#include <functional>
#include <optional>
#include <vector>

namespace article {

struct TokenSpan {
    QString display;
    interaction::TextRange tapRange;           // where a press counts as a tap on this span
    std::optional<QColor> background;
    std::function<void(const QPointF &globalPos)> onTap; // none: not tappable
};

struct TokenParagraphStyle {
    QFont font;
    QColor color;
    double lineHeight = 1.5;
};

// Writes `text` at the cursor as the view writes its spans (font, colour, line height), so a
// document written here lays out exactly as the view's text does.
void writeTokenText(QTextCursor &cursor, const QString &text, const TokenParagraphStyle &style);

class TokenParagraphView : public interaction::AnnotatedParagraph {
    Q_OBJECT
public:
    explicit TokenParagraphView(QWidget *parent = nullptr);

    void setContent(const std::vector<TokenSpan> &spans, const TokenParagraphStyle &style,
                    std::vector<interaction::ParagraphAnnotation> annotations = {});
    // Replaces the spans' backgrounds (one per span, in order): a repaint, the text keeps its
    // layout.
    void setBackgrounds(const std::vector<std::optional<QColor>> &backgrounds);
    // A picture drawn inline after the text, `size` in pixels, centred on the line.
    void setTrailingImage(const QImage &image, const QSizeF &size, std::function<void()> onTap);

    QString text() const;
    const std::vector<TokenSpan> &spans() const { return m_spans; }
    // Taps the span at `index` as a press on it would (for tests).
    bool tapSpan(int index);
    bool tapTrailingImage();
    // The span under `local` (in this view's coordinates), or -1.
    int spanAt(const QPointF &local) const;
    bool isOnTrailingImage(const QPointF &local) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Builds the text; `announce`: lays the view out for it at once.
    void render(bool announce = true);
    void markBackgrounds();

    std::vector<TokenSpan> m_spans;
    TokenParagraphStyle m_style;
    QImage m_image;
    QSizeF m_imageSize;
    std::function<void()> m_onImageTap;
    int m_pressedSpan = -1;
    bool m_pressedImage = false;
};

} // namespace article
