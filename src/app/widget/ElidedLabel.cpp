/*
 * Keeps the whole text in m_full and gives QLabel only a cut copy, made anew from m_full when the
 * text, size, font or style changes, so a widened label gets its words back.
 */
#include "widget/ElidedLabel.h"

#include <QEvent>

#include <algorithm>

namespace core {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The layout check measures the shown text, which is already cut to fit.
    setProperty("layoutElided", true);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_full = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // QLabel's own minimum follows the shown text and would stop the layout from narrowing the
    // label.
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(contentsRect().width(), 0));
    // Skipping an unchanged text avoids a needless layout update.
    if (shown != text())
        setText(shown);
}

} // namespace core
