/*
 * Measures the text unwrapped in a QTextDocument and asks for that width plus margins and indent,
 * with the height QLabel needs at it.
 */
#include "core/widgets/WrappedLabel.h"

#include <QTextDocument>

#include <cmath>

namespace core {

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

QSize WrappedLabel::sizeHint() const
{
    QTextDocument document;
    document.setDefaultFont(font());
    // A document has a margin by default, which would widen the hint.
    document.setDocumentMargin(0);
    if (Qt::mightBeRichText(text()) && textFormat() != Qt::PlainText)
        document.setHtml(text());
    else
        document.setPlainText(text());
    const QMargins margins = contentsMargins();
    const int frame = margins.left() + margins.right() + 2 * std::max(margin(), 0) + std::max(indent(), 0);
    // Rounded up, since a width short by a fraction could wrap the last word.
    const int width = int(std::ceil(document.idealWidth())) + frame;
    return {width, heightForWidth(width)};
}

} // namespace core
